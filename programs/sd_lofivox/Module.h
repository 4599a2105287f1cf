// The module's side of the conversation with speech-dispatcher: each command to its handler,
// the settings it keeps, and a message's events (begin, audio, marks, end, stop, pause) in the
// order the server reads them. Knows the synthesizer only through Engine.h. Tested by
// tests/SpeechdModule_test.cpp.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "programs/sd_lofivox/Engine.h"
#include "programs/sd_lofivox/Protocol.h"

namespace lofivox::speechd {

// Audio goes out in blocks of at most this many samples (93 ms at 22050 Hz): input is read
// between blocks, so a STOP ends the speech within one block.
constexpr size_t BlockSamples = 2048;

// The server's sentence marks, the only places from which it can resume a paused message.
constexpr std::string_view ServerMarkPrefix = "__spd_";

class Module {
 public:
  Module(LineReader& in, Writer& out);

  // Reads the first command; true when it is INIT.
  bool waitForInit();
  // Starts the engine and answers INIT; false when it cannot start.
  bool initialize();
  // Answers commands until QUIT or the end of the input.
  void serve();

  const Settings& settings() const { return settings_; }
  // The module's own settings, from its configuration file, for every message.
  void configure(const ModuleConfig& config) { settings_.config = config; }

 private:
  using Handler = void (Module::*)(std::string_view command);
  struct Command {
    std::string_view name;  // the whole line, or its first word for DEBUG
    Handler handler;
  };
  static const Command Commands[];

  bool nextCommand(std::string& line);
  void dispatch(std::string_view line);

  void audioSettings(std::string_view);
  void logLevel(std::string_view);
  void listVoices(std::string_view);
  void set(std::string_view);
  void speak(std::string_view);
  void character(std::string_view);
  void key(std::string_view);
  void soundIcon(std::string_view);
  void idleStopOrPause(std::string_view);
  void quit(std::string_view);
  void debug(std::string_view command);
  void unknown(std::string_view);

  void message(MessageKind kind);
  void applySetting(std::string_view key, std::string_view value);
  // Reads what came in while speaking: STOP and PAUSE take effect, anything else waits for
  // the end of the message.
  void readDuringSpeech();
  bool sendAudio(const int16_t* samples, size_t count);
  bool reachMark(std::string_view name);

  LineReader& in_;
  Writer& out_;
  Settings settings_;
  bool audioReady_ = false;  // the server takes our audio
  bool quitting_ = false;
  int logLevel_ = 0;
  std::deque<std::string> deferred_;  // commands that came in while speaking
  bool stopRequested_ = false;
  bool pauseRequested_ = false;
  bool pausedAtMark_ = false;
};

}  // namespace lofivox::speechd
