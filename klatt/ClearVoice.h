// The clear voice: a formant synthesizer of the cascade/parallel kind that speaks a render
// chunk's entries over the sample ranges the classic voice gives them, so that timings are
// the same in both voices. One object per rendering; it keeps the synthesizer's state from
// chunk to chunk. Tested by tests/Klatt_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "klatt/EngineUnits.h"
#include "klatt/KlattFrame.h"
#include "klatt/Synthesizer.h"
#include "klatt/Tracks.h"
#include "lofivox/lofivox.h"

namespace lofivox::klatt {

class ClearVoice {
 public:
  explicit ClearVoice(const VoiceUnits& units);

  // Appends `length` samples for the chunk's entries (sample ranges from the chunk's start,
  // within 0..length) to `out`.
  void renderChunk(const TrackEntry* entries, int count, int32_t length, std::vector<int16_t>& out);

  // The frames of the last chunk and the sample of each, from the chunk's start (none for a
  // chunk without samples).
  const std::vector<KlattFrame>& lastFrames() const { return frames_; }
  const std::vector<int32_t>& lastPositions() const { return positions_; }

 private:
  Tracks tracks_;
  Synthesizer synthesizer_;
  std::vector<KlattFrame> frames_;
  std::vector<int32_t> positions_;
  bool begun_ = false;
};

// Appends the last chunk's frames to a rendering's parameter track; `chunk` is the chunk's
// number in the rendering and `base` the sample where it starts in the produced audio.
void appendTrack(const ClearVoice& voice, int chunk, int64_t base,
                 std::vector<ClearFrameRow>& track);

// The clear voice for the engine's voice bytes and amplitude (convertEngineUnits), or null in a
// build without it (the page's: its size budget has no room).
std::unique_ptr<ClearVoice> makeClearVoice(uint8_t pitch, uint8_t mouth, uint8_t throat,
                                           int amplitude);

}  // namespace lofivox::klatt
