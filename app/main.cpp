// lofivox: speaks its argument words, or the two demo utterances when it has none.
#include <cstdio>
#include <string>

#include "app/Speaker.h"
#include "sound/WaveImage.h"

using namespace lofivox;

namespace {

// The phonetic demo carries its own TextEnd byte.
const char EnglishDemo[] = "Can you hear me now?";
const char PhoneticDemo[] = "AYNS TSWAY DRAY\x9B";

bool failed = false;  // a refused text or a failed playback makes the exit status 1

void report(SpeakOutcome outcome) {
  if (outcome == SpeakOutcome::Spoken) return;
  std::fprintf(stderr, "lofivox: not spoken: %s\n", describe(outcome));
  failed = true;
}

// One utterance, in its own image, played before the next begins.
void speakInScope(Speaker& speaker, const char* text) {
  {
    SoundScope scope(SampleRate);
    report(speaker.speakText(text));
  }
  if (!lastPlaybackError().empty()) {
    std::fprintf(stderr, "lofivox: cannot play: %s\n", lastPlaybackError().c_str());
    failed = true;
  }
}

}  // namespace

int main(int argc, char** argv) {
  Speaker speaker;
  // The words arrive split; joined with single spaces they are the one argument text.
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  if (!text.empty()) {
    speakInScope(speaker, text.c_str());
  } else {
    speakInScope(speaker, EnglishDemo);
    speaker.setPhoneticInput(true);
    speakInScope(speaker, PhoneticDemo);
  }
  return failed ? 1 : 0;
}
