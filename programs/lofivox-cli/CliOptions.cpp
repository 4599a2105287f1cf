// The option table of lofivox-cli and what is made from it: getopt_long's tables and --help.
#include "programs/lofivox-cli/CliOptions.h"

#include <cstring>

namespace lofivox::cli {

// clang-format off
const CliOption CliOptions[] = {
  // code                long name         value   help                                                 espeak-ng                              group
  // -- Input
  {'f',                  nullptr,          "FILE", "read the text from FILE; '-' is standard input",    "text file to speak",                            OptionGroup::Input},
  {'m',                  "ssml",           nullptr,"the text is SSML markup",                           "SSML; other < > tags ignored",                            OptionGroup::Input},
  {PhoneticOption,       "phonetic",       nullptr,"the text is phoneme text, one utterance per line",  "",                                    OptionGroup::Input},
  {RulesOnlyOption,      "rules-only",     nullptr,"English to the letter rules alone, as lofivox reads","",                                  OptionGroup::Input},
  {DictOption,           "dict",           "FILE", "a user dictionary: word TAB phoneme text lines",    "",                                    OptionGroup::Input},
  // -- Output (default: play on the sound device)
  {'d',                  nullptr,          "DEVICE","play on this ALSA device, not \"default\"",        "audio output device",      OptionGroup::Output},
  {ListDevicesOption,    "list-devices",   nullptr,"list the playback devices and exit",                "",                                    OptionGroup::Output},
  {'q',                  "quiet",          nullptr,"no playback (with -w, -x, --ipa, --timings)",       "quiet, no sound output",                            OptionGroup::Output},
  {'w',                  nullptr,          "FILE", "write a WAV file; '-' or /dev/stdout streams it",   "write a WAV file, not speak",                            OptionGroup::Output},
  {StdoutOption,         "stdout",         nullptr,"stream the WAV image to standard output",           "speech as WAV to stdout",                            OptionGroup::Output},
  {RawOption,            "raw",            nullptr,"bare samples at 22050 Hz to stdout (see below)",    "",                                    OptionGroup::Output},
  {'x',                  "phonemes",       nullptr,"print the phoneme text; no audio unless -w etc.",   "phoneme mnemonics; speaks too",     OptionGroup::Output},
  {IpaOption,            "ipa",            nullptr,"print the phoneme text in IPA, as -x does",          "phonemes in IPA; speaks too",           OptionGroup::Output},
  {TraceOption,          "trace",          nullptr,"print the processed phoneme list; no audio",        "",                                    OptionGroup::Output},
  {TimingsOption,        "timings",        "FILE", "write when each phoneme and mark sounds",           "",                                    OptionGroup::Output},
  {TimingsFormatOption,  "timings-format", "F",    "json (default) or tsv",                             "",                                    OptionGroup::Output},
  {FramesOption,         "frames",         "FILE", "write the frame tables of every chunk as CSV",      "",                                    OptionGroup::Output},
  {WordsOption,          "words",          "FILE", "write when each input word sounds, its bytes",      "",                                    OptionGroup::Output},
  {SubtitlesOption,      "subtitles",      "FILE", "write subtitles: FILE.srt or FILE.vtt (WebVTT)",    "",                                    OptionGroup::Output},
  {VisemesOption,        "visemes",        "FILE", "write the mouth shapes: FILE.json or FILE.tsv",     "",                                    OptionGroup::Output},
  // -- Voice
  {'v',                  "voice",          "VOICE","voice[+preset]: classic, clear, en, en-us",         "voice name[+variant]",                 OptionGroup::Voice},
  {VoicesOption,         "voices",         "[=LANG]","list the voices (of LANG) and presets, and exit", "list the voices (of a language)",                            OptionGroup::Voice},
  {'s',                  nullptr,          "WPM",  "words per minute, 80..450, clear 80..900 (175)",    "words per minute, 80..450 (175)",                            OptionGroup::Voice},
  {'p',                  nullptr,          "N",    "pitch level 0..99, larger is higher (default 50)",  "pitch adjustment 0..99 (50)",                            OptionGroup::Voice},
  {'a',                  nullptr,          "N",    "amplitude 0..200 (default 100; 50 is -6 dB)",       "amplitude 0..200 (100)",                            OptionGroup::Voice},
  {SpeedOption,          "speed",          "N",    "steps per frame 1..255; larger is slower (72)",     "",                                    OptionGroup::Voice},
  {PitchOption,          "pitch",          "N",    "glottal period 0..255; larger is lower (64)",       "",                                    OptionGroup::Voice},
  {MouthOption,          "mouth",          "N",    "first formant factor 0..255 (128 neutral)",         "",                                    OptionGroup::Voice},
  {ThroatOption,         "throat",         "N",    "second formant factor 0..255 (128 neutral)",        "",                                    OptionGroup::Voice},
  // -- Other
  {'h',                  "help",           nullptr,"this help",                                         "help",                            OptionGroup::Other},
  {VersionOption,        "version",        nullptr,"the version",                                       "version",                            OptionGroup::Other},
};
// clang-format on
const size_t CliOptionCount = sizeof CliOptions / sizeof CliOptions[0];

namespace {

// Indexed by the numeric value of OptionGroup, so the titles must stand in the order of that enum:
// Input is 0 and Other is 3. Reordering one without the other would print rows under the wrong
// heading.
const char* const GroupTitles[] = {
    "Input (default: the TEXT words, or standard input without them):",
    "Output (default: play on the sound device):",
    "Voice (a preset of -v first, then -s -p -a --speed --pitch --mouth --throat):",
    "Other:",
};

// Fills up with spaces on the right and never cuts: a text already as wide as the column, or
// wider, comes back unchanged. Width is counted in bytes, so a non-ASCII character in a help line
// would shift the column after it.
std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

// The opening bracket in the value's name is the only mark of an optional value, so the spelling
// in the table decides how the option is parsed as well as how it is shown. The null test must
// come first, since options without a value have no string to look into.
bool takesOptionalValue(const CliOption& o) {
  return o.value != nullptr && o.value[0] == '[';
}

std::string optionLabel(const CliOption& o) {
  std::string label;
  // Letters lie below 256 and OptionCode starts there, so this test tells whether the row has a
  // short form. Without one the label stays empty, which later keeps the comma away from a lone
  // long name.
  if (o.code < 256) label = std::string("-") + static_cast<char>(o.code);
  if (o.longName != nullptr) {
    if (!label.empty()) label += ", ";
    label += std::string("--") + o.longName;
  }
  // An optional value's name brings its own bracket and equals sign, so it is joined directly, as
  // in --voices[=LANG]; a required one is set apart by a space, as in -s WPM.
  if (o.value != nullptr) label += (takesOptionalValue(o) ? "" : " ") + std::string(o.value);
  return label;
}

// Walks the table in order and adds each letter, with a colon when it takes a value. The rows f,
// m, d and q give "-:f:md:q" as the start of the string.
std::string shortOptions() {
  // '-' hands the words over in order, ':' reports a missing value apart from an unknown option.
  std::string letters = "-:";
  for (size_t i = 0; i < CliOptionCount; ++i) {
    const CliOption& o = CliOptions[i];
    // An OptionCode does not fit in a char: 256 would be cut to a null character inside the string
    // that getopt_long reads.
    if (o.code >= 256) continue;
    letters += static_cast<char>(o.code);
    // One colon means a required value. The row with an optional value has no letter; giving it
    // one would need two colons here.
    if (o.value != nullptr) letters += ':';
  }
  return letters;
}

// The entries point at the names in CliOptions rather than copying them. Those are string
// literals, so the table stays valid after it is returned.
std::vector<option> longOptions() {
  std::vector<option> table;
  for (size_t i = 0; i < CliOptionCount; ++i) {
    const CliOption& o = CliOptions[i];
    if (o.longName == nullptr) continue;
    // The optional case has to be tested first, because its value name is not null either and
    // would otherwise count as required.
    const int value = takesOptionalValue(o) ? optional_argument
                      : o.value != nullptr  ? required_argument
                                            : no_argument;
    // With a null flag pointer getopt_long returns the code itself, so -q and --quiet both reach
    // the switch in parseOptions as 'q'.
    table.push_back({o.longName, value, nullptr, o.code});
  }
  // getopt_long is given no count and stops at an all-zero entry; without it the search for an
  // unknown name would run past the end of the vector.
  table.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// Builds the text in three parts: the fixed usage lines, one block for each group made from the
// table, and fixed closing notes. A new row in CliOptions appears by itself, but the fixed parts
// have to be kept in step by hand.
std::string helpText() {
  std::string text =
      "usage: lofivox-cli [options] [--] [TEXT...]\n"
      "Speaks English TEXT (the words joined with single spaces) on the sound device.\n"
      "Without TEXT, or with TEXT '-', the text is read from standard input.\n"
      "Options take their value joined or apart (-s120, -s 120, --speed=60, --speed 60).\n";
  // The third column starts at 22 + 52 = 74. A help string of 52 bytes or more would run into the
  // text of that column with no space between.
  constexpr size_t LabelWidth = 22, HelpWidth = 52;  // then the espeak-ng column
  // The bound equals the number of groups and of titles. A new group needs an enum value, a title
  // and a higher bound, or its rows would be left out of the help.
  for (int group = 0; group < 4; ++group) {
    text += std::string("\n") + GroupTitles[group] + "\n";
    text += padded("  option", LabelWidth) + padded("lofivox-cli", HelpWidth) + "espeak-ng\n";
    for (size_t i = 0; i < CliOptionCount; ++i) {
      const CliOption& o = CliOptions[i];
      // The whole table is scanned for each group, so rows keep their table order within a group
      // even if they are not next to each other.
      if (static_cast<int>(o.group) != group) continue;
      std::string line = padded("  " + optionLabel(o), LabelWidth);
      // Since padding never shortens, a longer line means the label overflowed, and the help then
      // starts on a new line at the same column. "--timings-format F" with its indent takes 20
      // bytes and fits; a value named FILE there would make 23 and wrap.
      if (line.size() > LabelWidth) line += "\n" + std::string(LabelWidth, ' ');
      // The espeak field is dereferenced here, so a row without a counterpart must hold an empty
      // string and not null. Such a row is left unpadded, which avoids trailing spaces.
      line += *o.espeak ? padded(o.help, HelpWidth) + o.espeak : std::string(o.help);
      text += line + "\n";
    }
  }
  // The "--" entry is written out here because getopt_long handles it itself and it has no row in
  // the table. The exit statuses repeat ExitOk, ExitFailure and ExitUsage of lofivox-cli.cpp, so a
  // change there has to be made here too.
  text +=
      "  --                  end of options (TEXT may then begin with '-')\n"
      "\n"
      "Voices: classic (8-bit, the default) and clear (a cascade/parallel formant synthesizer,\n"
      "16-bit, easier to understand; its own timing). --raw writes the classic voice's samples\n"
      "as unsigned 8-bit (aplay -f U8 -r 22050 -c 1), the clear voice's as signed 16-bit\n"
      "little-endian (aplay -f S16_LE -r 22050 -c 1).\n"
      "\n"
      "Exit status: 0 success (a word too long for the engine is spoken as far as it fits,\n"
      "with a warning); 1 the text was refused, a line of phoneme text was cut, or the audio\n"
      "could not be played or written; 2 usage error.\n";
  return text;
}

}  // namespace lofivox::cli
