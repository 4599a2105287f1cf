// lofivox: speaks its argument words, or the two demo utterances when it has none.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "programs/lofivox/Speaker.h"
#include "reading/Passages.h"
#include "text/TextFolding.h"

using namespace lofivox;

namespace {

// The phonetic demo carries its own TextEnd byte.
const char EnglishDemo[] = "Can you hear me now?";
const char PhoneticDemo[] = "AYNS TSWAY DRAY\x9B";

bool failed = false;  // a refused text or a failed playback makes the exit status 1
int outputErrno = 0;  // why standard output could not be written, from the first failure

void report(SpeakOutcome outcome) {
  if (std::ferror(stdout) && outputErrno == 0) outputErrno = errno ? errno : EIO;
  if (outcome == SpeakOutcome::Spoken) return;
  std::fprintf(stderr, "lofivox: not spoken: %s\n", describe(outcome));
  failed = true;
}

void play(Speaker& speaker) {
  std::string error;
  if (!speaker.finishUtterance(error) && !error.empty()) {
    std::fprintf(stderr, "lofivox: cannot play: %s\n", error.c_str());
    failed = true;
  }
}

// One utterance, in its own image, played before the next begins.
void speakUtterance(Speaker& speaker, const char* text) {
  speaker.beginUtterance();
  report(speaker.speakText(text));
  play(speaker);
}

// A whole text of any length: each passage is one request, all of them in one image, so the text
// is heard as one utterance.
void speakWholeText(Speaker& speaker, const std::string& text) {
  const std::string folded = foldEnglishText(text);
  speaker.beginUtterance();
  size_t position = 0;
  do {
    const Passage passage = nextEnglishPassage(folded, position);
    if (passage.text.empty() && position > 0) break;
    if (passage.cut) {
      std::fprintf(stderr, "lofivox: a word too long to speak was cut short: %s...\n",
                   passage.text.c_str());
      failed = true;
    }
    report(speaker.speakText(passage.text.c_str()));
  } while (position < folded.size());
  play(speaker);
}

int run(int argc, char** argv) {
  Speaker speaker;
  // The words arrive split; joined with single spaces they are the one argument text.
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  if (!text.empty()) {
    speakWholeText(speaker, text);
  } else {
    speakUtterance(speaker, EnglishDemo);
    speaker.setPhoneticInput(true);
    speakUtterance(speaker, PhoneticDemo);
  }
  // The phoneme lines are output too: a write error of theirs is told and fails the run.
  if (std::fflush(stdout) != 0 && outputErrno == 0) outputErrno = errno ? errno : EIO;
  if (std::ferror(stdout) && outputErrno == 0) outputErrno = EIO;
  if (outputErrno != 0) {
    std::fprintf(stderr, "lofivox: cannot write standard output: %s\n", std::strerror(outputErrno));
    failed = true;
  }
  return failed ? 1 : 0;
}

}  // namespace

// Memory that runs out is one line and status 1; the line is written without allocating.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a size beyond what a string or vector can hold
  }
  std::fputs("lofivox: out of memory\n", stderr);
  return 1;
}
