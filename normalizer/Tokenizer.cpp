// The tokenizer: folding with a source offset per byte, lines and paragraphs, peeling.
#include "normalizer/Tokenizer.h"

#include <algorithm>

#include "normalizer/Abbreviations.h"
#include "normalizer/LineLayout.h"
#include "text/TextFolding.h"

namespace lofivox {

namespace {

// The folded text, one source range per byte.
struct Folded {
  std::string text;
  std::vector<size_t> from;  // input offset of the character that made each byte
  std::vector<size_t> to;    // input offset just past it
  size_t unsayable = 0;

  void add(std::string_view bytes, size_t start, size_t end) {
    for (char c : bytes) {
      text += c;
      from.push_back(start);
      to.push_back(end);
    }
  }
};

// Characters past ASCII that are read as signs: they keep their UTF-8 bytes.
bool isKeptSign(uint32_t c) {
  switch (c) {
    case 0x00A3:  // £
    case 0x20AC:  // €
    case 0x00A2:  // ¢
    case 0x00B0:  // °
    case 0x00D7:  // ×
    case 0x00F7:  // ÷
    case 0x00B1:  // ±
    case 0x00BD:  // ½
    case 0x00BC:  // ¼
    case 0x00BE:  // ¾
    case 0x00A9:  // ©
    case 0x00AE:  // ®
    case 0x2122:  // ™
    case 0x00A7:  // §
    case 0x00A5:  // ¥
    case 0x20B9:  // ₹
    case 0x00B5:  // µ
    case 0x00B2:  // ²
    case 0x00B3:  // ³
    case 0x2264:  // ≤
    case 0x2265:  // ≥
    case 0x2260:  // ≠
    case 0x2248:  // ≈
      return true;
    default:
      return false;
  }
}

// Marks that are never read aloud: bullets, guillemets, low quotes; they break words.
bool isSilentMark(uint32_t c) {
  return c == 0x2022 || c == 0x2023 || c == 0x2043 || c == 0x25E6 || c == 0x25AA || c == 0x25CF ||
         c == 0x25A0 || c == 0x00B7 || c == 0x00AB || c == 0x00BB || c == 0x2039 || c == 0x203A ||
         c == 0x201A || c == 0x201E || c == 0x00A6;
}

// Marks that join what they touch and carry nothing of their own: combining accents, joiners,
// variation selectors, the byte order mark, soft hyphens.
bool isInvisible(uint32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 ||
         c == 0xFEFF || c == 0x00AD || (c >= 0xFE00 && c <= 0xFE0F);
}

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

bool isSmallLetter(char c) {
  return c >= 'a' && c <= 'z';
}

// A word hyphenated across a line break ("speci-\n  fied", as man pages and hard-wrapped text
// break words) is joined again: the hyphen, the break and the next line's indent go.
Folded joinHyphenatedBreaks(Folded f) {
  const std::string& s = f.text;
  if (s.find("-\n") == std::string::npos) return f;
  Folded out;
  out.unsayable = f.unsayable;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '-' && i > 0 && isSmallLetter(s[i - 1]) && i + 1 < s.size() && s[i + 1] == '\n') {
      size_t j = i + 2;
      while (j < s.size() && isSpace(s[j])) ++j;
      if (j < s.size() && isSmallLetter(s[j])) {
        i = j - 1;
        continue;
      }
    }
    out.text += s[i];
    out.from.push_back(f.from[i]);
    out.to.push_back(f.to[i]);
  }
  return out;
}

Folded fold(std::string_view input) {
  Folded f;
  f.text.reserve(input.size());
  f.from.reserve(input.size());
  f.to.reserve(input.size());
  uint32_t c = 0;
  for (size_t i = 0; i < input.size();) {
    const size_t n = decodeUtf8(input, i, c);
    if (n == 0) {  // not UTF-8: a break, and a character that cannot be said
      f.add(" ", i, i + 1);
      ++f.unsayable;
      ++i;
      continue;
    }
    const size_t end = i + n;
    if (c == '\n' || c == '\t') {
      f.add(c == '\n' ? "\n" : "\t", i, end);  // a tab is a blank that lays out columns
    } else if (c == '\r') {
      // Carriage returns of CRLF line ends carry nothing.
    } else if (c < 0x20 || c == 0x7F) {
      f.add(" ", i, end);
    } else if (c < 0x80) {
      f.add(std::string_view(&input[i], 1), i, end);
    } else if (isKeptSign(c)) {
      f.add(input.substr(i, n), i, end);
    } else if (c == 0x03BC) {
      f.add("\xC2\xB5", i, end);  // the Greek letter mu is the micro sign in units
    } else if (c == 0x03A9 || c == 0x2126) {
      f.add("\xCE\xA9", i, end);  // Ω, and the ohm sign that looks like it
    } else if (isInvisible(c)) {
      // nothing
    } else if (isSilentMark(c)) {
      f.add(c == 0x2022 || c == 0x25E6 || c == 0x25AA || c == 0x25CF || c == 0x25A0 ? "*" : " ", i,
            end);
    } else if (c == 0x2028 || c == 0x2029) {
      f.add("\n", i, end);
    } else {
      const char* plain = plainForm(c);
      if (*plain) {
        f.add(plain, i, end);
      } else {
        f.add(" ", i, end);
        ++f.unsayable;
      }
    }
    i = end;
  }
  return f;
}

Pause stronger(Pause a, Pause b) {
  return a > b ? a : b;
}

bool isOpening(char c) {
  return c == '"' || c == '(' || c == '[' || c == '{' || c == '<' || c == '`';
}

bool isClosing(char c) {
  return c == '"' || c == ')' || c == ']' || c == '}' || c == '>' || c == '`';
}

Pause pauseOf(char c) {
  switch (c) {
    case '?':
      return Pause::Question;
    case '.':
    case '!':
    case ';':
    case ':':
      return Pause::Sentence;
    case ',':
      return Pause::Comma;
    default:
      return Pause::None;
  }
}

bool isDashes(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c == '-'; });
}

// Bullets of a list item: "-", "*", "+" alone at the start of a line.
bool isBullet(std::string_view s) {
  return s == "-" || s == "*" || s == "+" || s == "**";
}

// Operators that would otherwise be peeled as brackets or punctuation ("5 > 3", "x != 0"):
// kept as tokens when written alone.
bool isBareOperator(std::string_view s) {
  return s == "<" || s == ">" || s == "<=" || s == ">=" || s == "!=" || s == "==";
}

bool isDigitByte(char c) {
  return c >= '0' && c <= '9';
}

bool isLetterByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A run without its trailing punctuation and closing marks.
std::string_view withoutClosers(std::string_view s) {
  while (!s.empty() && (s.back() == '.' || s.back() == ',' || s.back() == ';' || s.back() == ':' ||
                        s.back() == '!' || s.back() == '?' || s.back() == ')' || s.back() == ']' ||
                        s.back() == '"')) {
    s.remove_suffix(1);
  }
  return s;
}

// A run that starts a quantity: a digit, a currency sign or an opening bracket before one.
bool startsQuantity(std::string_view s) {
  while (!s.empty() && (s[0] == '(' || s[0] == '$' || s[0] == '-')) s.remove_prefix(1);
  for (std::string_view sign : {"\xC2\xA3", "\xE2\x82\xAC", "\xC2\xA5", "\xE2\x82\xB9"}) {
    if (s.substr(0, sign.size()) == sign) s.remove_prefix(sign.size());
  }
  return !s.empty() && isDigitByte(s[0]);
}

bool isSingleLetter(std::string_view s) {
  return s.size() == 1 && isLetterByte(s[0]) && s != "I";
}

// Whether a dash written alone between `before` (the token before it) and `next` (the run
// after it) stands between numbers ("10 - 3", "1939 - 1945", "n - 1") or between two days or
// months ("Mon - Fri"): then it is read as minus or as "to", not as a pause.
bool dashJoins(const Token& before, std::string_view next) {
  if (before.pause != Pause::None || before.period) return false;
  const std::string_view a = before.text, b = withoutClosers(next);
  if (a.empty() || b.empty()) return false;
  const bool numberBefore = isDigitByte(a.back()) || startsQuantity(a);  // "10", "9am", "$5"
  const bool numberAfter = startsQuantity(b);
  if ((numberBefore || isSingleLetter(a)) && (numberAfter || isSingleLetter(b)) &&
      (numberBefore || numberAfter)) {
    return true;
  }
  return (weekdayNumber(a) != 0 && weekdayNumber(b) != 0) ||
         (monthNumber(a) != 0 && monthNumber(b) != 0);
}

// Length of feet and inches written with their marks at the start of `s` (5', 6'2", 12",
// 5'11), when nothing but punctuation follows them; 0 otherwise.
size_t feetInchesLength(std::string_view s) {
  auto digits = [&](size_t i) {
    const size_t start = i;
    while (i < s.size() && isDigitByte(s[i]) && i - start < 3) ++i;
    if (i > start && i + 1 < s.size() && s[i] == '.' && isDigitByte(s[i + 1])) {
      ++i;
      while (i < s.size() && isDigitByte(s[i])) ++i;
    }
    return i;
  };
  size_t i = digits(0);
  if (i == 0 || i >= s.size()) return 0;
  if (s[i] == '\'') {
    const size_t inches = digits(i + 1);
    i = inches > i + 1 && inches < s.size() && s[inches] == '"' ? inches + 1 : inches;
  } else if (s[i] == '"') {
    ++i;
  } else {
    return 0;
  }
  for (size_t k = i; k < s.size(); ++k) {
    if (isLetterByte(s[k]) || isDigitByte(s[k])) return 0;
  }
  return i;
}

struct Builder {
  const Folded& f;
  TokenizedText out;
  bool lineStart = true;
  int openDouble = 0;  // double quotes opened in the paragraph and not closed yet
  int openSingle = 0;  // single quotes likewise

  void addPause(Pause p) {
    if (!out.tokens.empty()) out.tokens.back().pause = stronger(out.tokens.back().pause, p);
  }

  void addText(size_t x, size_t y, Pause pause, bool period, bool bracketed) {
    Token t;
    t.text.assign(f.text, x, y - x);
    t.start = f.from[x];
    t.end = f.to[y - 1];
    t.pause = pause;
    t.period = period;
    t.bracketed = bracketed;
    t.lineStart = lineStart;
    lineStart = false;
    out.tokens.push_back(std::move(t));
  }

  // One run of folded bytes [a, b) without blanks; `next` is the run after it on its line.
  void addRaw(size_t a, size_t b, std::string_view next) {
    const std::string_view s(f.text.data() + a, b - a);
    if (lineStart && isBullet(s)) {
      addPause(Pause::Sentence);  // the line before a list item ends with a pause
      lineStart = false;
      return;
    }
    if (s == "-" && !out.tokens.empty() && dashJoins(out.tokens.back(), next)) {
      addText(a, b, Pause::None, false, false);
      return;
    }
    if (isDashes(s)) {
      addPause(Pause::Comma);
      return;
    }
    // A ">" opening a line marks a quoted line of a mail; elsewhere an operator alone is one.
    if (isBareOperator(s) && !(lineStart && s[0] == '>')) {
      addText(a, b, Pause::None, false, false);
      return;
    }
    size_t x = a, y = b;
    bool bracketed = false;
    // Opening marks; an apostrophe opens a quotation only before a letter ('90s keeps it).
    while (x < y && (isOpening(f.text[x]) || (f.text[x] == '\'' && x + 1 < y &&
                                              !(f.text[x + 1] >= '0' && f.text[x + 1] <= '9')))) {
      if (f.text[x] == '(' || f.text[x] == '[' || f.text[x] == '{') bracketed = true;
      if (f.text[x] == '"') ++openDouble;
      if (f.text[x] == '\'') ++openSingle;
      ++x;
    }
    // Feet and inches keep their marks, unless a mark closes a quotation ("'top 5'").
    size_t keep = x;
    const size_t marks = feetInchesLength(std::string_view(f.text).substr(x, y - x));
    if (marks > 0) {
      const char last = f.text[x + marks - 1];
      const bool closes = (last == '"' && openDouble > 0 &&
                           std::string_view(f.text).substr(x + marks, y - x - marks).find('"') ==
                               std::string_view::npos) ||
                          (last == '\'' && openSingle > 0);
      if (!closes) keep = x + marks;
    }
    // Closing marks and punctuation, back to front; the period next to the word is noted.
    Pause pause = Pause::None;
    bool period = false;
    size_t periods = 0;
    while (y > keep) {
      const char c = f.text[y - 1];
      if (isClosing(c) || c == '\'') {
        if (c == '"' && openDouble > 0) --openDouble;
        if (c == '\'' && openSingle > 0) --openSingle;
        --y;
      } else if (c == '.') {
        ++periods;
        --y;
        period = true;
      } else if (pauseOf(c) != Pause::None) {
        if (period) pause = stronger(pause, Pause::Sentence);  // "word.," : a period further out
        period = false;
        pause = stronger(pause, pauseOf(c));
        --y;
      } else {
        break;
      }
    }
    if (periods > 1) {  // an ellipsis is a pause of its own, never an abbreviation's period
      period = false;
      pause = stronger(pause, Pause::Sentence);
    }
    if (x == y) {  // only marks
      if (period) pause = stronger(pause, Pause::Sentence);
      addPause(pause);
      return;
    }
    addText(x, y, pause, period, bracketed);
  }

  // [[phoneme text]] as one token.
  void addPhonemes(size_t a, size_t b) {
    Token t;
    t.text.assign(f.text, a + 2, b - a - 4);
    t.start = f.from[a];
    t.end = f.to[b - 1];
    t.phonemes = true;
    t.lineStart = lineStart;
    lineStart = false;
    out.tokens.push_back(std::move(t));
  }
};

// Length of a line without its blanks at either end.
size_t trimmedLength(std::string_view line) {
  size_t a = 0, b = line.size();
  while (a < b && isSpace(line[a])) ++a;
  while (b > a && isSpace(line[b - 1])) --b;
  return b - a;
}

}  // namespace

TokenizedText tokenize(std::string_view input, OpenQuotes* quotes) {
  const Folded f = joinHyphenatedBreaks(fold(input));
  Builder b{f, {}, true};
  b.out.unsayable = f.unsayable;
  const std::string& s = f.text;

  // Lines first: a paragraph is a run of non-blank lines.
  struct Line {
    size_t start, end;
  };
  std::vector<Line> lines;
  for (size_t a = 0; a <= s.size();) {
    size_t e = s.find('\n', a);
    if (e == std::string::npos) e = s.size();
    lines.push_back({a, e});
    a = e + 1;
  }
  size_t p = 0;
  size_t paragraphEnd = 0;  // the line after the last paragraph
  bool anyParagraph = false;
  while (p < lines.size()) {
    // One paragraph: lines p..q-1.
    while (p < lines.size() && trimmedLength(std::string_view(s).substr(
                                   lines[p].start, lines[p].end - lines[p].start)) == 0) {
      ++p;
    }
    if (p >= lines.size()) break;
    // A paragraph the input starts inside goes on with the quotation marks open before it.
    const bool continued = p == 0 && quotes != nullptr;
    b.openDouble = continued ? quotes->doubles : 0;
    b.openSingle = continued ? quotes->singles : 0;
    size_t q = p;
    while (q < lines.size() && trimmedLength(std::string_view(s).substr(
                                   lines[q].start, lines[q].end - lines[q].start)) > 0) {
      ++q;
    }
    for (size_t l = p; l < q; ++l) {
      const std::string_view line =
          std::string_view(s).substr(lines[l].start, lines[l].end - lines[l].start);
      b.lineStart = true;
      const size_t before = b.out.tokens.size();
      // Words of the line; [[...]] spans may hold blanks.
      size_t i = lines[l].start;
      const size_t end = lines[l].end;
      while (i < end) {
        while (i < end && isSpace(s[i])) ++i;
        if (i >= end) break;
        if (s.compare(i, 2, "[[") == 0) {
          const size_t close = s.find("]]", i + 2);
          if (close != std::string::npos && close + 2 <= end) {
            b.addPhonemes(i, close + 2);
            i = close + 2;
            continue;
          }
        }
        size_t j = i;
        while (j < end && !isSpace(s[j])) ++j;
        size_t k = j;
        while (k < end && isSpace(s[k])) ++k;
        size_t l = k;
        while (l < end && !isSpace(s[l])) ++l;
        b.addRaw(i, j, std::string_view(s).substr(k, l - k));
        i = j;
      }
      if (b.out.tokens.size() == before) continue;
      // The line's end is a sentence's or a blank, as the line and the next one say.
      const std::string_view next =
          l + 1 == q ? std::string_view()
                     : std::string_view(s).substr(lines[l + 1].start,
                                                  lines[l + 1].end - lines[l + 1].start);
      if (lineEndsSentence(line, next)) b.addPause(Pause::Sentence);
    }
    p = q;
    paragraphEnd = q;
    anyParagraph = true;
  }
  if (quotes != nullptr) {
    // Every line but the last ends in an LF: a blank one of them after the last paragraph
    // ends it, and its marks with it.
    const bool paragraphEnded = (anyParagraph ? paragraphEnd : 0) + 1 < lines.size();
    if (paragraphEnded) {
      *quotes = OpenQuotes();
    } else if (anyParagraph) {
      *quotes = OpenQuotes{b.openDouble, b.openSingle};
    }
  }
  return std::move(b.out);
}

namespace {

bool isWordStart(char c) {
  return isLetterByte(c) || isDigitByte(c);
}

bool hasWordByte(std::string_view line) {
  return std::any_of(line.begin(), line.end(), isWordStart);
}

// The last line of folded text, after its last line break.
std::string_view lastLine(std::string_view folded) {
  const size_t lf = folded.rfind('\n');
  return lf == std::string_view::npos ? folded : folded.substr(lf + 1);
}

// How far past a line break lineCut looks for the next line's start: blank lines and indents
// longer than this are not waited for.
constexpr size_t LineCutLookahead = 512;

}  // namespace

LineCut lineCut(std::string_view before, std::string_view after, bool ended) {
  const size_t lf = before.rfind('\n');
  const Folded line = fold(lf == std::string_view::npos ? before : before.substr(lf + 1));
  const std::string_view words = lastLine(line.text);
  // A hyphen at the end of this line or the one before may join a word across the break, and
  // then the tokenizer's line is not this one.
  if (!words.empty() && words.back() == '-') return LineCut::Joins;
  if (lf != std::string_view::npos && words.size() == line.text.size()) {
    const std::string_view previous = before.substr(0, lf);
    const size_t start = previous.rfind('\n');
    const Folded folded =
        fold(start == std::string_view::npos ? previous : previous.substr(start + 1));
    if (!folded.text.empty() && folded.text.back() == '-') return LineCut::Joins;
  }
  const std::string_view seen = after.substr(0, LineCutLookahead);
  const bool whole = ended && seen.size() == after.size();
  const LineCut unknown = seen.size() == LineCutLookahead ? LineCut::Joins : LineCut::NotYet;
  const Folded next = fold(seen);
  const std::string_view rest = next.text;
  size_t i = 0, nextLineStart = 0;
  bool blankLine = false;
  for (; i < rest.size() && (isSpace(rest[i]) || rest[i] == '\n'); ++i) {
    if (rest[i] == '\n') {
      blankLine = true;
      nextLineStart = i + 1;
    }
  }
  if (i == rest.size()) return whole ? LineCut::ReadsApart : unknown;
  // Anything else may be punctuation alone, which the tokenizer hands to the word before.
  const char first = rest[i];
  if (!isWordStart(first) && first != '-' && first != '*' && first != '+') return LineCut::Joins;
  if (blankLine) return LineCut::ReadsApart;
  // A letter tells the line rule all it reads of the next line; a digit or a bullet may open
  // a list item, which its whole line tells.
  std::string_view nextLine = rest.substr(nextLineStart);
  const size_t end = nextLine.find('\n');
  if (end == std::string_view::npos && !isLetterByte(first) && !whole) return unknown;
  if (end != std::string_view::npos) nextLine = nextLine.substr(0, end);
  if (!hasWordByte(words)) return LineCut::Joins;
  return lineEndsSentence(words, nextLine) ? LineCut::ReadsApart : LineCut::Joins;
}

}  // namespace lofivox
