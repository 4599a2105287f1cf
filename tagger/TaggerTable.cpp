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

namespace {

const TaggerModel BuiltIn{
    TagStartCosts,
    &TagTrigramCosts[0][0][0],
    {{TaggerWords, sizeof TaggerWords - 1}, TaggerWordStarts, std::size(TaggerWordStarts)},
    {{TaggerEndings, sizeof TaggerEndings - 1}, TaggerEndingStarts, std::size(TaggerEndingStarts)},
    TaggerNoEnding,
    TaggerCostCharacters,
    TaggerLongestEnding};

}  // namespace

const TaggerModel& taggerModel() {
  return BuiltIn;
}

}  // namespace lofivox
