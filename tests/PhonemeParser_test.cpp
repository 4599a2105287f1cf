// Tests of the phoneme text parser: names, stress digits, marks, refusals and the buffer ends.
#include "phonemes/PhonemeParser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"
#include "tests/PhonemeTestSupport.h"

namespace lofivox {
namespace {

using testing::parseText;

TEST(PhonemeParserTest, AcceptedTexts) {
  struct Case {
    const char* text;
    const char* list;  // dumpPhonemeList(true)
  };
  const Case cases[] = {
      // Names, two characters before one.
      {"AYNS TSWAY DRAY", "AY N S _ T S W AY _ D R AY"},
      {"/HEH4LOW", "/H EH4 L OW"},
      {"DHNXSHUL", "DH NX SH UL"},
      {"AAR", "AA R"},
      {"*", "*"},
      {"", ""},
      // Marks and spaces are entries of their own.
      {"AA, AA", "AA , _ AA"},
      {".?,-", ". ? , -"},
      // Stress digits.
      {"AA45", "AA5"},
      {"AA4", "AA4"},
      {"AA 3.8", "AA _3 .8"},
      {"AA1IY8", "AA1 IY8"},
      {"5AA", "AA"},  // a digit before the first entry is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PhonemeEngine e;
    ASSERT_TRUE(parseText(e, c.text));
    EXPECT_EQ(dumpPhonemeList(e.list, true), c.list);
    EXPECT_EQ(e.input.refusedAt, -1);
  }
}

TEST(PhonemeParserTest, RefusedTexts) {
  struct Case {
    const char* text;
    int refusedAt;
    int entriesBefore;
    const char* parsedBefore;  // the entries and stresses parsed before the refusal
  };
  const Case cases[] = {
      // Characters that only begin two-character names.
      {"AR", 0, 0, ""},
      {"AAA", 2, 1, "AA"},
      {"/", 0, 0, ""},
      {"H", 0, 0, ""},
      {"X", 0, 0, ""},
      // Digits outside 1..8, lower case and other bytes.
      {"AA0", 2, 1, "AA"},
      {"AA3 9", 4, 2, "AA3 _"},
      {"aa", 0, 0, ""},
      {"AA\x01", 2, 1, "AA"},
      {"IY2\xff", 3, 1, "IY2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PhonemeEngine e;
    EXPECT_FALSE(parseText(e, c.text));
    EXPECT_EQ(e.input.refusedAt, c.refusedAt);
    // A refused list has no EndMarker; mark its end here to read what was parsed.
    EXPECT_EQ(findEndMarker(e.list), -1);
    e.list.phoneme[c.entriesBefore] = EndMarker;
    EXPECT_EQ(dumpPhonemeList(e.list, true), c.parsedBefore);
  }
}

TEST(PhonemeParserTest, StressesAreClearedBeforeParsing) {
  PhonemeEngine e;
  ASSERT_TRUE(parseText(e, "AA"));
  std::memset(e.list.stress, 7, sizeof e.list.stress);
  ASSERT_TRUE(parseText(e, "AA IY2"));
  EXPECT_EQ(dumpPhonemeList(e.list, true), "AA _ IY2");
  for (int k = 3; k < PhonemeListSize; ++k) ASSERT_EQ(e.list.stress[k], 0) << k;
}

TEST(PhonemeParserTest, LengthsAreLeftAlone) {
  PhonemeEngine e;
  std::memset(e.list.length, 9, sizeof e.list.length);
  ASSERT_TRUE(parseText(e, "AA"));
  EXPECT_EQ(e.list.length[0], 9);
}

// Every parsed entry is its own source: no rule has rewritten it yet.
TEST(PhonemeParserTest, EachEntryIsItsOwnSource) {
  PhonemeEngine e;
  ASSERT_TRUE(parseText(e, "/HEH4LOW AA."));
  const int end = findEndMarker(e.list);
  ASSERT_EQ(end, 7);
  for (int k = 0; k < end; ++k) EXPECT_EQ(e.list.source[k], e.list.phoneme[k]) << k;
}

// 255 one-character phonemes and the TextEnd in the last byte fill positions 0..254.
TEST(PhonemeParserTest, FullBufferFillsTheList) {
  PhonemeEngine e;
  e.list.phoneme[255] = 32;
  ASSERT_TRUE(parseText(e, std::string(255, 'S')));
  EXPECT_EQ(e.list.phoneme[0], ph::S);
  EXPECT_EQ(e.list.phoneme[254], ph::S);
  EXPECT_EQ(e.list.phoneme[255], EndMarker);
  EXPECT_EQ(findEndMarker(e.list), 255);
}

// Stress digits take bytes but no entries: the list stays short of a full buffer.
TEST(PhonemeParserTest, DigitsInAFullBufferMakeNoEntries) {
  PhonemeEngine e;
  ASSERT_TRUE(parseText(e, std::string(85, 'N').append(std::string(170, '4'))));
  EXPECT_EQ(findEndMarker(e.list), 85);
  EXPECT_EQ(e.list.stress[84], 4);
}

TEST(PhonemeParserTest, BufferWithoutTextEndIsRefused) {
  PhonemeEngine e;
  std::memset(e.input.text, 'S', sizeof e.input.text);
  EXPECT_FALSE(parsePhonemeText(e.input, e.list));
  EXPECT_EQ(findEndMarker(e.list), -1);
}

}  // namespace
}  // namespace lofivox
