// speech-dispatcher's voice types as presets, and the voice of a message. Tested by
// tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/VoiceTypes.h"

namespace lofivox::speechd {

namespace {

struct VoiceTypeRow {
  std::string_view type;
  std::string_view preset;  // of lofivox-cli --voices; "" for the voice itself
};
// Two presets are women's and one a child's: the third woman's voice is the first again.
// clang-format off
constexpr VoiceTypeRow VoiceTypes[] = {
  // type           preset
  {"male1",         ""},  // the default
  {"male2",         "m1"},
  {"male3",         "croak"},
  {"female1",       "f1"},
  {"female2",       "f2"},
  {"female3",       "f1"},
  {"child_male",    "child"},
  {"child_female",  "child"},
};
// clang-format on

}  // namespace

std::string_view presetForVoiceType(std::string_view voiceType) {
  for (const VoiceTypeRow& row : VoiceTypes) {
    if (row.type == voiceType) return row.preset;
  }
  return VoiceTypes[0].preset;
}

RenderOptions messageVoice(std::string_view voiceType, std::string_view synthesisVoice) {
  const std::string_view preset = presetForVoiceType(voiceType);
  const auto withPreset = [&](std::string_view voice) {
    return preset.empty() ? std::string(voice) : std::string(voice) + "+" + std::string(preset);
  };
  RenderOptions options;
  options.voiceName = ModuleDefaultVoice;  // what a preset alone ("+f1") goes with
  if (!synthesisVoice.empty()) {
    if (synthesisVoice.find('+') != std::string_view::npos) {
      if (selectVoice(synthesisVoice, options)) return options;
    } else if (selectVoice(withPreset(synthesisVoice), options) ||
               selectVoice(synthesisVoice, options)) {
      return options;
    }
  }
  selectVoice(withPreset(ModuleDefaultVoice), options);
  return options;
}

}  // namespace lofivox::speechd
