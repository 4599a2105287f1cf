// The clear voice's chunk entry: tracks drawn, then sounded frame by frame.
// Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/ClearVoice.h"

#include <cstddef>

namespace lofivox::clear {

ClearVoice::ClearVoice(const VoiceUnits& units) : tracks_(units), synthesizer_(units.gain) {}

void appendTrack(const ClearVoice& voice, int chunk, int64_t base,
                 std::vector<ClearFrameRow>& track) {
  const std::vector<ClearFrame>& frames = voice.lastFrames();
  const std::vector<int32_t>& positions = voice.lastPositions();
  for (size_t j = 0; j < frames.size(); ++j) {
    const ClearFrame& f = frames[j];
    ClearFrameRow row;
    row.chunk = chunk;
    row.sample = base + positions[j];
    row.f0 = f.f0;
    row.f1 = f.f[0], row.f2 = f.f[1], row.f3 = f.f[2];
    row.f4 = f.f[3], row.f5 = f.f[4], row.f6 = f.f[5];
    row.b1 = f.b[0], row.b2 = f.b[1], row.b3 = f.b[2];
    row.fnz = f.fnz;
    row.av = f.av, row.avs = f.avs, row.ah = f.ah, row.af = f.af;
    row.a2 = f.a[1], row.a3 = f.a[2], row.a4 = f.a[3], row.a5 = f.a[4], row.a6 = f.a[5];
    row.ab = f.ab;
    track.push_back(row);
  }
}

void ClearVoice::startChunk(const TrackEntry* entries, int count, int32_t length, ContourEnd end,
                            bool afterSilence) {
  nextFrame_ = 1;  // each frame sounds the samples from the one before up to its own position
  if (length <= 0) {
    frames_.clear();
    positions_.clear();
    return;
  }
  // Room for the most frames the track can have (the update grid, the chunk's end, and four
  // around each release): a block too small goes before the larger one is taken, so that the
  // frames never stand in two blocks at once, as they would while a vector grows.
  const size_t most =
      static_cast<size_t>(length / UpdateSamples) + 2 + 4 * static_cast<size_t>(count);
  if (frames_.capacity() < most) {
    frames_ = std::vector<ClearFrame>();
    frames_.reserve(most);
  }
  tracks_.draw(entries, count, length, end, afterSilence, frames_, positions_);
  if (!begun_) {
    synthesizer_.begin(frames_[0]);
    begun_ = true;
  }
}

int32_t ClearVoice::continueChunk(int32_t samples, std::vector<int16_t>& out) {
  int32_t made = 0;
  for (; nextFrame_ < frames_.size() && made < samples; ++nextFrame_) {
    const int n = positions_[nextFrame_] - positions_[nextFrame_ - 1];
    const size_t first = out.size();
    out.resize(first + static_cast<size_t>(n));
    synthesizer_.render(frames_[nextFrame_], n, out.data() + first);
    made += n;
  }
  return made;
}

}  // namespace lofivox::clear
