// The phoneme list and its one editing operation.
#include "phonemes/PhonemeList.h"

#include "phonemes/PhonemeTable.h"

namespace lofivox {

PhonemeList phonemeList;

int findEndMarker() {
  for (int k = 0; k < PhonemeListSize; ++k) {
    if (phonemeList.phoneme[k] == EndMarker) return k;
  }
  return -1;
}

bool insertPhoneme(uint8_t position, uint8_t phoneme, uint8_t length, uint8_t stress) {
  // A list whose EndMarker stands at 254 or 255 (or that has none) has no room: an insert would
  // overwrite its end or drop its last entry, so it is refused and the list stays whole.
  const int end = findEndMarker();
  if (end < 0 || end >= PhonemeListSize - 2) return false;
  for (int k = PhonemeListSize - 3; k >= position; --k) {
    phonemeList.phoneme[k + 1] = phonemeList.phoneme[k];
    phonemeList.length[k + 1] = phonemeList.length[k];
    phonemeList.stress[k + 1] = phonemeList.stress[k];
  }
  phonemeList.phoneme[position] = phoneme;
  phonemeList.length[position] = length;
  phonemeList.stress[position] = stress;
  return true;
}

std::string dumpPhonemeList(bool withStress) {
  std::string out;
  for (int k = 0; k < PhonemeListSize && phonemeList.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = phonemeList.phoneme[k];
    if (!out.empty()) out += ' ';
    if (p == ph::Space) {
      out += '_';
    } else if (p == PhraseMarker) {
      out += '|';
    } else if (*phonemeName(p) == '\0') {
      out += '*';
    } else {
      out += phonemeName(p);
    }
    if (withStress && phonemeList.stress[k] != 0) out += std::to_string(phonemeList.stress[k]);
  }
  return out;
}

}  // namespace lofivox
