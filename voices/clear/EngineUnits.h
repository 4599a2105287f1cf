// The step from the engine's units (voice bytes, stress digits, the amplitude option, the
// preset's character) to the clear voice's Hz, factors and gains, in one place. Tested by
// tests/ClearVoice_test.cpp.
#pragma once

#include <cstdint>

#include "lofivox/lofivox.h"

namespace lofivox::clear {

struct VoiceUnits {
  double f0Base;            // Hz: the voice's mid pitch, before declination and accents
  double f1Factor;          // on F1 of vowels and sonorants (mouth against the character's own)
  double f2Factor;          // on F2 of vowels and sonorants (throat against the character's own)
  double formantScale;      // on every formant and the nasal pair: the vocal tract's length
  double bandwidthScale;    // on the formants' bandwidths
  double breathDb;          // dB more breath beside the voicing
  double gain;              // on the whole output (amplitude / 100)
  double accent[10];        // F0 factor on a vowel of stress 0..9
  double intonation = 1.0;  // on the pitch's movement about f0Base (1: as drawn)
};

// The pitch byte's factor on the voice's mid pitch, against the byte at which the voice is
// itself: strictly falling over 0..255; the -p levels 0..99 around the default byte 64 (the
// bytes 86..50) span about an octave and a half, 0.58 to 1.85.
double pitchFactor(uint8_t pitch, uint8_t own);

// voice: the bytes (speed unused), read against character.own; amplitude 0..200 (100 normal;
// values outside are clamped); intonationRange 0..2 (1 normal; outside, and not a number, held
// to the nearer end or 1).
VoiceUnits convertEngineUnits(const Voice& voice, const VoiceCharacter& character, int amplitude,
                              double intonationRange = 1.0);

// The same for the default character.
VoiceUnits convertEngineUnits(uint8_t pitch, uint8_t mouth, uint8_t throat, int amplitude);

}  // namespace lofivox::clear
