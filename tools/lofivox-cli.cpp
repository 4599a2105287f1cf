// lofivox-cli: the scriptable front end: speak, write WAV files, show phonemes and traces.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Speaker.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "sound/SoundDevice.h"
#include "sound/WaveImage.h"

using namespace lofivox;

namespace {

constexpr int ExitOk = 0, ExitFailure = 1, ExitUsage = 2;

const char Usage[] =
    "usage: lofivox-cli [options] [--] TEXT...\n"
    "Speaks English TEXT (the words joined with single spaces) on the sound device.\n"
    "\n"
    "  -w FILE          write the speech as a WAV file instead of playing it\n"
    "  --stdout         write the WAV image to standard output\n"
    "  --phonetic       TEXT is phoneme text, not English\n"
    "  -x, --phonemes   print the phoneme text of the translation; no audio\n"
    "  --trace          print the processed phoneme list, one entry per line:\n"
    "                   index phoneme length stress name; no audio\n"
    "  --               end of options (TEXT may then begin with '-')\n"
    "  -h, --help       this help\n"
    "  --version        the version\n"
    "\n"
    "Exit status: 0 success, 1 the text was refused or could not be played or written,\n"
    "2 usage error.\n";

struct Options {
  std::string wavFile;
  bool toStdout = false;
  bool phonetic = false;
  bool phonemesOnly = false;
  bool trace = false;
  std::string text;
};

int usageError(const std::string& message) {
  std::fprintf(stderr, "lofivox-cli: %s\n", message.c_str());
  std::fprintf(stderr, "Try 'lofivox-cli --help'.\n");
  return ExitUsage;
}

// Returns -1 when the options are good, else the exit status to leave with.
int parseOptions(int argc, char** argv, Options& options) {
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      std::fputs(Usage, stdout);
      return ExitOk;
    } else if (arg == "--version") {
      std::puts("lofivox-cli 0.1.0");
      return ExitOk;
    } else if (arg == "-w") {
      if (++i >= argc) return usageError("option -w needs a FILE");
      options.wavFile = argv[i];
    } else if (arg == "--stdout") {
      options.toStdout = true;
    } else if (arg == "--phonetic") {
      options.phonetic = true;
    } else if (arg == "-x" || arg == "--phonemes") {
      options.phonemesOnly = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else {
      return usageError("unknown option '" + arg + "'");
    }
  }
  if (words.empty()) return usageError("no TEXT given");
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) options.text += ' ';
    options.text += words[i];
  }
  return -1;
}

std::string describeByte(uint8_t c) {
  char text[16];
  if (c >= 33 && c < 127) {
    std::snprintf(text, sizeof text, "'%c'", c);
  } else {
    std::snprintf(text, sizeof text, "byte %d", c);
  }
  return text;
}

int refused(SpeakOutcome outcome) {
  if (outcome == SpeakOutcome::PhonemesRefused) {
    // Counted from 1, as a person counts the characters of what they typed.
    const int at = refusedPosition();
    if (at >= 0 && at < PhonemeTextSize) {
      const uint8_t c = phonemeText[at];
      std::fprintf(stderr, "lofivox-cli: phoneme text refused at character %d (%s)\n", at + 1,
                   describeByte(c).c_str());
    } else {
      std::fprintf(stderr, "lofivox-cli: phoneme text refused: no end within 256 bytes\n");
    }
  } else {
    std::fprintf(stderr, "lofivox-cli: not spoken: %s\n", describe(outcome));
  }
  return ExitFailure;
}

void printTrace() {
  for (int k = 0; k < PhonemeListSize && phonemeList.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = phonemeList.phoneme[k];
    const char* name = p == 0              ? "_"
                       : p == PhraseMarker ? "|"
                       : *phonemeName(p)   ? phonemeName(p)
                                           : "*";
    std::printf("%d %d %d %d %s\n", k, p, phonemeList.length[k], phonemeList.stress[k], name);
  }
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "lofivox-cli: cannot write '%s': %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  const bool ok = std::fwrite(data, 1, size, file) == size;
  const bool closed = file == stdout ? std::fflush(file) == 0 : std::fclose(file) == 0;
  if (!ok || !closed) {
    std::fprintf(stderr, "lofivox-cli: cannot write '%s': %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int status = parseOptions(argc, argv, options);
  if (status >= 0) return status;

  uint8_t buffer[RequestBufferSize];
  const SpeakOutcome outcome = makeRequest(options.text.c_str(), options.phonetic, buffer);
  if (outcome != SpeakOutcome::Spoken) return refused(outcome);

  if (options.phonemesOnly) {
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
    std::fwrite(buffer, 1, end - buffer, stdout);
    std::fputc('\n', stdout);
    return ExitOk;
  }
  setInput(buffer);
  if (options.trace) {
    if (!prepareOnly()) return refused(SpeakOutcome::PhonemesRefused);
    printTrace();
    return ExitOk;
  }

  beginImage();
  setSampleRate(SampleRate);
  const bool synthesized = synthesize();
  finishImage();
  int result = synthesized ? ExitOk : refused(SpeakOutcome::PhonemesRefused);
  if (!options.wavFile.empty() || options.toStdout) {
    const std::string path = options.toStdout ? "-" : options.wavFile;
    if (!writeFile(path, waveImage.start, imageLength())) result = ExitFailure;
  } else if (synthesized) {
    std::string error;
    if (!playWaveImage(waveImage.start, imageLength(), "", error)) {
      std::fprintf(stderr, "lofivox-cli: cannot play: %s\n", error.c_str());
      result = ExitFailure;
    }
  }
  freeImage();
  return result;
}
