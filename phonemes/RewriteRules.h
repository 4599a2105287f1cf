// Context rewriting of the parsed list: glides, syllabic consonants, glottal stops,
// affricates and the context forms of R, L, S, K, G, T, D and UW.
// Tested by tests/RewriteRules_test.cpp.
#pragma once

#include "phonemes/PhonemeList.h"

namespace lofivox {

void applyRewriteRules(PhonemeList& list);

}  // namespace lofivox
