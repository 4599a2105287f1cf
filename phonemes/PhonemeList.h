// The engine's working list of phonemes and its one editing operation, insertPhoneme.
// Tested by tests/PhonemeList_test.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace lofivox {

constexpr uint8_t EndMarker = 255;     // ends the list and a render chunk
constexpr uint8_t PhraseMarker = 254;  // phrase boundary, ends a render chunk
constexpr int PhonemeListSize = 256;

// Parallel arrays; entry k is the value of each at position k. The list runs from 0 to the
// first EndMarker; what lies behind it is stale and never part of the list. One list belongs
// to each rendering (in its PhonemeEngine); the phoneme stages take it first.
struct PhonemeList {
  uint8_t phoneme[PhonemeListSize];  // phoneme number 0..80, or EndMarker/PhraseMarker
  uint8_t length[PhonemeListSize];   // frames
  uint8_t stress[PhonemeListSize];   // 0 unstressed, 1..9 stressed
  uint8_t source[PhonemeListSize];   // the phoneme before the context rewrites: as the parser
                                     // read it, or the phoneme a rule inserted
};

// Moves the entries from position up by one and writes the new entry at position (its source
// is the phoneme itself). A list whose EndMarker stands at 254 or 255 is full: the insert is
// refused (result false) and the list stays as it was, so it never loses its end.
bool insertPhoneme(PhonemeList& list, uint8_t position, uint8_t phoneme, uint8_t length,
                   uint8_t stress);

// Position of the first EndMarker, or -1 when the list has none.
int findEndMarker(const PhonemeList& list);

// Test and trace helper: the list up to its EndMarker as names, e.g. "AY YX N S _ T S";
// "_" is a word gap, "|" a PhraseMarker, "*" an entry without a name, digits follow stresses.
std::string dumpPhonemeList(const PhonemeList& list, bool withStress = false);

}  // namespace lofivox
