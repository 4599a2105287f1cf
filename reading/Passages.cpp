// Cutting long texts into engine-sized passages.
#include "reading/Passages.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "phonemes/PhonemeParser.h"
#include "translator/Request.h"
#include "translator/RuleTranslator.h"

namespace lofivox {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isSentenceEnd(char c) {
  return c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

// Cut points of one kind: passage ends after a sentence end or a comma followed by a blank (or
// the text's end), or before a blank.
enum class CutKind { SentenceEnd, Comma, WordBreak };

bool isCutPoint(std::string_view rest, size_t j, CutKind kind) {
  const bool blankAfter = j == rest.size() || isBlank(rest[j]);
  switch (kind) {
    case CutKind::SentenceEnd:
      return blankAfter && isSentenceEnd(rest[j - 1]);
    case CutKind::Comma:
      return blankAfter && rest[j - 1] == ',';
    case CutKind::WordBreak:
      return j < rest.size() && isBlank(rest[j]) && !isBlank(rest[j - 1]);
  }
  return false;
}

// The longest passage of `rest` ending at a cut point of `kind` whose translation is whole (given
// in `phonemes`); 0 when there is none. A longer prefix never translates shorter, so a binary
// search over the cut points finds it in a few translations.
size_t longestWholePrefix(std::string_view rest, CutKind kind, std::string& phonemes) {
  const size_t limit = rest.size() < MaxTranslatedText ? rest.size() : MaxTranslatedText;
  size_t points[MaxTranslatedText + 1];
  size_t count = 0;
  for (size_t j = 1; j <= limit; ++j) {
    if (isCutPoint(rest, j, kind)) points[count++] = j;
  }
  size_t best = 0;
  size_t low = 0, high = count;  // search points[low, high)
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (translatesWhole(rest.substr(0, points[mid]), &phonemes)) {
      best = points[mid];
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return best;
}

}  // namespace

bool translatesWhole(std::string_view text, std::string* phonemes) {
  if (text.size() > MaxTranslatedText) return false;
  char request[MaxTranslatedText + 1];
  std::memcpy(request, text.data(), text.size());
  request[text.size()] = '\0';
  uint8_t buffer[RequestBufferSize];
  bool cut = false;
  const SpeakOutcome outcome = makeRequest(request, false, buffer, &cut);
  if (outcome != SpeakOutcome::Spoken || cut) return false;
  const void* end = std::memchr(buffer, TextEnd, RequestBufferSize);
  const size_t length = static_cast<const uint8_t*>(end) - buffer;
  if (length > MaxRequestText) return false;
  if (phonemes != nullptr) phonemes->assign(reinterpret_cast<const char*>(buffer), length);
  return true;
}

Passage nextEnglishPassage(std::string_view text, size_t& position) {
  // Blanks between passages carry nothing; the first passage keeps the text as it stands.
  if (position > 0) {
    while (position < text.size() && isBlank(text[position])) ++position;
  }
  Passage passage;
  passage.start = position;
  if (position >= text.size()) {
    // The empty text is one request all the same, which translates to a blank.
    if (text.empty()) translatesWhole(text, &passage.phonemes);
    position = text.size();
    return passage;
  }
  const std::string_view rest = text.substr(position);
  size_t length = 0;
  // Each search leaves the translation of its longest whole passage, so no passage is translated
  // again by its speaker.
  std::string phonemes;
  if (translatesWhole(rest, &phonemes)) {
    length = rest.size();
  } else {
    for (CutKind kind : {CutKind::SentenceEnd, CutKind::Comma, CutKind::WordBreak}) {
      length = longestWholePrefix(rest, kind, phonemes);
      if (length > 0) break;
    }
  }
  if (length > 0) {
    passage.text.assign(rest.substr(0, length));
    passage.phonemes = std::move(phonemes);
    position += length;
    return passage;
  }
  // A word too long for the engine even alone: as much of it as translates whole, then on
  // behind the word. The first passage keeps its leading blanks, so the word may begin behind
  // some.
  size_t word = 0;
  while (word < rest.size() && isBlank(rest[word])) ++word;
  while (word < rest.size() && !isBlank(rest[word])) ++word;
  size_t low = 1, high = word < MaxTranslatedText ? word : MaxTranslatedText;
  size_t best = 0;
  while (low <= high) {
    const size_t mid = low + (high - low) / 2;
    if (translatesWhole(rest.substr(0, mid), &phonemes)) {
      best = mid;
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  passage.text.assign(rest.substr(0, best));
  passage.phonemes = std::move(phonemes);
  passage.cut = true;
  position += word;
  return passage;
}

Passage nextPhoneticPassage(std::string_view text, size_t& position) {
  Passage passage;
  // Empty lines carry nothing.
  while (position < text.size() && (text[position] == '\n' || text[position] == '\r')) ++position;
  passage.start = position;
  if (position >= text.size()) {
    position = text.size();
    return passage;
  }
  size_t lineEnd = text.find('\n', position);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  std::string_view line = text.substr(position, lineEnd - position);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() <= MaxRequestText) {
    passage.text.assign(line);
    position = lineEnd;
    return passage;
  }
  // Too long for one request: cut after the last pause mark or before the last space that fits.
  size_t cut = 0;
  for (size_t j = MaxRequestText; j > 0; --j) {
    const char c = line[j - 1];
    if (c == '.' || c == '?' || c == ',' || c == '-') {
      cut = j;
      break;
    }
    if (line[j] == ' ') {
      cut = j;
      break;
    }
  }
  if (cut == 0) cut = MaxRequestText;
  passage.text.assign(line.substr(0, cut));
  passage.cut = true;
  position += cut;
  return passage;
}

}  // namespace lofivox
