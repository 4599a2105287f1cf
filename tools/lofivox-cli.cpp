// lofivox-cli: the scriptable front end: speak texts of any length, write WAV or raw audio,
// show phoneme text, traces, timings and frames. Tested by tests/programs_test.sh.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Speaker.h"
#include "app/TextPieces.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "sound/SoundDevice.h"

using namespace lofivox;

namespace {

// parseOptions returns -1 for "go on" and main leaves on any status of 0 or more, so these codes
// must not be negative.
constexpr int ExitOk = 0, ExitFailure = 1, ExitUsage = 2;
constexpr char Version[] = "lofivox-cli 0.1.0";

// The defaults named here are plain text; the real ones come from Options and Voice, and
// parseOptions decides which options exist. A change there has to be repeated here.
const char Usage[] =
    "usage: lofivox-cli [options] [--] [TEXT...]\n"
    "Speaks English TEXT (the words joined with single spaces) on the sound device.\n"
    "Without TEXT, or with TEXT '-', the text is read from standard input.\n"
    "\n"
    "Input:\n"
    "  -f FILE              read the text from FILE (any length)\n"
    "  --phonetic           the text is phoneme text, one utterance per line\n"
    "\n"
    "Output (default: play on the sound device):\n"
    "  -d DEVICE            play on this ALSA device instead of \"default\"\n"
    "  --list-devices       list the playback devices and exit\n"
    "  -w FILE              write a WAV file instead of playing\n"
    "  --stdout             write the WAV image to standard output\n"
    "  --raw                write bare mono samples at 22050 Hz to standard output: the\n"
    "                       classic voice's unsigned 8-bit ones (aplay -f U8 -r 22050 -c 1)\n"
    "                       or the clear voice's 16-bit ones (aplay -f S16_LE -r 22050 -c 1)\n"
    "  -x, --phonemes       print the phoneme text, one line per piece, and no audio unless\n"
    "                       -w, --stdout or --raw asks for it (then the phoneme text goes to\n"
    "                       standard error when the audio goes to standard output)\n"
    "  --trace              print the processed phoneme list of each piece, one entry per\n"
    "                       line: index phoneme length stress name; no audio\n"
    "  --timings FILE       write when each rendered phoneme sounds (JSON)\n"
    "  --timings-format F   json (default) or tsv\n"
    "  --frames FILE        write the frame tables of every rendered chunk as CSV (the clear\n"
    "                       voice: its parameter track, one row per update)\n"
    "\n"
    "Voice:\n"
    "  -v, --voice NAME     classic (default: the 8-bit three-formant voice) or clear (a\n"
    "                       cascade/parallel formant synthesizer, 16-bit, easier to understand)\n"
    "  --speed N            generator steps per frame; larger is slower (default 72)\n"
    "  --pitch N            glottal period; larger is lower (default 64)\n"
    "  --mouth N            first formant factor; 128 is neutral (default 128)\n"
    "  --throat N           second formant factor; 128 is neutral (default 128)\n"
    "\n"
    "  --                   end of options (TEXT may then begin with '-')\n"
    "  -h, --help           this help\n"
    "  --version            the version\n"
    "\n"
    "Exit status: 0 success; 1 the text was refused or cut, or the audio could not be\n"
    "played or written; 2 usage error.\n";

// Filled by parseOptions and only read afterwards. An empty string in a file or device field means
// the option was not given.
struct Options {
  std::vector<std::string> words;
  std::string inputFile;
  bool readStdin = false;
  bool phonetic = false;
  std::string device;
  bool listDevices = false;
  std::string wavFile;
  bool toStdout = false;
  bool raw = false;
  bool phonemes = false;
  bool trace = false;
  std::string timingsFile;
  std::string timingsFormat = "json";
  std::string framesFile;
  std::string voiceName = "classic";
  Voice voice;
};

// Messages go to standard error because standard output may be carrying samples, phoneme text or a
// trace.
void error(const std::string& message) {
  std::fprintf(stderr, "lofivox-cli: %s\n", message.c_str());
}

// Returns the status, so that a caller can report and leave in one statement.
int usageError(const std::string& message) {
  error(message);
  std::fprintf(stderr, "Try 'lofivox-cli --help'.\n");
  return ExitUsage;
}

// Takes a whole decimal number from 0 to 255 and leaves `value` alone on failure. `end == text`
// catches text without digits, `*end` a tail as in "72x", and errno a number too large for long.
// "255" passes, "256" does not.
bool parseByte(const char* text, uint8_t& value) {
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || number < 0 || number > 255) return false;
  value = static_cast<uint8_t>(number);
  return true;
}

// Returns -1 when the options are good, else the exit status to leave with.
int parseOptions(int argc, char** argv, Options& o) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps `i` onto the value, so the loop does not read it again as an option. The value may
    // itself begin with '-': "-w -x" names a file "-x". At the end of the arguments it gives
    // nullptr.
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    // After "--" everything is a word, even "-", which then is spoken text and no longer means
    // standard input. An empty argument is a word too.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      o.words.push_back(arg);
      continue;
    }
    if (arg == "-") {
      o.readStdin = true;
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(Usage, stdout);
      // Leaves at once: arguments after this one are not looked at, and the checks below the loop
      // do not run.
      return ExitOk;
    } else if (arg == "--version") {
      std::puts(Version);
      return ExitOk;
    } else if (arg == "--phonetic") {
      o.phonetic = true;
    } else if (arg == "--list-devices") {
      o.listDevices = true;
    } else if (arg == "--stdout") {
      o.toStdout = true;
    } else if (arg == "--raw") {
      o.raw = true;
    } else if (arg == "-x" || arg == "--phonemes") {
      o.phonemes = true;
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "-f" || arg == "-d" || arg == "-w" || arg == "--timings" ||
               arg == "--timings-format" || arg == "--frames" || arg == "-v" || arg == "--voice") {
      const char* v = value();
      if (v == nullptr) return usageError("option " + arg + " needs a value");
      // The name is checked here because the later code only compares it with "clear" and treats
      // everything else as classic.
      if (arg == "-v" || arg == "--voice") {
        o.voiceName = v;
        if (o.voiceName != "classic" && o.voiceName != "clear") {
          return usageError("unknown voice '" + o.voiceName + "' (classic or clear)");
        }
      }
      if (arg == "-f") o.inputFile = v;
      if (arg == "-d") o.device = v;
      if (arg == "-w") o.wavFile = v;
      if (arg == "--timings") o.timingsFile = v;
      if (arg == "--frames") o.framesFile = v;
      if (arg == "--timings-format") {
        o.timingsFormat = v;
        if (o.timingsFormat != "json" && o.timingsFormat != "tsv") {
          return usageError("--timings-format takes json or tsv, not '" + o.timingsFormat + "'");
        }
      }
    } else if (arg == "--speed" || arg == "--pitch" || arg == "--mouth" || arg == "--throat") {
      const char* v = value();
      if (v == nullptr) return usageError("option " + arg + " needs a number from 0 to 255");
      // A reference to the chosen field lets one parse and one message serve all four numbers.
      uint8_t& field = arg == "--speed"   ? o.voice.speed
                       : arg == "--pitch" ? o.voice.pitch
                       : arg == "--mouth" ? o.voice.mouth
                                          : o.voice.throat;
      if (!parseByte(v, field)) {
        return usageError("option " + arg + " takes a number from 0 to 255, not '" + v + "'");
      }
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  // Each test counts as 0 or 1, so the sum is the number of audio outputs asked for. The checks on
  // combinations wait until the loop is over because options may come in any order.
  const int outputs = !o.wavFile.empty() + o.toStdout + o.raw;
  if (outputs > 1) return usageError("choose one of -w, --stdout and --raw");
  if (o.trace && (outputs > 0 || o.phonemes)) {
    return usageError("--trace prints the phoneme list only; it takes no audio output or -x");
  }
  const int sources = !o.words.empty() + !o.inputFile.empty() + o.readStdin;
  if (sources > 1) return usageError("give the text once: as TEXT, with -f or as '-'");
  // parseByte lets 0 through, which is valid for the other three numbers, so speed needs its own
  // check.
  if (o.voice.speed == 0) return usageError("--speed must be at least 1");
  return -1;
}

// Appends to `text` block by block, zero bytes included. fread gives 0 both at the end and on an
// error; ferror tells the two apart.
bool readAll(FILE* file, std::string& text) {
  char block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, n);
  return !std::ferror(file);
}

// The text to speak, from the arguments, a file or standard input.
bool readText(const Options& o, std::string& text) {
  if (!o.inputFile.empty()) {
    FILE* file = std::fopen(o.inputFile.c_str(), "rb");
    if (file == nullptr) {
      error("cannot read '" + o.inputFile + "': " + std::strerror(errno));
      return false;
    }
    const bool ok = readAll(file, text);
    // Kept before fclose, which may change errno.
    const int readErrno = errno;
    std::fclose(file);
    if (!ok) error("cannot read '" + o.inputFile + "': " + std::strerror(readErrno));
    return ok;
  }
  // Having no words means standard input as well as "-" does. parseOptions has made sure that at
  // most one source was given, so the order of these tests hides nothing.
  if (o.readStdin || o.words.empty()) {
    if (!readAll(stdin, text)) {
      error(std::string("cannot read standard input: ") + std::strerror(errno));
      return false;
    }
    return true;
  }
  // The words "a" and "b" become "a b"; an empty word between them leaves two spaces.
  for (size_t i = 0; i < o.words.size(); ++i) {
    if (i > 0) text += ' ';
    text += o.words[i];
  }
  return true;
}

// Reports a failure itself, so a caller that gets nullptr only has to pass the failure on.
FILE* openOutput(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) error("cannot write '" + path + "': " + std::strerror(errno));
  return file;
}

// fclose writes out what is still buffered, so a full disk may show only here; its result
// therefore counts as part of the writing.
bool closeOutput(FILE* file, const std::string& path) {
  const bool ok = !std::ferror(file) && std::fclose(file) == 0;
  if (!ok) error("cannot write '" + path + "': " + std::strerror(errno));
  return ok;
}

// The WAV file is written over an existing one in place and cut to its new length at the
// end, not truncated to empty when opened: ext4 flushes a file that was truncated to empty
// and written again when it is closed, which costs more than rendering a short sentence.
FILE* openWaveOutput(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  // The "w" of fdopen does not truncate, unlike that of fopen, so the old content stays until it
  // is overwritten.
  FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    error("cannot write '" + path + "': " + std::strerror(errno));
    // Without a stream the descriptor still has to be closed here. It comes after the message
    // because close may change errno.
    if (fd >= 0) close(fd);
  }
  return file;
}

// `length` bytes were written from the start; whatever an older, longer file held past them
// goes. Only a regular file has a length to cut (a device or a pipe has none).
bool closeWaveOutput(FILE* file, const std::string& path, long length) {
  struct stat status;
  // The flush must come before the size is read and cut: bytes still in the buffer would not be
  // counted, and would be written after the cut.
  bool ok = !std::ferror(file) && std::fflush(file) == 0;
  if (ok && fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size > length) {
    // An old file of 90000 bytes that got 50000 new ones is cut to 50000; without this its last
    // 40000 would follow the new audio.
    ok = ftruncate(fileno(file), length) == 0;
  }
  // fclose stands first in the condition so that the file is closed even when an earlier step
  // failed.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) error("cannot write '" + path + "': " + std::strerror(errno));
  return ok;
}

// Phonemes without a name print as "*", so the last column of the trace is not left empty for
// them.
std::string traceName(uint8_t p) {
  if (p == 0) return "_";
  if (p == PhraseMarker) return "|";
  return *phonemeName(p) ? phonemeName(p) : "*";
}

// Takes each piece through makeRequest, setInput and prepareOnly, then prints the list they leave
// behind. A piece that fails is reported and skipped; the rest are still printed, but the exit
// status stays at failure.
int printTrace(const Options& o, const std::string& text) {
  // Folding comes before cutting: `position` counts in the folded text, not in `text`.
  const std::string input = o.phonetic ? text : foldEnglishText(text);
  int status = ExitOk;
  size_t position = 0;
  bool first = true;
  // `first` lets the loop run once even for an empty text, so that it too passes through the
  // engine. After that an empty piece ends the loop.
  while (first || position < input.size()) {
    const Piece piece =
        o.phonetic ? nextPhoneticPiece(input, position) : nextEnglishPiece(input, position);
    if (!first && piece.text.empty()) break;
    first = false;
    if (piece.cut) {
      error("a piece too long for the engine was cut");
      status = ExitFailure;
    }
    uint8_t buffer[RequestBufferSize];
    // Spoken here only means that the buffer now holds phoneme text; nothing has been rendered.
    if (makeRequest(piece.text.c_str(), o.phonetic, buffer) != SpeakOutcome::Spoken) {
      error("the text could not be translated");
      status = ExitFailure;
      continue;
    }
    setInput(buffer);
    if (!prepareOnly()) {
      error(describeRefusedPhonemes());
      status = ExitFailure;
      continue;
    }
    // phonemeList is shared and is filled again for the next piece, so it is printed now. The
    // bound is tested before the entry is read, for a list without an end marker.
    for (int k = 0; k < PhonemeListSize && phonemeList.phoneme[k] != EndMarker; ++k) {
      const uint8_t p = phonemeList.phoneme[k];
      std::printf("%d %d %d %d %s\n", k, p, phonemeList.length[k], phonemeList.stress[k],
                  traceName(p).c_str());
    }
  }
  return status;
}

// Escapes only the quote and the backslash, so the string must hold no control characters. It is
// used for phoneme names.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The rows are there because speak sets collectTimings when a timings file is named. A timing's
// `piece` goes out as it is in both formats.
bool writeTimings(const Options& o, const RenderResult& result) {
  FILE* file = openOutput(o.timingsFile);
  if (file == nullptr) return false;
  if (o.timingsFormat == "tsv") {
    std::fprintf(file, "name\tstress\tstart_ms\tend_ms\tstart_sample\tend_sample\tpiece\n");
    for (const PhonemeTiming& t : result.timings) {
      std::fprintf(file, "%s\t%d\t%.3f\t%.3f\t%lld\t%lld\t%d\n", t.name.c_str(), t.stress,
                   t.startMs, t.endMs, static_cast<long long>(t.startSample),
                   static_cast<long long>(t.endSample), t.piece);
    }
  } else {
    std::fprintf(file, "{\"sampleRate\": %d, \"samples\": %lld, \"phonemes\": [", SampleRateHz,
                 static_cast<long long>(result.samples));
    // The comma goes before each row but the first, so none is left behind the last one, and a
    // result without timings still gives a valid empty array.
    for (size_t i = 0; i < result.timings.size(); ++i) {
      const PhonemeTiming& t = result.timings[i];
      std::fprintf(file,
                   "%s\n  {\"name\": %s, \"stress\": %d, \"startMs\": %.3f, \"endMs\": %.3f, "
                   "\"startSample\": %lld, \"endSample\": %lld, \"piece\": %d}",
                   i ? "," : "", jsonString(t.name).c_str(), t.stress, t.startMs, t.endMs,
                   static_cast<long long>(t.startSample), static_cast<long long>(t.endSample),
                   t.piece);
    }
    std::fprintf(file, "\n]}\n");
  }
  return closeOutput(file, o.timingsFile);
}

// Each voice has its own table and columns: the clear voice's rows come from clearFrames, the
// classic voice's from frames. The header line and the argument order below it must be changed
// together.
bool writeFrames(const Options& o, const RenderResult& result) {
  FILE* file = openOutput(o.framesFile);
  if (file == nullptr) return false;
  if (o.voiceName == "clear") {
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
    }
    return closeOutput(file, o.framesFile);
  }
  std::fprintf(file, "chunk,frame,pitch,f1,f2,f3,a1,a2,a3,noise\n");
  for (const FrameRow& f : result.frames) {
    std::fprintf(file, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n", f.chunk, f.frame, f.pitch, f.f1, f.f2,
                 f.f3, f.a1, f.a2, f.a3, f.noise);
  }
  return closeOutput(file, o.framesFile);
}

// Where the samples go as they are rendered.
struct Destination {
  // Null while playing and for --stdout, where the samples are collected in memory. Only the WAV
  // file is closed by speak; standard output is just flushed.
  FILE* file = nullptr;  // WAV file (-w) or standard output (--raw)
  bool playing = false;
  std::string problem;
};

// Renders the text once and sends the samples to one destination as they come, then finishes that
// destination and writes the side files. With -x alone it only prints phoneme text.
int speak(const Options& o, const std::string& text) {
  // False only for -x without an audio output: "-x" prints and is silent, "-x -w a.wav" does both,
  // and no option at all plays.
  const bool audio = !o.phonemes || !o.wavFile.empty() || o.toStdout || o.raw;
  const bool audioOnStdout = o.toStdout || o.raw;
  FILE* phonemeOut = audioOnStdout ? stderr : stdout;

  // This branch returns before anything is rendered, so there are no timings or frames to write in
  // it.
  if (!audio) {
    int status = ExitOk;
    if (o.phonetic) {
      size_t position = 0;
      while (position < text.size()) {
        const Piece piece = nextPhoneticPiece(text, position);
        if (piece.text.empty()) break;
        // Only noted here; the message after the loop then appears once, however many lines were
        // cut.
        if (piece.cut) status = ExitFailure;
        std::fprintf(phonemeOut, "%s\n", piece.text.c_str());
      }
    } else {
      std::string problem;
      // Lines that translate returns are printed even when it also reports a problem.
      for (const std::string& line : translate(text, &problem)) {
        std::fprintf(phonemeOut, "%s\n", line.c_str());
      }
      if (!problem.empty()) {
        error(problem);
        status = ExitFailure;
      }
    }
    // The English branch has already reported its own problem, so this message is for phonetic
    // text only.
    if (status != ExitOk && o.phonetic) error("a line too long for the engine was cut");
    return status;
  }

  RenderOptions options;
  options.voice = o.voice;
  options.voiceName = o.voiceName;
  // Needed before rendering starts, since both the first WAV header and the sound device must know
  // the sample size.
  const SampleFormat format = o.voiceName == "clear" ? SampleFormat::S16LE : SampleFormat::U8;
  options.phonetic = o.phonetic;
  options.collectTimings = !o.timingsFile.empty();
  options.collectFrames = !o.framesFile.empty();

  Destination to;
  std::vector<uint8_t> image;  // --stdout: a pipe cannot take the sizes afterwards
  if (!o.wavFile.empty()) {
    // Opened before rendering, so that a path that cannot be written fails without the work of a
    // whole text.
    to.file = openWaveOutput(o.wavFile);
    if (to.file == nullptr) return ExitFailure;
    // A header for 0 samples holds the place, so the samples land behind it. The final header must
    // have the same length, or it would overwrite samples or leave old bytes before them.
    const std::vector<uint8_t> header = waveHeader(0, format);
    std::fwrite(header.data(), 1, header.size(), to.file);
  } else if (o.raw) {
    to.file = stdout;
  } else if (!o.toStdout) {
    std::string problem;
    if (!openSoundStream(o.device, SampleRateHz, problem, format == SampleFormat::S16LE ? 16 : 8)) {
      error("cannot play: " + problem);
      return ExitFailure;
    }
    to.playing = true;
  }

  // The callback hands each block to the one open destination and returns false when it could not
  // be taken. The reason stays in to.problem, which later tells an output failure from a refused
  // text.
  const RenderResult result = renderStream(text, options, [&](const uint8_t* s, size_t n) {
    if (to.playing) return writeSoundStream(s, n, to.problem);
    if (to.file != nullptr) {
      if (std::fwrite(s, 1, n, to.file) == n) return true;
      // Read at once, because later calls may change errno.
      to.problem = std::strerror(errno);
      return false;
    }
    image.insert(image.end(), s, s + n);
    return true;
  });

  int status = ExitOk;
  if (o.phonemes) {
    for (const std::string& line : result.phonemes) std::fprintf(phonemeOut, "%s\n", line.c_str());
  }
  // When the output failed, to.problem is set and the branch for that output reports it; this
  // message is for trouble with the text, so one failure is not reported twice.
  if (!result.ok && to.problem.empty()) {
    error(result.error);
    status = ExitFailure;
  }
  if (to.playing) {
    // closeSoundStream works on a copy, so to.problem still tells whether a write failed earlier.
    std::string problem = to.problem;
    // The close stands first so that the stream is closed even after a failed write.
    if (!closeSoundStream(problem) || !to.problem.empty()) {
      error("cannot play: " + problem);
      status = ExitFailure;
    }
  } else if (!o.wavFile.empty()) {
    // The sizes are known now: the header is written again over its placeholder.
    const std::vector<uint8_t> header = waveHeader(result.samples, result.format);
    // Taken before the seek, while the position is still the end of the samples: this is the
    // header plus all audio, the length closeWaveOutput cuts to.
    const long length = std::ftell(to.file);
    // The chain stops at the first failure. After a failed write the header is left alone, and
    // where the output cannot seek, as in a pipe, ftell gives -1 and this counts as an error.
    const bool sized = to.problem.empty() && length >= 0 && std::fseek(to.file, 0, SEEK_SET) == 0 &&
                       std::fwrite(header.data(), 1, header.size(), to.file) == header.size();
    if (!sized && to.problem.empty()) to.problem = std::strerror(errno);
    if (!closeWaveOutput(to.file, o.wavFile, length) || !to.problem.empty()) {
      if (!to.problem.empty()) error("cannot write '" + o.wavFile + "': " + to.problem);
      status = ExitFailure;
    }
  } else if (o.toStdout) {
    const std::vector<uint8_t> header = waveHeader(result.samples, result.format);
    // The flush belongs to the test: a reader that has gone away or a full disk may show only when
    // the buffer is written out.
    const bool written = std::fwrite(header.data(), 1, header.size(), stdout) == header.size() &&
                         std::fwrite(image.data(), 1, image.size(), stdout) == image.size() &&
                         std::fflush(stdout) == 0;
    if (!written) {
      error(std::string("cannot write standard output: ") + std::strerror(errno));
      status = ExitFailure;
    }
  } else if (o.raw) {
    // The callback has already written the samples; only what is left in the buffer goes out here.
    if (std::fflush(stdout) != 0 || !to.problem.empty()) {
      error(std::string("cannot write standard output: ") + std::strerror(errno));
      status = ExitFailure;
    }
  }
  // Both side files are tried even when the audio or the other file failed, and a success does not
  // clear an earlier failure.
  if (!o.timingsFile.empty() && !writeTimings(o, result)) status = ExitFailure;
  if (!o.framesFile.empty() && !writeFrames(o, result)) status = ExitFailure;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int status = parseOptions(argc, argv, options);
  if (status >= 0) return status;
  // Comes before any text is looked for, so listing needs none.
  if (options.listDevices) {
    for (const std::string& device : listSoundDevices()) std::puts(device.c_str());
    return ExitOk;
  }
  // Without this a bare call at a terminal would sit waiting for input. A pipe is read as usual,
  // and an explicit "-" reads from the terminal too.
  if (options.words.empty() && options.inputFile.empty() && !options.readStdin &&
      isatty(STDIN_FILENO)) {
    return usageError("no TEXT given");
  }
  std::string text;
  if (!readText(options, text)) return ExitFailure;
  return options.trace ? printTrace(options, text) : speak(options, text);
}
