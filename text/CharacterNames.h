// Short spoken names of characters past ASCII that the voices cannot say as they stand:
// accented Latin letters ("ee acute"), letters of other scripts ("Cyrillic zhe"), ideographs
// ("Chinese character"), from the generated text/CharacterNamesTable.cpp. Tested by
// tests/TextFolding_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lofivox {

// In the order of ScriptNames.
enum class Script : uint8_t {
  Latin,
  Greek,
  Cyrillic,
  Armenian,
  Hebrew,
  Arabic,
  Devanagari,
  Thai,
  Georgian,
  Hiragana,
  Katakana,
  Chinese,
  Korean,
};

struct CharacterNameRow {
  uint32_t code;
  Script script;
  bool capital;
  uint16_t name;  // where its name starts in CharacterNamePool
};
struct CharacterNameRange {
  uint32_t first, last;
  Script script;
  uint16_t name;
};

// The generated table: rows in code order, ranges in code order.
extern const char CharacterNamePool[];
extern const CharacterNameRow CharacterNameRows[];
extern const size_t CharacterNameRowCount;
extern const CharacterNameRange CharacterNameRanges[];
extern const size_t CharacterNameRangeCount;

// The script's name in English ("Cyrillic").
std::string_view scriptName(Script script);

struct NamedCodePoint {
  bool found = false;
  Script script = Script::Latin;
  bool capital = false;
  std::string words;  // "ee acute", "Cyrillic zhe", "Chinese character"
};

// The name of a code point, found = false for one without.
NamedCodePoint nameOfCodePoint(uint32_t c);

}  // namespace lofivox
