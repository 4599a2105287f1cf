// Pitch contour and waveform generator (to be built).
#include "render/Waveform.h"

namespace lofivox {

int32_t frameStartSample[256];

}  // namespace lofivox
