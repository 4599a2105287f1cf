// The step from the engine's units (voice bytes, stress digits, the amplitude option) to the
// clear voice's Hz, factors and gains, in one place. Tested by tests/ClearVoice_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox::clear {

struct VoiceUnits {
  double f0Base;            // Hz: the voice's mid pitch, before declination and accents
  double f1Factor;          // on F1 of vowels and sonorants (mouth / 128)
  double f2Factor;          // on F2 of vowels and sonorants (throat / 128)
  double gain;              // on the whole output (amplitude / 100)
  double accent[10];        // F0 factor on a vowel of stress 0..9
  double intonation = 1.0;  // exponent on the pitch's movement about f0Base (1: as drawn)
};

// pitch: larger is lower, over the whole range 0..255; mouth, throat: 128 is neutral;
// amplitude 0..200 (100 normal; values outside are clamped); intonationRange 0..2 (1 normal;
// outside, and not a number, held to the nearer end or 1).
VoiceUnits convertEngineUnits(uint8_t pitch, uint8_t mouth, uint8_t throat, int amplitude,
                              double intonationRange = 1.0);

}  // namespace lofivox::clear
