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
void fillWithAA(int n) {
  // Writes the arrays directly and not through insertPhoneme, which refuses to grow a list whose
  // marker is at 254. A marker at 255 can be set up only in this way.
  resetToProgramStart();
  for (int k = 0; k < n; ++k) {
    phonemeList.phoneme[k] = ph::AA;
    phonemeList.length[k] = 11;
    phonemeList.stress[k] = 2;
  }
  phonemeList.phoneme[n] = EndMarker;
}

TEST(PhonemeListTest, InsertMovesTheRestUp) {
  setEntries({{ph::AA, 11, 1}, {ph::S, 2, 0}, {ph::IY, 8, 0}});
  // The arguments are position, phoneme, length and stress. Checking names, stresses and lengths
  // shows that all three arrays moved together, since S and IY keep their own values one place
  // further up.
  ASSERT_TRUE(insertPhoneme(1, ph::N, 7, 3));
  EXPECT_EQ(dumpPhonemeList(true), "AA1 N3 S IY");
  EXPECT_EQ(testing::dumpLengths(), "11 7 2 8");
  EXPECT_EQ(findEndMarker(), 4);
}

TEST(PhonemeListTest, InsertAtTheEndMarkerAppends) {
  setEntries({{ph::AA, 11, 0}});
  // Position 1 is the EndMarker itself; the new entry takes its place and the marker moves on to
  // 2.
  ASSERT_TRUE(insertPhoneme(1, ph::Z, 6, 0));
  EXPECT_EQ(dumpPhonemeList(), "AA Z");
  EXPECT_EQ(findEndMarker(), 2);
}

TEST(PhonemeListTest, InsertIntoAnEmptyList) {
  setEntries({});
  ASSERT_TRUE(insertPhoneme(0, ph::Q, 0, 0));
  EXPECT_EQ(dumpPhonemeList(), "Q");
}

TEST(PhonemeListTest, MarkerAt253MovesTo254AndPosition255StaysUntouched) {
  fillWithAA(253);
  // A value to watch the last position with: the list ends before it, so the insert has no
  // business changing it.
  phonemeList.phoneme[255] = 32;
  ASSERT_TRUE(insertPhoneme(10, ph::N, 7, 0));
  EXPECT_EQ(findEndMarker(), 254);
  EXPECT_EQ(phonemeList.phoneme[10], ph::N);
  // The entries filled 0 to 252, so the one at 253 is the old last entry, moved up by one.
  EXPECT_EQ(phonemeList.phoneme[253], ph::AA);
  EXPECT_EQ(phonemeList.phoneme[255], 32);
}

// With the EndMarker at 254 or 255 there is no room: nothing changes, the marker stays.
TEST(PhonemeListTest, FullListRefusesTheInsert) {
  struct Case {
    int markerAt;
    int position;
  };
  // The positions cover the start, the last entry, the marker and, for 254, one past the marker.
  // The refusal depends on the marker alone, wherever the insert is asked for.
  const Case cases[] = {{254, 0}, {254, 253}, {254, 254}, {254, 255},
                        {255, 0}, {255, 254}, {255, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE("marker at " + std::to_string(c.markerAt) + ", insert at " +
                 std::to_string(c.position));
    fillWithAA(c.markerAt);
    if (c.markerAt == 254) phonemeList.phoneme[255] = 32;
    const PhonemeList before = phonemeList;
    EXPECT_FALSE(insertPhoneme(static_cast<uint8_t>(c.position), ph::N, 7, 1));
    // Compares the whole structure, so a length or stress changed before the refusal would show as
    // well.
    EXPECT_EQ(std::memcmp(&before, &phonemeList, sizeof before), 0);
    EXPECT_EQ(findEndMarker(), c.markerAt);
  }
}

TEST(PhonemeListTest, DumpShowsGapsMarkersAndNamelessEntries) {
  setEntries({{ph::T, 4, 3},
              {ph::TPart1, 2, 3},
              {ph::Space, 0, 0},
              {PhraseMarker, 0, 0},
              {ph::SlashH, 2, 0}});
  // An entry without a name is shown as a star, so it still takes its place in the dump. With
  // stresses asked for, a stress of 0 adds no digit.
  EXPECT_EQ(dumpPhonemeList(), "T * _ | /H");
  EXPECT_EQ(dumpPhonemeList(true), "T3 *3 _ | /H");
}

}  // namespace
}  // namespace lofivox
