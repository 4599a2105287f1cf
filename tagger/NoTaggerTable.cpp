// An empty tagger model, for builds that leave the tagger's table out
// (-DLOFIVOX_TAGGER_TABLE=OFF, the default for the page): every word is then tagged Unknown,
// and every homograph takes its usual reading.
#include "tagger/TaggerTable.h"

namespace lofivox {

const uint8_t TagStartCosts[TagCount] = {};
const uint8_t TagTrigramCosts[TagCount][TagCount][TagCount] = {};
const char TaggerWords[] = "";
const size_t TaggerWordsSize = 0;
const char TaggerEndings[] = "";
const size_t TaggerEndingsSize = 0;
const char TaggerNoEnding[] = "";
const char TaggerCostCharacters[] = "";
const size_t TaggerLongestEnding = 0;

}  // namespace lofivox
