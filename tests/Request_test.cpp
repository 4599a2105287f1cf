// Tests of speech requests: length limit, upper-casing and end bytes.
#include "translator/Request.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phonemes/PhonemeParser.h"

namespace lofivox {
namespace {

// Gives the bytes before the first TextEnd, without TextEnd itself, so a test can compare just the
// text. The buffer must hold a TextEnd, since the length is the distance to it.
std::string bufferThroughTextEnd(const uint8_t* buffer) {
  const void* end = std::memchr(buffer, TextEnd, RequestBufferSize);
  return std::string(reinterpret_cast<const char*>(buffer),
                     static_cast<const uint8_t*>(end) - buffer);
}

TEST(MakeRequestTest, LengthLimit) {
  struct Case {
    size_t length;
    SpeakOutcome outcome;
  };
  // 254 is the longest length accepted here: its TextEnd lands at index 254 and the 0 behind it at
  // 255, so text and end bytes take 256 bytes. One character more is refused.
  const Case cases[] = {
      {0, SpeakOutcome::Spoken},           {253, SpeakOutcome::Spoken},
      {254, SpeakOutcome::Spoken},         {255, SpeakOutcome::TextTooLong},
      {100000, SpeakOutcome::TextTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, 'A');
    uint8_t buffer[RequestBufferSize];
    EXPECT_EQ(makeRequest(text.c_str(), true, buffer), c.outcome);
    if (c.outcome == SpeakOutcome::Spoken) {
      EXPECT_EQ(buffer[c.length], TextEnd);
      EXPECT_EQ(buffer[c.length + 1], 0);
    }
  }
  uint8_t buffer[RequestBufferSize];
  EXPECT_EQ(makeRequest(nullptr, false, buffer), SpeakOutcome::NullText);
}

TEST(MakeRequestTest, UpperCasesOnlyTheLettersAToZ) {
  uint8_t buffer[RequestBufferSize];
  // "{" is the code right after "z", so it tests the upper edge of the range, and 0xE9 would be an
  // "i" if bit 7 were ignored. Both must come through unchanged.
  ASSERT_EQ(makeRequest("aA zZ{\xe9\x80~", true, buffer), SpeakOutcome::Spoken);
  EXPECT_EQ(bufferThroughTextEnd(buffer), "AA ZZ{\xe9\x80~");
}

TEST(MakeRequestTest, EnglishModeEndsWithInputEndBeforeTranslation) {
  // Whatever the translator makes of it, the result is phoneme text ended by TextEnd.
  uint8_t buffer[RequestBufferSize];
  ASSERT_EQ(makeRequest("hello", false, buffer), SpeakOutcome::Spoken);
  EXPECT_NE(std::memchr(buffer, TextEnd, RequestBufferSize), nullptr);
  EXPECT_EQ(buffer[0], ' ');  // translations begin with a blank
}

}  // namespace
}  // namespace lofivox
