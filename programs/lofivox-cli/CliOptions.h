// The options of lofivox-cli, one row each, from which getopt_long's tables and --help are
// made. Tested by tests/CliOptions_test.cpp (the table against --help and the man page) and
// tests/cli_test.sh.
#pragma once

#include <getopt.h>

#include <cstddef>
#include <string>
#include <vector>

namespace lofivox::cli {

// Codes of the options that have no short letter; short ones are their letter.
enum OptionCode : int {
  PhoneticOption = 256,  // --phonetic
  ListDevicesOption,     // --list-devices
  StdoutOption,          // --stdout
  RawOption,             // --raw
  IpaOption,             // --ipa
  TraceOption,           // --trace
  TimingsOption,         // --timings FILE
  TimingsFormatOption,   // --timings-format F
  FramesOption,          // --frames FILE
  SpeedOption,           // --speed N
  PitchOption,           // --pitch N
  MouthOption,           // --mouth N
  ThroatOption,          // --throat N
  VoicesOption,          // --voices
  VersionOption,         // --version
  RulesOnlyOption,       // --rules-only
  DictOption,            // --dict FILE
  WordsOption,           // --words FILE
  SubtitlesOption,       // --subtitles FILE
  VisemesOption,         // --visemes FILE
};

enum class OptionGroup { Input, Output, Voice, Other };

struct CliOption {
  int code;              // the short letter, or an OptionCode
  const char* longName;  // without "--"; null when there is none
  const char* value;     // the value's name ("FILE", "N"; "[=LANG]" when it may be left out,
                         // then joined: --voices=en); null when it takes none
  const char* help;      // one line, the range and default included
  const char* espeak;    // what espeak-ng does with the same option; "" when it has none
  OptionGroup group;
};

extern const CliOption CliOptions[];
extern const size_t CliOptionCount;

bool takesOptionalValue(const CliOption& option);

// "-s WPM", "-x, --phonemes", "--speed N", "--voices[=LANG]": the option as --help and the man
// page name it.
std::string optionLabel(const CliOption& option);

// getopt_long's short option string (values in order, '-' and ':' first) and long table.
std::string shortOptions();
std::vector<option> longOptions();

// The whole --help text.
std::string helpText();

}  // namespace lofivox::cli
