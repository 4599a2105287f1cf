// Voice settings and the scaling of the formant tables for the voice.
// Tested by tests/VoiceSettings_test.cpp.
#include "voices/classic/VoiceSettings.h"

namespace lofivox {

// An 8-bit multiply that keeps only the high byte: for each factor bit, lowest first, the base is
// added to the high byte when the bit is set, and the high byte is shifted right with the carry
// of that addition entering at bit 7. The final left shift drops bit 7, so results are even.
uint8_t scaleValue(uint8_t factor, uint8_t base) {
  uint8_t high = 0;
  for (int step = 0; step < 8; ++step) {
    const bool bit = (factor & 1) != 0;
    factor = static_cast<uint8_t>(factor >> 1);
    unsigned sum = high;
    if (bit) sum += base;
    high = static_cast<uint8_t>(sum >> 1);  // bit 8 of the sum is the carry into bit 7
  }
  return static_cast<uint8_t>(high << 1);
}

// Every scaled entry is made from its base, never from the table, so resets never accumulate.
void scaleFormants(PhonemeFormants& formants, uint8_t mouth, uint8_t throat) {
  for (int i = 0; i < ScaledPhonemes; ++i) {
    formants.f1[FirstScaledPhoneme + i] = scaleValue(mouth, MouthBase[i]);
    formants.f2[FirstScaledPhoneme + i] = scaleValue(throat, ThroatBase[i]);
  }
  for (int j = 0; j < ScaledDiphthongs; ++j) {
    formants.f1[FirstScaledDiphthong + j] = scaleValue(mouth, MouthDiphthongBase[j]);
    formants.f2[FirstScaledDiphthong + j] = scaleValue(throat, ThroatDiphthongBase[j]);
  }
}

}  // namespace lofivox
