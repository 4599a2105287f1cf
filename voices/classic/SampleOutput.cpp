// Timed sample output: the clock advanced per handover by the TimeTable, one sample appended to
// the image per 50 time units, one handover behind. Tested by tests/SampleOutput_test.cpp.
#include "voices/classic/SampleOutput.h"

#include <climits>
#include <cstring>

#include "voices/classic/WaveImage.h"

namespace lofivox {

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

namespace {

inline int patternBit(const uint8_t* bytes, int i) {
  return (bytes[i >> 3] >> (7 - (i & 7))) & 1;
}

// The noise player's fast path. After one single-value handover every pending value is the
// same, and between two noise kinds the clock moves at most 100 units, so each handover
// writes 0, 1 or 2 copies of the last value. The run keeps the clock's remainder, the write
// position and the last bit in locals, and writes two copies every time (the second is
// scratch unless it counts); the image is grown beforehand for the worst case.
constexpr int MostNoiseUnits = 2 * TimeUnitsPerSample;  // the largest step it takes
constexpr int NoiseValues = 2;                          // copies written per handover

// Indexed by the clock's remainder plus a step (0..149): samples passed and the remainder after.
struct NoiseClock {
  uint8_t samples[TimeUnitsPerSample + MostNoiseUnits];
  uint8_t rest[TimeUnitsPerSample + MostNoiseUnits];
};

constexpr NoiseClock buildNoiseClock() {
  NoiseClock clock{};
  for (int r = 0; r < TimeUnitsPerSample + MostNoiseUnits; ++r) {
    clock.samples[r] = static_cast<uint8_t>(r / TimeUnitsPerSample);
    clock.rest[r] = static_cast<uint8_t>(r % TimeUnitsPerSample);
  }
  return clock;
}
constexpr NoiseClock BitClock = buildNoiseClock();

bool bitRunFits(SampleOutput& out, const uint8_t kinds[2], int bitCount) {
  const int32_t position = out.position;
  if (out.image.start == nullptr || position < 0) return false;
  if (position > INT32_MAX - MostNoiseUnits * bitCount) return false;
  for (int a = 0; a < 2; ++a) {
    for (int b = 0; b < 2; ++b) {
      if (kinds[a] >= OutputKinds || kinds[b] >= OutputKinds) return false;
      if (TimeTable[kinds[a]][kinds[b]] > MostNoiseUnits) return false;
    }
  }
  while (out.image.end - out.image.writePosition < NoiseValues * bitCount) growImage(out.image);
  return true;
}

// Bits first .. end - 1 after a handover of the bit `previous`, as the fast path plays them.
void runBits(SampleOutput& out, const uint8_t* bytes, int first, int end, const uint8_t kinds[2],
             const uint8_t values[2], int previous) {
  const uint8_t steps[2][2] = {{TimeTable[kinds[0]][kinds[0]], TimeTable[kinds[0]][kinds[1]]},
                               {TimeTable[kinds[1]][kinds[0]], TimeTable[kinds[1]][kinds[1]]}};
  const uint16_t twice[2] = {static_cast<uint16_t>(values[0] * 0x0101),
                             static_cast<uint16_t>(values[1] * 0x0101)};
  uint8_t* const from = out.image.writePosition;
  uint8_t* at = from;
  const int32_t startRest = out.position % TimeUnitsPerSample;
  int32_t rest = startRest;
  const auto play = [&](int set) {
    std::memcpy(at, &twice[previous], NoiseValues);  // the previous bit's value, pending
    const int32_t units = rest + steps[previous][set];
    at += BitClock.samples[units];
    rest = BitClock.rest[units];
    previous = set;
  };
  int i = first;
  for (; i < end && (i & 7) != 0; ++i) play(patternBit(bytes, i));
  for (; i + 8 <= end; i += 8) {
    const unsigned byte = bytes[i >> 3];
    for (int bit = 7; bit >= 0; --bit) play((byte >> bit) & 1);
  }
  for (; i < end; ++i) play(patternBit(bytes, i));
  out.image.writePosition = at;
  // Every sample passed was written: the clock moved by the samples and the change of rest.
  out.position += static_cast<int32_t>(at - from) * TimeUnitsPerSample + rest - startRest;
  out.previousKind = kinds[previous];
  std::memset(out.pendingSamples, values[previous], HandoverValues);
}

}  // namespace

void emitPatternBits(SampleOutput& out, const uint8_t* bytes, int firstBit, int bitCount,
                     const uint8_t kinds[2], const uint8_t values[2]) {
  if (bitCount <= 0) return;
  // The first bit one by one: whatever the last handover was, it leaves equal pending values.
  const int first = patternBit(bytes, firstBit);
  emitSample(out, kinds[first], values[first]);
  const int end = firstBit + bitCount;
  if (bitRunFits(out, kinds, bitCount - 1)) {
    runBits(out, bytes, firstBit + 1, end, kinds, values, first);
    return;
  }
  for (int i = firstBit + 1; i < end; ++i) {
    const int set = patternBit(bytes, i);
    emitSample(out, kinds[set], values[set]);
  }
}

void countPatternBits(SampleOutput& out, const uint8_t* bytes, int firstBit, int bitCount,
                      const uint8_t kinds[2]) {
  if (bitCount <= 0) return;
  uint32_t position = static_cast<uint32_t>(out.position);  // wraps as emitSamples' clock does
  uint8_t previous = out.previousKind;
  for (int i = firstBit; i < firstBit + bitCount; ++i) {
    const uint8_t kind = kinds[patternBit(bytes, i)];
    if (kind >= OutputKinds) continue;  // emitSamples hands over nothing for it
    position += TimeTable[previous % OutputKinds][kind];
    previous = kind;
  }
  out.position = static_cast<int32_t>(position);
  out.previousKind = previous;
}

}  // namespace lofivox
