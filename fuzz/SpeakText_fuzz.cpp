// Arbitrary English texts through makeRequest and Speaker: NUL bytes separate utterances,
// which run one after the other in their own images, so that what one leaves in the engine
// meets the next. Every accepted text must translate into phoneme text that parses, be
// spoken, and leave a whole WAV image; a text over the length limit must be refused.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "phonemes/PhonemeParser.h"
#include "programs/lofivox/Speaker.h"
#include "voices/classic/WaveImage.h"

using namespace lofivox;

namespace {

constexpr int MaxUtterances = 8;  // keeps one input's run short

void speakOne(Speaker& speaker, const std::string& text) {
  const size_t n = text.size();

  // Phonetic requests are upper-cased a..z only and end with TextEnd and a 0 byte.
  uint8_t request[RequestBufferSize];
  const SpeakOutcome phonetic = makeRequest(text.c_str(), true, request);
  if (n > MaxRequestText) {
    FUZZ_CHECK(phonetic == SpeakOutcome::TextTooLong);
  } else {
    FUZZ_CHECK(phonetic == SpeakOutcome::Spoken);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t c = static_cast<uint8_t>(text[i]);
      FUZZ_CHECK(request[i] == ((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c));
    }
    FUZZ_CHECK(request[n] == TextEnd && request[n + 1] == 0);
  }

  bool cut = false;
  const SpeakOutcome english = makeRequest(text.c_str(), false, request, &cut);
  if (n > MaxRequestText) {
    FUZZ_CHECK(english == SpeakOutcome::TextTooLong);
  } else {
    FUZZ_CHECK(english == SpeakOutcome::Spoken);
    FUZZ_CHECK(fuzz::findTextEnd(request) >= 1);
    FUZZ_CHECK(fuzz::phonemeTextParses(request));
  }

  fuzz::renderIntoCheckedImage(speaker.voice(), [&] {
    const SpeakOutcome spoken = speaker.speakText(text.c_str());
    FUZZ_CHECK(spoken == english);
    if (spoken == SpeakOutcome::Spoken) {
      fuzz::checkPreparedList(speaker.engine().list);
      fuzz::checkChunks(speaker.engine().list);
    }
    return spoken == SpeakOutcome::Spoken;
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The "Phonemics: " lines would drown libFuzzer's own output, which goes to stderr.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Speaker speaker;  // one engine and voice for the whole input, from program start
  size_t start = 0;
  for (int u = 0; u < MaxUtterances && start <= input.size(); ++u) {
    size_t end = input.find('\0', start);
    if (end == std::string::npos) end = input.size();
    speakOne(speaker, input.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
