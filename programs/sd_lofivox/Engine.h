// What the module asks of a synthesizer, in speech-dispatcher's terms. The module's protocol
// side calls these functions; sd_lofivox links them from LofivoxEngine.cpp (the library's
// public API), the protocol tests from a recording engine without a synthesizer. Tested by
// tests/SpeechdEngine_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/sd_lofivox/ModuleConfig.h"

namespace lofivox::speechd {

// What a message holds; it arrives as SPEAK, CHAR, KEY or SOUND_ICON.
enum class MessageKind : uint8_t {
  Text,       // speech-dispatcher's SSML
  Character,  // one character, to be named
  Key,        // an SSIP key name such as "ctrl_a" or "shift_Tab"
  SoundIcon,  // the name of a sound icon
};

enum class Punctuation : uint8_t { None, Some, Most, All };
enum class Capitals : uint8_t {
  None,   // a capital letter is named as the small one
  Spell,  // "cap" before it
  Icon,   // a short high beep before it
};

// The settings of the next message, as the server last sent them.
struct Settings {
  int rate = 0;   // -100..100, 0 normal
  int pitch = 0;  // -100..100, 0 normal
  int pitchRange = 0;
  int volume = 100;  // -100..100; 100 (the server's usual default) is the normal level
  Punctuation punctuation = Punctuation::None;
  bool spelling = false;
  Capitals capitals = Capitals::None;
  std::string voiceType = "male1";  // male1..3, female1..3, child_male, child_female
  std::string language = "en";
  std::string synthesisVoice;  // a name from the voice list; empty: by voiceType
  ModuleConfig config;         // the module's own, from its configuration file
};

struct VoiceEntry {
  std::string name;
  std::string language;
  std::string variant;
};

// Where a message goes while it is rendered. Each call says whether to go on.
struct SpeechOutput {
  // 16-bit signed mono samples at the engine's rate; false: stop at once.
  std::function<bool(const int16_t* samples, size_t count)> audio;
  // A mark of the message, reached: the audio before it has been handed out; false: stop
  // here.
  std::function<bool(std::string_view name)> mark;
};

// The engine must supply all of these.
bool engineInit(std::string& error);  // once, before anything else; false: error says why
int engineSampleRate();
std::vector<VoiceEntry> engineVoices();  // the first is the default
bool engineHasLanguage(std::string_view language);
// Speaks one message with the settings, returning when it is spoken or an output call said
// stop.
void engineSpeak(MessageKind kind, std::string_view text, const Settings& settings,
                 const SpeechOutput& output);

}  // namespace lofivox::speechd
