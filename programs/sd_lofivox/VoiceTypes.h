// Which voice a message is said with: the server's synthesis voice (-y) chooses the voice,
// its voice type (-t) the preset within it; the clear voice unless the client names another.
// Tested by tests/SpeechdEngine_test.cpp.
#pragma once

#include <string>
#include <string_view>

#include "lofivox/lofivox.h"

namespace lofivox::speechd {

constexpr std::string_view ModuleDefaultVoice = "clear";

// The preset a voice type stands for ("" for the voice itself, "f1", ...); an unknown type
// is the first, male1.
std::string_view presetForVoiceType(std::string_view voiceType);

// Options with the voice of a message: `synthesisVoice` is a voice of the list (with a preset
// it is taken as it is, without one the voice type's preset is added) or empty for the
// module's default; a name that is no voice of ours is taken as empty.
RenderOptions messageVoice(std::string_view voiceType, std::string_view synthesisVoice);

}  // namespace lofivox::speechd
