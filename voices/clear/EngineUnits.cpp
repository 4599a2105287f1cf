// Engine units to the clear voice's units. Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/EngineUnits.h"

#include <algorithm>
#include <cmath>

#include "voices/clear/ClearFrame.h"
#include "voices/clear/ClearMath.h"

namespace lofivox::clear {

namespace {

// The pitch byte's octaves above the default byte 64: d / (1 + |d| / knee) octaves per
// byte step `slope` for d = 64 - byte, one curve above 64 and one below, so that the -p
// levels' bytes 50 and 86 are +0.88 and -0.78 octaves (about 220 and 70 Hz for the default
// voice) and the ends of the byte range stay voices (0: +1.46, 255: -1.0 octaves).
constexpr double HigherSlope = 0.1201, HigherKnee = 14.98;
constexpr double LowerSlope = 0.1426, LowerKnee = 7.28;

double octavesAboveDefault(double byte) {
  const double d = 64 - byte;
  return d >= 0 ? HigherSlope * d / (1 + d / HigherKnee) : LowerSlope * d / (1 - d / LowerKnee);
}

// The rise of the pitch on a stressed vowel, by stress digit: 1 is the strongest emphasis,
// 4 the usual primary stress, 6 and up lower than the phrase line.
constexpr double StressAccent[10] = {
    // 0     1     2     3     4     5     6     7     8     9
    1.00, 1.40, 1.36, 1.32, 1.20, 1.16, 1.00, 0.96, 0.92, 0.96,
};

// Everyday sentences at -20 dBFS RMS (sox stat over bench/sentences.txt and the listening
// kit's sentences), the loudest peaks a few dB under full scale.
constexpr double OutputGain = 1.349;
constexpr double DefaultF0 = 118;

// The mid pitch stays where accents and a question's rise still fit under the highest F0.
constexpr double HighestBase = HighestF0 / 1.5;

// 2^x from the table of the decaying exponential.
double powerOfTwo(double x) {
  constexpr double Ln2 = 0.69314718055994531;
  return x >= 0 ? 1.0 / expNegative(x * Ln2) : expNegative(-x * Ln2);
}

double clampTo(double v, double lo, double hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace

double pitchFactor(uint8_t pitch, uint8_t own) {
  return powerOfTwo(octavesAboveDefault(pitch) - octavesAboveDefault(own));
}

VoiceUnits convertEngineUnits(const Voice& voice, const VoiceCharacter& character, int amplitude,
                              double intonationRange) {
  VoiceUnits u{};
  const double f0 = clampTo(character.f0, 40, 330);
  u.f0Base = clampTo(f0 * pitchFactor(voice.pitch, character.own.pitch), 40, HighestBase);
  u.f1Factor = voice.mouth / static_cast<double>(std::max<uint8_t>(character.own.mouth, 1));
  u.f2Factor = voice.throat / static_cast<double>(std::max<uint8_t>(character.own.throat, 1));
  u.formantScale = clampTo(character.formantScale, 0.8, 1.5);
  u.bandwidthScale = clampTo(character.bandwidthScale, 0.8, 1.5);
  u.breathDb = clampTo(character.breathDb, 0, 12);
  const int a = amplitude < 0 ? 0 : (amplitude > 200 ? 200 : amplitude);
  // Each glottal pulse brings the same energy, so a higher voice is louder by the square root
  // of its pitch: the gain takes that back, and every character and pitch sits at the level
  // of the default voice.
  u.gain = a / 100.0 * OutputGain * std::sqrt(DefaultF0 / u.f0Base);
  for (int s = 0; s < 10; ++s) u.accent[s] = StressAccent[s];
  u.intonation = !(intonationRange >= 0) ? (intonationRange < 0 ? 0.0 : 1.0)
                 : intonationRange > 2   ? 2.0
                                         : intonationRange;
  return u;
}

VoiceUnits convertEngineUnits(uint8_t pitch, uint8_t mouth, uint8_t throat, int amplitude) {
  Voice voice;
  voice.pitch = pitch, voice.mouth = mouth, voice.throat = throat;
  return convertEngineUnits(voice, VoiceCharacter{}, amplitude);
}

}  // namespace lofivox::clear
