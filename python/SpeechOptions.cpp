// The render options of a Python call, made as lofivox-cli makes them from the same choices.
// Tested by python/tests/test_speak.py and python/tests/test_cli_bytes.py.
#include "python/SpeechOptions.h"

#include <cerrno>

namespace lofivox::python {

namespace {

bool outside(long long value, long long low, long long high) {
  return value < low || value > high;
}

std::string rangeMessage(const char* what, long long low, long long high, long long value) {
  return std::string(what) + " must be from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not " + std::to_string(value);
}

OptionsOutcome badValue(OptionsOutcome outcome, std::string message) {
  outcome.problem = ChoiceProblem::BadValue;
  outcome.message = std::move(message);
  return outcome;
}

}  // namespace

void setWordsPerMinute(RenderOptions& options, int wordsPerMinute) {
  options.wordsPerMinute = wordsPerMinute;
}

OptionsOutcome makeOptions(const Choices& choices) {
  OptionsOutcome outcome;
  RenderOptions& options = outcome.options;
  if (choices.voice) {
    std::string problem, readAs;
    if (!selectVoice(*choices.voice, options, &problem, &readAs)) {
      return badValue(std::move(outcome), problem + "; lofivox.voices() lists them");
    }
    if (!readAs.empty()) outcome.notices.push_back(readAs);
  }
  // Words per minute and pitch levels are held at their ends by the conversions; a Python
  // caller who asks for a value outside them is told, not given another.
  if (choices.rate) {
    // The voice's own range: the classic voice's ends at 450, the clear voice's at 900.
    const int fastest = fastestWordsPerMinute(options.voiceName);
    if (outside(*choices.rate, SlowestWordsPerMinute, fastest)) {
      return badValue(
          std::move(outcome),
          rangeMessage("rate (words per minute)", SlowestWordsPerMinute, fastest, *choices.rate));
    }
    setWordsPerMinute(options, static_cast<int>(*choices.rate));
  }
  if (choices.pitch) {
    if (outside(*choices.pitch, LowestPitchLevel, HighestPitchLevel)) {
      return badValue(std::move(outcome), rangeMessage("pitch (level)", LowestPitchLevel,
                                                       HighestPitchLevel, *choices.pitch));
    }
    options.voice.pitch = pitchForLevel(static_cast<int>(*choices.pitch));
  }
  if (choices.volume) {
    std::string problem;
    if (!checkValue(options.voiceName, "amplitude", *choices.volume, &problem)) {
      return badValue(std::move(outcome), "volume: " + problem);
    }
    options.amplitude = static_cast<int>(*choices.volume);
  }
  if (choices.ssml && choices.phonetic) {
    return badValue(std::move(outcome), "choose one of ssml and phonetic");
  }
  options.ssml = choices.ssml;
  options.phonetic = choices.phonetic;
  options.rulesOnly = choices.rulesOnly;
  if (choices.dictionaryPath) {
    errno = 0;
    if (!readUserDictionary(*choices.dictionaryPath, options.dictionaryEntries, outcome.notices)) {
      outcome.errorNumber = errno;
      outcome.problem = ChoiceProblem::CannotRead;
      outcome.message = outcome.notices.back();
      outcome.notices.pop_back();
      return outcome;
    }
  }
  options.dictionaryEntries.insert(options.dictionaryEntries.end(),
                                   choices.dictionaryEntries.begin(),
                                   choices.dictionaryEntries.end());
  options.collectTimings = true;
  std::string problem;
  if (!checkOptions(options, &problem)) return badValue(std::move(outcome), problem);
  return outcome;
}

}  // namespace lofivox::python
