// Phoneme text parser: two-character names first, then one-character names, then stress digits.
#include "phonemes/PhonemeParser.h"

#include <cstring>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

int findTwoCharacterName(uint8_t c1, uint8_t c2) {
  for (int p = 0; p < PhonemeCount; ++p) {
    const PhonemeRow& row = PhonemeTable[p];
    if (row.nameChar1 == c1 && row.nameChar2 != '*' && row.nameChar2 == c2) return p;
  }
  return -1;
}

int findOneCharacterName(uint8_t c1) {
  for (int p = 0; p < PhonemeCount; ++p) {
    const PhonemeRow& row = PhonemeTable[p];
    if (row.nameChar2 == '*' && row.nameChar1 == c1) return p;
  }
  return -1;
}

}  // namespace

bool parsePhonemeText(PhonemeInput& input, PhonemeList& list) {
  const uint8_t* const text = input.text;
  std::memset(list.stress, 0, sizeof list.stress);
  // Text without its end byte is refused before anything is read past the buffer.
  if (std::memchr(text, TextEnd, RequestBufferSize) == nullptr) {
    input.refusedAt = RequestBufferSize;
    return false;
  }

  int t = 0;
  int k = 0;  // at most 255: each entry takes at least one byte before the TextEnd
  for (;;) {
    const uint8_t c1 = text[t];
    if (c1 == TextEnd) {
      list.phoneme[k] = EndMarker;
      input.refusedAt = -1;
      return true;
    }
    const uint8_t c2 = text[t + 1];  // t stands before the TextEnd, so t + 1 <= 255
    int p = findTwoCharacterName(c1, c2);
    if (p >= 0) {
      list.phoneme[k] = list.source[k] = static_cast<uint8_t>(p);
      ++k;
      t += 2;
      continue;
    }
    p = findOneCharacterName(c1);
    if (p >= 0) {
      list.phoneme[k] = list.source[k] = static_cast<uint8_t>(p);
      ++k;
      t += 1;
      continue;
    }
    if (c1 >= '1' && c1 <= '8') {
      // A digit before the first entry has nothing to stress and is dropped.
      if (k > 0) list.stress[k - 1] = static_cast<uint8_t>(c1 - '0');
      t += 1;
      continue;
    }
    input.refusedAt = t;
    return false;
  }
}

std::string describeRefusedPhonemes(const PhonemeInput& input) {
  static_assert(RequestBufferSize == 256, "the message below names the buffer's size");
  const int at = input.refusedAt;
  if (at < 0 || at >= RequestBufferSize) return "phoneme text refused: no end within 256 bytes";
  std::string message = "phoneme text refused at character " + std::to_string(at + 1);
  const uint8_t c = input.text[at];
  if (c >= 33 && c < 127) {
    message += std::string(" ('") + static_cast<char>(c) + "')";
  } else {
    message += " (byte " + std::to_string(c) + ")";
  }
  return message;
}

}  // namespace lofivox
