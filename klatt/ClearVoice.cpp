// The clear voice's chunk entry: tracks drawn, then sounded frame by frame.
// Tested by tests/Klatt_test.cpp.
#include "klatt/ClearVoice.h"

#include <cstddef>

namespace lofivox::klatt {

ClearVoice::ClearVoice(const VoiceUnits& units) : tracks_(units), synthesizer_(units.gain) {}

// Reads what the latest renderChunk left in the voice, so call it after that chunk and before the
// next one is rendered.
void appendTrack(const ClearVoice& voice, int chunk, int64_t base,
                 std::vector<ClearFrameRow>& track) {
  const std::vector<KlattFrame>& frames = voice.lastFrames();
  const std::vector<int32_t>& positions = voice.lastPositions();
  for (size_t j = 0; j < frames.size(); ++j) {
    const KlattFrame& f = frames[j];
    ClearFrameRow row;
    row.chunk = chunk;
    // With base 1000, a frame at position 110 is logged at sample 1110.
    row.sample = base + positions[j];
    row.f0 = f.f0;
    row.f1 = f.f[0], row.f2 = f.f[1], row.f3 = f.f[2];
    row.f4 = f.f[3], row.f5 = f.f[4], row.f6 = f.f[5];
    row.b1 = f.b[0], row.b2 = f.b[1], row.b3 = f.b[2];
    row.fnz = f.fnz;
    row.av = f.av, row.avs = f.avs, row.ah = f.ah, row.af = f.af;
    // a[0] has no column: the synthesizer holds the first formant's parallel gain at zero.
    row.a2 = f.a[1], row.a3 = f.a[2], row.a4 = f.a[3], row.a5 = f.a[4], row.a6 = f.a[5];
    row.ab = f.ab;
    track.push_back(row);
  }
}

std::unique_ptr<ClearVoice> makeClearVoice(uint8_t pitch, uint8_t mouth, uint8_t throat,
                                           int amplitude) {
  return std::make_unique<ClearVoice>(convertEngineUnits(pitch, mouth, throat, amplitude));
}

void ClearVoice::renderChunk(const TrackEntry* entries, int count, int32_t length,
                             std::vector<int16_t>& out) {
  // The old frames are dropped so that appendTrack adds no rows; the synthesizer's state stays for
  // the next chunk.
  if (length <= 0) {
    frames_.clear();
    positions_.clear();
    return;
  }
  tracks_.draw(entries, count, length, frames_, positions_);
  // Only the first chunk starts from frames_[0]; later ones glide on from the state the previous
  // chunk left.
  if (!begun_) {
    synthesizer_.begin(frames_[0]);
    begun_ = true;
  }
  const size_t first = out.size();
  out.resize(first + static_cast<size_t>(length));
  // Taken after the resize, which may move the buffer.
  int16_t* at = out.data() + first;
  // Each frame is the target reached at its segment's end: positions 0, 110, 220 give two renders
  // of 110 samples.
  for (size_t j = 1; j < frames_.size(); ++j) {
    const int samples = positions_[j] - positions_[j - 1];
    synthesizer_.render(frames_[j], samples, at);
    at += samples;
  }
}

}  // namespace lofivox::klatt
