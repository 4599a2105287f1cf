// Plosive expansion and pause insertion (to be built).
#include "phonemes/PlosivesPauses.h"

namespace lofivox {

void expandPlosives() {}
void insertPauses() {}

}  // namespace lofivox
