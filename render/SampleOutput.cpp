// Timed sample output (to be built).
#include "render/SampleOutput.h"

namespace lofivox {

SampleOutput sampleOutput;

void resetSampleOutput() { sampleOutput = SampleOutput{0, {128, 128, 128, 128, 128}, 0}; }

}  // namespace lofivox
