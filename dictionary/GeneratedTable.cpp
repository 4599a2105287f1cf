// The pronouncing dictionary's generated tables. Their rows are kept in GeneratedTable.inc and
// HomographTable.inc, made by tools/gen-dictionary.py: data files rather than source, so that
// the formatter need not read their hundred thousand rows.
#include "dictionary/GeneratedTable.h"

#include <iterator>

#include "dictionary/TableSearch.h"

namespace lofivox {

#include "dictionary/GeneratedTable.inc"
#include "dictionary/HomographTable.inc"

const size_t GeneratedTableSize = sizeof GeneratedTable - 1;
const size_t HomographTableSize = sizeof HomographTable - 1;
const size_t HomographTableRows = std::size(HomographTableStarts);

namespace {

static_assert(std::size(GeneratedPhonemeCodes) == PhonemeCodeCount);
const GeneratedTables BuiltIn{{GeneratedTable, sizeof GeneratedTable - 1},
                              GeneratedPhonemeCodes,
                              {{HomographTable, sizeof HomographTable - 1},
                               HomographTableStarts,
                               std::size(HomographTableStarts)}};

}  // namespace

const GeneratedTables& generatedTables() {
  return BuiltIn;
}

}  // namespace lofivox
