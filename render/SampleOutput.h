// Timed sample output: an abstract clock advanced per handover by the TimeTable, one sample
// appended to the image per 50 time units. Tested by tests/SampleOutput_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

enum OutputKind : uint8_t {
  FrameSamples = 0,        // five mixed samples of one voiced step
  UnvoicedNoiseClear = 1,  // a clear bit of an unvoiced pattern
  UnvoicedNoiseSet = 2,    // a set bit of an unvoiced pattern
  VoicedNoiseSet = 3,      // a set bit of a voiced pattern
  VoicedNoiseClear = 4,    // a clear bit of a voiced pattern
};

struct SampleOutput {
  int32_t position;           // time units since the synthesis began; 50 to a sample
  uint8_t pendingSamples[5];  // values of the last handover, not yet written
  uint8_t previousKind;       // OutputKind of the last handover
};

extern SampleOutput sampleOutput;  // engine state; pending values carry over between utterances

extern const uint8_t TimeTable[5][5];  // [previous kind][current kind] -> clock step

int emitSamples(uint8_t kind, const uint8_t* values);
int emitSample(uint8_t kind, uint8_t value);

// Program-start state: position 0, pending samples at silence (128), previous kind 0.
void resetSampleOutput();

}  // namespace lofivox
