// Empty generated tables, for builds that leave the dictionary's table out
// (-DLOFIVOX_DICTIONARY_TABLE=OFF, the default for the page): the lookup then has the user's
// entries and the hand-kept list only, every other word goes to the letter rules, and no
// homograph is read by its part of speech.
#include "dictionary/GeneratedTable.h"
#include "dictionary/TableSearch.h"

namespace lofivox {

const char* const GeneratedPhonemeCodes[94] = {};
const char GeneratedTable[] = "";
const size_t GeneratedTableSize = 0;
const char HomographTable[] = "";
const size_t HomographTableSize = 0;
const uint16_t HomographTableStarts[1] = {};
const size_t HomographTableRows = 0;

namespace {

const GeneratedTables None{{}, GeneratedPhonemeCodes, {{}, HomographTableStarts, 0}};

}  // namespace

const GeneratedTables& generatedTables() {
  return None;
}

}  // namespace lofivox
