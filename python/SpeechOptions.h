// The render options of a Python call, made as lofivox-cli makes them from the same choices: the
// voice first, then words per minute, pitch level and amplitude, then the user dictionary.
// Tested by python/tests/test_speak.py and python/tests/test_cli_bytes.py.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"

namespace lofivox::python {

// The choices as the Python call gives them; nullopt where it leaves one to the voice.
struct Choices {
  std::optional<std::string> voice;  // a name that voices() lists, or espeak-ng's
  std::optional<long long> rate;     // words per minute, as lofivox-cli's -s
  std::optional<long long> pitch;    // pitch level 0..99, as -p
  std::optional<long long> volume;   // amplitude 0..200, as -a
  bool ssml = false;
  bool phonetic = false;
  bool rulesOnly = false;
  std::optional<std::string> dictionaryPath;       // a user dictionary file
  std::vector<DictionaryEntry> dictionaryEntries;  // or its entries given one by one
};

// What kept the options from being made, for the Python layer to raise.
enum class ChoiceProblem : int {
  None = 0,        // the options are made
  BadValue = 1,    // a value outside its range, an unknown voice, two kinds of text at once
  CannotRead = 2,  // the dictionary file cannot be read
};

struct OptionsOutcome {
  RenderOptions options;
  ChoiceProblem problem = ChoiceProblem::None;
  std::string message;               // one sentence, when there is a problem
  int errorNumber = 0;               // errno of an unreadable dictionary file, else 0
  std::vector<std::string> notices;  // what the voice name was read as, bad dictionary lines
};

OptionsOutcome makeOptions(const Choices& choices);

// Words per minute onto the options, as lofivox-cli's -s sets them: the one place where the
// rate reaches the voice.
void setWordsPerMinute(RenderOptions& options, int wordsPerMinute);

}  // namespace lofivox::python
