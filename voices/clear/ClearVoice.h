// The clear voice: a formant synthesizer of the cascade/parallel kind that speaks a render
// chunk's entries over the sample ranges its own durations give them. One object per
// rendering; it keeps the synthesizer's state from chunk to chunk. Tested by
// tests/ClearVoice_test.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "lofivox/lofivox.h"
#include "voices/clear/ClearFrame.h"
#include "voices/clear/EngineUnits.h"
#include "voices/clear/Synthesizer.h"
#include "voices/clear/Tracks.h"

namespace lofivox::clear {

class ClearVoice {
 public:
  explicit ClearVoice(const VoiceUnits& units);

  // Draws the track of a chunk of `length` samples for its entries (sample ranges from the
  // chunk's start, within 0..length), the contour its end takes, and whether it follows a
  // pause; continueChunk then speaks it.
  void startChunk(const TrackEntry* entries, int count, int32_t length, ContourEnd end,
                  bool afterSilence = true);
  // Appends the samples of the chunk's next frames to `out`, whole frames until at least
  // `samples` are appended or the chunk is spoken; returns how many were appended.
  int32_t continueChunk(int32_t samples, std::vector<int16_t>& out);
  bool chunkSpoken() const { return nextFrame_ >= frames_.size(); }
  // The whole chunk at once: its `length` samples appended to `out`, its contour from its
  // punctuation.
  void renderChunk(const TrackEntry* entries, int count, int32_t length,
                   std::vector<int16_t>& out) {
    startChunk(entries, count, length, contourEndOf(entries, count));
    continueChunk(length, out);
  }

  // The frames of the last chunk and the sample of each, from the chunk's start (none for a
  // chunk without samples).
  const std::vector<ClearFrame>& lastFrames() const { return frames_; }
  const std::vector<int32_t>& lastPositions() const { return positions_; }

 private:
  Tracks tracks_;
  Synthesizer synthesizer_;
  std::vector<ClearFrame> frames_;
  std::vector<int32_t> positions_;
  size_t nextFrame_ = 0;  // the frame of the last chunk that continueChunk sounds next
  bool begun_ = false;
};

// Appends the last chunk's frames to a rendering's parameter track; `chunk` is the chunk's
// number in the rendering and `base` the sample where it starts in the produced audio.
void appendTrack(const ClearVoice& voice, int chunk, int64_t base,
                 std::vector<ClearFrameRow>& track);

}  // namespace lofivox::clear
