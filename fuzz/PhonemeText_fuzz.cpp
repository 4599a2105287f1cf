// Arbitrary phoneme text through the parser, the phoneme stages, the chunking and the classic
// voice. The input is split at its TextEnd bytes into several texts, spoken one after the
// other on one engine and one voice, as the passages of a rendering are, so that the state each
// leaves behind (stale list entries, frames, pending samples, the request buffer's old bytes)
// meets the next. A passage of 256 bytes or more fills the buffer without a TextEnd, which the
// parser must refuse.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzChecks.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

using namespace lofivox;

namespace {

constexpr int MaxUtterances = 8;  // keeps one input's run short

// The phoneme engine and the classic voice of one input, from their program-start state.
struct Speaking {
  PhonemeEngine engine;
  ClassicState voice;
};

// The same text prepared again from the same state gives the same list: the stages depend on
// nothing but their input and the list's stale entries.
bool preparesAlike(const PhonemeEngine& engine) {
  PhonemeEngine again = engine;
  if (!preparePhonemes(again)) return false;
  const int end = findEndMarker(engine.list);
  for (int k = 0; k <= end; ++k) {
    if (again.list.phoneme[k] != engine.list.phoneme[k] ||
        again.list.length[k] != engine.list.length[k] ||
        again.list.stress[k] != engine.list.stress[k]) {
      return false;
    }
  }
  return end >= 0;
}

void speakOne(Speaking& s, const uint8_t* request) {
  const int textEnd = fuzz::findTextEnd(request);
  setInput(s.engine, request);
  beginPassage(s.voice);
  const bool accepted = preparePhonemes(s.engine);
  if (textEnd < 0) FUZZ_CHECK(!accepted);
  if (accepted) {
    fuzz::checkPreparedList(s.engine.list);
    fuzz::checkChunks(s.engine.list);
    FUZZ_CHECK(preparesAlike(s.engine));
  } else if (textEnd >= 0) {
    // The refused character stands before the end; without an end nothing was read.
    FUZZ_CHECK(s.engine.input.refusedAt >= 0 && s.engine.input.refusedAt < textEnd);
  }

  fuzz::renderIntoCheckedImage(s.voice, [&] {
    if (accepted) fuzz::renderChunksChecked(s.engine.list, s.voice);
    return accepted;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Speaking s;
  // The request buffer keeps its older bytes behind each new text, as a caller's buffer does.
  uint8_t request[RequestBufferSize] = {};
  size_t start = 0;
  for (int u = 0; u < MaxUtterances && start <= size; ++u) {
    const void* found = std::memchr(data + start, TextEnd, size - start);
    const size_t end = found ? static_cast<const uint8_t*>(found) - data : size;
    const size_t n = end - start;
    if (n < RequestBufferSize) {
      std::memcpy(request, data + start, n);
      request[n] = TextEnd;
    } else {
      std::memcpy(request, data + start, RequestBufferSize);
    }
    speakOne(s, request);
    start = end + 1;
  }
  return 0;
}
