// Folding UTF-8 text for the translator and cutting long texts into engine-sized pieces.
#include "reading/TextPieces.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "phonemes/PhonemeParser.h"
#include "programs/lofivox/Speaker.h"

namespace lofivox {

namespace {

// Plain forms of U+00C0..U+00FF, the accented letters of Latin-1 ("" for × and ÷: word breaks).
// clang-format off
const char* const Latin1Letters[64] = {
  "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",    // C0..CF
  "D", "N", "O", "O", "O", "O", "O", "", "O", "U", "U", "U", "U", "Y", "TH", "ss",    // D0..DF
  "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",    // E0..EF
  "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",     // F0..FF
};

// Plain forms of U+0100..U+017F, Latin Extended-A.
const char* const LatinExtendedALetters[128] = {
  "A", "a", "A", "a", "A", "a", "C", "c", "C", "c", "C", "c", "C", "c", "D", "d",     // 100..10F
  "D", "d", "E", "e", "E", "e", "E", "e", "E", "e", "E", "e", "G", "g", "G", "g",     // 110..11F
  "G", "g", "G", "g", "H", "h", "H", "h", "I", "i", "I", "i", "I", "i", "I", "i",     // 120..12F
  "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",   // 130..13F
  "l", "L", "l", "N", "n", "N", "n", "N", "n", "n", "N", "n", "O", "o", "O", "o",     // 140..14F
  "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",   // 150..15F
  "S", "s", "T", "t", "T", "t", "T", "t", "U", "u", "U", "u", "U", "u", "U", "u",     // 160..16F
  "U", "u", "U", "u", "W", "w", "Y", "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",     // 170..17F
};

// Ligatures U+FB00..U+FB06.
const char* const Ligatures[7] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
// clang-format on

}  // namespace

const char* plainForm(uint32_t c) {
  if (c >= 0xC0 && c <= 0xFF) return Latin1Letters[c - 0xC0];
  if (c >= 0x100 && c <= 0x17F) return LatinExtendedALetters[c - 0x100];
  if (c >= 0xFB00 && c <= 0xFB06) return Ligatures[c - 0xFB00];
  switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201B:
    case 0x2032:
      return "'";  // ‘ ’ ‛ ′
    case 0x201C:
    case 0x201D:
    case 0x201F:
    case 0x2033:
      return "\"";  // “ ” ‟ ″
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
      return "-";  // hyphens, dashes, minus
    case 0x2026:
      return "...";
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return " ";
    default:
      break;
  }
  if (c >= 0x2000 && c <= 0x200A) return " ";  // the typographic spaces
  return "";
}

size_t decodeUtf8(std::string_view text, size_t i, uint32_t& c) {
  const uint8_t b0 = static_cast<uint8_t>(text[i]);
  size_t n;
  uint32_t min;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const uint8_t b = static_cast<uint8_t>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

namespace {

bool isValidUtf8(std::string_view text) {
  uint32_t c = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = decodeUtf8(text, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// "[" and "{" end the translator's text, and so do the bytes that fold to them (bit 7 is
// dropped by its folding); a NUL would end the request. All of them become word breaks.
char breakEarlyEnds(uint8_t b) {
  const uint8_t low = b & 0x7F;
  return (low == '[' || low == '{' || b == 0) ? ' ' : static_cast<char>(b);
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isSentenceEnd(char c) {
  return c == '.' || c == '!' || c == '?' || c == ';' || c == ':';
}

// Cut points of one kind: piece ends after a sentence end or a comma followed by a blank (or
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

// The longest piece of `rest` ending at a cut point of `kind` whose translation is whole (given
// in `phonemes`); 0 when there is none. A longer prefix never translates shorter, so a binary
// search over the cut points finds it in a few translations.
size_t longestWholePrefix(std::string_view rest, CutKind kind, std::string& phonemes) {
  const size_t limit = rest.size() < MaxPieceText ? rest.size() : MaxPieceText;
  size_t points[MaxPieceText + 1];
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
  if (text.size() > MaxPieceText) return false;
  char request[MaxPieceText + 1];
  std::memcpy(request, text.data(), text.size());
  request[text.size()] = '\0';
  uint8_t buffer[RequestBufferSize];
  bool cut = false;
  const SpeakOutcome outcome = makeRequest(request, false, buffer, &cut);
  if (outcome != SpeakOutcome::Spoken || cut) return false;
  const void* end = std::memchr(buffer, TextEnd, RequestBufferSize);
  const size_t length = static_cast<const uint8_t*>(end) - buffer;
  if (length > MaxPiecePhonemes) return false;
  if (phonemes != nullptr) phonemes->assign(reinterpret_cast<const char*>(buffer), length);
  return true;
}

std::string foldEnglishText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  if (!isValidUtf8(text)) {
    for (char c : text) out += breakEarlyEnds(static_cast<uint8_t>(c));
    return out;
  }
  uint32_t c = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t n = decodeUtf8(text, i, c);
    if (c < 0x80) {
      out += breakEarlyEnds(static_cast<uint8_t>(c));
    } else {
      const char* plain = plainForm(c);
      out += *plain ? plain : " ";
    }
    i += n;
  }
  return out;
}

Piece nextEnglishPiece(std::string_view text, size_t& position) {
  // Blanks between pieces carry nothing; the first piece keeps the text as it stands.
  if (position > 0) {
    while (position < text.size() && isBlank(text[position])) ++position;
  }
  Piece piece;
  if (position >= text.size()) {
    // The empty text is one request all the same, which translates to a blank.
    if (text.empty()) translatesWhole(text, &piece.phonemes);
    position = text.size();
    return piece;
  }
  const std::string_view rest = text.substr(position);
  size_t length = 0;
  // Each search leaves the translation of its longest whole piece, so no piece is translated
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
    piece.text.assign(rest.substr(0, length));
    piece.phonemes = std::move(phonemes);
    position += length;
    return piece;
  }
  // A word too long for the engine even alone: as much of it as translates whole, then on
  // behind the word. The first piece keeps its leading blanks, so the word may begin behind
  // some.
  size_t word = 0;
  while (word < rest.size() && isBlank(rest[word])) ++word;
  while (word < rest.size() && !isBlank(rest[word])) ++word;
  size_t low = 1, high = word < MaxPieceText ? word : MaxPieceText;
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
  piece.text.assign(rest.substr(0, best));
  piece.phonemes = std::move(phonemes);
  piece.cut = true;
  position += word;
  return piece;
}

Piece nextPhoneticPiece(std::string_view text, size_t& position) {
  Piece piece;
  // Empty lines carry nothing.
  while (position < text.size() && (text[position] == '\n' || text[position] == '\r')) ++position;
  if (position >= text.size()) {
    position = text.size();
    return piece;
  }
  size_t lineEnd = text.find('\n', position);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  std::string_view line = text.substr(position, lineEnd - position);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() <= MaxRequestText) {
    piece.text.assign(line);
    position = lineEnd;
    return piece;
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
  piece.text.assign(line.substr(0, cut));
  piece.cut = true;
  position += cut;
  return piece;
}

}  // namespace lofivox
