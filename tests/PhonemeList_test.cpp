// Tests of insertPhoneme: entries move up by one, the EndMarker follows, and a full list
// refuses the insert without losing anything.
#include "phonemes/PhonemeList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeTable.h"
#include "tests/PhonemeTestSupport.h"

namespace lofivox {
namespace {

using testing::setEntries;

// A list of n copies of AA (length 11, stress 2), then the EndMarker.
PhonemeList filledWithAA(int n) {
  PhonemeList list{};
  for (int k = 0; k < n; ++k) {
    list.phoneme[k] = list.source[k] = ph::AA;
    list.length[k] = 11;
    list.stress[k] = 2;
  }
  list.phoneme[n] = EndMarker;
  return list;
}

TEST(PhonemeListTest, InsertMovesTheRestUp) {
  PhonemeList list;
  setEntries(list, {{ph::AA, 11, 1}, {ph::S, 2, 0}, {ph::IY, 8, 0}});
  ASSERT_TRUE(insertPhoneme(list, 1, ph::N, 7, 3));
  EXPECT_EQ(dumpPhonemeList(list, true), "AA1 N3 S IY");
  EXPECT_EQ(testing::dumpLengths(list), "11 7 2 8");
  EXPECT_EQ(findEndMarker(list), 4);
}

TEST(PhonemeListTest, InsertAtTheEndMarkerAppends) {
  PhonemeList list;
  setEntries(list, {{ph::AA, 11, 0}});
  ASSERT_TRUE(insertPhoneme(list, 1, ph::Z, 6, 0));
  EXPECT_EQ(dumpPhonemeList(list), "AA Z");
  EXPECT_EQ(findEndMarker(list), 2);
}

TEST(PhonemeListTest, InsertIntoAnEmptyList) {
  PhonemeList list;
  setEntries(list, {});
  ASSERT_TRUE(insertPhoneme(list, 0, ph::Q, 0, 0));
  EXPECT_EQ(dumpPhonemeList(list), "Q");
}

// The inserted entry is its own source; the entries it moves up keep theirs.
TEST(PhonemeListTest, InsertedEntryIsItsOwnSource) {
  PhonemeList list;
  setEntries(list, {{ph::AA, 11, 1}, {ph::S, 2, 0}});
  list.source[1] = ph::Z;  // as if a rule had rewritten it in place
  ASSERT_TRUE(insertPhoneme(list, 1, ph::N, 7, 3));
  EXPECT_EQ(list.source[0], ph::AA);
  EXPECT_EQ(list.source[1], ph::N);
  EXPECT_EQ(list.source[2], ph::Z);
}

TEST(PhonemeListTest, MarkerAt253MovesTo254AndPosition255StaysUntouched) {
  PhonemeList list = filledWithAA(253);
  list.phoneme[255] = 32;
  ASSERT_TRUE(insertPhoneme(list, 10, ph::N, 7, 0));
  EXPECT_EQ(findEndMarker(list), 254);
  EXPECT_EQ(list.phoneme[10], ph::N);
  EXPECT_EQ(list.phoneme[253], ph::AA);
  EXPECT_EQ(list.phoneme[255], 32);
}

// With the EndMarker at 254 or 255 there is no room: nothing changes, the marker stays.
TEST(PhonemeListTest, FullListRefusesTheInsert) {
  struct Case {
    int markerAt;
    int position;
  };
  const Case cases[] = {{254, 0}, {254, 253}, {254, 254}, {254, 255},
                        {255, 0}, {255, 254}, {255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE("marker at " + std::to_string(c.markerAt) + ", insert at " +
                 std::to_string(c.position));
    PhonemeList list = filledWithAA(c.markerAt);
    if (c.markerAt == 254) list.phoneme[255] = 32;
    const PhonemeList before = list;
    EXPECT_FALSE(insertPhoneme(list, static_cast<uint8_t>(c.position), ph::N, 7, 1));
    EXPECT_EQ(std::memcmp(&before, &list, sizeof before), 0);
    EXPECT_EQ(findEndMarker(list), c.markerAt);
  }
}

TEST(PhonemeListTest, DumpShowsGapsMarkersAndNamelessEntries) {
  PhonemeList list;
  setEntries(list, {{ph::T, 4, 3},
                    {ph::TPart1, 2, 3},
                    {ph::Space, 0, 0},
                    {PhraseMarker, 0, 0},
                    {ph::SlashH, 2, 0}});
  EXPECT_EQ(dumpPhonemeList(list), "T * _ | /H");
  EXPECT_EQ(dumpPhonemeList(list, true), "T3 *3 _ | /H");
}

}  // namespace
}  // namespace lofivox
