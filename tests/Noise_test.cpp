// Tests of the sampled consonants: the texture of the noise patterns, the unvoiced stretches at
// the tail of a row, and the voiced stretches that read on through a row.
#include "voices/classic/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "phonemes/PhonemeTable.h"
#include "tests/RenderTestSupport.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/RenderTables.h"

namespace lofivox {
namespace {

using test::appendPatternBits;
using test::chunkOf;
using test::currentOutput;
using test::Handover;
using test::replay;

// The tests share one pattern: play noise through the fixture's `s`, list the expected level
// changes bit by bit with `appendPatternBits`, then compare `currentOutput` with `replay` of that
// list. A loop that plays several cases calls `restart` first, so that output from one case does
// not run into the next.
class NoiseTest : public test::ImageFixture {};

struct Texture {
  double share;    // of set bits
  double meanRun;  // bits per run of equal bits
  int longestRun;
};

// Reads 256 bytes, 2048 bits, the highest bit of each byte first, so `row` must hold at least that
// many. The first bit opens the first run, which is why `runs` starts at 1 and the division at the
// end can never be by zero.
Texture measure(const uint8_t* row) {
  int set = 0, runs = 1, run = 1, longest = 1;
  int previous = row[0] >> 7;
  set += previous;
  for (int i = 1; i < 256 * 8; ++i) {
    const int bit = (row[i >> 3] >> (7 - (i & 7))) & 1;
    set += bit;
    if (bit == previous) {
      ++run;
    } else {
      ++runs;
      run = 1;
    }
    // Updated on every bit and not only when a run ends, so a run that reaches the end of the row
    // still counts.
    longest = std::max(longest, run);
    previous = bit;
  }
  return {set / 2048.0, 2048.0 / runs, longest};
}

TEST(NoisePatternsTest, FirstBytesAndTexture) {
  struct Case {
    uint8_t first[16];
    Texture texture;
  };
  const Case cases[5] = {
      {{56, 132, 107, 25, 198, 99, 24, 134, 115, 152, 198, 177, 28, 202, 49, 140}, {0.41, 1.8, 6}},
      {{7, 129, 224, 240, 60, 7, 135, 144, 60, 124, 15, 199, 192, 192, 240, 124}, {0.47, 3.1, 18}},
      {{78, 15, 64, 162, 2, 197, 143, 129, 161, 252, 18, 8, 100, 224, 60, 34}, {0.39, 2.6, 10}},
      {{1, 127, 192, 7, 255, 0, 14, 254, 0, 3, 223, 128, 3, 239, 128, 27}, {0.46, 4.4, 15}},
      {{192, 255, 3, 248, 7, 192, 31, 248, 196, 4, 252, 196, 193, 188, 135, 240}, {0.46, 4.6, 14}},
  };
  for (int r = 0; r < 5; ++r) {
    SCOPED_TRACE(testing::Message() << "pattern " << r + 1);
    EXPECT_TRUE(std::equal(cases[r].first, cases[r].first + 16, NoisePatterns[r]));
    // The share and mean run are given to one or two decimals, hence the tolerances; the longest
    // run is a whole number and must match exactly.
    const Texture got = measure(NoisePatterns[r]);
    EXPECT_NEAR(got.share, cases[r].texture.share, 0.02);
    EXPECT_NEAR(got.meanRun, cases[r].texture.meanRun, 0.3);
    EXPECT_EQ(got.longestRun, cases[r].texture.longestRun);
  }
}

TEST(NoisePatternsTest, ClearLevels) {
  const int clear[5] = {128, 160, 112, 112, 112};
  // The low four bits of the level times 16 give the output level: 8 gives 128, 10 gives 160 and 7
  // gives 112.
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ((NoiseLevels[r] & 15) * 16, clear[r]) << "pattern " << r + 1;
}

// Every unvoiced stretch is the tail of its row, as many bytes as its noise byte says.
TEST_F(NoiseTest, UnvoicedStretches) {
  struct Case {
    uint8_t phoneme;
    int row, bytes;
  };
  const Case cases[] = {
      {ph::S, 0, 241},
      {ph::SH, 1, 225},
      {ph::F, 2, 209},
      {ph::TH, 2, 185},
      {ph::SlashH, 3, 121},
      {ph::SlashX, 4, 145},
      {ph::CHPart, 1, 113},
      // The release noise after P and T: the last 25 bytes of their rows.
      {ph::PPart1, 2, 25},
      {ph::TPart1, 0, 25},
  };
  // Indexed by row, not by case. Only the level of a clear bit depends on the row; a set bit is 80
  // in all of them.
  const uint8_t clear[5] = {128, 160, 112, 112, 112};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phoneme " << int(c.phoneme));
    restart();
    playNoise(s, 0, NoiseFlags[c.phoneme]);
    const test::OutputResult got = currentOutput(s.output);
    std::vector<Handover> expected;
    // The start is counted back from the row's end: S plays 241 bytes, so it begins at byte 256 -
    // 241 = 15 and stops after byte 255.
    appendPatternBits(expected, NoisePatterns[c.row], 256 - c.bytes, c.bytes,
                      {UnvoicedNoiseClear, clear[c.row]}, {UnvoicedNoiseSet, 80});
    EXPECT_EQ(expected.size(), size_t(c.bytes) * 8);
    EXPECT_EQ(got, replay(expected));
  }
}

TEST_F(NoiseTest, SPlaysTheSameWhateverItsFrames) {
  renderChunk(s, chunkOf({{ph::S, 8, 2}}));
  const test::OutputResult stressed = currentOutput(s.output);
  std::vector<Handover> expected;
  appendPatternBits(expected, NoisePatterns[0], 15, 241, {UnvoicedNoiseClear, 128},
                    {UnvoicedNoiseSet, 80});
  EXPECT_EQ(expected.size(), 1928u);
  EXPECT_EQ(stressed, replay(expected));

  // Four frames are two pairs, each playing the whole stretch.
  restart();
  renderChunk(s, chunkOf({{ph::S, 0, 4}}));
  // The second pair starts again at byte 15 instead of reading on, so the expected list is simply
  // doubled.
  std::vector<Handover> twice = expected;
  twice.insert(twice.end(), expected.begin(), expected.end());
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(twice));
}

TEST_F(NoiseTest, VoicedStretchLengthFollowsThePitch) {
  struct Case {
    uint8_t pitch;
    int bytes;
  };
  // The length is the pitch divided by 16, rounded down, plus one: 63 gives 3 + 1 = 4, 64 gives 4
  // + 1 = 5, and pitch 0 still plays one byte.
  const Case cases[] = {{60, 4}, {48, 4}, {63, 4}, {64, 5}, {15, 1}, {0, 1}, {255, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << int(c.pitch));
    restart();
    // The pitch is set at frame 9 and the same index goes to `playNoise`, so the length must come
    // from that frame.
    s.frames.pitch[9] = c.pitch;
    s.voicedNoisePosition = 250;  // the stretch wraps within the row
    playNoise(s, 9, 0x03);
    const test::OutputResult got = currentOutput(s.output);
    // From 250 only six bytes remain in the row, so of these cases just the 16-byte one passes the
    // end: 250 + 16 = 266, which as a byte is 10.
    EXPECT_EQ(s.voicedNoisePosition, uint8_t(250 + c.bytes));
    std::vector<Handover> expected;
    appendPatternBits(expected, NoisePatterns[2], 250, c.bytes, {VoicedNoiseClear, 96},
                      {VoicedNoiseSet, 160});
    EXPECT_EQ(got, replay(expected));
  }
}

// Pitch 60 gives four bytes per call. Z reads bytes 0 to 3 of its row, V goes on at byte 4 of
// another row, and the position ends at 8.
TEST_F(NoiseTest, SwitchingRowsKeepsThePosition) {
  s.frames.pitch[0] = 60;
  playNoise(s, 0, NoiseFlags[ph::Z]);
  playNoise(s, 0, NoiseFlags[ph::V]);
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(s.voicedNoisePosition, 8);
  std::vector<Handover> expected;
  appendPatternBits(expected, NoisePatterns[0], 0, 4, {VoicedNoiseClear, 96},
                    {VoicedNoiseSet, 160});
  appendPatternBits(expected, NoisePatterns[2], 4, 4, {VoicedNoiseClear, 96},
                    {VoicedNoiseSet, 160});
  EXPECT_EQ(got, replay(expected));
}

TEST_F(NoiseTest, EachChunkStartsVoicedNoiseAtTheRowStart) {
  const RenderChunk chunk = chunkOf({{ph::Z, 0, 2}});
  renderChunk(s, chunk);
  const uint8_t afterFirst = s.voicedNoisePosition;
  // Without this check the comparison below would also hold for a chunk that never moved the
  // position.
  EXPECT_GT(afterFirst, 0);
  renderChunk(s, chunk);
  EXPECT_EQ(s.voicedNoisePosition, afterFirst);
}

TEST_F(NoiseTest, ByteNamingNoPatternPlaysNothing) {
  // The low three bits of these bytes are 0, 6 or 7, outside the patterns 1 to 5, whatever the
  // upper bits hold.
  const uint8_t bytes[] = {0x08, 0xF8, 0x06, 0x07, 0xFF};
  for (uint8_t n : bytes) {
    SCOPED_TRACE(testing::Message() << "noise byte " << int(n));
    playNoise(s, 0, n);
    EXPECT_EQ(s.output.position, 0);
    EXPECT_EQ(s.voicedNoisePosition, 0);
  }
}

}  // namespace
}  // namespace lofivox
