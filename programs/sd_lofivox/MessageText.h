// A message's SSML, as speech-dispatcher sends it, turned into what is to be said in order:
// runs of text with their prosody, marks, breaks and runs to be spelled. Markup it does not
// know is dropped and its text kept; no tag is ever read aloud. Tested by
// tests/SpeechdEngine_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lofivox::speechd {

// Changes of <prosody> against the message's settings, multiplied through nested elements.
struct Prosody {
  double rate = 1.0;    // factor on the words per minute
  double pitch = 1.0;   // factor on the voice's frequency
  double volume = 1.0;  // factor on the amplitude
};

struct Segment {
  enum class Type : uint8_t {
    Text,   // `text`, said with `prosody`
    Spell,  // `text`, said character by character
    Mark,   // `text` is the mark's name
    Break,  // `breakMs` of silence
  };
  Type type;
  std::string text;
  Prosody prosody;
  int breakMs = 0;
};

// Longest break taken from the markup: a longer one is cut to this.
constexpr int LongestBreakMs = 10000;

// The segments of `ssml`. Text that is not well-formed markup is read with its tags taken out
// and its character references decoded.
std::vector<Segment> readMessageText(std::string_view ssml);

}  // namespace lofivox::speechd
