// Tests of UTF-8 folding: plain forms, early ends broken, text that is not UTF-8 kept; and
// the spoken names of characters past ASCII.
#include "text/TextFolding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "text/CharacterNames.h"

namespace lofivox {
namespace {

TEST(FoldEnglishTextTest, PlainFormsOfUtf8) {
  struct Case {
    std::string text;
    std::string folded;
  };
  const Case cases[] = {
      {"plain ASCII stays", "plain ASCII stays"},
      {"don\u2019t \u2018so\u2019 5\u2032", "don't 'so' 5'"},
      {"\u201cquoted\u201d", "\"quoted\""},
      {"a\u2013b\u2014c", "a-b-c"},
      {"wait\u2026", "wait..."},
      {"no\u00a0break\u2009thin", "no break thin"},
      {"caf\u00e9 \u00c9t\u00e9 na\u00efve", "cafe Ete naive"},
      {"stra\u00dfe \u00e6on \u0152uvre \ufb01ne", "strasse aeon OEuvre fine"},
      {"emoji \U0001F600 and \u4e2d", "emoji   and  "},
      // Bytes that would end the translation early become word breaks.
      {"one [two] {three}", "one  two]  three}"},
      {std::string("nul\0byte", 8), "nul byte"},
      // Not valid UTF-8: byte for byte, apart from the early ends.
      {"\xff\xfe ok", "\xff\xfe ok"},
      {"caf\xe9", "caf\xe9"},
      {"\xdb\xfb", "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(foldEnglishText(c.text), c.folded);
  }
}

// Every folded byte leads back to the first byte of the character it came from.
TEST(FoldEnglishTextTest, OriginsLeadBackToTheCharacters) {
  struct Case {
    std::string text;
    std::vector<size_t> origins;  // of each folded byte
  };
  const Case cases[] = {
      {"ab", {0, 1}},
      {"", {}},
      // "é" (2 bytes) folds to one, "æ" (2) to two, "…" (3) to three, "😀" (4) to a blank.
      {"caf\u00e9 x", {0, 1, 2, 3, 5, 6}},
      {"\u00e6on", {0, 0, 2, 3}},
      {"a\u2026b", {0, 1, 1, 1, 4}},
      {"\U0001F600!", {0, 4}},
      // Not valid UTF-8: byte for byte.
      {"caf\xe9 x", {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FoldedOrigins origins;
    const std::string folded = foldEnglishText(c.text, origins);
    EXPECT_EQ(folded, foldEnglishText(c.text));
    ASSERT_EQ(folded.size(), c.origins.size());
    for (size_t i = 0; i < folded.size(); ++i) EXPECT_EQ(originOf(origins, i), c.origins[i]) << i;
    // Past the end it goes on byte for byte, as ASCII does.
    EXPECT_EQ(originOf(origins, folded.size()), c.text.size());
  }
}

}  // namespace
}  // namespace lofivox

// The names of characters past ASCII, from the generated table: accented letters as their
// letter and accents, other scripts' letters with the script, ideographs by range.
TEST(CharacterNamesTest, NamesOfCharacters) {
  struct Case {
    const char* character;
    const char* words;
    const char* script;
    bool capital;
  };
  const Case cases[] = {
      {"\xD0\xB6", "Cyrillic zhe", "Cyrillic", false},          // ж
      {"\xD0\x96", "Cyrillic zhe", "Cyrillic", true},           // Ж
      {"\xD0\xB8", "Cyrillic ee", "Cyrillic", false},           // и: a vowel alone is its sound
      {"\xCE\xB1", "Greek alpha", "Greek", false},              // α
      {"\xCE\xA9", "Greek omega", "Greek", true},               // Ω
      {"\xE4\xB8\xAD", "Chinese character", "Chinese", false},  // 中
      {"\xEA\xB0\x80", "Korean character", "Korean", false},    // 가
      {"\xD7\x90", "Hebrew alef", "Hebrew", false},             // א
      {"\xC3\x85", "ay ring", "Latin", true},                   // Å
      {"\xC3\xA9", "ee acute", "Latin", false},                 // é
      {"\xC3\x98", "oh stroke", "Latin", true},                 // Ø
      {"\xC3\x9F", "sharp ess", "Latin", false},                // ß
      {"\xC5\xA0", "ess caron", "Latin", true},                 // Š
      {"a", "", "", false},                                     // ASCII: no name here
      {"\xE2\x82\xAC", "", "", false},                          // € is no letter
      {"\xF0\x9F\x98\x80", "", "", false},                      // an emoji
  };
  for (const Case& c : cases) {
    const lofivox::CharacterName name = lofivox::nameCharacter(c.character);
    EXPECT_EQ(name.words, c.words) << c.character;
    EXPECT_EQ(name.script, c.script) << c.character;
    EXPECT_EQ(name.capital, c.capital) << c.character;
    EXPECT_EQ(name.length, std::string(c.character).size()) << c.character;
  }
  EXPECT_EQ(lofivox::nameCharacter("").length, 0u);
  EXPECT_EQ(lofivox::nameCharacter("\xFF").length, 1u);
  EXPECT_EQ(lofivox::nameCharacter("\xD0").length, 1u);  // cut short
  // The table's rows are in code order, for the search.
  for (size_t i = 1; i < lofivox::CharacterNameRowCount; ++i) {
    EXPECT_LT(lofivox::CharacterNameRows[i - 1].code, lofivox::CharacterNameRows[i].code);
  }
}
