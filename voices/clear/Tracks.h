// The clear voice's tracks: a chunk's entries, each with the samples it sounds over, become
// one parameter frame per update. Formants move between targets by boundary rules (the row of
// higher rank draws the transition, towards its locus); amplitudes cross-fade at boundaries;
// the pitch follows its own model of stress and punctuation. Tested by tests/ClearVoice_test.cpp.
//
//   formant   target i      boundary       target i+1
//     ...----------------.        B        .------------------...
//                         `-----__*__-----'
//                        |<- in ->|<- out ->|      (in/out of the row that draws)
#pragma once

#include <cstdint>
#include <vector>

#include "voices/clear/ClearFrame.h"
#include "voices/clear/EngineUnits.h"

namespace lofivox::clear {

// One entry of a chunk: its phoneme, stress and sample range from the chunk's start.
struct TrackEntry {
  uint8_t phoneme;
  uint8_t stress;
  int32_t start;
  int32_t end;  // one past the last sample
};

// How the pitch ends a chunk: falling, rising, rising a little, or not at all (its phrase
// goes on in the next chunk).
enum class ContourEnd : uint8_t { None, Statement, Question, Continuation };

// The contour the punctuation among the entries asks for (a "?" rises): for chunks drawn
// without the phrase's own finding.
ContourEnd contourEndOf(const TrackEntry* entries, int count);

class Tracks {
 public:
  explicit Tracks(const VoiceUnits& units) : units_(units) {}

  // Frames at samples 0, UpdateSamples, 2 UpdateSamples, ... below `length`, then at `length`
  // itself; their positions go to `positions`.
  // `afterSilence`: the chunk follows a pause (or starts the rendering), so its first sound
  // has an onset.
  void draw(const TrackEntry* entries, int count, int32_t length, ContourEnd end, bool afterSilence,
            std::vector<ClearFrame>& frames, std::vector<int32_t>& positions);

 private:
  VoiceUnits units_;
  double f0_ = 0;  // the smoothed pitch, carried on from chunk to chunk
};

}  // namespace lofivox::clear
