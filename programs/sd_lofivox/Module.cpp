// The module's side of the conversation with speech-dispatcher: commands, settings and the
// events of a message. Tested by tests/SpeechdModule_test.cpp.
#include "programs/sd_lofivox/Module.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <vector>

namespace lofivox::speechd {

const Module::Command Module::Commands[] = {
    // name          handler                   what follows it
    {"AUDIO", &Module::audioSettings, Takes::Block},     // audio settings
    {"LOGLEVEL", &Module::logLevel, Takes::Block},       // log_level
    {"LIST VOICES", &Module::listVoices, Takes::Line},   // the voices, one per reply line
    {"SET", &Module::set, Takes::Block},                 // settings for the next messages
    {"SPEAK", &Module::speak, Takes::Message},           // SSML
    {"CHAR", &Module::character, Takes::Message},        // one line: one character
    {"KEY", &Module::key, Takes::Message},               // one line: a key name
    {"SOUND_ICON", &Module::soundIcon, Takes::Message},  // one line: an icon's name
    {"STOP", &Module::idleStopOrPause, Takes::Line},     // nothing to stop when idle; no answer
    {"PAUSE", &Module::idleStopOrPause, Takes::Line},    // the same
    {"QUIT", &Module::quit, Takes::Line},
    {"DEBUG", &Module::debug, Takes::Line},  // DEBUG ON FILE, DEBUG OFF
};

Module::Module(LineReader& in, Writer& out) : in_(in), out_(out) {}

bool Module::waitForInit() {
  std::string line;
  return in_.readLine(line) && line == "INIT";
}

bool Module::initialize() {
  std::string error;
  if (!engineInit(error)) {
    std::fprintf(stderr, "sd_lofivox: %s\n", error.c_str());
    out_.reply("399", {error}, Reply::InitFailed);
    return false;
  }
  out_.reply("299", {"lofivox: ready"}, Reply::InitDone);
  return true;
}

bool Module::takeLine(std::string& line) {
  if (!deferred_.empty()) {
    line = std::move(deferred_.front());
    deferred_.pop_front();
    return true;
  }
  if (quitRequested_) return false;
  return in_.readLine(line);
}

bool Module::nextCommand(std::string& line) {
  return takeLine(line);
}

const Module::Command* Module::commandOf(std::string_view line) {
  const std::string_view word = line.substr(0, line.find(' '));
  for (const Command& command : Commands) {
    if (line == command.name || (command.name == "DEBUG" && word == "DEBUG")) return &command;
  }
  return nullptr;
}

void Module::serve() {
  std::string line;
  while (!quitting_ && !out_.broken() && nextCommand(line)) dispatch(line);
}

void Module::dispatch(std::string_view line) {
  try {
    runCommand(line);
  } catch (const std::bad_alloc&) {
    outOfMemory();
  } catch (const std::length_error&) {  // a size beyond what a string or vector can hold
    outOfMemory();
  }
}

void Module::outOfMemory() {
  std::fputs("sd_lofivox: out of memory\n", stderr);
  if (speaking_) {
    out_.line(Event::Stopped);
  } else {
    out_.line(Reply::OutOfMemory);
  }
  speaking_ = stopRequested_ = pauseRequested_ = pausedAtMark_ = false;
}

bool Module::readWholeBlock(std::vector<std::string>& lines) {
  const NextLine next = [this](std::string& line) { return takeLine(line); };
  try {
    return readBlock(next, lines);
  } catch (const std::bad_alloc&) {
    lines = std::vector<std::string>();
    std::string line;
    while (takeLine(line) && line != BlockEnd) {
    }
    throw;
  }
}

void Module::runCommand(std::string_view line) {
  const Command* command = commandOf(line);
  if (command == nullptr) return unknown(line);
  (this->*command->handler)(line);
}

void Module::audioSettings(std::string_view) {
  out_.line(Reply::ReceivingAudio);
  std::vector<std::string> lines;
  if (!readWholeBlock(lines)) return;
  // The server offers its own output first; playing ourselves would bypass its choice of
  // device, so that is the only method taken.
  audioReady_ = std::find(lines.begin(), lines.end(), "audio_output_method=server") != lines.end();
  if (audioReady_) {
    out_.line(Reply::AudioDone);
  } else {
    out_.reply("300", {"lofivox sends its audio through the server only"}, Reply::AudioFailed);
  }
}

void Module::logLevel(std::string_view) {
  out_.line(Reply::ReceivingLogLevel);
  std::vector<std::string> lines;
  if (!readWholeBlock(lines)) return;
  for (const std::string& line : lines) {
    constexpr std::string_view Key = "log_level=";
    if (line.compare(0, Key.size(), Key) == 0) {
      std::from_chars(line.data() + Key.size(), line.data() + line.size(), logLevel_);
    }
  }
  out_.line(Reply::LogLevelDone);
}

void Module::listVoices(std::string_view) {
  std::vector<std::string> lines;
  for (const VoiceEntry& v : engineVoices()) {
    lines.push_back(v.name + '\t' + v.language + '\t' + v.variant);
  }
  out_.reply("200", lines, Reply::VoicesDone);
}

namespace {

// A number of the settings: -100..100; anything else leaves the setting as it was.
bool parseLevel(std::string_view text, int& value) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = std::clamp(number, -100, 100);
  return true;
}

template <typename Enum, size_t N>
void parseChoice(std::string_view text, const std::string_view (&names)[N], Enum& value) {
  for (size_t i = 0; i < N; ++i) {
    if (text == names[i]) value = static_cast<Enum>(i);
  }
}

// In the order of the enums.
constexpr std::string_view PunctuationNames[] = {"none", "some", "most", "all"};
constexpr std::string_view CapitalsNames[] = {"none", "spell", "icon"};

// A name that stands alone on a line of text; the server sends "NULL" for none.
std::string settingText(std::string_view value) {
  if (value == "NULL") return {};
  return std::string(value);
}

}  // namespace

void Module::applySetting(std::string_view key, std::string_view value) {
  if (key == "rate") parseLevel(value, settings_.rate);
  if (key == "pitch") parseLevel(value, settings_.pitch);
  if (key == "pitch_range") parseLevel(value, settings_.pitchRange);
  if (key == "volume") parseLevel(value, settings_.volume);
  if (key == "punctuation_mode") parseChoice(value, PunctuationNames, settings_.punctuation);
  if (key == "cap_let_recogn") parseChoice(value, CapitalsNames, settings_.capitals);
  if (key == "spelling_mode" && (value == "on" || value == "off")) {
    settings_.spelling = value == "on";
  }
  if (key == "voice") {
    // Voice types are names of SSIP, where case does not matter ("MALE1" is male1).
    settings_.voiceType = settingText(value);
    for (char& c : settings_.voiceType)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (key == "synthesis_voice") settings_.synthesisVoice = settingText(value);
  if (key == "language") {
    // English is all there is: another language is noted and spoken with the English voice,
    // as the voice list told the server.
    settings_.language = settingText(value);
    if (!settings_.language.empty() && !engineHasLanguage(settings_.language)) {
      std::fprintf(stderr, "sd_lofivox: no voice for language '%s'; speaking English\n",
                   settings_.language.c_str());
    }
  }
}

void Module::set(std::string_view) {
  out_.line(Reply::ReceivingSettings);
  std::vector<std::string> lines;
  if (!readWholeBlock(lines)) return;
  bool bad = false;
  for (const std::string& line : lines) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      bad = true;
      continue;
    }
    applySetting(std::string_view(line).substr(0, equals),
                 std::string_view(line).substr(equals + 1));
  }
  out_.line(bad ? Reply::BadSyntax : Reply::SettingsDone);
}

void Module::speak(std::string_view) {
  message(MessageKind::Text);
}
void Module::character(std::string_view) {
  message(MessageKind::Character);
}
void Module::key(std::string_view) {
  message(MessageKind::Key);
}
void Module::soundIcon(std::string_view) {
  message(MessageKind::SoundIcon);
}

void Module::idleStopOrPause(std::string_view) {}

void Module::quit(std::string_view) {
  out_.line(Reply::Quit);
  quitting_ = true;
}

void Module::debug(std::string_view command) {
  // The file named by DEBUG ON is not opened: the module logs to standard error, which the
  // server already keeps in its log folder.
  if (command.rfind("DEBUG ON", 0) == 0) {
    out_.line(Reply::DebugOn);
  } else if (command == "DEBUG OFF") {
    out_.line(Reply::DebugOff);
  } else {
    unknown(command);
  }
}

void Module::unknown(std::string_view) {
  out_.line(Reply::UnknownCommand);
}

void Module::readDuringSpeech() {
  std::string line;
  while (!quitRequested_ && in_.pollLine(line)) takeDuringSpeech(line);
  // The server closed our input: it is gone, and nobody hears the rest.
  if (in_.closed() && !quitRequested_) {
    stopRequested_ = true;
    quitting_ = true;
  }
}

void Module::takeDuringSpeech(std::string& line) {
  // A block that waits is data to its end, whatever its lines say.
  if (deferringBlock_) {
    deferringBlock_ = line != BlockEnd;
    deferred_.push_back(std::move(line));
    return;
  }
  if (line == "STOP") {
    stopRequested_ = true;
    return;
  }
  if (line == "PAUSE") {
    pauseRequested_ = true;
    return;
  }
  if (line == "QUIT") {
    // The speech stops and the module answers QUIT once it has; what waited is dropped.
    stopRequested_ = quitRequested_ = true;
    deferred_.clear();
    deferred_.push_back(std::move(line));
    return;
  }
  const Command* command = commandOf(line);
  // Behind a message that waits, or a STOP (whose 703 comes first), every command waits too,
  // so that all are answered in order.
  if (stopRequested_ || !deferred_.empty() ||
      (command != nullptr && command->takes == Takes::Message)) {
    deferringBlock_ = command != nullptr && command->takes != Takes::Line;
    deferred_.push_back(std::move(line));
    return;
  }
  // Answered between two blocks of audio; the message goes on whatever becomes of it.
  try {
    runCommand(line);
  } catch (const std::bad_alloc&) {
    std::fputs("sd_lofivox: out of memory\n", stderr);
    out_.line(Reply::OutOfMemory);
  }
}

bool Module::sendAudio(const int16_t* samples, size_t count) {
  while (count > 0) {
    readDuringSpeech();
    if (stopRequested_ || out_.broken()) return false;
    const size_t block = std::min(count, BlockSamples);
    out_.audio(samples, block, engineSampleRate());
    samples += block;
    count -= block;
  }
  return !out_.broken();
}

bool Module::reachMark(std::string_view name) {
  readDuringSpeech();
  if (stopRequested_ || out_.broken()) return false;
  out_.mark(name);
  if (pauseRequested_ && name.substr(0, ServerMarkPrefix.size()) == ServerMarkPrefix) {
    pausedAtMark_ = true;
    return false;
  }
  return true;
}

void Module::message(MessageKind kind) {
  out_.line(Reply::ReceivingMessage);
  std::vector<std::string> lines;
  if (!readWholeBlock(lines)) return;
  if (kind != MessageKind::Text && lines.size() > 1) {
    out_.line(Reply::MoreThanOneLine);
    return;
  }
  if (lines.empty() || !audioReady_) {
    out_.line(Reply::CantSpeak);
    return;
  }
  std::string text = lines[0];
  for (size_t i = 1; i < lines.size(); ++i) text += '\n' + lines[i];

  out_.line(Reply::Speaking);
  out_.line(Event::Begin);
  speaking_ = true;
  stopRequested_ = pauseRequested_ = pausedAtMark_ = false;
  SpeechOutput output;
  output.audio = [this](const int16_t* samples, size_t count) { return sendAudio(samples, count); };
  output.mark = [this](std::string_view name) { return reachMark(name); };
  // Settings that come while it is spoken are for the next message.
  const Settings settings = settings_;
  engineSpeak(kind, text, settings, output);
  readDuringSpeech();
  // A STOP that came while the last block went out still counts: the server waits for 703.
  if (stopRequested_) {
    out_.line(Event::Stopped);
  } else if (pausedAtMark_) {
    out_.line(Event::Paused);
  } else {
    out_.line(Event::End);
  }
  speaking_ = stopRequested_ = pauseRequested_ = pausedAtMark_ = false;
}

}  // namespace lofivox::speechd
