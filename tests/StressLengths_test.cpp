// Tests of the stress copy and the lengths: table lengths by stress, lengthening before
// punctuation, and the context rules of the second pass.
#include "phonemes/StressLengths.h"

#include <gtest/gtest.h>

#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"
#include "phonemes/RewriteRules.h"
#include "tests/PhonemeTestSupport.h"

namespace lofivox {
namespace {

struct Case {
  const char* text;
  const char* list;     // dumpPhonemeList(true) after the stages
  const char* lengths;  // dumpLengths() after the stages
};

// Parser, rewrite rules, then the three stages of this file, as the engine runs them.
void checkLengths(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    PhonemeEngine e;
    ASSERT_TRUE(testing::parseText(e, c->text));
    applyRewriteRules(e.list);
    copyStress(e.list);
    assignLengths(e.list);
    adjustLengths(e.list);
    EXPECT_EQ(dumpPhonemeList(e.list, true), c->list);
    EXPECT_EQ(testing::dumpLengths(e.list), c->lengths);
  }
}

TEST(StressLengthsTest, StressCopyAndTableLengths) {
  const Case cases[] = {
      // A consonant before a stressed vowel takes its stress plus 1 and the stressed length.
      {"NAA8", "N9 AA8", "8 14"},
      {"NAA3", "N4 AA3", "8 14"},
      {"NAA", "N AA", "7 10"},
      {"N AA5", "N _ AA5", "7 0 14"},
      {"NNAA2", "N N3 AA2", "7 8 14"},
      // Only a directly following vowel counts; a vowel's own stress never changes.
      {"AA2AA5", "AA2 AA5", "15 14"},
      {"N.AA5", "N . AA5", "7 18 14"},
  };
  checkLengths(std::begin(cases), std::end(cases));
}

TEST(StressLengthsTest, LengtheningBeforePunctuation) {
  const Case cases[] = {
      // From the last vowel up to the mark, unvoiced fricatives excepted.
      {" AAZ.", "_ AA Z .", "0 22 10 18"},
      {" AAS.", "_ AA S .", "0 17 2 18"},
      {" AA SH F TH CH V.", "_ AA _ SH _ F _ TH _ CH * _ V .", "0 17 1 2 1 2 1 2 1 6 2 1 11 18"},
      // Two marks in a row: the second lengthens the vowel again and the first mark as well.
      {" AA..", "_ AA . .", "0 26 28 18"},
      {" AA.AA.", "_ AA . AA .", "0 17 18 17 18"},
      // The search never examines position 0; reaching it ends the pass for every later mark.
      {"AA.AA.", "AA . AA .", "11 18 11 18"},
      {".AA.", ". AA .", "18 11 18"},
      {"N.", "N .", "7 18"},
      // Lengthening saturates at 255 instead of wrapping.
      {" AA..........", "_ AA . . . . . . . . . .", "0 255 255 255 255 223 148 98 65 43 28 18"},
      {" AAZ........", "_ AA Z . . . . . . . .", "0 255 200 255 223 148 98 65 43 28 18"},
  };
  checkLengths(std::begin(cases), std::end(cases));
}

TEST(StressLengthsTest, ContextRules) {
  const Case cases[] = {
      // Vowels by the consonant after them; the EndMarker counts as an unvoiced stop.
      {"AAZ", "AA Z", "14 6"},
      {"AAP", "AA P", "10 8"},
      {"AAS", "AA S", "11 2"},
      {"AA", "AA", "10"},
      {"AO4", "AO4", "14"},
      {"AX", "AX", "5"},
      {"AA AA", "AA _ AA", "11 0 10"},
      // A vowel before RX or LX and a consonant loses 1.
      {"AART", "AA RX T", "10 9 4"},
      {"AAL", "AA LX", "11 8"},
      {"AALAA", "AA LX AA", "11 9 10"},
      // A nasal before a stop, and that stop; the nasal does not look past a word gap.
      {"ND", "N D", "5 6"},
      {"M4B", "M4 B", "5 6"},
      {"M P", "M _ P", "7 0 8"},
      // Runs of stops, looking past word gaps; the middle stop of three is halved twice.
      {"P T", "P _ T", "5 0 3"},
      {"PTK", "P T KX", "5 2 4"},
      {"NDG", "N D G", "5 4 4"},
      // A liquid after a stop loses 2.
      {"BL", "B L", "6 4"},
      {"B L", "B _ L", "6 0 6"},
      {"PR", "P R", "8 5"},
  };
  checkLengths(std::begin(cases), std::end(cases));
}

// Stress values with bit 7 set count as unstressed, for the copy and for the lengths.
TEST(StressLengthsTest, HighStressValuesCountAsUnstressed) {
  PhonemeList list;
  testing::setEntries(list, {{ph::N, 0, 0}, {ph::AA, 0, 200}, {ph::N, 0, 0}, {ph::AA, 0, 127}});
  copyStress(list);
  assignLengths(list);
  EXPECT_EQ(dumpPhonemeList(list, true), "N AA200 N128 AA127");
  EXPECT_EQ(testing::dumpLengths(list), "7 11 7 15");
}

TEST(StressLengthsTest, AssignOverwritesEveryLength) {
  PhonemeList list;
  testing::setEntries(list, {{ph::Space, 9, 0}, {ph::AA, 1, 0}, {ph::DX, 99, 1}});
  assignLengths(list);
  EXPECT_EQ(testing::dumpLengths(list), "0 11 3");
}

}  // namespace
}  // namespace lofivox
