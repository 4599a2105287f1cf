// Closure and release parts of stops, and the phrase markers that cut the list into phrases.
// Tested by tests/PlosivesPauses_test.cpp.
#pragma once

#include "phonemes/PhonemeList.h"

namespace lofivox {

void expandPlosives(PhonemeList& list);
void insertPauses(PhonemeList& list);

}  // namespace lofivox
