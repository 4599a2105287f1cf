// Tests of plosive expansion and pause insertion, and of the whole phoneme pipeline through
// preparePhonemes, full lists included.
#include "phonemes/PlosivesPauses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"
#include "phonemes/RewriteRules.h"
#include "phonemes/StressLengths.h"
#include "tests/PhonemeTestSupport.h"

namespace lofivox {
namespace {

using testing::dumpLengths;
using testing::setEntries;

TEST(PlosivesPausesTest, ExpandPlosives) {
  struct Case {
    const char* text;
    const char* expanded;  // dumpPhonemeList(true)
  };
  const Case cases[] = {
      // Voiced stops are always released.
      {"B", "B * *"},
      {"BD", "B * * D * *"},
      {"G ", "G * * _"},
      {"GXM", "GX * * M"},
      // Unvoiced stops: released unless a closure or /H or /X follows, past word gaps.
      {"T3S", "T3 *3 *3 S"},
      {"PT", "P T * *"},
      {"KAA", "K * * AA"},
      {"T M", "T _ M"},
      {"T  M", "T _ _ M"},
      {"T  ", "T * * _ _"},
      {"PN", "P N"},
      {"TNX", "T NX"},
      {"KDX", "K DX"},
      {"KQ", "K Q"},
      {"TCH", "T CH"},
      {"TJ", "T J"},
      {"K/H", "K /H"},
      {"P /X", "P _ /X"},
      {"KXL", "KX * * L"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PhonemeEngine e;
    ASSERT_TRUE(testing::parseText(e, c.text));
    expandPlosives(e.list);
    EXPECT_EQ(dumpPhonemeList(e.list, true), c.expanded);
  }
}

TEST(PlosivesPausesTest, PartsGetTheirTableLengthsAndTheStopsStress) {
  PhonemeList list;
  setEntries(list, {{ph::K, 7, 5}, {ph::AA, 15, 4}, {ph::D, 3, 0}});
  expandPlosives(list);
  EXPECT_EQ(dumpPhonemeList(list, true), "K5 *5 *5 AA4 D * *");
  EXPECT_EQ(dumpLengths(list), "7 1 4 15 3 1 1");
  EXPECT_EQ(list.phoneme[1], ph::KPart1);
  EXPECT_EQ(list.phoneme[2], ph::KPart2);
}

TEST(PlosivesPausesTest, InsertPauses) {
  using namespace ph;
  struct Case {
    const char* name;
    std::initializer_list<testing::Entry> entries;
    const char* list;
    const char* lengths;
  };
  const Case cases[] = {
      // A PhraseMarker after every mark; the last chunk is then empty.
      {"marks",
       {{AA, 11, 0}, {Comma, 18, 0}, {Space, 0, 0}, {AA, 11, 0}, {Period, 18, 0}},
       "AA , | _ AA . |",
       "11 18 0 0 11 18 0"},
      // The phrase threshold is 232: 231 leaves the list unchanged.
      {"sum 231",
       {{AA, 100, 0}, {Space, 0, 0}, {AA, 100, 0}, {Space, 0, 0}, {AA, 31, 0}},
       "AA _ AA _ AA",
       "100 0 100 0 31"},
      // 232: the last word gap becomes Q of length 4 and ends the phrase.
      {"sum 232",
       {{AA, 100, 0}, {Space, 0, 0}, {AA, 100, 0}, {Space, 0, 0}, {AA, 32, 0}},
       "AA _ AA Q | AA",
       "100 0 100 4 0 32"},
      // The entries after the breath point are summed again and can break once more.
      {"two breaks",
       {{AA, 150, 0}, {Space, 0, 0}, {AA, 100, 0}, {Space, 0, 0}, {AA, 140, 0}},
       "AA Q | AA Q | AA",
       "150 4 0 100 4 0 140"},
      // A mark that reaches the threshold itself gets its marker when the walk meets it again.
      {"mark at the threshold",
       {{AA, 100, 0}, {Space, 0, 0}, {AA, 120, 0}, {Period, 18, 0}},
       "AA Q | AA . |",
       "100 4 0 120 18 0"},
      // The 8-bit sum wraps: 230 + 30 gives 4 and the phrase stays whole.
      {"wrap",
       {{AA, 230, 0}, {Space, 0, 0}, {AA, 30, 0}, {Space, 0, 0}, {AA, 227, 0}},
       "AA _ AA _ AA",
       "230 0 30 0 227"},
      // No word gap in the phrase: it is cut right before the entry that reached 232.
      {"no word gap", {{AA, 200, 0}, {AA, 40, 0}, {AA, 40, 0}}, "AA | AA AA", "200 0 40 40"},
      // A word gap of an earlier phrase is no breath point of this one.
      {"gap before the mark",
       {{AA, 20, 0}, {Space, 0, 0}, {Comma, 18, 0}, {AA, 200, 0}, {AA, 40, 0}},
       "AA _ , | AA | AA",
       "20 0 18 0 200 0 40"},
      // A phrase is never cut before its own first entry.
      {"long first entry", {{AA, 240, 0}, {AA, 10, 0}}, "AA | AA", "240 0 10"},
      {"long first entry after a mark", {{Period, 18, 0}, {AA, 250, 0}}, ". | AA", "18 0 250"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhonemeList list;
    setEntries(list, c.entries);
    insertPauses(list);
    EXPECT_EQ(dumpPhonemeList(list), c.list);
    EXPECT_EQ(dumpLengths(list), c.lengths);
  }
}

// The whole phoneme pipeline, each expected list worked out by hand from the stages.
TEST(PlosivesPausesTest, PrepareOnlyGivesTheProcessedList) {
  struct Case {
    const char* text;
    const char* list;  // dumpPhonemeList(true)
    const char* lengths;
  };
  const Case cases[] = {
      {"/HEH4LOW", "/H5 EH4 LX OW WX", "2 11 9 14 7"},
      {"AYNS TSWAY DRAY", "AY YX N S _ T * * S W AY YX _ J * R AY YX",
       "12 9 7 2 0 4 2 2 2 8 12 7 0 8 3 7 12 7"},
      {"KAE4T.", "K5 *5 *5 AE4 T * * . |", "7 1 4 20 7 2 2 18 0"},
      // A vowel at position 0 ends the lengthening before marks.
      {"AA, AA.", "AA , | _ AA . |", "11 18 0 0 11 18 0"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PhonemeEngine e;
    testing::setPhonemeText(e, c.text);
    ASSERT_TRUE(preparePhonemes(e));
    EXPECT_EQ(dumpPhonemeList(e.list, true), c.list);
    EXPECT_EQ(dumpLengths(e.list), c.lengths);
  }
}

TEST(PlosivesPausesTest, PrepareOnlyRefusesWhatTheParserRefuses) {
  PhonemeEngine e;
  testing::setPhonemeText(e, "AR");
  EXPECT_FALSE(preparePhonemes(e));
}

int countPhraseMarkers(const PhonemeList& list) {
  int n = 0;
  for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
    n += list.phoneme[k] == PhraseMarker;
  }
  return n;
}

// A stop has both parts or none; a part never stands without its stop before it.
bool stopsAreWhole(const PhonemeList& list) {
  for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = list.phoneme[k];
    const bool isPart = p >= ph::B && p <= ph::KXPart2 && (p - ph::B) % 3 != 0;
    if (!isPart) continue;
    const int offset = (p - ph::B) % 3;
    if (list.phoneme[k - offset] != p - offset) return false;
    if (offset == 1 && list.phoneme[k + 1] != p + 1) return false;
  }
  return true;
}

// Lists that fill up through the insertions: every stage ends, and the EndMarker stays.
TEST(PlosivesPausesTest, FullListsThroughEveryStage) {
  struct Case {
    const char* name;
    std::string text;
    int endMarkerAt;
    int phraseMarkers;
  };
  const Case cases[] = {
      // Parsed full: nothing can be inserted.
      {"255 T", std::string(255, 'T'), 255, 0},
      {"127 S and comma",
       [] {
         std::string s;
         for (int k = 0; k < 127; ++k) s += "S,";
         return s;
       }(),
       254, 0},
      // Filled by glides: the last AY goes without one.
      {"85 AY and gap",
       [] {
         std::string s;
         for (int k = 0; k < 85; ++k) s += "AY ";
         return s;
       }(),
       254, 0},
      // Filled by stop parts: 66 B are expanded, then no two parts fit; one cut still does.
      {"121 B", std::string(121, 'B'), 254, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhonemeEngine e;
    testing::setPhonemeText(e, c.text);
    ASSERT_TRUE(preparePhonemes(e));
    EXPECT_EQ(findEndMarker(e.list), c.endMarkerAt);
    EXPECT_EQ(countPhraseMarkers(e.list), c.phraseMarkers);
    EXPECT_TRUE(stopsAreWhole(e.list));
  }
}

TEST(PlosivesPausesTest, TwoHundredFiftyDiphthongsThroughEveryStage) {
  PhonemeList list{};
  for (int k = 0; k < 250; ++k) list.phoneme[k] = ph::AY;
  list.phoneme[250] = EndMarker;
  processPhonemeList(list);
  EXPECT_EQ(findEndMarker(list), 254);
  EXPECT_EQ(countPhraseMarkers(list), 0);
}

// 121 B: expansions stop with the EndMarker at 253, where two parts no longer fit.
TEST(PlosivesPausesTest, StopsGetBothPartsOrNone) {
  PhonemeEngine e;
  ASSERT_TRUE(testing::parseText(e, std::string(121, 'B')));
  expandPlosives(e.list);
  EXPECT_EQ(findEndMarker(e.list), 253);
  EXPECT_TRUE(stopsAreWhole(e.list));
  EXPECT_EQ(e.list.phoneme[197], ph::BPart2);
  EXPECT_EQ(e.list.phoneme[198], ph::B);
  EXPECT_EQ(e.list.phoneme[199], ph::B);
}

// Mixed texts of every length, made from a fixed seed: each keeps its EndMarker through every
// stage, its stops are whole after the expansion, and every entry that reaches the renderer
// has a length of at least 1. (A phrase cut without a word gap may later fall between a stop
// and its parts.)
TEST(PlosivesPausesTest, MixedTextsKeepTheListWhole) {
  const char* const pieces[] = {" ",  ".",  ",", "-", "IY", "AA", "AY", "UW", "OW", "UL", "UM",
                                "UN", "R",  "L", "N", "M",  "S",  "T",  "D",  "K",  "G",  "P",
                                "B",  "CH", "J", "Z", "/H", "DX", "Q",  "5",  "8",  "KX", "GX"};
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const size_t size = random() % 256;
    while (text.size() < size) text += pieces[random() % std::size(pieces)];
    text.resize(std::min<size_t>(text.size(), 255));
    SCOPED_TRACE(text);
    PhonemeEngine e;
    ASSERT_TRUE(testing::parseText(e, text));
    PhonemeList& list = e.list;
    applyRewriteRules(list);
    copyStress(list);
    assignLengths(list);
    adjustLengths(list);
    expandPlosives(list);
    ASSERT_GE(findEndMarker(list), 0);
    EXPECT_TRUE(stopsAreWhole(list));
    insertPauses(list);
    const int end = findEndMarker(list);
    ASSERT_GE(end, 0);
    for (int k = 0; k < end; ++k) {
      const uint8_t p = list.phoneme[k];
      if (p == ph::Space || p == PhraseMarker) continue;
      ASSERT_GE(list.length[k], 1) << k;
    }
  }
}

}  // namespace
}  // namespace lofivox
