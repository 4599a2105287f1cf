// SSML markup into one text for the reading stage, with what the markup adds anchored to byte
// positions of that text (marks, breaks, prosody) and each stretch of the text mapped back to
// the bytes of the SSML text it came from; read with expat; no engine state. Tested by
// tests/Ssml_test.cpp.
#pragma once

#include <cstddef>
#include <functional>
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

bool operator==(const Prosody& a, const Prosody& b);

enum class MarkupEventKind {
  Mark,   // a <mark>: `name`
  Break,  // a <break>: `breakMs` of silence in place of the pause there
};

// A mark or a break at a byte position of the text: between the words before it and those
// from it on.
struct MarkupEvent {
  MarkupEventKind kind;
  size_t at;
  std::string name;  // Mark
  int breakMs = 0;   // Break
};

// The prosody of the text from `at` on, up to the next change.
struct ProsodyChange {
  size_t at;
  Prosody prosody;
};

// Where a stretch of the text came from in the SSML text as given.
struct TextOrigin {
  size_t textStart, textEnd;  // in SsmlText::text, end exclusive
  size_t start, end;          // in the SSML text, end exclusive
  bool exact;  // byte for byte; else the stretch stands for the whole range (an entity, a line
               // end, the reading of a <say-as>, a <sub> or a <phoneme> of its content)
};

// The inline phoneme text "[[...]]" written for a <phoneme>: bytes [start, end) of the text.
struct PhonemeSpan {
  size_t start, end;
};

struct SsmlText {
  bool ok = true;
  std::string error;  // "SSML line L, column C: ..." when the markup is not well-formed
  std::string text;   // the words to read: <s> and <p> end a sentence with a blank line; line
                      // breaks of the SSML text are blanks; <sub>, <say-as> and <phoneme> are
                      // their readings, the last as inline phoneme text
  std::vector<MarkupEvent> events;     // in document order, so by position
  std::vector<ProsodyChange> prosody;  // by position; the text before the first is at the voice
  std::vector<TextOrigin> origins;     // by position; inserted blanks have none
  std::vector<PhonemeSpan> phonemes;   // by position
  std::vector<std::string> notices;    // what the markup asked for and did not get, a sentence each
};

// How a <say-as> is read: the text to read for its content, given its interpret-as and format
// attributes; the content itself for a reading it does not know.
using SayAsReader = std::function<std::string(std::string_view interpretAs, std::string_view format,
                                              std::string_view content)>;

// Reads SSML. A text without a <speak> root (or an XML declaration) is read as the content of
// one. Unknown elements are skipped, their text kept. Entity declarations are refused. Without
// a `sayAs` reader the content of a <say-as> is read as it stands.
SsmlText readSsml(std::string_view markup, const SayAsReader& sayAs = {});

// The bytes of the SSML text that the text's bytes [start, end) came from; [0, 0) for none.
void documentRange(const SsmlText& ssml, size_t start, size_t end, size_t& documentStart,
                   size_t& documentEnd);

// The prosody in effect at byte `at` of the text.
Prosody prosodyAt(const SsmlText& ssml, size_t at);

// One SSML prosody value on the factor `current`: "x-slow".."x-fast", "+20%", "150%", "1.5"
// for rate; "x-low".."x-high", "+10%", "-2st", "+30Hz", "200Hz" for pitch; "silent".."x-loud",
// "+6dB", "-3dB", "+10", "80" for volume. False for a value it cannot read.
enum class ProsodyValue { Rate, Pitch, Volume };
bool readProsodyValue(ProsodyValue which, std::string_view value, double& factor);

// A prosody factor held inside 0..100 (0 for anything that is not a number).
double heldFactor(double factor);

// The longest break taken: longer times are held at it.
constexpr int LongestBreakMs = 60000;

// A <break>: its time ("500ms", "1.5s") or else its strength ("none".."x-strong"); medium when
// neither is readable. A time past LongestBreakMs is held at it, and `held` is set.
int breakMilliseconds(std::string_view time, std::string_view strength, bool* held = nullptr);

}  // namespace lofivox
