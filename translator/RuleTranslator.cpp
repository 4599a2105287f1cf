// The rule matching engine: folds the text into a working copy, then at each character tries
// the rules of its group in order and writes the output of the first one that matches.
#include "translator/RuleTranslator.h"

#include <cstddef>

#include "phonemes/PhonemeParser.h"
#include "translator/CharClassTable.h"
#include "translator/RuleSet.h"

namespace lofivox {

namespace {

constexpr uint8_t CopyEnd = 27;   // class 0: closes the working copy
constexpr int OutputLimit = 120;  // a separator met with more output than this ends the text
constexpr int Rejected = -1;      // a context test failed
constexpr int Faulty = -2;        // a context byte the engine cannot interpret

// Every code ends below 96: a..z become A..Z, "`" "@", "{|}~" "[\]^", 127 "_".
uint8_t fold(uint8_t byte) {
  const uint8_t low = byte & 0x7F;
  if (low >= 112) return low & 0x5F;
  if (low >= 96) return low & 0x4F;
  return low;
}

// The text being translated: a space, the folded buffer bytes 0..253 (codes 0..95), and a
// closing non-letter at 255. Made afresh by every translation, which keeps it on its stack.
struct WorkingCopy {
  uint8_t bytes[WorkingCopySize];
};

void buildWorkingCopy(WorkingCopy& copy, const uint8_t* buffer) {
  copy.bytes[0] = ' ';
  for (int k = 1; k < WorkingCopySize; ++k) copy.bytes[k] = fold(buffer[k - 1]);
  copy.bytes[WorkingCopySize - 1] = CopyEnd;
}

// Outside the working copy stands a class-0 non-letter: contexts never wrap round it.
uint8_t charAt(const WorkingCopy& copy, int position) {
  return position >= 0 && position < WorkingCopySize ? copy.bytes[position] : 0;
}

uint8_t classOf(uint8_t c) {
  return c < sizeof CharClassTable ? CharClassTable[c] : 0;
}
bool isLetter(uint8_t c) {
  return (classOf(c) & ClassLetter) != 0;
}
bool hasClass(const WorkingCopy& copy, int position, uint8_t mask) {
  return (classOf(charAt(copy, position)) & mask) != 0;
}

// The output goes over the text in the caller's buffer; its last byte stays free for TextEnd.
struct Output {
  uint8_t* buffer;
  int16_t* origins;      // of each byte written, when asked for
  int count = 0;         // bytes written, 0..255
  bool dropped = false;  // a byte did not fit
  // `position` is the working copy's: the text's byte position - 1 (the blank before it: -1).
  void put(uint8_t byte, int position) {
    if (count < RequestBufferSize - 1) {
      if (origins != nullptr) origins[count] = static_cast<int16_t>(position - 1);
      buffer[count++] = byte;
    } else {
      dropped = true;
    }
  }
};

// One stored rule: positions of its delimiters in the rule text.
struct Rule {
  size_t start;   // first byte of the left context
  size_t open;    // "("
  size_t close;   // ")"
  size_t equals;  // "=" before the output
  size_t last;    // the byte with bit 7
};

// Reads the rule that begins at `start` in one pass over its bytes, comparing its letters with
// the text at `position` on the way: most rules of a group fail on their letters, and the
// walk to the rule's last byte is needed anyway to find the next rule. False when no whole
// rule stands there (a group marker, or the end of the rule text); otherwise `lettersMatch`
// tells whether the letters stand at `position`.
bool readRule(const WorkingCopy& copy, const uint8_t* rules, size_t size, size_t start,
              int position, Rule& rule, bool& lettersMatch) {
  rule.start = start;
  size_t k = start;
  while (k < size && rules[k] != '(' && (rules[k] & LastRuleByte) == 0) ++k;
  if (k >= size || rules[k] != '(') return false;  // the rule ended before its "("
  rule.open = k++;
  lettersMatch = true;
  for (int offset = 0; k < size && rules[k] != ')' && (rules[k] & LastRuleByte) == 0;
       ++k, ++offset) {
    if (lettersMatch && rules[k] != charAt(copy, position + offset)) lettersMatch = false;
  }
  if (k >= size || rules[k] != ')' || k == rule.open + 1) return false;  // no letters
  rule.close = k++;
  while (k < size && (rules[k] & ~LastRuleByte) != '=' && (rules[k] & LastRuleByte) == 0) ++k;
  if (k >= size || (rules[k] & ~LastRuleByte) != '=') return false;  // no output
  rule.equals = k;
  while (k < size && (rules[k] & LastRuleByte) == 0) ++k;
  if (k >= size) return false;  // the rule text ends inside the rule
  rule.last = k;
  return true;
}

// "%": a suffix E (before a non-letter), ER, ES, ED, ELY, EFUL or ING from `next` on.
int acceptSuffix(const WorkingCopy& copy, int next) {
  const uint8_t c0 = charAt(copy, next), c1 = charAt(copy, next + 1), c2 = charAt(copy, next + 2);
  if (c0 == 'E') {
    if (!isLetter(c1)) return 1;
    if (c1 == 'R' || c1 == 'S' || c1 == 'D') return 2;
    if (c1 == 'L' && c2 == 'Y') return 3;
    if (c1 == 'F' && c2 == 'U' && charAt(copy, next + 3) == 'L') return 4;
    return Rejected;
  }
  return c0 == 'I' && c1 == 'N' && c2 == 'G' ? 3 : Rejected;
}

// How many characters the context byte accepts beyond `cursor` in direction `step` (-1 left
// of it, +1 right of it), Rejected when its test fails, Faulty when it is no context byte.
int acceptedBy(const WorkingCopy& copy, uint8_t symbol, int cursor, int step) {
  const int next = cursor + step;
  const uint8_t c = charAt(copy, next), beyond = charAt(copy, next + step);
  if (isLetter(symbol)) return c == symbol ? 1 : Rejected;
  switch (symbol) {
    case ' ':
      return isLetter(c) ? Rejected : 1;
    case '#':
      return hasClass(copy, next, ClassVowel) ? 1 : Rejected;
    case '.':
      return hasClass(copy, next, ClassVoiced) ? 1 : Rejected;
    case '^':
      return hasClass(copy, next, ClassConsonant) ? 1 : Rejected;
    case '+':
      return c == 'E' || c == 'I' || c == 'Y' ? 1 : Rejected;
    case ':': {
      int n = 0;
      while (hasClass(copy, next + n * step, ClassConsonant)) ++n;
      return n;
    }
    case '&':
      if (hasClass(copy, next, ClassSibilant)) return 1;
      return c == 'H' && (beyond == 'C' || beyond == 'S') ? 2 : Rejected;
    case '@':
      if (hasClass(copy, next, ClassCoronal)) return 1;
      return c == 'H' && (beyond == 'T' || beyond == 'C' || beyond == 'S') ? 2 : Rejected;
    case '%':
      return step > 0 ? acceptSuffix(copy, next) : Faulty;
    default:
      return Faulty;
  }
}

// Tests the contexts of a rule whose letters stand at `position` of the working copy:
// Rejected, Faulty, or 1 for a match.
int testContexts(const WorkingCopy& copy, const uint8_t* rules, const Rule& rule, int position) {
  int leftCursor = position;
  for (size_t k = rule.open; k > rule.start; --k) {
    const int accepted = acceptedBy(copy, rules[k - 1], leftCursor, -1);
    if (accepted < 0) return accepted;
    leftCursor -= accepted;
  }
  int rightCursor = position + static_cast<int>(rule.close - rule.open - 2);
  for (size_t k = rule.close + 1; k < rule.equals; ++k) {
    const int accepted = acceptedBy(copy, rules[k], rightCursor, +1);
    if (accepted < 0) return accepted;
    rightCursor += accepted;
  }
  return 1;
}

// A rule's output goes in whole or not at all: a name cut in half at the buffer's end would
// leave phoneme text that the parser refuses.
void writeOutput(const uint8_t* rules, const Rule& rule, int position, Output& output) {
  const int start = output.count;
  for (size_t k = rule.equals; k <= rule.last; ++k) {
    const uint8_t byte = rules[k] & ~LastRuleByte;
    if (byte != '=') output.put(byte, position);
  }
  if (output.dropped) output.count = start;
}

// Applies the first rule of the group behind `start` that matches at `position`, and moves
// `position` to its last matched letter. False when the rule data cannot be interpreted.
bool applyFirstMatch(const WorkingCopy& copy, const uint8_t* rules, size_t size, size_t start,
                     int& position, Output& output) {
  size_t at = start + 1;
  while (at < size && (rules[at] & LastRuleByte) == 0) ++at;
  Rule rule;
  bool lettersMatch = false;
  for (; readRule(copy, rules, size, at + 1, position, rule, lettersMatch); at = rule.last) {
    if (!lettersMatch) continue;
    const int result = testContexts(copy, rules, rule, position);
    if (result == Faulty) return false;
    if (result == Rejected) continue;
    writeOutput(rules, rule, position, output);
    position += static_cast<int>(rule.close - rule.open - 2);
    return true;
  }
  return false;  // the group ended without a match
}

// True when nothing but separators stands from `position` to the end of the text: cutting
// there drops no speech.
bool onlySeparatorsFrom(const WorkingCopy& copy, int position) {
  for (; position < WorkingCopySize && copy.bytes[position] != InputEnd; ++position) {
    if (classOf(copy.bytes[position]) != 0) return false;
  }
  return true;
}

int finish(Output& output, bool cut, bool* outputCut) {
  output.buffer[output.count] = TextEnd;
  if (outputCut != nullptr) *outputCut = cut || output.dropped;
  return 1;
}

}  // namespace

int translateText(uint8_t* buffer, bool* outputCut, int16_t* origins) {
  if (outputCut != nullptr) *outputCut = false;
  WorkingCopy copy;
  buildWorkingCopy(copy, buffer);
  Output output{buffer, origins};
  // A text without its end marker in the copy ends with the copy: the scan never wraps.
  for (int position = 0; position < WorkingCopySize; ++position) {
    const uint8_t c = copy.bytes[position];
    const uint8_t charClass = classOf(c);
    if (c == InputEnd) break;
    if (c == '.' && !hasClass(copy, position + 1, ClassDigit)) {
      output.put('.', position);
    } else if (charClass & ClassSymbol) {
      if (!applyFirstMatch(copy, symbolRules, symbolRulesSize, 0, position, output)) return 0;
    } else if (charClass == 0) {
      if (output.count > OutputLimit) {
        return finish(output, !onlySeparatorsFrom(copy, position), outputCut);
      }
      output.put(' ', position);
    } else if ((charClass & ClassLetter) && c >= 'A' && c <= 'Z') {
      const size_t start = letterGroupStart[c - 'A'];
      if (!applyFirstMatch(copy, letterRules, letterRulesSize, start, position, output)) return 0;
    } else {
      return 0;
    }
    if (output.dropped) break;
  }
  return finish(output, false, outputCut);
}

}  // namespace lofivox
