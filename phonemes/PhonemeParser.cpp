// Phoneme text parser: two-character names first, then one-character names, then stress digits.
#include "phonemes/PhonemeParser.h"

#include <cstring>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

uint8_t phonemeText[PhonemeTextSize];
static int lastRefusedPosition = -1;  // text position of the last refusal, -1 after success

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

int refusedPosition() {
  return lastRefusedPosition;
}

bool parsePhonemeText() {
  std::memset(phonemeList.stress, 0, sizeof phonemeList.stress);
  // Text without its end byte is refused before anything is read past the buffer.
  if (std::memchr(phonemeText, TextEnd, PhonemeTextSize) == nullptr) {
    lastRefusedPosition = PhonemeTextSize;
    return false;
  }

  int t = 0;
  int k = 0;  // at most 255: each entry takes at least one byte before the TextEnd
  for (;;) {
    const uint8_t c1 = phonemeText[t];
    if (c1 == TextEnd) {
      phonemeList.phoneme[k] = EndMarker;
      lastRefusedPosition = -1;
      return true;
    }
    const uint8_t c2 = phonemeText[t + 1];  // t stands before the TextEnd, so t + 1 <= 255
    int p = findTwoCharacterName(c1, c2);
    if (p >= 0) {
      phonemeList.phoneme[k++] = static_cast<uint8_t>(p);
      t += 2;
      continue;
    }
    p = findOneCharacterName(c1);
    if (p >= 0) {
      phonemeList.phoneme[k++] = static_cast<uint8_t>(p);
      t += 1;
      continue;
    }
    if (c1 >= '1' && c1 <= '8') {
      // A digit before the first entry has nothing to stress and is dropped.
      if (k > 0) phonemeList.stress[k - 1] = static_cast<uint8_t>(c1 - '0');
      t += 1;
      continue;
    }
    lastRefusedPosition = t;
    return false;
  }
}

}  // namespace lofivox
