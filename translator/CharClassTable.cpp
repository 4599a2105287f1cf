// Character classes (to be built).
#include "translator/CharClassTable.h"

namespace lofivox {

const uint8_t CharClassTable[96] = {};

}  // namespace lofivox
