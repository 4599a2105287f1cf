// The tagger's generated model (tagger/TaggerTable.inc, made by tools/gen-tagger.py), read by
// tagger/Tagger.cpp. Tested by tests/Tagger_test.cpp and tagger_table_test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/TableSearch.h"
#include "tagger/Tagger.h"

namespace lofivox {

// The cost of a tag as a sentence's first, and after the two tags before it (innermost the
// tag's, a sentence's second tag after Punctuation and the first), in eighths of a nat
// (-8 ln P).
extern const uint8_t TagStartCosts[TagCount];
extern const uint8_t TagTrigramCosts[TagCount][TagCount][TagCount];

// One row per word, sorted by word in byte order, each ended by '\n':
//   word     lower-case letters and apostrophes
//   codes    its tags, cheapest first, each 'A' + the tag's number; each but the cheapest then
//            a character of TaggerCostCharacters giving its cost above the cheapest
extern const char TaggerWords[];
extern const size_t TaggerWordsSize;       // bytes, without the closing 0
extern const uint16_t TaggerWordStarts[];  // the first byte of each row
extern const size_t TaggerWordCount;

// The same for word endings (the tags of a word the table does not list, by its longest listed
// ending, never the whole word), and the codes of a word with no listed ending.
extern const char TaggerEndings[];
extern const size_t TaggerEndingsSize;
extern const uint16_t TaggerEndingStarts[];
extern const size_t TaggerEndingCount;
extern const char TaggerNoEnding[];

// The cost characters, the character of cost 0 first.
extern const char TaggerCostCharacters[];

// The longest ending TaggerEndings lists, in letters.
extern const size_t TaggerLongestEnding;

// The model as the tagger reads it: built into the program (tagger/TaggerTable.cpp) or given at
// run time, once (tagger/LoadedTagger.cpp, the page's build, where it is empty until then and
// the tagger tags every word Unknown).
struct TaggerModel {
  const uint8_t* startCosts;        // TagStartCosts: TagCount costs; null when there is no model
  const uint8_t* trigramCosts;      // TagTrigramCosts: TagCount³ costs, [before][last][tag]
  SortedRows words;                 // TaggerWords and their starts
  SortedRows endings;               // TaggerEndings and their starts
  std::string_view noEnding;        // TaggerNoEnding
  std::string_view costCharacters;  // TaggerCostCharacters
  size_t longestEnding;             // TaggerLongestEnding
};

// The model of this build.
const TaggerModel& taggerModel();

}  // namespace lofivox
