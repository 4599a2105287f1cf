// Timed sample output: the clock advanced per handover by the TimeTable, one sample appended to
// the image per 50 time units, one handover behind. Tested by tests/SampleOutput_test.cpp.
#include "render/SampleOutput.h"

#include "sound/WaveImage.h"

namespace lofivox {

constexpr int TimeUnitsPerSample = 50;
constexpr int OutputKinds = 5;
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

// The clock is at most 49 units past a multiple of 50 and a step is at most 226 units, so one
// handover writes at most five samples: all pending values, or the first few of them.
int emitSamples(uint8_t kind, const uint8_t* values) {
  if (kind >= OutputKinds) return sampleOutput.position;
  const int32_t position = sampleOutput.position;
  const uint8_t step = TimeTable[sampleOutput.previousKind % OutputKinds][kind];
  // An utterance stays far below 2^31 units; should a caller never reset the clock, it wraps
  // (defined on unsigned) and the count stays within the five pending values.
  const int32_t newPosition = static_cast<int32_t>(static_cast<uint32_t>(position) + step);
  int count = newPosition / TimeUnitsPerSample - position / TimeUnitsPerSample;
  if (count > 5) count = 5;
  for (int i = 0; i < count; ++i) putSample(sampleOutput.pendingSamples[i]);
  for (int i = 0; i < 5; ++i) sampleOutput.pendingSamples[i] = values[i];
  sampleOutput.position = newPosition;
  sampleOutput.previousKind = kind;
  return newPosition;
}

int emitSample(uint8_t kind, uint8_t value) {
  const uint8_t values[5] = {value, value, value, value, value};
  return emitSamples(kind, values);
}

void resetSampleOutput() {
  sampleOutput = SampleOutput{
      0, {SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel}, FrameSamples};
}

}  // namespace lofivox
