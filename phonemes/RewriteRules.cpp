// Phoneme rewrite rules (to be built).
#include "phonemes/RewriteRules.h"

namespace lofivox {

void applyRewriteRules() {}

}  // namespace lofivox
