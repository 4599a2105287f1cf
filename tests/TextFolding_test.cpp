// Tests of UTF-8 folding: plain forms, early ends broken, text that is not UTF-8 kept.
#include "text/TextFolding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
