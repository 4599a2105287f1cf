// Looking up the spoken names of characters. Tested by tests/TextFolding_test.cpp.
#include "text/CharacterNames.h"

#include <algorithm>

namespace lofivox {

namespace {

// Indexed by the numeric value of Script, so both lists must change together: Cyrillic is 2 and
// picks the third entry.
constexpr std::string_view ScriptNames[] = {
    "Latin", "Greek",    "Cyrillic", "Armenian", "Hebrew",  "Arabic", "Devanagari",
    "Thai",  "Georgian", "Hiragana", "Katakana", "Chinese", "Korean",
};

}  // namespace

std::string_view scriptName(Script script) {
  return ScriptNames[static_cast<size_t>(script)];
}

NamedCodePoint nameOfCodePoint(uint32_t c) {
  NamedCodePoint named;
  const CharacterNameRow* rowsEnd = CharacterNameRows + CharacterNameRowCount;
  // Finds the first row whose code is not below c, which needs rows sorted by code; the equality
  // test below tells a hit from a gap.
  const CharacterNameRow* row =
      std::lower_bound(CharacterNameRows, rowsEnd, c,
                       [](const CharacterNameRow& r, uint32_t v) { return r.code < v; });
  uint16_t name = 0;
  if (row != rowsEnd && row->code == c) {
    named.found = true;
    named.script = row->script;
    named.capital = row->capital;
    name = row->name;
  } else {
    // Reached only without an exact row, so a row overrides a range around it; capital stays false
    // here.
    for (size_t i = 0; i < CharacterNameRangeCount; ++i) {
      const CharacterNameRange& range = CharacterNameRanges[i];
      if (c >= range.first && c <= range.last) {
        named.found = true;
        named.script = range.script;
        name = range.name;
      }
    }
  }
  if (!named.found) return named;
  // A Latin letter is said as its letter; the others with their script first.
  if (named.script != Script::Latin) named.words = std::string(scriptName(named.script)) + " ";
  // The offset points into the pool, and appending stops at the next NUL, which must therefore end
  // each name.
  named.words += CharacterNamePool + name;
  return named;
}

}  // namespace lofivox
