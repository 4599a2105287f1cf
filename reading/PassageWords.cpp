// Placing the stretches of passages cut from a text as it stands in the text's words.
#include "reading/PassageWords.h"

#include <cstdint>
#include <cstring>

#include "translator/Request.h"

namespace lofivox {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The marks that stand around a written word without being part of it.
bool isEnglishMark(uint32_t c) {
  if (c < 0x80) return c != 0 && std::strchr(".,;:!?\"'()[]{}*_`", static_cast<int>(c));
  return c == 0xAB || c == 0xBB || c == 0xA1 || c == 0xBF ||  // « » ¡ ¿
         (c >= 0x2013 && c <= 0x201F) ||                      // dashes and quotes
         c == 0x2026 || c == 0x2039 || c == 0x203A;           // … ‹ ›
}

bool isPauseMark(uint32_t c) {
  return c == '.' || c == ',' || c == '?' || c == '-';
}

bool isMark(uint32_t c, WordText kind) {
  return kind == WordText::English ? isEnglishMark(c) : isPauseMark(c);
}

// The character at `at` and its length; a byte that is not UTF-8 is a character of its own.
uint32_t characterAt(std::string_view text, size_t at, size_t& length) {
  uint32_t c = 0;
  length = decodeUtf8(text, at, c);
  if (length == 0) {
    length = 1;
    return static_cast<uint8_t>(text[at]);
  }
  return c;
}

// Where the character that ends at `end` starts (UTF-8 continuation bytes stepped over).
size_t characterStartBefore(std::string_view text, size_t start, size_t end) {
  size_t at = end - 1;
  for (int k = 0; k < 3 && at > start && (static_cast<uint8_t>(text[at]) & 0xC0) == 0x80; ++k) {
    --at;
  }
  size_t length = 0;
  characterAt(text, at, length);
  return at + length == end ? at : end - 1;
}

WordPlace writtenWord(std::string_view text, WordPlace stretch, WordText kind) {
  size_t start = stretch.textStart, end = stretch.textEnd;
  while (start < end) {
    size_t length = 0;
    if (!isMark(characterAt(text, start, length), kind)) break;
    start += length;
  }
  while (end > start) {
    const size_t at = characterStartBefore(text, start, end);
    size_t length = 0;
    if (!isMark(characterAt(text, at, length), kind)) break;
    end = at;
  }
  return start < end ? WordPlace{start, end} : stretch;
}

bool startsPhonemeName(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || c == '/';
}

// For each blank-separated stretch of `phonemes`, the word of the first byte that starts a
// phoneme name, as `origin` leads it back to the text (-1: none).
template <typename Origin>
std::vector<int> stretchWords(std::string_view phonemes, const TextWords& words, Origin origin) {
  std::vector<int> found(1, -1);
  for (size_t j = 0; j < phonemes.size(); ++j) {
    if (phonemes[j] == ' ') {
      found.push_back(-1);
    } else if (found.back() < 0 && startsPhonemeName(static_cast<uint8_t>(phonemes[j]))) {
      const int64_t at = origin(j);
      if (at >= 0) found.back() = wordAt(words, static_cast<size_t>(at));
    }
  }
  return found;
}

}  // namespace

TextWords blankSeparatedWords(std::string_view text, WordText kind) {
  TextWords words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && isBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i == start) break;
    words.stretches.push_back({start, i});
    words.places.push_back(writtenWord(text, {start, i}, kind));
  }
  if (kind == WordText::English) foldEnglishText(text, words.folded);
  return words;
}

int wordAt(const TextWords& words, size_t at) {
  size_t low = 0, high = words.stretches.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (words.stretches[mid].textStart <= at) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == 0 || at >= words.stretches[low - 1].textEnd) return -1;
  return static_cast<int>(low - 1);
}

std::vector<int> englishStretchWords(const Passage& passage, const TextWords& words) {
  // The passage translated once more, keeping where each byte was read from: the letter rules
  // give the same phoneme text every time.
  int16_t origins[RequestBufferSize];
  uint8_t buffer[RequestBufferSize];
  const bool same =
      passage.text.size() <= MaxRequestText && passage.text.find('\0') == std::string::npos &&
      makeRequest(passage.text.c_str(), false, buffer, nullptr, origins) == SpeakOutcome::Spoken &&
      std::memchr(buffer, TextEnd, sizeof buffer) == buffer + passage.phonemes.size() &&
      std::memcmp(buffer, passage.phonemes.data(), passage.phonemes.size()) == 0;
  return stretchWords(passage.phonemes, words, [&](size_t j) -> int64_t {
    if (!same || origins[j] < 0) return -1;
    return static_cast<int64_t>(
        originOf(words.folded, passage.start + static_cast<size_t>(origins[j])));
  });
}

std::vector<int> phoneticStretchWords(const Passage& passage, const TextWords& words) {
  return stretchWords(passage.text, words,
                      [&](size_t j) { return static_cast<int64_t>(passage.start + j); });
}

std::unique_ptr<StandingWords> readStandingWords(std::string_view text, WordText kind) {
  return std::make_unique<StandingWords>(StandingWords{kind, blankSeparatedWords(text, kind), {}});
}

void placeStretches(StandingWords& standing, const Passage& passage) {
  standing.stretchWords = standing.kind == WordText::Phonemes
                              ? phoneticStretchWords(passage, standing.words)
                              : englishStretchWords(passage, standing.words);
}

}  // namespace lofivox
