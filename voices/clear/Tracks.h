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

// How the phrase ends, from its punctuation.
enum class PhraseEnd : uint8_t { None, Statement, Question, Continuation };

PhraseEnd phraseEndOf(const TrackEntry* entries, int count);

class Tracks {
 public:
  explicit Tracks(const VoiceUnits& units) : units_(units) {}

  // Frames at samples 0, UpdateSamples, 2 UpdateSamples, ... below `length`, then at `length`
  // itself; their positions go to `positions`.
  void draw(const TrackEntry* entries, int count, int32_t length, std::vector<ClearFrame>& frames,
            std::vector<int32_t>& positions);

 private:
  VoiceUnits units_;
  double f0_ = 0;  // the smoothed pitch, carried on from chunk to chunk
};

}  // namespace lofivox::clear
