// The sentence pitch contour and the generator that mixes two sines and a rectangle wave,
// restarted at every glottal period. Tested by tests/Waveform_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

extern const int8_t SineTable[256];
extern const int8_t RectangleTable[256];

// delta +1 (period: falling voice) or 255 (-1, question: rising voice); the ramp is held
// within the period range (periodInRange).
void applyPitchContour(uint8_t delta, uint8_t framesBuilt);

void generateSamples(uint8_t frameCount);

// Where the sound of each frame of the last rendered chunk begins: the number of samples the
// image held once the frame's first handover was emitted, i.e. the index of the frame's first
// sample in the image. Filled by generateSamples for frames 0..frameCount-1.
extern int32_t frameStartSample[256];

}  // namespace lofivox
