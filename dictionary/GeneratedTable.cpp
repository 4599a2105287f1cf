// The pronouncing dictionary's generated table. Its rows are kept in GeneratedTable.inc, made
// by tools/gen-dictionary.py: a data file rather than source, so that the formatter need not
// read its hundred thousand rows.
#include "dictionary/GeneratedTable.h"

namespace lofivox {

#include "dictionary/GeneratedTable.inc"

const size_t GeneratedTableSize = sizeof GeneratedTable - 1;

}  // namespace lofivox
