// Tests of the WAV image: header fields, sizes, growth and the no-image case.
#include "sound/WaveImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace lofivox {
namespace {

uint32_t field32(size_t offset) {
  const uint8_t* at = waveImage.start + offset;
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
uint16_t field16(size_t offset) {
  const uint8_t* at = waveImage.start + offset;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

class WaveImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginImage();
    setSampleRate(SampleRate);
  }
  void TearDown() override { freeImage(); }
};

TEST_F(WaveImageTest, EmptyImageIsHeaderOnly) {
  finishImage();
  ASSERT_EQ(imageLength(), 44u);
  const uint8_t expected[44] = {'R', 'I', 'F',  'F',  36,  0,   0,    0,    'W', 'A', 'V',
                                'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                1,   0,   0x22, 0x56, 0,   0,   0x22, 0x56, 0,   0,   1,
                                0,   8,   0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
  EXPECT_EQ(std::memcmp(waveImage.start, expected, 44), 0);
}

TEST_F(WaveImageTest, SizesFollowTheSamples) {
  for (int k : {1, 7, 1000}) {
    SCOPED_TRACE(k);
    beginImage();
    setSampleRate(SampleRate);
    for (int i = 0; i < k; ++i) putSample(static_cast<uint8_t>(i));
    finishImage();
    EXPECT_EQ(imageLength(), static_cast<size_t>(k) + 44);
    EXPECT_EQ(field32(4), static_cast<uint32_t>(k) + 36);
    EXPECT_EQ(field32(40), static_cast<uint32_t>(k));
    EXPECT_EQ(sampleCount(), static_cast<size_t>(k));
  }
}

TEST_F(WaveImageTest, RateStandsTwice) {
  setSampleRate(11025);
  EXPECT_EQ(field32(24), 11025u);
  EXPECT_EQ(field32(28), 11025u);
  EXPECT_EQ(field16(20), 1);  // PCM
  EXPECT_EQ(field16(22), 1);  // one channel
  EXPECT_EQ(field16(32), 1);  // block align
  EXPECT_EQ(field16(34), 8);  // bits per sample
}

// The first block holds 65492 samples; a long utterance must keep every sample after it.
TEST_F(WaveImageTest, GrowsPastTheFirstBlockWithoutLosingSamples) {
  const size_t n = 3 * WaveImageCapacity + 17;
  for (size_t i = 0; i < n; ++i) putSample(static_cast<uint8_t>(i * 7));
  finishImage();
  ASSERT_EQ(sampleCount(), n);
  EXPECT_EQ(field32(4), n + 36);
  EXPECT_EQ(field32(40), n);
  EXPECT_EQ(std::memcmp(waveImage.start, "RIFF", 4), 0);
  EXPECT_EQ(field32(24), static_cast<uint32_t>(SampleRate));
  for (size_t i = 0; i < n; i += 4099) {
    ASSERT_EQ(waveImage.start[44 + i], static_cast<uint8_t>(i * 7)) << i;
  }
  EXPECT_EQ(waveImage.start[44 + n - 1], static_cast<uint8_t>((n - 1) * 7));
}

// The clear voice keeps only where the classic voice's samples fall: dropping them keeps the
// header and the block, and the next sample goes first again.
TEST_F(WaveImageTest, DroppedSamplesLeaveTheHeaderAndTheBlock) {
  for (int i = 0; i < 1000; ++i) putSample(7);
  uint8_t* const block = waveImage.start;
  dropSamples();
  EXPECT_EQ(sampleCount(), 0u);
  EXPECT_EQ(waveImage.start, block);
  putSample(9);
  EXPECT_EQ(sampleCount(), 1u);
  EXPECT_EQ(waveImage.start[44], 9);
  EXPECT_EQ(std::memcmp(waveImage.start, "RIFF", 4), 0);
  EXPECT_EQ(field32(24), static_cast<uint32_t>(SampleRate));
}

// A piece's image leaves the engine whole, without a copy; no image is open after it.
TEST_F(WaveImageTest, TakenImageIsTheCallersAndNoneIsLeftOpen) {
  const size_t n = WaveImageCapacity + 5;  // past the first block
  for (size_t i = 0; i < n; ++i) putSample(static_cast<uint8_t>(i));
  uint8_t* const taken = takeImage();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(waveImage.start, nullptr);
  EXPECT_EQ(sampleCount(), 0u);
  EXPECT_EQ(std::memcmp(taken, "RIFF", 4), 0);
  EXPECT_EQ(taken[44 + n - 1], static_cast<uint8_t>(n - 1));
  std::free(taken);
  EXPECT_EQ(takeImage(), nullptr);
}

TEST(WaveImageNoScopeTest, SamplesWithoutAnImageGoNowhere) {
  freeImage();
  putSample(1);
  putSample(2);
  EXPECT_EQ(imageLength(), 0u);
  EXPECT_EQ(waveImage.start, nullptr);
}

}  // namespace
}  // namespace lofivox
