// Folding UTF-8 text to the letter rules' bytes: plain forms, decoding, early ends broken.
#include "text/TextFolding.h"

#include <cstdint>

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

}  // namespace

namespace {

// The folding itself; `origins`, when given, gets a row for each character past ASCII.
std::string fold(std::string_view text, FoldedOrigins* origins) {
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
      const size_t start = out.size();
      out += *plain ? plain : " ";
      if (origins != nullptr) origins->push_back({start, out.size() - start, i, n});
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string foldEnglishText(std::string_view text) {
  return fold(text, nullptr);
}

std::string foldEnglishText(std::string_view text, FoldedOrigins& origins) {
  origins.clear();
  return fold(text, &origins);
}

size_t originOf(const FoldedOrigins& origins, size_t folded) {
  // The last character past ASCII that starts at or before the byte.
  size_t low = 0, high = origins.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (origins[mid].foldedStart <= folded) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == 0) return folded;
  const FoldedCharacter& c = origins[low - 1];
  if (folded < c.foldedStart + c.foldedLength) return c.textStart;
  return c.textStart + c.textLength + (folded - c.foldedStart - c.foldedLength);
}

}  // namespace lofivox
