// Sampled consonants: one-bit noise patterns played for fricatives and stop releases.
// Tested by tests/Noise_test.cpp.
#pragma once

#include <cstdint>

#include "voices/classic/ClassicState.h"

namespace lofivox {

extern const uint8_t NoisePatterns[5][256];  // row r is pattern r + 1; generated, see the file
extern const uint8_t NoiseLevels[5];

// Plays the noise of a frame whose NoiseFlags byte is `noiseByte`: an unvoiced stretch (which
// also sets where the frame and the next begin) or one glottal period's voiced stretch.
void playNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte);

// The same handovers on the clock alone, nothing written (ClassicState's timing pass).
void countNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte);

}  // namespace lofivox
