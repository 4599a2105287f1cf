// Stress copy onto consonants, the table length of every entry, and the two passes that
// change lengths by context (before punctuation, then by neighbours).
#include "phonemes/StressLengths.h"

#include <cstdint>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

// Lengths and stresses are unsigned 8-bit. Lengthening saturates at 255, so that a vowel
// lengthened again and again by a run of marks never wraps to a short or zero length;
// shortening stays on plain 8-bit values, since it only ever meets lengths of 5 or more.
uint8_t lengthened(int length) {
  return static_cast<uint8_t>(length > 255 ? 255 : length);
}

// Stress values 1..127 count as stressed; 0 and 128..255 as unstressed.
bool isStressed(uint8_t stress) {
  return stress >= 1 && stress <= 127;
}

uint8_t phonemeAt(const PhonemeList& list, int k) {
  return list.phoneme[static_cast<uint8_t>(k)];
}

bool isUnvoicedFricative(uint8_t p) {
  return (mannerFlags(p) & Fricative) && !(classFlags(p) & Voiced);
}

// Pass A, one mark: lengthen every entry from the vowel at v up to the mark at mark - 1,
// unvoiced fricatives excepted.
void lengthenBeforeMark(PhonemeList& list, int v, int mark) {
  for (int k = v; k < mark; ++k) {
    if (isUnvoicedFricative(list.phoneme[k])) continue;
    const uint8_t length = list.length[k];
    list.length[k] = lengthened(length + length / 2 + 1);
  }
}

// Pass A: the stretch from the last vowel up to each punctuation mark is lengthened. The
// backward search never examines position 0; reaching it ends the pass, and so does a mark at
// position 0, which has nothing before it to search.
void lengthenBeforePunctuation(PhonemeList& list) {
  int x = 0;
  for (;;) {
    while (x < PhonemeListSize && list.phoneme[x] != EndMarker &&
           !(mannerFlags(list.phoneme[x]) & Punctuation)) {
      ++x;
    }
    if (x >= PhonemeListSize || list.phoneme[x] == EndMarker) return;
    const int mark = x;
    do {
      --x;
      if (x <= 0) return;
    } while (!(classFlags(list.phoneme[x]) & Vowel));
    lengthenBeforeMark(list, x, mark);
    x = mark + 1;
  }
}

// Pass B, case 1: a vowel is lengthened before a voiced consonant and shortened by an eighth
// before an unvoiced stop or the end of the list; before RX or LX and a consonant it loses 1.
void adjustVowel(PhonemeList& list, int i) {
  uint8_t& length = list.length[i];
  const uint8_t next = phonemeAt(list, i + 1);
  const uint8_t nextFlags =
      next == EndMarker ? uint8_t{Consonant | UnvoicedStop} : classFlags(next);
  if (nextFlags & Consonant) {
    if (nextFlags & Voiced) {
      length = lengthened(length + length / 4 + 1);
    } else if (nextFlags & UnvoicedStop) {
      length = static_cast<uint8_t>(length - length / 8);
    }
  } else if ((next == ph::RX || next == ph::LX) &&
             (classFlags(phonemeAt(list, i + 2)) & Consonant)) {
    length = static_cast<uint8_t>(length - 1);
  }
}

// Pass B, case 2: a nasal before a stop, and that stop, get fixed lengths.
void adjustNasal(PhonemeList& list, int i) {
  const uint8_t next = phonemeAt(list, i + 1);
  if (next != EndMarker && (classFlags(next) & Stop)) {
    list.length[i] = 5;
    list.length[static_cast<uint8_t>(i + 1)] = 6;
  }
}

// Pass B, case 3: a stop followed, past any word gaps, by another stop: both are halved plus 1.
void adjustStopRun(PhonemeList& list, int i) {
  int j = i + 1;
  while (j < PhonemeListSize && list.phoneme[j] == ph::Space) ++j;
  if (j >= PhonemeListSize) return;
  const uint8_t next = list.phoneme[j];
  if (next == EndMarker || !(classFlags(next) & Stop)) return;
  list.length[j] = static_cast<uint8_t>(list.length[j] / 2 + 1);
  list.length[i] = static_cast<uint8_t>(list.length[i] / 2 + 1);
}

// Pass B, case 4: a liquid right after a stop loses 2.
void adjustLiquid(PhonemeList& list, int i) {
  const uint8_t previous = i == 0 ? uint8_t{ph::Space} : list.phoneme[i - 1];
  if (classFlags(previous) & Stop) {
    list.length[i] = static_cast<uint8_t>(list.length[i] - 2);
  }
}

// Pass B: one forward pass; the first case whose class the entry belongs to decides. Later
// entries changed here (the stop after a nasal, the next stop of a run) are met with their
// changed lengths.
void adjustByNeighbours(PhonemeList& list) {
  for (int i = 0; i < PhonemeListSize && list.phoneme[i] != EndMarker; ++i) {
    const uint8_t p = list.phoneme[i];
    if (classFlags(p) & Vowel) {
      adjustVowel(list, i);
    } else if (mannerFlags(p) & Nasal) {
      adjustNasal(list, i);
    } else if (classFlags(p) & Stop) {
      adjustStopRun(list, i);
    } else if (mannerFlags(p) & Liquid) {
      adjustLiquid(list, i);
    }
  }
}

}  // namespace

// A consonant right before a stressed vowel takes the vowel's stress plus 1 (8 gives 9).
void copyStress(PhonemeList& list) {
  for (int i = 0; i < PhonemeListSize && list.phoneme[i] != EndMarker; ++i) {
    if (!(classFlags(list.phoneme[i]) & Consonant)) continue;
    const uint8_t next = phonemeAt(list, i + 1);
    const uint8_t stress = list.stress[static_cast<uint8_t>(i + 1)];
    if (next != EndMarker && (classFlags(next) & Vowel) && isStressed(stress)) {
      list.stress[i] = static_cast<uint8_t>(stress + 1);
    }
  }
}

void assignLengths(PhonemeList& list) {
  for (int i = 0; i < PhonemeListSize && list.phoneme[i] != EndMarker; ++i) {
    const uint8_t p = list.phoneme[i];
    list.length[i] = isStressed(list.stress[i]) ? stressedLength(p) : unstressedLength(p);
  }
}

void adjustLengths(PhonemeList& list) {
  lengthenBeforePunctuation(list);
  adjustByNeighbours(list);
}

}  // namespace lofivox
