// Sampled consonants: one-bit noise patterns played for fricatives and stop releases.
// Tested by tests/Noise_test.cpp.
#pragma once

#include <cstdint>

#include "voices/classic/ClassicState.h"

namespace lofivox {

// A pattern's bytes: one for each value of the 8-bit position that reads it.
constexpr int NoisePatternBytes = 256;

extern const uint8_t NoisePatterns[5][NoisePatternBytes];  // row r is pattern r + 1; generated
extern const uint8_t NoiseLevels[5];

// Plays the noise of a frame whose NoiseFlags byte is `noiseByte`: an unvoiced stretch (which
// also sets where the frame and the next begin) or one glottal period's voiced stretch.
void playNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte);

// The same handovers on the clock alone, nothing written (ClassicState's timing pass).
void countNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte);

}  // namespace lofivox
