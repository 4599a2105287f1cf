// Stress copy onto consonants and the length in frames of every list entry.
// Tested by tests/StressLengths_test.cpp.
#pragma once

#include "phonemes/PhonemeList.h"

namespace lofivox {

void copyStress(PhonemeList& list);
void assignLengths(PhonemeList& list);
void adjustLengths(PhonemeList& list);

}  // namespace lofivox
