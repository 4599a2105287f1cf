// The wire of speech-dispatcher's module protocol: LF-ended lines and dot-ended blocks in,
// replies, events and framed audio out. Knows nothing of the synthesizer. Tested by
// tests/SpeechdModule_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lofivox::speechd {

// Every reply and event the module sends, each spelled once. A reply of several lines has
// "NNN-" lines before its last "NNN " line.
namespace Reply {
constexpr std::string_view InitDone = "299 OK LOADED SUCCESSFULLY";
constexpr std::string_view InitFailed = "399 ERR CANT INIT MODULE";
constexpr std::string_view ReceivingAudio = "207 OK RECEIVING AUDIO SETTINGS";
constexpr std::string_view AudioDone = "203 OK AUDIO INITIALIZED";
constexpr std::string_view AudioFailed = "300 UNKNOWN ERROR";
constexpr std::string_view ReceivingLogLevel = "207 OK RECEIVING LOGLEVEL SETTINGS";
constexpr std::string_view LogLevelDone = "203 OK LOGLEVEL SET";
constexpr std::string_view ReceivingSettings = "203 OK RECEIVING SETTINGS";
constexpr std::string_view SettingsDone = "203 OK SETTINGS RECEIVED";
constexpr std::string_view BadSyntax = "302 ERROR BAD SYNTAX";
constexpr std::string_view VoicesDone = "200 OK VOICE LIST SENT";
constexpr std::string_view ReceivingMessage = "202 OK RECEIVING MESSAGE";
constexpr std::string_view Speaking = "200 OK SPEAKING";
constexpr std::string_view CantSpeak = "301 ERROR CANT SPEAK";
constexpr std::string_view MoreThanOneLine = "305 DATA MORE THAN ONE LINE";
constexpr std::string_view DebugOn = "200 OK DEBUGGING ON";
constexpr std::string_view DebugOff = "200 OK DEBUGGING OFF";
constexpr std::string_view Quit = "210 OK QUIT";
constexpr std::string_view UnknownCommand = "300 ERR UNKNOWN COMMAND";
constexpr std::string_view OutOfMemory = "300 ERR OUT OF MEMORY";
}  // namespace Reply

namespace Event {
constexpr std::string_view Mark = "700 INDEX MARK";  // after a "700-NAME" line
constexpr std::string_view Begin = "701 BEGIN";
constexpr std::string_view End = "702 END";
constexpr std::string_view Stopped = "703 STOP";
constexpr std::string_view Paused = "704 PAUSE";
constexpr std::string_view Audio = "705 AUDIO";  // closes a framed audio block
}  // namespace Event

// The line that ends a block of settings or text.
constexpr std::string_view BlockEnd = ".";

// Input lines from a file descriptor (or from a fixed string, for tests and fuzzing). A line
// longer than MaxLine keeps its first MaxLine bytes: the rest is read and dropped, with one
// line on standard error, so no input can make memory grow without bound.
class LineReader {
 public:
  static constexpr size_t MaxLine = size_t{1} << 22;

  explicit LineReader(int fd);
  explicit LineReader(std::string_view bytes);  // all of the input, already at hand

  // The next line without its LF, waiting for it; false at the end of the input. A last line
  // without an LF still counts.
  bool readLine(std::string& line);
  // The next line if one can be had without waiting.
  bool pollLine(std::string& line);
  // The other end closed the descriptor and every line was handed out. An input at hand from
  // the start (the string) has no other end and never closes.
  bool closed() const { return fd_ >= 0 && ended_ && start_ >= buffer_.size(); }

 private:
  bool takeBufferedLine(std::string& line);
  bool fill(bool wait);  // reads what the descriptor has; false at its end

  int fd_;
  std::string buffer_;
  size_t start_ = 0;  // first byte of buffer_ not handed out yet
  bool ended_ = false;
  bool dropping_ = false;  // inside an over-long line, discarding up to its LF
};

// Reads the lines of a block up to its "." line, undoing the doubling of a leading dot.
// False when the input ended first (the lines read so far are kept). At most MaxBlockBytes
// are kept; the rest of a larger block is read and dropped, with one line on standard error.
constexpr size_t MaxBlockBytes = size_t{1} << 24;
bool readBlock(LineReader& reader, std::vector<std::string>& lines);
// The same with the lines taken from `next` (false at the end of the input).
using NextLine = std::function<bool(std::string& line)>;
bool readBlock(const NextLine& next, std::vector<std::string>& lines);

// Output to the server: whole lines and framed audio, written at once.
class Writer {
 public:
  using Sink = std::function<bool(const char* bytes, size_t count)>;
  explicit Writer(int fd);
  explicit Writer(Sink sink);

  void line(std::string_view text);  // text and an LF
  // "NNN-" continuation lines for `lines`, then `last` (a reply such as "399 ERR ...").
  void reply(std::string_view code, const std::vector<std::string>& lines, std::string_view last);
  void mark(std::string_view name);
  // One 705 block: 16-bit signed mono samples at `rate`, sent little-endian, with every LF
  // and escape byte of the samples escaped so that no sample byte can end a line.
  void audio(const int16_t* samples, size_t count, int rate);
  bool broken() const { return broken_; }  // the server went away

 private:
  void write(std::string_view bytes);

  Sink sink_;
  bool broken_ = false;
  std::string frame_;  // the audio block being framed, kept to reuse its memory
};

// One audio byte as it travels: LF and the escape byte itself become the escape byte
// followed by the byte XOR 0x20.
constexpr uint8_t AudioEscape = 0x7D;
void appendEscaped(std::string& out, uint8_t byte);

}  // namespace lofivox::speechd
