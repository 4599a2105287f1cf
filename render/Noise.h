// Sampled consonants: one-bit noise patterns played for fricatives and stop releases.
// Tested by tests/Noise_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

extern const uint8_t NoisePatterns[5][256];  // row r is pattern r + 1; generated, see the file
extern const uint8_t NoiseLevels[5];

extern uint8_t voicedNoisePosition;  // next byte of a voiced stretch; 0 at each chunk start

void playNoise(uint8_t frame, uint8_t noiseByte);

}  // namespace lofivox
