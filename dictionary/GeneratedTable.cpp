// The pronouncing dictionary's generated tables. Their rows are kept in GeneratedTable.inc and
// HomographTable.inc, made by tools/gen-dictionary.py: data files rather than source, so that
// the formatter need not read their hundred thousand rows.
#include "dictionary/GeneratedTable.h"

#include <iterator>

namespace lofivox {

#include "dictionary/GeneratedTable.inc"
#include "dictionary/HomographTable.inc"

const size_t GeneratedTableSize = sizeof GeneratedTable - 1;
const size_t HomographTableSize = sizeof HomographTable - 1;
const size_t HomographTableRows = std::size(HomographTableStarts);

}  // namespace lofivox
