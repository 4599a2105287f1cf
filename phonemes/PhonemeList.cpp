// The phoneme list and its one editing operation.
#include "phonemes/PhonemeList.h"

#include <cstring>

#include "phonemes/PhonemeTable.h"

namespace lofivox {

int findEndMarker(const PhonemeList& list) {
  for (int k = 0; k < PhonemeListSize; ++k) {
    if (list.phoneme[k] == EndMarker) return k;
  }
  return -1;
}

bool insertPhoneme(PhonemeList& list, uint8_t position, uint8_t phoneme, uint8_t length,
                   uint8_t stress) {
  // A list whose EndMarker stands at 254 or 255 (or that has none) has no room: an insert would
  // overwrite its end or drop its last entry, so it is refused and the list stays whole.
  const int end = findEndMarker(list);
  if (end < 0 || end >= PhonemeListSize - 2) return false;
  // Positions position..253 move to position + 1..254: what stands at 255 is never moved.
  if (position <= PhonemeListSize - 3) {
    const size_t count = static_cast<size_t>(PhonemeListSize - 2 - position);
    for (uint8_t* column : {list.phoneme, list.length, list.stress, list.source}) {
      std::memmove(column + position + 1, column + position, count);
    }
  }
  list.phoneme[position] = phoneme;
  list.length[position] = length;
  list.stress[position] = stress;
  list.source[position] = phoneme;
  return true;
}

std::string dumpPhonemeList(const PhonemeList& list, bool withStress) {
  std::string out;
  for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = list.phoneme[k];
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
    if (withStress && list.stress[k] != 0) out += std::to_string(list.stress[k]);
  }
  return out;
}

}  // namespace lofivox
