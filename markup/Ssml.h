// SSML markup into an ordered list of plain segments (text with its prosody, phoneme text,
// breaks, marks), read with expat; no engine state. Tested by tests/Ssml_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lofivox {

// Prosody as factors on the voice the text is spoken with; nested elements multiply.
struct Prosody {
  double rate = 1;    // on the words per minute: 2 speaks twice as fast
  double pitch = 1;   // on the fundamental frequency: 2 is an octave higher
  double volume = 1;  // on the amplitude: 0.5 is -6 dB
};

enum class SegmentKind {
  Text,      // English text, already expanded (<say-as>, <sub>)
  Phonemes,  // phoneme text of <phoneme alphabet="x-lofivox">
  Break,     // silence of `breakMs`
  Mark,      // a <mark>: `text` is its name
};

struct Segment {
  SegmentKind kind;
  std::string text;
  Prosody prosody;  // Text and Phonemes
  int breakMs = 0;  // Break
};

struct SsmlReading {
  bool ok = true;
  std::string error;  // "line L, column C: ..." when the markup is not well-formed
  std::vector<Segment> segments;
};

// Reads SSML. A text without a <speak> root (or an XML declaration) is read as the content of
// one. Unknown elements are skipped, their text kept; adjacent text of equal prosody is one
// segment; text of blanks only between elements is dropped. Entity declarations are refused.
SsmlReading readSsml(std::string_view markup);

// The words of a <say-as> reading. "characters" and "digits" spell the text; "cardinal",
// "ordinal", "date" and "telephone" are for the text normaliser to read and spell digits
// until it does; any other interpretation keeps the text as it stands.
std::string sayAsWords(std::string_view interpretAs, std::string_view text);

// One SSML prosody value on the factor `current`: "x-slow".."x-fast", "+20%", "150%", "1.5"
// for rate; "x-low".."x-high", "+10%", "-2st", "+30Hz", "200Hz" for pitch; "silent".."x-loud",
// "+6dB", "-3dB", "+10", "80" for volume. False for a value it cannot read.
enum class ProsodyValue { Rate, Pitch, Volume };
bool readProsodyValue(ProsodyValue which, std::string_view value, double& factor);

// A prosody factor held inside 0..100 (0 for anything that is not a number).
double heldFactor(double factor);

// A <break>: its time ("500ms", "1.5s") or else its strength ("none".."x-strong"); medium when
// neither is readable.
int breakMilliseconds(std::string_view time, std::string_view strength);

}  // namespace lofivox
