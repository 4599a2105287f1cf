// Engine units to the clear voice's units. Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/EngineUnits.h"

namespace lofivox::clear {

namespace {

// F0 = FloorF0 + PitchScale / (pitch + PitchOffset): strictly falling over 0..255, finite at 0,
// and at the default pitch 64 the level that puts the voice's median F0 at the classic
// voice's (measured with bench/listen.sh).
constexpr double FloorF0 = 40;
constexpr double PitchScale = 7000;
constexpr double PitchOffset = 24;

// The rise of the pitch on a stressed vowel, by stress digit: 1 is the strongest emphasis,
// 4 the usual primary stress, 6 and up lower than the phrase line.
constexpr double StressAccent[10] = {
    // 0     1     2     3     4     5     6     7     8     9
    1.00, 1.40, 1.36, 1.32, 1.20, 1.16, 1.00, 0.96, 0.92, 0.96,
};

}  // namespace

VoiceUnits convertEngineUnits(uint8_t pitch, uint8_t mouth, uint8_t throat, int amplitude,
                              double intonationRange) {
  VoiceUnits u{};
  u.f0Base = FloorF0 + PitchScale / (pitch + PitchOffset);
  u.f1Factor = mouth / 128.0;
  u.f2Factor = throat / 128.0;
  const int a = amplitude < 0 ? 0 : (amplitude > 200 ? 200 : amplitude);
  u.gain = a / 100.0;
  for (int s = 0; s < 10; ++s) u.accent[s] = StressAccent[s];
  u.intonation = !(intonationRange >= 0) ? (intonationRange < 0 ? 0.0 : 1.0)
                 : intonationRange > 2   ? 2.0
                                         : intonationRange;
  return u;
}

}  // namespace lofivox::clear
