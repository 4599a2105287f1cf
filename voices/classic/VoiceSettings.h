// The four voice bytes and the per-phoneme formant tables, scaled for the voice at every
// passage. Tested by tests/VoiceSettings_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

struct VoiceSettings {
  uint8_t speed = 72;    // generator steps per frame
  uint8_t pitch = 64;    // base glottal period, generator steps
  uint8_t mouth = 128;   // factor on f1 of the scaled phonemes
  uint8_t throat = 128;  // factor on f2 of the scaled phonemes
};

constexpr int FormantRows = 80;  // phonemes 0..79; UN never reaches the renderer

// Oscillator phase steps per generator step, in 1/256 of a period.
struct PhonemeFormants {
  uint8_t f1[FormantRows];
  uint8_t f2[FormantRows];
  uint8_t f3[FormantRows];
};

extern const PhonemeFormants InitialPhonemeFormants;  // the tables at program start

// The phonemes whose f1 and f2 follow the voice, and the constant bases they are scaled from.
constexpr int FirstScaledPhoneme = 5;     // IY; the sonorants run to NX (29)
constexpr int ScaledPhonemes = 25;        // 5..29
constexpr int FirstScaledDiphthong = 48;  // EY; the diphthongs run to UW (53)
constexpr int ScaledDiphthongs = 6;       // 48..53

extern const uint8_t MouthBase[ScaledPhonemes];              // f1 bases of phonemes 5..29
extern const uint8_t ThroatBase[ScaledPhonemes];             // f2 bases of phonemes 5..29
extern const uint8_t MouthDiphthongBase[ScaledDiphthongs];   // f1 bases of phonemes 48..53
extern const uint8_t ThroatDiphthongBase[ScaledDiphthongs];  // f2 bases of phonemes 48..53

// (2 * floor(factor * base / 256)) mod 256, as the 8-bit shift-and-add multiply gives it.
uint8_t scaleValue(uint8_t factor, uint8_t base);

// Recomputes f1 and f2 of phonemes 5..29 and 48..53 from the base tables.
void scaleFormants(PhonemeFormants& formants, uint8_t mouth, uint8_t throat);

}  // namespace lofivox
