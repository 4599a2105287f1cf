// The tagger's generated model. Its rows are kept in TaggerTable.inc, made by
// tools/gen-tagger.py: a data file rather than source, so that the formatter need not read its
// thousands of rows.
#include "tagger/TaggerTable.h"

#include <iterator>

namespace lofivox {

#include "tagger/TaggerTable.inc"

const size_t TaggerWordsSize = sizeof TaggerWords - 1;
const size_t TaggerEndingsSize = sizeof TaggerEndings - 1;
const size_t TaggerWordCount = std::size(TaggerWordStarts);
const size_t TaggerEndingCount = std::size(TaggerEndingStarts);

}  // namespace lofivox
