// Subtitles from a rendering's timings: its words, grouped into cues of at most two lines and
// 7 s that end at phrase ends, written as SubRip or WebVTT. Tested by tests/TimedText_test.cpp.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"
#include "text/TextFolding.h"

namespace lofivox {

namespace {

// How strongly the speech breaks behind a word.
enum class Break : uint8_t {
  None,      // the next word follows on
  Phrase,    // a comma, dash, breath pause or silence
  Sentence,  // a full stop or question mark
};

// Silence between two words that breaks the phrase as a comma does (an SSML break).
constexpr int64_t PhraseSilenceSamples = SampleRateHz * 3 / 10;

// One spoken word: when it sounds, and where it is written in the text.
struct SpokenWord {
  int word;
  int64_t start, end;          // samples
  int64_t textStart, textEnd;  // its range, -1 for none
  size_t writtenStart = 0;     // the range with the marks that cling to it
  size_t writtenEnd = 0;
  bool written = false;  // its range lies in the text
  Break after = Break::None;
};

Break breakOf(int phoneme) {
  switch (phoneme) {
    case ph::Period:
    case ph::Question:
      return Break::Sentence;
    case ph::Comma:
    case ph::Dash:
    case ph::Q:  // a breath pause, which keeps no word either
      return Break::Phrase;
    default:
      return Break::None;
  }
}

// The words of the timings in order: a word starts at the first entry of another word; the
// pauses between two words say how the first ends.
std::vector<SpokenWord> spokenWords(const RenderResult& result) {
  std::vector<SpokenWord> words;
  Break pending = Break::None;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0) {
      const Break b = breakOf(t.phoneme);
      if (b > pending) pending = b;
      continue;
    }
    if (!words.empty() && words.back().word == t.word) {
      if (t.endSample > words.back().end) words.back().end = t.endSample;
      continue;
    }
    if (!words.empty()) {
      if (t.startSample - words.back().end >= PhraseSilenceSamples && pending < Break::Phrase) {
        pending = Break::Phrase;
      }
      words.back().after = pending;
    }
    pending = Break::None;
    words.push_back({t.word, t.startSample, t.endSample, t.textStart, t.textEnd});
  }
  if (!words.empty()) words.back().after = Break::Sentence;
  return words;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Widens each word's range over the marks that cling to it ("Hello," "“Yes”"): the bytes up
// to the blanks around it or its neighbours' ranges; in markup never over a tag's brackets.
void findWrittenRanges(std::vector<SpokenWord>& words, std::string_view text, bool markup) {
  const auto clings = [&](char c) { return !isBlank(c) && !(markup && (c == '<' || c == '>')); };
  size_t floor = 0;
  for (size_t k = 0; k < words.size(); ++k) {
    SpokenWord& w = words[k];
    w.written = w.textStart >= 0 && w.textStart <= w.textEnd &&
                static_cast<uint64_t>(w.textEnd) <= text.size() &&
                static_cast<size_t>(w.textStart) >= floor;
    if (!w.written) continue;
    size_t start = static_cast<size_t>(w.textStart), end = static_cast<size_t>(w.textEnd);
    size_t ceiling = text.size();
    for (size_t n = k + 1; n < words.size(); ++n) {
      if (words[n].textStart >= w.textEnd &&
          static_cast<uint64_t>(words[n].textStart) <= text.size()) {
        ceiling = static_cast<size_t>(words[n].textStart);
        break;
      }
    }
    while (start > floor && clings(text[start - 1])) --start;
    while (end < ceiling && clings(text[end])) ++end;
    w.writtenStart = start;
    w.writtenEnd = end;
    floor = end;
  }
}

// Appends one character as UTF-8.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr uint32_t ReplacementCharacter = 0xFFFD;

// The character an XML reference at text[at] ('&') stands for, and its length; 0 when it is
// no reference the markup reader would have taken.
size_t readReference(std::string_view text, size_t at, uint32_t& c) {
  const size_t semicolon = text.find(';', at);
  if (semicolon == std::string_view::npos || semicolon - at > 10) return 0;
  const std::string_view name = text.substr(at + 1, semicolon - at - 1);
  const struct {
    const char* name;
    uint32_t c;
  } named[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& n : named) {
    if (name == n.name) {
      c = n.c;
      return semicolon - at + 1;
    }
  }
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x';
  uint32_t value = 0;
  for (size_t i = hex ? 2 : 1; i < name.size(); ++i) {
    const char d = name[i];
    const int digit = d >= '0' && d <= '9'                            ? d - '0'
                      : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                      : -1;
    if (digit < 0 || value > 0x10FFFF) return 0;
    value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
  }
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  c = value;
  return semicolon - at + 1;
}

// A stretch of the text as a cue shows it: blanks, line breaks and control characters made
// single spaces, bytes that are not UTF-8 made U+FFFD, references decoded in markup.
void appendShown(std::string& out, std::string_view text, bool markup) {
  for (size_t i = 0; i < text.size();) {
    uint32_t c = 0;
    size_t n = 0;
    if (markup && text[i] == '&' && (n = readReference(text, i, c)) > 0) {
      // decoded
    } else if ((n = decodeUtf8(text, i, c)) == 0) {
      c = ReplacementCharacter;
      n = 1;
    }
    i += n;
    if (c < 0x20 || c == 0x7F || c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    appendUtf8(out, c);
  }
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t start = 0;
  while (start < s.size() && s[start] == ' ') ++start;
  return s.substr(start);
}

// The text of the cue of words [first, last]: the input as written from the first to the
// last, or in markup the words alone joined by single spaces.
std::string cueText(const std::vector<SpokenWord>& words, size_t first, size_t last,
                    std::string_view text, bool markup) {
  std::string out;
  size_t from = 0;
  bool open = false;  // `out` ends inside the input's text at `from`
  for (size_t k = first; k <= last; ++k) {
    const SpokenWord& w = words[k];
    if (!w.written) continue;
    if (open && !markup) {
      appendShown(out, text.substr(from, w.writtenEnd - from), false);
    } else {
      if (!out.empty()) out += ' ';
      appendShown(out, text.substr(w.writtenStart, w.writtenEnd - w.writtenStart), markup);
    }
    from = w.writtenEnd;
    open = true;
  }
  return trimmed(out);
}

size_t characters(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// What a line break costs, in characters of the longer line, by what stands before it: a
// line reads best when it ends with its sentence or clause.
size_t lineBreakCost(char before) {
  switch (before) {
    case '.':
    case '?':
    case '!':
    case ';':
    case ':':
      return 0;
    case ',':
      return 5;
    default:
      return 10;
  }
}

// The cue's text in lines of at most SubtitleLineCharacters, broken at the blank where the
// longer line and the break's cost are least; empty when it needs more than SubtitleLines
// lines. One word alone stays whole on its line, however long.
std::vector<std::string> cueLines(const std::string& text) {
  const size_t room = SubtitleLineCharacters;
  if (characters(text) <= room || text.find(' ') == std::string::npos) return {text};
  static_assert(SubtitleLines == 2, "cues are broken into two lines at most");
  size_t best = std::string::npos, bestCost = SIZE_MAX;
  for (size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + 1)) {
    const size_t first = characters(std::string_view(text).substr(0, at));
    const size_t second = characters(std::string_view(text).substr(at + 1));
    const size_t cost = (first > second ? first : second) + lineBreakCost(text[at - 1]);
    // Of two breaks alike, the one with the shorter first line.
    if (first <= room && second <= room && cost < bestCost) {
      best = at;
      bestCost = cost;
    }
  }
  if (best == std::string::npos) return {};
  return {text.substr(0, best), text.substr(best + 1)};
}

struct Cue {
  int64_t start, end;  // samples
  std::vector<std::string> lines;
};

bool lastsTooLong(const std::vector<SpokenWord>& words, size_t first, size_t last) {
  return (words[last].end - words[first].start) * 1000 > SubtitleLongestMs * SampleRateHz;
}

std::vector<Cue> cuesOf(const std::vector<SpokenWord>& words, std::string_view text, bool markup) {
  // A comma or pause ends a cue once the cue holds a third of its room.
  const size_t phraseRoom = SubtitleLineCharacters * SubtitleLines / 3;
  // A word alone is a cue however long it is: on one line when it will not break into two.
  const auto linesOf = [&](size_t first, size_t last) {
    std::string shown = cueText(words, first, last, text, markup);
    std::vector<std::string> lines = cueLines(shown);
    if (lines.empty() && first == last) lines.push_back(std::move(shown));
    return lines;
  };
  std::vector<Cue> cues;
  for (size_t first = 0; first < words.size();) {
    // The most words that fit, one at the least.
    size_t last = first;
    std::vector<std::string> lines = linesOf(first, first);
    while (last + 1 < words.size() && !lastsTooLong(words, first, last + 1)) {
      std::vector<std::string> more = cueLines(cueText(words, first, last + 1, text, markup));
      if (more.empty()) break;
      lines = std::move(more);
      ++last;
    }
    // Words remain: end at the strongest break that the cue holds.
    if (last + 1 < words.size() && words[last].after != Break::Sentence) {
      size_t end = last;
      for (size_t k = last; k > first; --k) {
        if (words[k - 1].after == Break::Sentence) {
          end = k - 1;
          break;
        }
      }
      if (end == last) {
        for (size_t k = last; k > first; --k) {
          if (words[k - 1].after == Break::Phrase &&
              characters(cueText(words, first, k - 1, text, markup)) >= phraseRoom) {
            end = k - 1;
            break;
          }
        }
      }
      if (end != last) {
        last = end;
        lines = linesOf(first, last);
      }
    }
    if (!lines.empty() && !lines[0].empty()) {
      cues.push_back({words[first].start, words[last].end, std::move(lines)});
    }
    first = last + 1;
  }
  return cues;
}

// A sample as "HH:MM:SS<separator>mmm", rounded to the nearest millisecond.
std::string clockTime(int64_t sample, char separator) {
  const int64_t ms = sample <= 0 ? 0 : (sample * 1000 + SampleRateHz / 2) / SampleRateHz;
  char out[40];
  std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld%c%03lld",
                static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                static_cast<long long>(ms / 1000 % 60), separator,
                static_cast<long long>(ms % 1000));
  return out;
}

// WebVTT's cue text takes & < and > as references.
std::string escapedForWebVtt(const std::string& line) {
  std::string out;
  for (char c : line) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string subtitles(const RenderResult& result, std::string_view text,
                      const RenderOptions& options, SubtitleFormat format) {
  std::vector<SpokenWord> words = spokenWords(result);
  findWrittenRanges(words, text, options.ssml);
  const std::vector<Cue> cues = cuesOf(words, text, options.ssml);
  const bool webVtt = format == SubtitleFormat::WebVtt;
  std::string out = webVtt ? "WEBVTT\n" : "";
  for (size_t i = 0; i < cues.size(); ++i) {
    const Cue& cue = cues[i];
    if (webVtt || i > 0) out += '\n';
    if (!webVtt) out += std::to_string(i + 1) + '\n';
    const char separator = webVtt ? '.' : ',';
    out += clockTime(cue.start, separator) + " --> " + clockTime(cue.end, separator) + '\n';
    for (const std::string& line : cue.lines)
      out += (webVtt ? escapedForWebVtt(line) : line) + '\n';
  }
  return out;
}

}  // namespace lofivox
