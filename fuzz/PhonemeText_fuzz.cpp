// Arbitrary phoneme text through the parser and the whole of synthesize. The input is split at
// its TextEnd bytes into several texts, synthesized one after the other without a reset, so
// that the state each leaves behind (stale list entries, frames, pending samples, the request
// buffer's old bytes) meets the next. A piece of 256 bytes or more fills the buffer without a
// TextEnd, which the parser must refuse.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzChecks.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "sound/WaveImage.h"

using namespace lofivox;

namespace {

constexpr int MaxUtterances = 8;  // keeps one input's run short

PhonemeList prepared;  // the list as prepareOnly left it

bool sameListAsPrepared() {
  const int end = findEndMarker();
  for (int k = 0; k <= end; ++k) {
    if (phonemeList.phoneme[k] != prepared.phoneme[k] ||
        phonemeList.length[k] != prepared.length[k] ||
        phonemeList.stress[k] != prepared.stress[k]) {
      return false;
    }
  }
  return end >= 0;
}

void synthesizeOne(const uint8_t* request) {
  const int textEnd = fuzz::findTextEnd(request);
  setInput(request);
  const bool accepted = prepareOnly();
  if (textEnd < 0) FUZZ_CHECK(!accepted);
  if (accepted) {
    fuzz::checkPreparedList();
    prepared = phonemeList;
  } else if (textEnd >= 0) {
    // The refused character stands before the end; without an end nothing was read.
    FUZZ_CHECK(refusedPosition() >= 0 && refusedPosition() < textEnd);
  }

  fuzz::renderIntoCheckedImage([&] {
    FUZZ_CHECK(synthesize() == accepted);
    if (accepted) FUZZ_CHECK(sameListAsPrepared());
    return accepted;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::resetForInput();
  // The request buffer keeps its older bytes behind each new text, as a caller's buffer does.
  uint8_t request[PhonemeTextSize] = {};
  size_t start = 0;
  for (int u = 0; u < MaxUtterances && start <= size; ++u) {
    const void* found = std::memchr(data + start, TextEnd, size - start);
    const size_t end = found ? static_cast<const uint8_t*>(found) - data : size;
    const size_t n = end - start;
    if (n < PhonemeTextSize) {
      std::memcpy(request, data + start, n);
      request[n] = TextEnd;
    } else {
      std::memcpy(request, data + start, PhonemeTextSize);
    }
    synthesizeOne(request);
    start = end + 1;
  }
  fuzz::resetForInput();
  return 0;
}
