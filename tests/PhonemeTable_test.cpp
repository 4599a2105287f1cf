// Tests of the phoneme inventory: every flag holds for exactly the phonemes of its class, and
// the names, lengths and safe lookups are as the stages expect.
#include "phonemes/PhonemeTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "phonemes/PhonemeList.h"

namespace lofivox {
namespace {

using Set = std::set<int>;

Set range(int first, int last) {
  Set s;
  for (int p = first; p <= last; ++p) s.insert(p);
  return s;
}

Set join(std::initializer_list<Set> parts) {
  Set s;
  for (const Set& part : parts) s.insert(part.begin(), part.end());
  return s;
}

Set withFlagA(uint8_t flag) {
  Set s;
  for (int p = 0; p < PhonemeCount; ++p) {
    if (PhonemeTable[p].classFlags & flag) s.insert(p);
  }
  return s;
}

Set withFlagB(uint8_t flag) {
  Set s;
  for (int p = 0; p < PhonemeCount - 1; ++p) {  // the second set exists for rows 0..79
    if (PhonemeTable[p].mannerFlags & flag) s.insert(p);
  }
  return s;
}

// Each class as the inventory describes it in words, checked against the rows.
TEST(PhonemeTableTest, FlagsMarkExactlyTheirClass) {
  using namespace ph;
  const Set vowels = range(IY, YX);
  const Set diphthongs = range(EY, UW);
  const Set stopsAndParts = range(B, KXPart2);
  struct Case {
    const char* flag;
    Set actual;
    Set expected;
  };
  const Case cases[] = {
      // Class flags.
      {"Vowel", withFlagA(Vowel), join({vowels, diphthongs, {UL, UM, UN}})},
      {"Consonant", withFlagA(Consonant), join({range(WH, JPart), stopsAndParts, {UM, UN}})},
      {"GlideY", withFlagA(GlideY), {IY, IH, EH, AE, AA, AH, AX, IX, EY, AY, OY}},
      {"Diphthong", withFlagA(Diphthong), {EY, AY, OY, AW, OW, UW}},
      {"Closure", withFlagA(Closure), join({{M, N, NX, DX, Q, CH, J}, stopsAndParts})},
      {"Voiced", withFlagA(Voiced),
       join({vowels,
             diphthongs,
             {WH, R, L, W, Y, M, N, NX, Q, Z, ZH, V, DH, J, JPart},
             range(B, GXPart2)})},
      {"Stop", withFlagA(Stop), stopsAndParts},
      {"UnvoicedStop", withFlagA(UnvoicedStop), join({range(P, KXPart2), {UM, UN}})},
      // Manner flags.
      {"Fricative", withFlagB(Fricative), {S, SH, F, TH, Z, ZH, V, DH, CH, CHPart, JPart}},
      {"Liquid", withFlagB(Liquid), {R, L, W, Y}},
      {"Nasal", withFlagB(Nasal), {M, N, NX}},
      {"Alveolar",
       withFlagB(Alveolar),
       {N, DX, S, TH, Z, DH, D, DPart1, DPart2, T, TPart1, TPart2}},
      {"Punctuation", withFlagB(Punctuation), {Period, Question, Comma, Dash}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(PhonemeTableTest, NamesAndLengthsOfSelectedRows) {
  struct Case {
    int phoneme;
    std::string name;
    int stressed;
    int unstressed;
  };
  // clang-format off
  const Case cases[] = {
    // Marks and the word gap.
    {ph::Space, " ", 0, 0},    {ph::Period, ".", 18, 18}, {ph::Dash, "-", 8, 8},
    // Vowels, glides and diphthongs.
    {ph::AA, "AA", 15, 11},    {ph::AO, "AO", 16, 12},    {ph::YX, "YX", 8, 7},
    {ph::OW, "OW", 14, 14},    {ph::UW, "UW", 14, 9},
    // Consonants.
    {ph::SlashH, "/H", 2, 2},  {ph::Q, "Q", 5, 5},        {ph::V, "V", 8, 7},
    {ph::J, "J", 9, 8},        {ph::JPart, "", 4, 3},     {ph::CHPart, "", 2, 2},
    // Stops; their parts have only the unstressed length.
    {ph::B, "B", 8, 6},        {ph::BPart2, "", 0, 2},    {ph::T, "T", 6, 4},
    {ph::KPart2, "", 0, 4},    {ph::KX, "KX", 7, 6},      {ph::KXPart2, "", 0, 4},
    // Replaced by the rewrite rules.
    {ph::UL, "UL", 0, 0},      {ph::UN, "UN", 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phoneme);
    EXPECT_EQ(phonemeName(static_cast<uint8_t>(c.phoneme)), c.name);
    EXPECT_EQ(stressedLength(static_cast<uint8_t>(c.phoneme)), c.stressed);
    EXPECT_EQ(unstressedLength(static_cast<uint8_t>(c.phoneme)), c.unstressed);
  }
}

// The stop parts follow their stop directly, with the part lengths the plosive stage inserts.
TEST(PhonemeTableTest, StopPartsFollowTheirStop) {
  struct Case {
    int stop;
    int part1Length;
    int part2Length;
  };
  const Case cases[] = {{ph::B, 1, 2}, {ph::D, 1, 1}, {ph::G, 1, 2}, {ph::GX, 1, 2},
                        {ph::P, 2, 2}, {ph::T, 2, 2}, {ph::K, 1, 4}, {ph::KX, 1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(phonemeName(static_cast<uint8_t>(c.stop)));
    EXPECT_EQ(unstressedLength(static_cast<uint8_t>(c.stop + 1)), c.part1Length);
    EXPECT_EQ(unstressedLength(static_cast<uint8_t>(c.stop + 2)), c.part2Length);
    EXPECT_EQ(PhonemeTable[c.stop + 1].classFlags, PhonemeTable[c.stop].classFlags);
    EXPECT_EQ(PhonemeTable[c.stop + 2].mannerFlags, PhonemeTable[c.stop].mannerFlags);
  }
}

// The parser's one-character search takes the first row written "*": the second part of CH.
TEST(PhonemeTableTest, StarNamesRow43) {
  int firstStarRow = -1;
  for (int p = 0; p < PhonemeCount; ++p) {
    if (PhonemeTable[p].nameChar2 == '*' && PhonemeTable[p].nameChar1 == '*') {
      firstStarRow = p;
      break;
    }
  }
  EXPECT_EQ(firstStarRow, ph::CHPart);
  EXPECT_STREQ(phonemeName(ph::Unused46), "");
  EXPECT_STREQ(phonemeName(ph::Unused47), "");
}

TEST(PhonemeTableTest, MarkersHaveNoFlagsAndNoLength) {
  for (const uint8_t marker : {EndMarker, PhraseMarker, uint8_t{PhonemeCount}}) {
    SCOPED_TRACE(marker);
    EXPECT_EQ(classFlags(marker), 0);
    EXPECT_EQ(mannerFlags(marker), 0);
    EXPECT_EQ(stressedLength(marker), 0);
    EXPECT_EQ(unstressedLength(marker), 0);
    EXPECT_STREQ(phonemeName(marker), "");
  }
}

TEST(PhonemeTableTest, StressDigitsCountFromOne) {
  EXPECT_STREQ(StressDigits, "*12345678");
}

}  // namespace
}  // namespace lofivox
