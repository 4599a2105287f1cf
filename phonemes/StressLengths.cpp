// Stress copy and lengths (to be built).
#include "phonemes/StressLengths.h"

namespace lofivox {

void copyStress() {}
void assignLengths() {}
void adjustLengths() {}

}  // namespace lofivox
