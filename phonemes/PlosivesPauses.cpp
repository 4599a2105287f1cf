// Plosive expansion (each released stop gets its two parts as entries of their own) and pause
// insertion (PhraseMarkers after punctuation and at breath points of long stretches).
#include "phonemes/PlosivesPauses.h"

#include <cstdint>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

// A stretch of speech whose summed length reaches this many frames is broken into phrases.
constexpr uint8_t PhraseLengthLimit = 232;
constexpr uint8_t BreathPauseLength = 4;  // frames of the Q that replaces the breath point
constexpr int NoPosition = -1;

// An unvoiced stop stays a single entry before a closure or /H or /X, looking past word gaps;
// before the EndMarker, or anything else, it is released.
bool isReleased(const PhonemeList& list, int i) {
  const uint8_t p = list.phoneme[i];
  if (!(classFlags(p) & UnvoicedStop)) return true;
  int j = i + 1;
  while (j < PhonemeListSize && list.phoneme[j] == ph::Space) ++j;
  if (j >= PhonemeListSize) return true;
  const uint8_t next = list.phoneme[j];
  if (next == EndMarker) return true;
  return !((classFlags(next) & Closure) || next == ph::SlashH || next == ph::SlashX);
}

// Inserts the stop's two parts behind it with their table lengths and the stop's stress. A
// stop gets both parts or none: with room for only one, it stays a single entry.
bool addStopParts(PhonemeList& list, int i) {
  // Two inserts need the EndMarker at 252 or lower: each one refuses a marker past 253.
  const int end = findEndMarker(list);
  if (end < 0 || end > PhonemeListSize - 4) return false;
  const uint8_t p = list.phoneme[i];
  const uint8_t stress = list.stress[i];
  const uint8_t part1 = static_cast<uint8_t>(p + 1);
  const uint8_t part2 = static_cast<uint8_t>(p + 2);
  return insertPhoneme(list, static_cast<uint8_t>(i + 1), part1, unstressedLength(part1), stress) &&
         insertPhoneme(list, static_cast<uint8_t>(i + 2), part2, unstressedLength(part2), stress);
}

}  // namespace

void expandPlosives(PhonemeList& list) {
  int i = 0;
  while (i < PhonemeListSize && list.phoneme[i] != EndMarker) {
    const bool isStop = classFlags(list.phoneme[i]) & Stop;
    if (isStop && isReleased(list, i) && addStopParts(list, i)) {
      i += 3;  // behind the two new parts; the entry there existed before the insert
    } else {
      ++i;
    }
  }
}

// The walk keeps the running sum s of lengths since the last break and the most recent word
// gap w of the current phrase. s is 8-bit on purpose: an addition past 255 wraps (230 + 30
// gives 4) and the threshold is tested on the wrapped value, so such a phrase stays whole in
// the list; the chunker cuts it for rendering.
void insertPauses(PhonemeList& list) {
  uint8_t s = 0;
  int w = NoPosition;
  int phraseStart = 0;  // first entry of the current phrase
  int c = 0;
  while (c < PhonemeListSize && list.phoneme[c] != EndMarker) {
    const uint8_t p = list.phoneme[c];
    s = static_cast<uint8_t>(s + list.length[c]);
    if (s >= PhraseLengthLimit) {
      if (w != NoPosition) {
        // The last word gap becomes a short glottal stop ending the phrase; the entries after
        // it are summed again in the next one.
        if (insertPhoneme(list, static_cast<uint8_t>(w + 1), PhraseMarker, 0, 0)) {
          list.phoneme[w] = ph::Q;
          list.length[w] = BreathPauseLength;
          list.stress[w] = 0;
          s = 0;
          c = w + 2;
          phraseStart = c;
          w = NoPosition;
          continue;
        }
      } else if (c > phraseStart) {
        // No word gap in this phrase: cut it right before the entry that reached the limit,
        // which starts the next phrase and is summed again there.
        if (insertPhoneme(list, static_cast<uint8_t>(c), PhraseMarker, 0, 0)) {
          s = 0;
          c = c + 1;
          phraseStart = c;
          continue;
        }
      }
      // A phrase's own first entry is never cut off, and a full list takes no marker: the
      // walk goes on as if no limit had been reached.
    }
    if (p != PhraseMarker && (mannerFlags(p) & Punctuation)) {
      if (insertPhoneme(list, static_cast<uint8_t>(c + 1), PhraseMarker, 0, 0)) {
        s = 0;
        c = c + 2;
        phraseStart = c;
        w = NoPosition;
        continue;
      }
    }
    if (p == ph::Space) w = c;
    ++c;
  }
}

}  // namespace lofivox
