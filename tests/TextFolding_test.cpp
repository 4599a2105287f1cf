// Tests of UTF-8 folding: plain forms, early ends broken, text that is not UTF-8 kept.
#include "text/TextFolding.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace lofivox
