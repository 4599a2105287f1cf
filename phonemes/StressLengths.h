// Stress copy onto consonants and the length in frames of every list entry.
// Tested by tests/StressLengths_test.cpp.
#pragma once

namespace lofivox {

void copyStress();
void assignLengths();
void adjustLengths();

}  // namespace lofivox
