// The limits of the voice values, and the one checker that the library and the command line
// share. Tested by tests/Api_test.cpp.
#include <array>
#include <string>

#include "api/SampleLevel.h"
#include "lofivox/lofivox.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

namespace {

// Both voices read the same four voice bytes and the amplitude. Speed 0 would make frames
// of no generator steps: silence of no length, so nothing would be heard at all.
// clang-format off
constexpr std::array<ValueLimits, 5> VoiceValueLimits = {{
  // name         minimum  maximum           normal
  {"speed",       1,       255,              72},               // generator steps per frame
  {"pitch",       0,       255,              64},               // glottal period
  {"mouth",       0,       255,              128},              // first formant factor
  {"throat",      0,       255,              128},              // second formant factor
  {"amplitude",   0,       LargestAmplitude, NormalAmplitude},  // percent of the normal level
}};
// clang-format on

bool knownVoice(std::string_view voiceName) {
  VoiceKind kind;
  return parseVoiceKind(voiceName, kind);
}

}  // namespace

std::vector<ValueLimits> valueLimits(std::string_view voiceName) {
  if (!knownVoice(voiceName)) return {};
  return {VoiceValueLimits.begin(), VoiceValueLimits.end()};
}

bool checkValue(std::string_view voiceName, std::string_view name, long long value,
                std::string* error) {
  auto say = [&](const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
  };
  if (!knownVoice(voiceName)) return say("there is no voice '" + std::string(voiceName) + "'");
  for (const ValueLimits& limits : VoiceValueLimits) {
    if (name != limits.name) continue;
    if (value >= limits.minimum && value <= limits.maximum) return true;
    return say(std::string(limits.name) + " must be from " + std::to_string(limits.minimum) +
               " to " + std::to_string(limits.maximum) + ", not " + std::to_string(value));
  }
  return say("there is no voice value '" + std::string(name) + "'");
}

int fastestWordsPerMinute(std::string_view voiceName) {
  VoiceKind kind;
  if (!parseVoiceKind(voiceName, kind)) return 0;
  return kind == VoiceKind::Clear ? ClearFastestWordsPerMinute : FastestWordsPerMinute;
}

bool checkOptions(const RenderOptions& options, std::string* error) {
  const std::string_view voice = options.voiceName;
  if (!(checkValue(voice, "speed", options.voice.speed, error) &&
        checkValue(voice, "pitch", options.voice.pitch, error) &&
        checkValue(voice, "mouth", options.voice.mouth, error) &&
        checkValue(voice, "throat", options.voice.throat, error) &&
        checkValue(voice, "amplitude", options.amplitude, error))) {
    return false;
  }
  const int wpm = options.wordsPerMinute, fastest = fastestWordsPerMinute(voice);
  if (wpm != 0 && (wpm < SlowestWordsPerMinute || wpm > fastest)) {
    if (error != nullptr) {
      *error = "the rate must be 0 (the speed's) or from " + std::to_string(SlowestWordsPerMinute) +
               " to " + std::to_string(fastest) + " words per minute, not " + std::to_string(wpm);
    }
    return false;
  }
  return true;
}

}  // namespace lofivox
