// Tests of the WAV image: header fields, sizes, growth, ownership and the no-image case.
#include "voices/classic/WaveImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "lofivox/lofivox.h"

namespace lofivox {
namespace {

uint32_t field32(const WaveImage& image, size_t offset) {
  const uint8_t* at = image.start + offset;
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}
uint16_t field16(const WaveImage& image, size_t offset) {
  const uint8_t* at = image.start + offset;
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

class WaveImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    beginImage(image);
    setSampleRate(image, SampleRateHz);
  }
  void TearDown() override { freeImage(image); }

  WaveImage image;
};

TEST_F(WaveImageTest, EmptyImageIsHeaderOnly) {
  finishImage(image);
  ASSERT_EQ(imageLength(image), 44u);
  const uint8_t expected[44] = {'R', 'I', 'F',  'F',  36,  0,   0,    0,    'W', 'A', 'V',
                                'E', 'f', 'm',  't',  ' ', 16,  0,    0,    0,   1,   0,
                                1,   0,   0x22, 0x56, 0,   0,   0x22, 0x56, 0,   0,   1,
                                0,   8,   0,    'd',  'a', 't', 'a',  0,    0,   0,   0};
  EXPECT_EQ(std::memcmp(image.start, expected, 44), 0);
}

TEST_F(WaveImageTest, SizesFollowTheSamples) {
  for (int k : {1, 7, 1000}) {
    SCOPED_TRACE(k);
    beginImage(image);
    setSampleRate(image, SampleRateHz);
    for (int i = 0; i < k; ++i) putSample(image, static_cast<uint8_t>(i));
    finishImage(image);
    EXPECT_EQ(imageLength(image), static_cast<size_t>(k) + 44);
    EXPECT_EQ(field32(image, 4), static_cast<uint32_t>(k) + 36);
    EXPECT_EQ(field32(image, 40), static_cast<uint32_t>(k));
    EXPECT_EQ(sampleCount(image), static_cast<size_t>(k));
  }
}

TEST_F(WaveImageTest, RateStandsTwice) {
  setSampleRate(image, 11025);
  EXPECT_EQ(field32(image, 24), 11025u);
  EXPECT_EQ(field32(image, 28), 11025u);
  EXPECT_EQ(field16(image, 20), 1);  // PCM
  EXPECT_EQ(field16(image, 22), 1);  // one channel
  EXPECT_EQ(field16(image, 32), 1);  // block align
  EXPECT_EQ(field16(image, 34), 8);  // bits per sample
}

// The first block holds 65492 samples; a long utterance must keep every sample after it.
TEST_F(WaveImageTest, GrowsPastTheFirstBlockWithoutLosingSamples) {
  const size_t n = 3 * WaveImageCapacity + 17;
  for (size_t i = 0; i < n; ++i) putSample(image, static_cast<uint8_t>(i * 7));
  finishImage(image);
  ASSERT_EQ(sampleCount(image), n);
  EXPECT_EQ(field32(image, 4), n + 36);
  EXPECT_EQ(field32(image, 40), n);
  EXPECT_EQ(std::memcmp(image.start, "RIFF", 4), 0);
  EXPECT_EQ(field32(image, 24), static_cast<uint32_t>(SampleRateHz));
  for (size_t i = 0; i < n; i += 4099) {
    ASSERT_EQ(image.start[44 + i], static_cast<uint8_t>(i * 7)) << i;
  }
  EXPECT_EQ(image.start[44 + n - 1], static_cast<uint8_t>((n - 1) * 7));
}

// One image has one owner: a move hands over the block, header and samples, and leaves no
// image behind; a move onto an open image frees that image's block.
TEST_F(WaveImageTest, MovedImageKeepsItsBlockAndLeavesNoneBehind) {
  for (int i = 0; i < 1000; ++i) putSample(image, 7);
  uint8_t* const block = image.start;
  WaveImage moved(std::move(image));
  EXPECT_EQ(image.start, nullptr);
  EXPECT_EQ(sampleCount(image), 0u);
  EXPECT_EQ(moved.start, block);
  EXPECT_EQ(sampleCount(moved), 1000u);
  putSample(moved, 9);
  EXPECT_EQ(moved.start[44 + 1000], 9);
  EXPECT_EQ(field32(moved, 24), static_cast<uint32_t>(SampleRateHz));

  WaveImage other;
  beginImage(other);
  putSample(other, 3);
  other = std::move(moved);
  EXPECT_EQ(moved.start, nullptr);
  EXPECT_EQ(other.start, block);
  EXPECT_EQ(sampleCount(other), 1001u);
}

// A passage's image leaves the engine whole, without a copy; no image is open after it.
TEST_F(WaveImageTest, TakenImageIsTheCallersAndNoneIsLeftOpen) {
  const size_t n = WaveImageCapacity + 5;  // past the first block
  for (size_t i = 0; i < n; ++i) putSample(image, static_cast<uint8_t>(i));
  uint8_t* const taken = takeImage(image);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(image.start, nullptr);
  EXPECT_EQ(sampleCount(image), 0u);
  EXPECT_EQ(std::memcmp(taken, "RIFF", 4), 0);
  EXPECT_EQ(taken[44 + n - 1], static_cast<uint8_t>(n - 1));
  std::free(taken);
  EXPECT_EQ(takeImage(image), nullptr);
}

TEST(WaveImageNoScopeTest, SamplesWithoutAnImageGoNowhere) {
  WaveImage image;
  putSample(image, 1);
  putSample(image, 2);
  EXPECT_EQ(imageLength(image), 0u);
  EXPECT_EQ(image.start, nullptr);
  // And so after the image is freed.
  beginImage(image);
  freeImage(image);
  putSample(image, 3);
  EXPECT_EQ(imageLength(image), 0u);
  EXPECT_EQ(image.start, nullptr);
}

}  // namespace
}  // namespace lofivox
