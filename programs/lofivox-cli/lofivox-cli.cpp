// lofivox-cli: the scriptable front end, a client of the library's public API: speak texts of
// any length, stream WAV or raw audio, show phoneme text, traces, timings and frames, with
// espeak-ng's options beside our own (programs/lofivox-cli/CliOptions.cpp). Tested by
// tests/cli_test.sh and tests/programs_test.sh.
#include <fcntl.h>
#include <getopt.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "programs/lofivox-cli/CliOptions.h"

using namespace lofivox;
using namespace lofivox::cli;

namespace {

constexpr int ExitOk = 0, ExitFailure = 1, ExitUsage = 2;
constexpr char Version[] = "lofivox-cli 0.1.0";

struct Options {
  std::vector<std::string> words;
  std::string inputFile;  // "-" is standard input
  bool readStdin = false;
  bool phonetic = false;
  bool ssml = false;
  std::string device;
  bool listDevices = false;
  bool listVoices = false;
  std::string voicesLanguage;  // --voices=LANG: only the voices of LANG
  bool quiet = false;
  std::string wavFile;  // "-" and "/dev/stdout" are standard output
  bool toStdout = false;
  bool raw = false;
  bool phonemes = false;
  bool ipa = false;
  bool trace = false;
  std::string timingsFile;
  std::string timingsFormat = "json";
  std::string framesFile;
  std::string voiceName;
  // Voice values given one by one; they win over the preset of -v.
  std::optional<uint8_t> speed, pitch, mouth, throat;
  std::optional<int> pitchLevel;  // -p: moves the preset's own pitch (the last of -p and
                                  // --pitch wins)
  int wordsPerMinute = 0;  // -s as given; 0: the speed byte's rate (the last of -s and --speed
                           // wins)
  int amplitude = 100;
  bool rulesOnly = false;
  std::string dictFile;
  std::vector<DictionaryEntry> dictionaryEntries;  // the config file's, then --dict's
  std::string wordsFile;
  std::string subtitlesFile;
  SubtitleFormat subtitleFormat = SubtitleFormat::Srt;  // by the file's extension
  std::string visemesFile;
  VisemeFormat visemeFormat = VisemeFormat::Json;  // by the file's extension
};

void error(const std::string& message) {
  std::fprintf(stderr, "lofivox-cli: %s\n", message.c_str());
}

void warning(const std::string& message) {
  error("warning: " + message);
}

int usageError(const std::string& message) {
  error(message);
  std::fprintf(stderr, "Try 'lofivox-cli --help'.\n");
  return ExitUsage;
}

bool parseInteger(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && end != text && *end == '\0';
}

// -s, -p and -a: an integer, held inside its range with one warning.
// The amplitude's limits as the library gives them (the same for every voice).
ValueLimits amplitudeLimits() {
  for (const ValueLimits& limits : valueLimits()) {
    if (std::string(limits.name) == "amplitude") return limits;
  }
  return {"amplitude", 0, 0, 0};
}

bool parseClamped(const std::string& name, const char* text, long low, long high, long& value) {
  if (!parseInteger(text, value)) return false;
  if (value < low || value > high) {
    const long held = value < low ? low : high;
    warning(name + " " + text + " is outside " + std::to_string(low) + ".." + std::to_string(high) +
            "; " + std::to_string(held) + " is used");
    value = held;
  }
  return true;
}

bool parseByte(const char* text, uint8_t& value) {
  long number = 0;
  if (!parseInteger(text, number) || number < 0 || number > 255) return false;
  value = static_cast<uint8_t>(number);
  return true;
}

bool isStandardOutput(const std::string& path) {
  return path == "-" || path == "/dev/stdout";
}

// The file's extension, lower case: "srt" for "Talk.SRT"; "" when it has none.
std::string extensionOf(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension;
}

// The option as the user wrote it, for messages: "-Z", "--no-such-option".
std::string writtenOption(int code, char** argv, int index) {
  if (code > 0 && code < 256) return std::string("-") + static_cast<char>(code);
  std::string written = index > 0 ? argv[index - 1] : "";
  const size_t equals = written.find('=');
  return equals == std::string::npos ? written : written.substr(0, equals);
}

int takeValue(int code, const char* value, Options& o) {
  const std::string v = value != nullptr ? value : "";
  long number = 0;
  switch (code) {
    case 'f':
      o.inputFile = v;
      break;
    case 'd':
      o.device = v;
      break;
    case 'w':
      o.wavFile = v;
      break;
    case 'v':
      if (v.empty()) return usageError("-v takes a voice name, not ''");
      o.voiceName = v;
      break;
    case TimingsOption:
      o.timingsFile = v;
      break;
    case DictOption:
      if (v.empty()) return usageError("--dict takes a file name, not ''");
      o.dictFile = v;
      break;
    case WordsOption:
      o.wordsFile = v;
      break;
    case SubtitlesOption: {
      const std::string extension = extensionOf(v);
      if (extension != "srt" && extension != "vtt") {
        return usageError("--subtitles writes FILE.srt or FILE.vtt, not '" + v + "'");
      }
      o.subtitlesFile = v;
      o.subtitleFormat = extension == "vtt" ? SubtitleFormat::WebVtt : SubtitleFormat::Srt;
      break;
    }
    case VisemesOption: {
      const std::string extension = extensionOf(v);
      if (extension != "json" && extension != "tsv") {
        return usageError("--visemes writes FILE.json or FILE.tsv, not '" + v + "'");
      }
      o.visemesFile = v;
      o.visemeFormat = extension == "tsv" ? VisemeFormat::Tsv : VisemeFormat::Json;
      break;
    }
    case FramesOption:
      o.framesFile = v;
      break;
    case TimingsFormatOption:
      if (v != "json" && v != "tsv") {
        return usageError("--timings-format takes json or tsv, not '" + v + "'");
      }
      o.timingsFormat = v;
      break;
    case 's':
      // Held to the voice's range once the voice is known (renderOptions).
      if (!parseInteger(value, number)) {
        return usageError("-s takes words per minute, not '" + v + "'");
      }
      o.wordsPerMinute = std::clamp<long>(number, 1, 1000000);
      break;
    case 'p':
      if (!parseClamped("-p", value, LowestPitchLevel, HighestPitchLevel, number)) {
        return usageError("-p takes a pitch level from 0 to 99, not '" + v + "'");
      }
      o.pitchLevel = static_cast<int>(number);
      o.pitch.reset();
      break;
    case 'a': {
      const ValueLimits amplitude = amplitudeLimits();
      if (!parseClamped("-a", value, amplitude.minimum, amplitude.maximum, number)) {
        return usageError("-a takes an amplitude from " + std::to_string(amplitude.minimum) +
                          " to " + std::to_string(amplitude.maximum) + ", not '" + v + "'");
      }
      o.amplitude = static_cast<int>(number);
      break;
    }
    case SpeedOption:
    case PitchOption:
    case MouthOption:
    case ThroatOption: {
      const char* name = code == SpeedOption   ? "--speed"
                         : code == PitchOption ? "--pitch"
                         : code == MouthOption ? "--mouth"
                                               : "--throat";
      uint8_t byte = 0;
      if (!parseByte(value, byte)) {
        const char* from = code == SpeedOption ? "1" : "0";  // a speed of 0 would never end
        return usageError(std::string("option ") + name + " takes a number from " + from +
                          " to 255, not '" + v + "'");
      }
      std::optional<uint8_t>& field = code == SpeedOption   ? o.speed
                                      : code == PitchOption ? o.pitch
                                      : code == MouthOption ? o.mouth
                                                            : o.throat;
      field = byte;
      if (code == SpeedOption && byte == 0) return usageError("--speed must be at least 1");
      if (code == PitchOption) o.pitchLevel.reset();
      if (code == SpeedOption) o.wordsPerMinute = 0;
      break;
    }
  }
  return -1;
}

int closeStandardOutput();

// Returns -1 when the options are good, else the exit status to leave with.
int parseOptions(int argc, char** argv, Options& o) {
  const std::string letters = shortOptions();
  const std::vector<option> table = longOptions();
  opterr = 0;
  int code;
  while ((code = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr)) != -1) {
    switch (code) {
      case 1:  // a word of the text, in its place
        if (std::strcmp(optarg, "-") == 0) {
          o.readStdin = true;
        } else {
          o.words.push_back(optarg);
        }
        break;
      case '?':
        if (optopt >= 256) {
          return usageError("option " + writtenOption(optopt, argv, optind) + " takes no value");
        }
        return usageError("unknown option '" + writtenOption(optopt, argv, optind) + "'");
      case ':':
        return usageError("option " + writtenOption(optopt, argv, optind) + " needs a value");
      case 'h':
        std::fputs(helpText().c_str(), stdout);
        return closeStandardOutput();
      case VersionOption:
        std::puts(Version);
        return closeStandardOutput();
      case RulesOnlyOption:
        o.rulesOnly = true;
        break;
      case PhoneticOption:
        o.phonetic = true;
        break;
      case 'm':
        o.ssml = true;
        break;
      case ListDevicesOption:
        o.listDevices = true;
        break;
      case VoicesOption:
        o.listVoices = true;
        o.voicesLanguage = optarg != nullptr ? optarg : "";
        break;
      case 'q':
        o.quiet = true;
        break;
      case StdoutOption:
        o.toStdout = true;
        break;
      case RawOption:
        o.raw = true;
        break;
      case 'x':
        o.phonemes = true;
        break;
      case IpaOption:
        o.ipa = true;
        break;
      case TraceOption:
        o.trace = true;
        break;
      default: {
        const int status = takeValue(code, optarg, o);
        if (status >= 0) return status;
      }
    }
  }
  for (int i = optind; i < argc; ++i) o.words.push_back(argv[i]);  // behind "--"

  if (isStandardOutput(o.wavFile)) {
    o.wavFile.clear();
    if (o.toStdout) return usageError("choose one of -w, --stdout and --raw");
    o.toStdout = true;
  }
  const int outputs = !o.wavFile.empty() + o.toStdout + o.raw;
  if (outputs > 1) return usageError("choose one of -w, --stdout and --raw");
  if (o.trace && (outputs > 0 || o.phonemes || o.ipa)) {
    return usageError(
        "--trace prints the phoneme list only; it takes no audio output, -x or --ipa");
  }
  if (o.phonetic && o.ssml) return usageError("choose one of --phonetic and -m");
  if (o.inputFile == "-") {
    o.inputFile.clear();
    if (o.readStdin) return usageError("give the text once: as TEXT, with -f or as '-'");
    o.readStdin = true;
  }
  const int sources = !o.words.empty() + !o.inputFile.empty() + o.readStdin;
  if (sources > 1) return usageError("give the text once: as TEXT, with -f or as '-'");
  return -1;
}

RenderOptions renderOptions(const Options& o) {
  RenderOptions options;
  if (!o.voiceName.empty()) selectVoice(o.voiceName, options);  // checked in main
  if (o.speed) options.voice.speed = *o.speed;
  if (o.pitch) options.voice.pitch = *o.pitch;
  // A pitch level moves the preset's own pitch, as espeak-ng's variants take it: 50 keeps it.
  if (o.pitchLevel) {
    const double byte = options.voice.pitch * static_cast<double>(pitchForLevel(*o.pitchLevel)) /
                        pitchForLevel(DefaultPitchLevel);
    // Rounded by hand: the program loads no maths library.
    options.voice.pitch = static_cast<uint8_t>(std::clamp(static_cast<long>(byte + 0.5), 1L, 255L));
  }
  if (o.mouth) options.voice.mouth = *o.mouth;
  if (o.throat) options.voice.throat = *o.throat;
  if (o.wordsPerMinute > 0) {
    const int fastest = fastestWordsPerMinute(options.voiceName);
    options.wordsPerMinute = std::clamp(o.wordsPerMinute, SlowestWordsPerMinute, fastest);
    if (options.wordsPerMinute != o.wordsPerMinute) {
      warning("-s " + std::to_string(o.wordsPerMinute) + " is outside " +
              std::to_string(SlowestWordsPerMinute) + ".." + std::to_string(fastest) + "; " +
              std::to_string(options.wordsPerMinute) + " is used");
    }
  }
  options.amplitude = o.amplitude;
  options.phonetic = o.phonetic;
  options.ssml = o.ssml;
  options.rulesOnly = o.rulesOnly;
  options.dictionaryEntries = o.dictionaryEntries;
  options.collectTimings = !o.timingsFile.empty() || !o.wordsFile.empty() ||
                           !o.subtitlesFile.empty() || !o.visemesFile.empty();
  options.collectFrames = !o.framesFile.empty();
  return options;
}

// The user's dictionaries: the config file's entries when it is there, then --dict's, which
// win. Bad lines are named; false when --dict's file cannot be read.
bool readDictionaries(Options& o) {
  if (o.rulesOnly || o.phonetic) return true;
  std::vector<std::string> problems;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string path;
  if (config != nullptr && *config == '/') {
    path = std::string(config) + "/lofivox/dict.tsv";
  } else if (home != nullptr && *home != '\0') {
    path = std::string(home) + "/.config/lofivox/dict.tsv";
  }
  struct stat status;
  if (!path.empty() && stat(path.c_str(), &status) == 0) {
    readUserDictionary(path, o.dictionaryEntries, problems);
  }
  bool ok = true;
  if (!o.dictFile.empty()) ok = readUserDictionary(o.dictFile, o.dictionaryEntries, problems);
  for (const std::string& problem : problems) error(problem);
  return ok;
}

// -- The text ---------------------------------------------------------------------------------

// How long a live input may stay silent before what has come is spoken: the line held back
// until the start of the next one shows how it ends is then read as ending a sentence.
constexpr int PauseMs = 250;
constexpr size_t ReadBytes = 65536;  // read at a time

// A file or standard input, read a block at a time as the rendering asks for more of it.
struct TextInput {
  int fd = -1;
  std::string name;        // "'FILE'" or "standard input", for messages
  bool live = false;       // not a regular file: a pipe, a terminal or a socket
  bool pauseTold = false;  // a pause was told and nothing has come since
  bool ended = false;
  std::string first;            // what was read before the rendering began
  std::string* kept = nullptr;  // where a copy of the text goes, when one is needed afterwards
  std::string problem;          // the read error, if any
  CancelToken failed;           // cancelled when the input cannot be read: the rendering stops
};

// Appends what can be read, waiting for it; false at the end or on an error.
bool readSome(TextInput& in, std::string& text) {
  const size_t had = text.size();
  text.resize(had + ReadBytes);
  ssize_t n;
  do n = read(in.fd, text.data() + had, ReadBytes);
  while (n < 0 && errno == EINTR);
  text.resize(had + static_cast<size_t>(n > 0 ? n : 0));
  if (n < 0) {
    in.problem = std::strerror(errno);
    in.failed.cancel();
  }
  if (n > 0 && in.kept != nullptr) in.kept->append(text, had, std::string::npos);
  in.ended = n <= 0;
  return n > 0;
}

// Opens the input and reads its first bytes, so that a file that cannot be read is told before
// any output is made.
bool openInput(const Options& o, TextInput& in) {
  if (!o.inputFile.empty()) {
    in.fd = open(o.inputFile.c_str(), O_RDONLY | O_CLOEXEC);
    in.name = "'" + o.inputFile + "'";
  } else {
    in.fd = STDIN_FILENO;
    in.name = "standard input";
  }
  if (in.fd < 0) {
    error("cannot read " + in.name + ": " + std::strerror(errno));
    return false;
  }
  struct stat status;
  in.live = fstat(in.fd, &status) == 0 && !S_ISREG(status.st_mode);
  readSome(in, in.first);
  if (!in.problem.empty()) {
    error("cannot read " + in.name + ": " + in.problem);
    return false;
  }
  return true;
}

// The library's side of the input: the bytes read first, then more as the rendering asks,
// a pause told once when a live input has been silent for PauseMs.
TextArrival readMore(TextInput& in, std::string& text) {
  if (!in.first.empty()) {
    text += in.first;
    in.first.clear();
    return in.ended ? TextArrival::Ended : TextArrival::More;
  }
  if (in.ended) return TextArrival::Ended;
  if (in.live && !in.pauseTold) {
    pollfd p{in.fd, POLLIN, 0};
    int ready;
    do ready = poll(&p, 1, PauseMs);
    while (ready < 0 && errno == EINTR);
    if (ready == 0) {
      in.pauseTold = true;
      return TextArrival::Paused;
    }
  }
  in.pauseTold = false;
  return readSome(in, text) ? TextArrival::More : TextArrival::Ended;
}

TextSource sourceOf(TextInput& in) {
  return {[&in](std::string& text) { return readMore(in, text); }, in.live};
}

// The whole input in memory, for the jobs that read it more than once.
std::string readWhole(TextInput& in) {
  std::string text;
  while (readMore(in, text) != TextArrival::Ended) {
  }
  return text;
}

// The text to speak: the words of the command line (or an input read whole), or an input read
// as it is spoken.
struct Text {
  std::string words;
  TextInput* input = nullptr;
};

std::string joinedWords(const Options& o) {
  std::string text;
  for (size_t i = 0; i < o.words.size(); ++i) {
    if (i > 0) text += ' ';
    text += o.words[i];
  }
  return text;
}

// Tells the input's read error, if there was one; false then.
bool inputRead(const Text& text) {
  if (text.input == nullptr || text.input->problem.empty()) return true;
  error("cannot read " + text.input->name + ": " + text.input->problem);
  return false;
}

// A text output (phoneme text, trace, timings, frames): every write error is told once, when
// it is closed.
struct TextOutput {
  FILE* file = nullptr;
  std::string name;  // "standard output" or 'path'
  bool owned = false;
};

bool openTextOutput(const std::string& path, TextOutput& out) {
  if (isStandardOutput(path)) {
    out = {stdout, "standard output", false};
    return true;
  }
  out = {std::fopen(path.c_str(), "wb"), "'" + path + "'", true};
  if (out.file == nullptr) error("cannot write " + out.name + ": " + std::strerror(errno));
  return out.file != nullptr;
}

bool closeTextOutput(TextOutput& out) {
  bool ok = !std::ferror(out.file) && std::fflush(out.file) == 0;
  int problem = errno;
  if (out.owned && std::fclose(out.file) != 0 && ok) {
    ok = false;
    problem = errno;
  }
  if (!ok) error("cannot write " + out.name + ": " + std::strerror(problem ? problem : EIO));
  out.file = nullptr;
  return ok;
}

// Standard output as the last text output of the run: its write error, if any, told once.
int closeStandardOutput() {
  TextOutput out{stdout, "standard output", false};
  return closeTextOutput(out) ? ExitOk : ExitFailure;
}

// Where the phoneme text goes: standard error when the audio goes to standard output.
FILE* phonemeStream(const Options& o) {
  return o.toStdout || o.raw ? stderr : stdout;
}

void printPhonemeLines(const Options& o, const std::vector<std::string>& lines) {
  FILE* out = phonemeStream(o);
  for (const std::string& line : lines) {
    const std::string shown = o.ipa ? ipaText(line) : line;
    std::fprintf(out, "%s\n", shown.c_str());
    if (std::ferror(out)) return;  // told once when standard output is closed
  }
}

void printTrace(const std::vector<TraceEntry>& entries) {
  for (const TraceEntry& e : entries) {
    std::printf("%d %d %d %d %s\n", e.index, e.phoneme, e.length, e.stress, e.name.c_str());
    if (std::ferror(stdout)) return;
  }
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The TSV rows of the marks come at their place among the phonemes: before the first phoneme
// that starts at or after them.
void writeTsvTimings(FILE* file, const RenderResult& result) {
  std::fprintf(file,
               "name\tstress\tstart_ms\tend_ms\tstart_sample\tend_sample\tpiece\tword\t"
               "text_start\ttext_end\n");
  size_t mark = 0;
  auto marksUntil = [&](int64_t sample, int piece) {
    for (; mark < result.marks.size() && result.marks[mark].sample <= sample; ++mark) {
      const MarkTiming& m = result.marks[mark];
      std::fprintf(file, "mark:%s\t-\t%.3f\t%.3f\t%lld\t%lld\t%d\t-1\t-1\t-1\n", m.name.c_str(),
                   m.ms, m.ms, static_cast<long long>(m.sample), static_cast<long long>(m.sample),
                   piece);
    }
  };
  for (const PhonemeTiming& t : result.timings) {
    marksUntil(t.startSample, t.piece);
    std::fprintf(file, "%s\t%d\t%.3f\t%.3f\t%lld\t%lld\t%d\t%d\t%lld\t%lld\n", t.name.c_str(),
                 t.stress, t.startMs, t.endMs, static_cast<long long>(t.startSample),
                 static_cast<long long>(t.endSample), t.piece, t.word,
                 static_cast<long long>(t.textStart), static_cast<long long>(t.textEnd));
  }
  marksUntil(INT64_MAX, result.timings.empty() ? 0 : result.timings.back().piece);
}

void writeJsonTimings(FILE* file, const RenderResult& result) {
  std::fprintf(file, "{\"sampleRate\": %d, \"samples\": %lld, \"phonemes\": [", SampleRateHz,
               static_cast<long long>(result.samples));
  for (size_t i = 0; i < result.timings.size(); ++i) {
    const PhonemeTiming& t = result.timings[i];
    std::fprintf(file,
                 "%s\n  {\"name\": %s, \"stress\": %d, \"startMs\": %.3f, \"endMs\": %.3f, "
                 "\"startSample\": %lld, \"endSample\": %lld, \"piece\": %d, \"word\": %d, "
                 "\"textStart\": %lld, \"textEnd\": %lld}",
                 i ? "," : "", jsonString(t.name).c_str(), t.stress, t.startMs, t.endMs,
                 static_cast<long long>(t.startSample), static_cast<long long>(t.endSample),
                 t.piece, t.word, static_cast<long long>(t.textStart),
                 static_cast<long long>(t.textEnd));
  }
  std::fprintf(file, "\n]");
  // Marks come only from SSML; a text without them keeps the shape it always had.
  if (!result.marks.empty()) {
    std::fprintf(file, ", \"marks\": [");
    for (size_t i = 0; i < result.marks.size(); ++i) {
      const MarkTiming& m = result.marks[i];
      std::fprintf(file, "%s\n  {\"name\": %s, \"ms\": %.3f, \"sample\": %lld}", i ? "," : "",
                   jsonString(m.name).c_str(), m.ms, static_cast<long long>(m.sample));
    }
    std::fprintf(file, "\n]");
  }
  std::fprintf(file, "}\n");
}

bool writeTimings(const Options& o, const RenderResult& result) {
  TextOutput out;
  if (!openTextOutput(o.timingsFile, out)) return false;
  if (o.timingsFormat == "tsv") {
    writeTsvTimings(out.file, result);
  } else {
    writeJsonTimings(out.file, result);
  }
  return closeTextOutput(out);
}

// The clear voice's parameter track, one row per update, its columns named with their units.
void writeClearFrames(FILE* file, const RenderResult& result) {
  std::fprintf(file,
               "chunk,sample,f0_hz,f1_hz,f2_hz,f3_hz,f4_hz,f5_hz,f6_hz,b1_hz,b2_hz,b3_hz,fnz_hz,"
               "av_db,avs_db,ah_db,af_db,a2_db,a3_db,a4_db,a5_db,a6_db,ab_db\n");
  for (const ClearFrameRow& f : result.clearFrames) {
    std::fprintf(file,
                 "%d,%lld,%.1f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.1f,%.1f,%.1f,"
                 "%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f\n",
                 f.chunk, static_cast<long long>(f.sample), f.f0, f.f1, f.f2, f.f3, f.f4, f.f5,
                 f.f6, f.b1, f.b2, f.b3, f.fnz, f.av, f.avs, f.ah, f.af, f.a2, f.a3, f.a4, f.a5,
                 f.a6, f.ab);
    if (std::ferror(file)) break;
  }
}

bool writeFrames(const Options& o, const RenderResult& result) {
  TextOutput out;
  if (!openTextOutput(o.framesFile, out)) return false;
  if (result.format == SampleFormat::S16LE) {
    writeClearFrames(out.file, result);
    return closeTextOutput(out);
  }
  std::fprintf(out.file, "chunk,frame,pitch,f1,f2,f3,a1,a2,a3,noise\n");
  for (const FrameRow& f : result.frames) {
    std::fprintf(out.file, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", f.chunk, f.frame, f.pitch, f.f1, f.f2,
                 f.f3, f.a1, f.a2, f.a3, f.noise);
    if (std::ferror(out.file)) break;
  }
  return closeTextOutput(out);
}

// A word's text for a TSV field: tabs and line breaks become spaces.
std::string tsvField(std::string s) {
  for (char& c : s) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

// One row per spoken input word: its text, byte range, and when its first phoneme starts
// and its last ends.
bool writeWords(const Options& o, const RenderResult& result, const std::string& text) {
  struct Row {
    int word;
    int64_t textStart, textEnd;
    double startMs, endMs;
    int64_t startSample, endSample;
  };
  std::vector<Row> rows;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0) continue;
    if (!rows.empty() && rows.back().word == t.word) {
      rows.back().endMs = t.endMs;
      rows.back().endSample = t.endSample;
      continue;
    }
    rows.push_back(
        {t.word, t.textStart, t.textEnd, t.startMs, t.endMs, t.startSample, t.endSample});
  }
  TextOutput out;
  if (!openTextOutput(o.wordsFile, out)) return false;
  auto wordText = [&](const Row& r) {
    const size_t start = static_cast<size_t>(r.textStart), end = static_cast<size_t>(r.textEnd);
    return start <= end && end <= text.size() ? text.substr(start, end - start) : std::string();
  };
  if (o.timingsFormat == "tsv") {
    std::fprintf(out.file,
                 "word\ttext\ttext_start\ttext_end\tstart_ms\tend_ms\tstart_sample\tend_sample\n");
    for (const Row& r : rows) {
      std::fprintf(out.file, "%d\t%s\t%lld\t%lld\t%.3f\t%.3f\t%lld\t%lld\n", r.word,
                   tsvField(wordText(r)).c_str(), static_cast<long long>(r.textStart),
                   static_cast<long long>(r.textEnd), r.startMs, r.endMs,
                   static_cast<long long>(r.startSample), static_cast<long long>(r.endSample));
    }
  } else {
    std::fprintf(out.file, "{\"sampleRate\": %d, \"words\": [", SampleRateHz);
    for (size_t i = 0; i < rows.size(); ++i) {
      const Row& r = rows[i];
      std::fprintf(
          out.file,
          "%s\n  {\"word\": %d, \"text\": %s, \"textStart\": %lld, \"textEnd\": %lld, "
          "\"startMs\": %.3f, \"endMs\": %.3f, \"startSample\": %lld, \"endSample\": %lld}",
          i ? "," : "", r.word, jsonString(wordText(r)).c_str(),
          static_cast<long long>(r.textStart), static_cast<long long>(r.textEnd), r.startMs,
          r.endMs, static_cast<long long>(r.startSample), static_cast<long long>(r.endSample));
    }
    std::fprintf(out.file, "\n]}\n");
  }
  return closeTextOutput(out);
}

// A text made whole by the library (subtitles, the mouth shapes) into its file.
bool writeWhole(const std::string& path, const std::string& contents) {
  TextOutput out;
  if (!openTextOutput(path, out)) return false;
  std::fwrite(contents.data(), 1, contents.size(), out.file);
  return closeTextOutput(out);
}

bool writeSubtitles(const Options& o, const RenderResult& result, const std::string& text,
                    const RenderOptions& options) {
  return writeWhole(o.subtitlesFile, subtitles(result, text, options, o.subtitleFormat));
}

// -- Audio outputs --------------------------------------------------------------------------

// Sizes for a WAV stream whose length is not known while it is written: large enough that
// aplay and sox read on to the end of the stream, small enough for readers that take them as
// signed 32-bit numbers (about 27 hours of audio).
constexpr int64_t UnknownLengthSamples = 0x7FFFF000;

// An audio file or stream written as the samples are rendered. A WAV output that can seek
// gets its real sizes written back at the end; one that cannot keeps the placeholder sizes.
struct AudioOutput {
  FILE* file = nullptr;
  std::string name;                        // for messages
  bool wave = true;                        // false for --raw
  SampleFormat format = SampleFormat::U8;  // of the voice: 8-bit classic, 16-bit clear
  bool ownsFile = false;                   // -w FILE
  off_t headerAt = -1;          // where the header was written, -1 when it cannot be written back
  int64_t samples = 0;          // bytes of samples written so far
  std::string problem;          // the first write error
  bool flushEachPiece = false;  // a live input: each piece leaves as soon as it is rendered
  std::string created;          // -w FILE that this run created: removed if its writing fails
};

// The audio output's stdio buffer: larger than the default, and alive until the process ends
// (standard output is flushed at exit).
char audioBuffer[1 << 16];

// Where the header can be written again: a regular file that is not in append mode (an
// appending descriptor writes every byte at the end, whatever the offset).
off_t rewritablePosition(int fd) {
  struct stat status;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || (flags & O_APPEND)) return -1;
  return lseek(fd, 0, SEEK_CUR);
}

bool writeBytes(AudioOutput& out, const uint8_t* bytes, size_t n) {
  if (!out.problem.empty()) return false;
  if (std::fwrite(bytes, 1, n, out.file) == n &&
      (!out.flushEachPiece || std::fflush(out.file) == 0)) {
    return true;
  }
  out.problem = std::strerror(errno ? errno : EIO);
  return false;
}

// The WAV file is written over an existing one in place and cut to its new length at the end,
// not truncated to empty when opened: ext4 flushes a file that was truncated to empty and
// written again when it is closed, which costs more than rendering a short sentence.
bool openAudioOutput(const Options& o, AudioOutput& out) {
  if (!o.wavFile.empty()) {
    // Created here, or written over: only a file of our own making is removed after a failure.
    int fd = open(o.wavFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      out.created = o.wavFile;
    } else if (errno == EEXIST) {
      fd = open(o.wavFile.c_str(), O_WRONLY | O_CLOEXEC);
    }
    out.file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    out.name = "'" + o.wavFile + "'";
    if (out.file == nullptr) {
      error("cannot write " + out.name + ": " + std::strerror(errno));
      if (fd >= 0) close(fd);
      if (!out.created.empty()) unlink(out.created.c_str());
      return false;
    }
    out.ownsFile = true;
  } else {
    out.file = stdout;
    out.name = "standard output";
    out.wave = !o.raw;
  }
  std::setvbuf(out.file, audioBuffer, _IOFBF, sizeof audioBuffer);
  if (out.wave) {
    out.headerAt = rewritablePosition(fileno(out.file));
    const int64_t bytesPerSample = out.format == SampleFormat::S16LE ? 2 : 1;
    const std::vector<uint8_t> header =
        waveHeader(UnknownLengthSamples / bytesPerSample, out.format);
    writeBytes(out, header.data(), header.size());
  }
  return true;
}

// Closes the output of a run that cannot finish it: the WAV file this run created goes, if
// it is a regular file; nothing is told.
void discardAudioOutput(AudioOutput& out) {
  struct stat made;
  const bool regular = fstat(fileno(out.file), &made) == 0 && S_ISREG(made.st_mode);
  if (out.ownsFile) std::fclose(out.file);
  out.file = nullptr;
  if (!out.created.empty() && regular) unlink(out.created.c_str());
}

bool closeAudioOutput(AudioOutput& out) {
  if (out.problem.empty() && std::fflush(out.file) != 0) out.problem = std::strerror(errno);
  if (out.problem.empty() && out.wave && out.headerAt >= 0) {
    const int64_t bytesPerSample = out.format == SampleFormat::S16LE ? 2 : 1;
    const std::vector<uint8_t> header = waveHeader(out.samples / bytesPerSample, out.format);
    const int fd = fileno(out.file);
    if (pwrite(fd, header.data(), header.size(), out.headerAt) !=
        static_cast<ssize_t>(header.size())) {
      out.problem = std::strerror(errno);
    }
    // Whatever an older, longer file held past the new end goes.
    const off_t length = out.headerAt + static_cast<off_t>(header.size() + out.samples);
    struct stat status;
    if (out.problem.empty() && out.ownsFile && fstat(fd, &status) == 0 && status.st_size > length &&
        ftruncate(fd, length) != 0) {
      out.problem = std::strerror(errno);
    }
  }
  // A WAV file cut short, with sizes it does not hold, is no use to anyone: the one this run
  // created goes, if it is still a regular file (a FIFO or a device is left alone).
  struct stat made;
  const bool regular = fstat(fileno(out.file), &made) == 0 && S_ISREG(made.st_mode);
  if (out.ownsFile && std::fclose(out.file) != 0 && out.problem.empty()) {
    out.problem = std::strerror(errno);
  }
  if (!out.problem.empty() && !out.created.empty() && regular) unlink(out.created.c_str());
  if (!out.problem.empty()) error("cannot write " + out.name + ": " + out.problem);
  return out.problem.empty();
}

void listDevices() {
  for (const std::string& device : playbackDevices()) std::puts(device.c_str());
}

// -- The jobs ------------------------------------------------------------------------------

// The warnings and error of a rendering; the status they give.
int reportResult(const Options& o, const RenderResult& result, bool writeFailed) {
  if (!result.warning.empty()) warning(result.warning);
  for (const std::string& notice : result.notices) error(notice);
  if (result.clippedSamples > 0) {
    warning("amplitude " + std::to_string(o.amplitude) + " is more than 8-bit samples hold: " +
            std::to_string(result.clippedSamples) + " samples were clipped");
  }
  if (!result.ok && !writeFailed) {
    error(result.error);
    return ExitFailure;
  }
  return ExitOk;
}

// Renders the text to where the options send the audio (or nowhere: for timings and frames
// alone), then writes the phoneme text, timings and frames asked for.
int speak(const Options& o, const Text& text, bool toNowhere) {
  RenderOptions options = renderOptions(o);
  options.collectPhonemes = (o.phonemes || o.ipa) && !toNowhere;
  if (options.voiceName == "classic" &&
      (options.voice.pitch < ClassicHighestPitch || options.voice.pitch > ClassicLowestPitch)) {
    warning("pitch " + std::to_string(options.voice.pitch) + " is outside the classic voice's " +
            std::to_string(ClassicHighestPitch) + ".." + std::to_string(ClassicLowestPitch) +
            ": it sounds as " +
            std::to_string(options.voice.pitch < ClassicHighestPitch ? ClassicHighestPitch
                                                                     : ClassicLowestPitch));
  }
  const bool toFile = !toNowhere && (!o.wavFile.empty() || o.toStdout || o.raw);
  const bool live = text.input != nullptr && text.input->live;
  AudioOutput out;
  out.format = options.voiceName == "clear" ? SampleFormat::S16LE : SampleFormat::U8;
  out.flushEachPiece = live;
  if (toFile && !openAudioOutput(o, out)) return ExitFailure;

  // Playback is the library's: it streams the pieces to the device as they are rendered.
  const bool playing = !toNowhere && !toFile;
  const CancelToken* stop = text.input != nullptr ? &text.input->failed : nullptr;
  const PieceSink write = [&](const AudioPiece& piece) {
    if (toNowhere) return SinkReply::Continue;
    const size_t n = piece.samples * (piece.format == SampleFormat::S16LE ? 2 : 1);
    out.samples += static_cast<int64_t>(n);
    return writeBytes(out, piece.bytes, n) ? SinkReply::Continue : SinkReply::Failed;
  };
  RenderResult result;
  try {
    if (text.input != nullptr) {
      const TextSource source = sourceOf(*text.input);
      result = playing ? play(source, options, o.device, stop)
                       : renderPieces(source, options, write, stop);
    } else {
      result =
          playing ? play(text.words, options, o.device) : renderPieces(text.words, options, write);
    }
  } catch (const std::bad_alloc&) {
    // The run ends with its one line; a WAV file it made goes, as after a write error.
    if (toFile) discardAudioOutput(out);
    throw;
  }

  bool writeFailed = false;
  if (toFile && !closeAudioOutput(out)) writeFailed = true;
  const bool read = inputRead(text);
  int status = read ? reportResult(o, result, writeFailed) : ExitFailure;
  if (writeFailed) status = ExitFailure;
  if ((o.phonemes || o.ipa) && !toNowhere) printPhonemeLines(o, result.phonemes);
  if (!o.timingsFile.empty() && !writeTimings(o, result)) status = ExitFailure;
  if (!o.framesFile.empty() && !writeFrames(o, result)) status = ExitFailure;
  const std::string& words =
      text.input != nullptr && text.input->kept != nullptr ? *text.input->kept : text.words;
  if (!o.wordsFile.empty() && !writeWords(o, result, words)) status = ExitFailure;
  if (!o.subtitlesFile.empty() && !writeSubtitles(o, result, words, options)) status = ExitFailure;
  if (!o.visemesFile.empty() &&
      !writeWhole(o.visemesFile, visemeTrack(visemes(result), o.visemeFormat))) {
    status = ExitFailure;
  }
  return status;
}

// -x, --ipa or --trace without audio; timings and frames, when asked for, from a rendering
// that goes nowhere.
int inspect(const Options& o, const Text& text) {
  const RenderOptions options = renderOptions(o);
  RenderResult result;
  if (o.trace) {
    printTrace(tracePhonemes(text.words, options, &result));
  } else if (text.input != nullptr) {
    // Each line as soon as it is read; a live input's at once.
    FILE* out = phonemeStream(o);
    const bool live = text.input->live;
    result = phonemePieces(sourceOf(*text.input), options, [&](const std::string& line) {
      printPhonemeLines(o, {line});
      if (live) std::fflush(out);
    });
    if (!inputRead(text)) return ExitFailure;
  } else {
    printPhonemeLines(o, phonemePieces(text.words, options, &result));
  }
  int status = ExitOk;
  if (phonemeStream(o) == stdout) status = closeStandardOutput();
  // A rendering for the timings or frames tells the text's problems itself, once.
  if (!o.timingsFile.empty() || !o.framesFile.empty() || !o.wordsFile.empty() ||
      !o.subtitlesFile.empty() || !o.visemesFile.empty()) {
    const int rendered = speak(o, text, true);
    return status != ExitOk ? status : rendered;
  }
  return status != ExitOk ? status : reportResult(o, result, false);
}

// Every voice speaks English; --voices=LANG for another language lists none.
void printVoices(const std::string& language) {
  const bool english =
      language.empty() || language == "en" || language == "en-us" || language == "english";
  std::printf("%-16s %-8s %5s %5s %5s %6s  %s\n", "voice", "engine", "speed", "pitch", "mouth",
              "throat", "description");
  for (const VoiceInfo& v : voices()) {
    if (!english) break;
    std::printf("%-16s %-8s %5d %5d %5d %6d  %s\n", v.name.c_str(), v.engine.c_str(), v.voice.speed,
                v.voice.pitch, v.voice.mouth, v.voice.throat, v.description.c_str());
  }
  std::printf("The names en and en-us are the classic voice; a preset goes after a '+'.\n");
}

// The whole program but for running out of memory.
int run(int argc, char** argv) {
  Options options;
  const int status = parseOptions(argc, argv, options);
  if (status >= 0) return status;
  if (!options.voiceName.empty()) {
    RenderOptions check;
    std::string problem, readAs;
    if (!selectVoice(options.voiceName, check, &problem, &readAs)) {
      return usageError(problem + "; 'lofivox-cli --voices' lists them");
    }
    if (!readAs.empty()) warning(readAs);
  }
  if (options.listDevices || options.listVoices) {
    if (options.listVoices) printVoices(options.voicesLanguage);
    if (options.listDevices) listDevices();
    return closeStandardOutput();
  }
  if (options.words.empty() && options.inputFile.empty() && !options.readStdin &&
      isatty(STDIN_FILENO)) {
    return usageError("no TEXT given");
  }
  if (!readDictionaries(options)) return ExitFailure;
  const bool audioOut = !options.wavFile.empty() || options.toStdout || options.raw;
  const bool inspecting = options.trace || ((options.phonemes || options.ipa) && !audioOut);
  // A file or standard input is read as it is spoken, except for the jobs that read the text
  // more than once (the phoneme text and then timings) or whole (the trace).
  Text text;
  TextInput input;
  std::string kept;
  if (!options.inputFile.empty() || options.readStdin || options.words.empty()) {
    if (!openInput(options, input)) return ExitFailure;
    const bool twice =
        inspecting && (!options.timingsFile.empty() || !options.framesFile.empty() ||
                       !options.wordsFile.empty() || !options.subtitlesFile.empty() ||
                       !options.visemesFile.empty());
    if (options.trace || twice) {
      text.words = readWhole(input);
      if (!inputRead({"", &input})) return ExitFailure;
    } else {
      text.input = &input;
      // The words and subtitles quote the text as written.
      if (!options.wordsFile.empty() || !options.subtitlesFile.empty()) {
        input.kept = &kept;
        kept = input.first;
      }
    }
  } else {
    text.words = joinedWords(options);
  }
  if (inspecting) return inspect(options, text);
  // -q alone renders all the same: its problems, timings and frames are told.
  return speak(options, text, options.quiet && !audioOut);
}

}  // namespace

// Memory that runs out is one line and status 1, whatever was being done; the line is written
// without allocating.
int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a size beyond what a string or vector can hold
  }
  std::fputs("lofivox-cli: out of memory\n", stderr);
  return ExitFailure;
}
