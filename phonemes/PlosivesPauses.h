// Closure and release parts of stops, and the phrase markers that cut the list into phrases.
// Tested by tests/PlosivesPauses_test.cpp.
#pragma once

namespace lofivox {

void expandPlosives();
void insertPauses();

}  // namespace lofivox
