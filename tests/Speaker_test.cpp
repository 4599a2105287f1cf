// Tests of the classic program's speaker: inner end bytes, refusals and the printed line.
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

// Phonetic input is read only up to the first end byte, even though the C string goes on. The
// result is checked in the engine's phoneme list.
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
  // speakText tells the refusals apart, while speak returns true even for refused phonemes and
  // false for text that is too long or null.
  EXPECT_EQ(speaker.speakText("AR"), SpeakOutcome::PhonemesRefused);
  EXPECT_TRUE(speaker.speak("AR"));  // handed to the engine, which refused it
  const std::string tooLong(255, 'A');
  EXPECT_EQ(speaker.speakText(tooLong.c_str()), SpeakOutcome::TextTooLong);
  EXPECT_FALSE(speaker.speak(tooLong.c_str()));
  EXPECT_FALSE(speaker.speak(nullptr));
}

TEST(PrintPhonemicsTest, WritesTheTextAndItsEndByte) {
  // The leading space accounts for the second blank after the colon, and the Z's must not be
  // printed.
  const uint8_t text[] = {' ', 'A', 'A', '4', TextEnd, 'Z', 'Z'};
  char* printed = nullptr;
  size_t size = 0;
  FILE* out = open_memstream(&printed, &size);
  printPhonemics(out, text);
  // Closing the stream flushes it and makes printed and size valid. The buffer then belongs to the
  // caller, who frees it.
  std::fclose(out);
  EXPECT_EQ(std::string(printed, size), "Phonemics:  AA4\x9B\n");
  std::free(printed);
}

}  // namespace
}  // namespace lofivox
