// The module's side of the conversation with speech-dispatcher: each command to its handler,
// the settings it keeps, and a message's events (begin, audio, marks, end, stop, pause) in the
// order the server reads them. Knows the synthesizer only through Engine.h. Tested by
// tests/SpeechdModule_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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
  // What a command line brings with it, and so what is done with it while a message is spoken.
  enum class Takes : uint8_t {
    Line,     // nothing more: answered at once
    Block,    // a block of lines: answered at once, its block read then
    Message,  // a block to speak: waits, with its block, for the message spoken to end
  };
  struct Command {
    std::string_view name;  // the whole line, or its first word for DEBUG
    Handler handler;
    Takes takes;
  };
  static const Command Commands[];
  static const Command* commandOf(std::string_view line);

  // The next line of input: those that waited through a message first.
  bool takeLine(std::string& line);
  bool nextCommand(std::string& line);
  void dispatch(std::string_view line);
  void runCommand(std::string_view line);
  // Memory ran out in a command: it is answered with an error (a message already begun ends
  // as stopped), and the module goes on with the next.
  void outOfMemory();
  // readBlock; when memory runs out on the way, the rest of the block is read and dropped
  // before the failure goes on up, so that no line of its data is taken for a command.
  bool readWholeBlock(std::vector<std::string>& lines);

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
  // Reads what came in while speaking: STOP, PAUSE and QUIT take effect wherever they come;
  // other commands are answered in order, a message (with whatever follows it) waiting for
  // the end of the one spoken; the input's end ends the speech.
  void readDuringSpeech();
  void takeDuringSpeech(std::string& line);
  bool sendAudio(const int16_t* samples, size_t count);
  bool reachMark(std::string_view name);

  LineReader& in_;
  Writer& out_;
  Settings settings_;
  bool audioReady_ = false;  // the server takes our audio
  bool quitting_ = false;
  int logLevel_ = 0;
  std::deque<std::string> deferred_;  // lines that came in while speaking, to be read after
  bool deferringBlock_ = false;       // the lines coming now are a block that waits
  bool quitRequested_ = false;        // QUIT came while speaking: nothing more is read
  bool stopRequested_ = false;
  bool pauseRequested_ = false;
  bool pausedAtMark_ = false;
  bool speaking_ = false;  // 701 BEGIN was sent and the message's last event not yet
};

}  // namespace lofivox::speechd
