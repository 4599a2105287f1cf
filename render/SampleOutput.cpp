// Timed sample output: the clock advanced per handover by the TimeTable, one sample appended to
// the image per 50 time units, one handover behind. Tested by tests/SampleOutput_test.cpp.
#include "render/SampleOutput.h"

#include "sound/WaveImage.h"

namespace lofivox {

constexpr uint8_t SilenceLevel = 128;

// Pending values start at silence, so the first handover after program start writes no click.
SampleOutput sampleOutput = {
    0, {SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel}, FrameSamples};

// clang-format off
const uint8_t TimeTable[OutputKinds][OutputKinds] = {
  // current:  0    1    2    3    4        previous
  {          162, 167, 167, 127, 128 },  // 0 FrameSamples
  {          226,  60,  60,   0,   0 },  // 1 UnvoicedNoiseClear
  {          225,  60,  59,   0,   0 },  // 2 UnvoicedNoiseSet
  {          200,   0,   0,  54,  55 },  // 3 VoicedNoiseSet
  {          199,   0,   0,  54,  54 },  // 4 VoicedNoiseClear
};
// clang-format on

void resetSampleOutput() {
  sampleOutput = SampleOutput{
      0, {SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel}, FrameSamples};
}

}  // namespace lofivox
