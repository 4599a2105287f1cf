// Voice bytes scaled by a factor on the rate or the fundamental, the way the SSML stage and
// the espeak-ng scales need them. Tested by tests/Voices_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

// The speed byte that makes speech `rate` times as fast as `speed` does, counting the share of
// speech that does not follow the speed byte; 1..255.
uint8_t scaledSpeed(uint8_t speed, double rate);

// The words per minute `rate` times `wordsPerMinute`, held to 80..fastest.
int scaledWordsPerMinute(int wordsPerMinute, double rate, int fastest);

// The pitch byte for a fundamental `factor` times that of `pitch`, the vowels' own lowering of
// the period counted; 1..255.
uint8_t scaledPitch(uint8_t pitch, double factor);

// The amplitude 0..200 for a level `factor` times `amplitude`.
int scaledAmplitude(int amplitude, double factor);

}  // namespace lofivox
