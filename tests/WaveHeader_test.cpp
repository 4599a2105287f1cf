// Tests of the WAV header: every field for 8 and 16 bits, and the RIFF size at its limit.
#include "sound/WaveHeader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lofivox {
namespace {

uint32_t field(const uint8_t* header, int at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | header[at + i];
  return value;
}

TEST(WaveHeaderTest, FieldsFollowTheFormat) {
  struct Case {
    uint32_t dataBytes;
    int bits;
    int rate;
    uint32_t riff, bytesPerSecond, blockAlign;
  };
  const Case cases[] = {
      {0, 8, 22050, 36, 22050, 1},
      {1000, 16, 22050, 1036, 44100, 2},
      {UINT32_MAX - 36, 8, 11025, UINT32_MAX, 11025, 1},
      {UINT32_MAX - 35, 16, 22050, UINT32_MAX, 44100, 2},  // the RIFF size says the most it can
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataBytes);
    uint8_t header[WaveHeaderSize];
    writeWaveHeader(header, c.dataBytes, c.bits, c.rate);
    EXPECT_EQ(std::memcmp(header, "RIFF", 4), 0);
    EXPECT_EQ(field(header, 4, 4), c.riff);
    EXPECT_EQ(std::memcmp(header + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(field(header, 16, 4), 16u);  // format chunk size
    EXPECT_EQ(field(header, 20, 2), 1u);   // PCM
    EXPECT_EQ(field(header, 22, 2), 1u);   // one channel
    EXPECT_EQ(field(header, 24, 4), static_cast<uint32_t>(c.rate));
    EXPECT_EQ(field(header, 28, 4), c.bytesPerSecond);
    EXPECT_EQ(field(header, 32, 2), c.blockAlign);
    EXPECT_EQ(field(header, 34, 2), static_cast<uint32_t>(c.bits));
    EXPECT_EQ(std::memcmp(header + 36, "data", 4), 0);
    EXPECT_EQ(field(header, 40, 4), c.dataBytes);
  }
}

}  // namespace
}  // namespace lofivox
