// Tests of the rewrite rules: each rule on its own, the rule order of the single pass, and a
// full list that refuses the inserts.
#include "phonemes/RewriteRules.h"

#include <gtest/gtest.h>

#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"
#include "tests/PhonemeTestSupport.h"

namespace lofivox {
namespace {

struct Case {
  const char* text;
  const char* rewritten;  // dumpPhonemeList(true) after the pass
};

void checkRewrites(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->text);
    PhonemeEngine e;
    ASSERT_TRUE(testing::parseText(e, c->text));
    applyRewriteRules(e.list);
    EXPECT_EQ(dumpPhonemeList(e.list, true), c->rewritten);
  }
}

TEST(RewriteRulesTest, Rewrites) {
  const Case cases[] = {
      // Nothing to rewrite.
      {"", ""},
      {"   ", "_ _ _"},
      {"AYNS TSWAY DRAY", "AY YX N S _ T S W AY YX _ J * R AY YX"},
      // Rule 1: glides after diphthongs, with the diphthong's stress.
      {"EY3", "EY3 YX3"},
      {"AYOY", "AY YX OY YX"},
      {"AW2OWUW", "AW2 WX2 OW WX UW WX"},
      // Rule 1: UW after an alveolar becomes UX.
      {"NUW", "N UX WX"},
      {"DXUW", "DX UX WX"},
      {"SUW", "S UX WX"},
      {"THUW", "TH UX WX"},
      {"ZUW", "Z UX WX"},
      {"DHUW", "DH UX WX"},
      {"DUW", "D UX WX"},
      {"TUW", "T UX WX"},
      {"UW", "UW WX"},
      {"MUW", "M UW WX"},
      {"SHUW", "SH UW WX"},
      {"N UW", "N _ UW WX"},
      // Rule 2: syllabic consonants; the L then becomes LX after the AX.
      {"UL", "AX LX"},
      {"UM", "AX M"},
      {"UN", "AX N"},
      {"UL4", "AX4 LX4"},
      {"BUN2", "B AX2 N2"},
      // Rule 3: a glottal stop between stressed vowels across a word gap.
      {"AA5 AA5", "AA5 _ Q AA5"},
      {"AY5 AA5", "AY5 YX5 _ Q AA5"},
      {"AA5AA5", "AA5 AA5"},
      {"AA5 AA", "AA5 _ AA"},
      {"AA AA5", "AA _ AA5"},
      {"AA5  AA5", "AA5 _ _ AA5"},
      {"AA5 ", "AA5 _"},
      {"AA5 NAA5", "AA5 _ N AA5"},
      // Rule 4: T R, D R, and R after a vowel.
      {"TR", "CH * R"},
      {"T4R", "CH4 *4 R"},
      {"DR", "J * R"},
      {"AAR", "AA RX"},
      {"R", "R"},
      {"NR", "N R"},
      {"AA R", "AA _ R"},
      // Rule 5: L after a vowel.
      {"AAL", "AA LX"},
      {"NL", "N L"},
      {"L", "L"},
      // Rules 6 and 8: G before S is already GX when the S is reached.
      {"GS", "GX S"},
      // Rules 7 and 8: K and G keep their form only before an entry with GlideY.
      {"K", "KX"},
      {"G", "G"},
      {"K ", "KX _"},
      {"G ", "GX _"},
      {"KAA", "K AA"},
      {"GAA", "G AA"},
      {"KAO", "KX AO"},
      {"KUL", "KX AX LX"},
      {"GUM", "GX AX M"},
      {"KXIY", "KX IY"},
      // Rule 9: unvoiced stops after S; T after S then meets R as D.
      {"SP", "S B"},
      {"ST", "S D"},
      {"SKAA", "S G AA"},
      {"SK", "S GX"},
      {"SKX", "S GX"},
      {"S P", "S _ P"},
      {"STR", "S J * R"},
      // Rule 10: affricates get their second part.
      {"CH", "CH *"},
      {"J3", "J3 *3"},
      {"AACHAA", "AA CH * AA"},
      // Rule 11: the flap.
      {"AATAX", "AA DX AX"},
      {"AADAX", "AA DX AX"},
      {"AYTAX", "AY YX DX AX"},
      {"AATAA5", "AA T AA5"},
      {"AAT AA5", "AA DX _ AA5"},
      {"AAD AA", "AA DX _ AA"},
      {"AAT", "AA T"},
      {"AAT ", "AA T _"},
      {"AAT N", "AA T _ N"},
      {"NTAX", "N T AX"},
      {"TAX", "T AX"},
      {"AASTAX", "AA S D AX"},
  };
  checkRewrites(std::begin(cases), std::end(cases));
}

TEST(RewriteRulesTest, KeepsStressAndLengthOfChangedEntries) {
  PhonemeList list;
  testing::setEntries(list, {{ph::AA, 11, 3}, {ph::L, 6, 2}, {ph::K, 7, 4}});
  applyRewriteRules(list);
  EXPECT_EQ(dumpPhonemeList(list, true), "AA3 LX2 KX4");
  EXPECT_EQ(testing::dumpLengths(list), "11 6 7");
}

TEST(RewriteRulesTest, InsertedEntriesHaveLengthZero) {
  PhonemeList list;
  testing::setEntries(list, {{ph::AY, 12, 5}, {ph::Space, 0, 0}, {ph::AA, 15, 5}, {ph::CH, 6, 0}});
  applyRewriteRules(list);
  EXPECT_EQ(dumpPhonemeList(list, true), "AY5 YX5 _ Q AA5 CH *");
  EXPECT_EQ(testing::dumpLengths(list), "12 0 0 0 15 6 0");
}

// An entry rewritten in place keeps the phoneme it was read as; an inserted one is its own.
TEST(RewriteRulesTest, SourcesOfRewrittenAndInsertedEntries) {
  PhonemeEngine e;
  ASSERT_TRUE(testing::parseText(e, "AYL TR"));
  applyRewriteRules(e.list);
  ASSERT_EQ(dumpPhonemeList(e.list), "AY YX LX _ CH * R");
  const uint8_t sources[] = {ph::AY, ph::YX, ph::L, ph::Space, ph::T, ph::CHPart, ph::R};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(e.list.source[k], sources[k]) << k;
}

// A list that cannot grow keeps its EndMarker; the entries that no longer fit are left out.
TEST(RewriteRulesTest, FullListLeavesOutWhatDoesNotFit) {
  PhonemeList list{};
  for (int k = 0; k < 250; ++k) list.phoneme[k] = ph::AY;
  list.phoneme[250] = EndMarker;
  applyRewriteRules(list);
  EXPECT_EQ(findEndMarker(list), 254);
  EXPECT_EQ(dumpPhonemeList(list).substr(0, 30), "AY YX AY YX AY YX AY YX AY AY ");
  EXPECT_EQ(list.phoneme[253], ph::AY);
}

TEST(RewriteRulesTest, FullListSplitsTrWithoutItsPart) {
  // T R with the EndMarker at 255: the T still becomes CH, its part has no room.
  PhonemeEngine e;
  ASSERT_TRUE(testing::parseText(e, std::string(253, 'N') + "TR"));
  ASSERT_EQ(findEndMarker(e.list), 255);
  applyRewriteRules(e.list);
  EXPECT_EQ(findEndMarker(e.list), 255);
  EXPECT_EQ(e.list.phoneme[253], ph::CH);
  EXPECT_EQ(e.list.phoneme[254], ph::R);
}

}  // namespace
}  // namespace lofivox
