// Voice settings and formant scaling (to be built).
#include "render/VoiceSettings.h"

namespace lofivox {

VoiceSettings voiceSettings;
PhonemeFormants phonemeFormants;

uint8_t scaleValue(uint8_t factor, uint8_t base) {
  return static_cast<uint8_t>(2 * ((factor * base) >> 8));
}
void scaleFormants(uint8_t, uint8_t) {}
void resetVoice() { voiceSettings = VoiceSettings{}; }

}  // namespace lofivox
