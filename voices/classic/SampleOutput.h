// Timed sample output: an abstract clock advanced per handover by the TimeTable, one sample
// appended to the image per 50 time units. Tested by tests/SampleOutput_test.cpp.
#pragma once

#include <cstdint>
#include <cstring>

#include "voices/classic/WaveImage.h"

namespace lofivox {

constexpr int TimeUnitsPerSample = 50;
constexpr int OutputKinds = 5;
constexpr int HandoverValues = 5;  // values of one handover

enum OutputKind : uint8_t {
  FrameSamples = 0,        // five mixed samples of one voiced step
  UnvoicedNoiseClear = 1,  // a clear bit of an unvoiced pattern
  UnvoicedNoiseSet = 2,    // a set bit of an unvoiced pattern
  VoicedNoiseSet = 3,      // a set bit of a voiced pattern
  VoicedNoiseClear = 4,    // a clear bit of a voiced pattern
};

constexpr uint8_t SilenceLevel = 128;

// The clock, the values of the last handover and the image they are written into. Pending
// values carry over between passages and utterances; they start at silence, so that the first
// handover writes no click.
struct SampleOutput {
  int32_t position = 0;  // time units since the passage began; 50 to a sample
  // The values of the last handover, not yet written.
  uint8_t pendingSamples[HandoverValues] = {SilenceLevel, SilenceLevel, SilenceLevel, SilenceLevel,
                                            SilenceLevel};
  uint8_t previousKind = FrameSamples;  // OutputKind of the last handover
  WaveImage image;                      // where the samples go; none open: they are dropped
};

extern const uint8_t TimeTable[5][5];  // [previous kind][current kind] -> clock step

// Inline: the generator calls it once per step, and the noise player once per pattern bit.
// The clock is at most 49 units past a multiple of 50 and a step is at most 226 units, so one
// handover writes at most five samples: all pending values, or the first few of them.
inline int emitSamples(SampleOutput& out, uint8_t kind, const uint8_t* values) {
  if (kind >= OutputKinds) return out.position;
  const int32_t position = out.position;
  const uint8_t step = TimeTable[out.previousKind % OutputKinds][kind];
  // An utterance stays far below 2^31 units; should a caller never reset the clock, it wraps
  // (defined on unsigned) and the count stays within the five pending values.
  const int32_t newPosition = static_cast<int32_t>(static_cast<uint32_t>(position) + step);
  int count = newPosition / TimeUnitsPerSample - position / TimeUnitsPerSample;
  if (count > HandoverValues) count = HandoverValues;
  if (count > 0) putSamples(out.image, out.pendingSamples, count);
  std::memmove(out.pendingSamples, values, HandoverValues);
  out.position = newPosition;
  out.previousKind = kind;
  return newPosition;
}

inline int emitSample(SampleOutput& out, uint8_t kind, uint8_t value) {
  const uint8_t values[HandoverValues] = {value, value, value, value, value};
  return emitSamples(out, kind, values);
}

// Hands over the pattern bits firstBit .. firstBit + bitCount - 1 of `bytes` (bit 0 is bit 7
// of bytes[0]), each as one emitSample: a clear bit with kinds[0] and values[0], a set bit
// with kinds[1] and values[1]. The same output as that many emitSample calls.
void emitPatternBits(SampleOutput& out, const uint8_t* bytes, int firstBit, int bitCount,
                     const uint8_t kinds[2], const uint8_t values[2]);

// The clock alone: where the same handovers of pattern bits leave position and previousKind,
// writing nothing (for a voice that takes only the classic voice's timing).
void countPatternBits(SampleOutput& out, const uint8_t* bytes, int firstBit, int bitCount,
                      const uint8_t kinds[2]);

}  // namespace lofivox
