// Tests of speech requests: length limit, upper-casing, end bytes and the printed line.
#include "programs/lofivox/Speaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {
namespace {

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

TEST(SpeakerTest, PhoneticTextEndsAtAnInnerTextEnd) {
  Speaker speaker;
  speaker.setPhoneticInput(true);
  EXPECT_TRUE(
      speaker.speak("AA\x9B"
                    "garbage that the parser would refuse"));
  EXPECT_EQ(dumpPhonemeList(speaker.engine().list).substr(0, 2), "AA");
}

TEST(SpeakerTest, RefusalsAndTheirOutcomes) {
  Speaker speaker;
  speaker.setPhoneticInput(true);
  EXPECT_EQ(speaker.speakText("AR"), SpeakOutcome::PhonemesRefused);
  EXPECT_TRUE(speaker.speak("AR"));  // handed to the engine, which refused it
  const std::string tooLong(255, 'A');
  EXPECT_EQ(speaker.speakText(tooLong.c_str()), SpeakOutcome::TextTooLong);
  EXPECT_FALSE(speaker.speak(tooLong.c_str()));
  EXPECT_FALSE(speaker.speak(nullptr));
}

TEST(PrintPhonemicsTest, WritesTheTextAndItsEndByte) {
  const uint8_t text[] = {' ', 'A', 'A', '4', TextEnd, 'Z', 'Z'};
  char* printed = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&printed, &size);
  printPhonemics(out, text);
  std::fclose(out);
  EXPECT_EQ(std::string(printed, size), "Phonemics:  AA4\x9B\n");
  std::free(printed);
}

}  // namespace
}  // namespace lofivox
