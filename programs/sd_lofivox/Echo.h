// Quick echo: characters, keys and spelled text said at a brisker rate with no more than a
// short breath of quiet before and after them, and long runs of digits and symbols (numbers,
// hashes, base64) in running text read as quick groups of characters. Tested by
// tests/SpeechdEngine_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/sd_lofivox/Engine.h"

namespace lofivox::speechd {

// Quiet kept at either end of an echoed message.
constexpr int EchoEdgeMs = 20;
// A sample this close to zero is quiet (-54 dB under full scale).
constexpr int QuietLevel = 64;

// The words per minute of an echoed message: the rate's, times the configured echo rate,
// within the fastest rate.
double echoWordsPerMinute(int rate, const ModuleConfig& config);

// True for a SPEAK that is a character the server has already named: speech-dispatcher
// turns a CHAR of a symbol into text, "<speak> question </speak>" or "<speak> comma,</speak>",
// a blank first and no markup. It is echoed as characters are.
bool isNamedCharacter(std::string_view ssml);

// Passes a message's audio on with at most `keep` samples of quiet before its first sound and
// after its last one; quiet between sounds passes whole. Audio and marks go out in order.
class QuietEdges {
 public:
  QuietEdges(const SpeechOutput& out, size_t keep) : out_(out), keep_(keep) {}

  bool audio(const int16_t* samples, size_t count);
  // The quiet held before a mark is cut to `keep`: a mark is where a pause may end.
  bool mark(std::string_view name);
  // The end of the message: the quiet held, cut to `keep`.
  bool finish();

  // Calls into this object, which must outlive the rendering.
  SpeechOutput output();

 private:
  bool sendHeld(size_t most);

  const SpeechOutput& out_;
  size_t keep_;
  bool sounded_ = false;
  std::vector<int16_t> held_;  // quiet not yet passed on
};

// Runs at least this long in running text are read as groups of characters.
constexpr size_t LongRunCharacters = 12;
constexpr size_t GroupCharacters = 4;
// The rate of such a run against the message's own, as a factor on the words per minute: at
// most three and a half times, within the fastest rate.
constexpr double LongRunRate = 3.5;
int longRunRatePercent(int rate, const ModuleConfig& config);

// The message's SSML with each long run of digits and symbols in its text (twelve or more
// characters without a blank, of digits, letters and + / =, with a digit or a symbol, or a
// capital after a small letter) wrapped to be read at `ratePercent` as groups of four
// characters. Markup, and text without such runs, are kept as they are.
std::string groupLongRuns(std::string_view ssml, int ratePercent);

}  // namespace lofivox::speechd
