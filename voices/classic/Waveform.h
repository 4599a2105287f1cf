// The sentence pitch contour and the generator that mixes two sines and a rectangle wave,
// restarted at every glottal period. Tested by tests/Waveform_test.cpp.
#pragma once

#include <cstdint>

#include "voices/classic/ClassicState.h"

namespace lofivox {

// An 8-bit phase's steps per period: the wave tables hold one entry for each.
constexpr int PhaseSteps = 256;

extern const int8_t SineTable[PhaseSteps];
extern const int8_t RectangleTable[PhaseSteps];

// delta +1 (period: falling voice) or 255 (-1, question: rising voice); the ramp is held
// within the period range (periodInRange).
void applyPitchContour(FrameTables& t, uint8_t delta, uint8_t framesBuilt);

// Sounds frames 0..frameCount-1 of s.frames into s.output, and fills s.frameStartSample for
// them: the index in the image of each frame's first sample.
void generateSamples(ClassicState& s, uint8_t frameCount);

// The generator's clock alone: s.frameStartSample (in samples since the passage began) and the
// output clock end as generateSamples leaves them, without a sample mixed or written.
void countSamples(ClassicState& s, uint8_t frameCount);

}  // namespace lofivox
