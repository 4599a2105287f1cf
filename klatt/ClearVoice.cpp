// The clear voice's chunk entry: tracks drawn, then sounded frame by frame.
// Tested by tests/Klatt_test.cpp.
#include "klatt/ClearVoice.h"

#include <cstddef>

namespace lofivox::klatt {

ClearVoice::ClearVoice(const VoiceUnits& units) : tracks_(units), synthesizer_(units.gain) {}

void ClearVoice::renderChunk(const TrackEntry* entries, int count, int32_t length,
                             std::vector<int16_t>& out) {
  if (length <= 0) {
    frames_.clear();
    positions_.clear();
    return;
  }
  tracks_.draw(entries, count, length, frames_, positions_);
  if (!begun_) {
    synthesizer_.begin(frames_[0]);
    begun_ = true;
  }
  const size_t first = out.size();
  out.resize(first + static_cast<size_t>(length));
  int16_t* at = out.data() + first;
  for (size_t j = 1; j < frames_.size(); ++j) {
    const int samples = positions_[j] - positions_[j - 1];
    synthesizer_.render(frames_[j], samples, at);
    at += samples;
  }
}

}  // namespace lofivox::klatt
