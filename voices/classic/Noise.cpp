// Sampled consonants: one-bit noise patterns played bit by bit into the timed output, as a
// fixed unvoiced stretch or as a short voiced stretch per glottal period.
// Tested by tests/Noise_test.cpp.
#include "voices/classic/Noise.h"

#include "voices/classic/RenderTables.h"
#include "voices/classic/SampleOutput.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

constexpr int PatternCount = 5;

// Only the low four bits count: a clear unvoiced bit plays (level AND 15) * 16.
const uint8_t NoiseLevels[PatternCount] = {24, 26, 23, 23, 23};

namespace {

constexpr uint8_t UnvoicedSetLevel = 80;
constexpr uint8_t VoicedSetLevel = 160;
constexpr uint8_t VoicedClearLevel = 96;

// Where the handovers of a stretch go: played into the output, or counted on its clock alone.
// The stretches' shapes are written once, below, for both.
template <bool Play>
void handOverBits(SampleOutput& out, const uint8_t* bytes, int firstBit, int bitCount,
                  const uint8_t kinds[2], const uint8_t values[2]) {
  if constexpr (Play) {
    emitPatternBits(out, bytes, firstBit, bitCount, kinds, values);
  } else {
    countPatternBits(out, bytes, firstBit, bitCount, kinds);
  }
}

// Samples the output holds: those of the image, or those its clock has passed since the passage
// began (the clock starts each passage at 0 and each handover writes every sample it passes).
template <bool Play>
int32_t samplesSoFar(const SampleOutput& out) {
  if constexpr (Play) {
    return static_cast<int32_t>(sampleCount(out.image));
  } else {
    return out.position / TimeUnitsPerSample;
  }
}

// The stretch is the tail of the row: its last (length + 1) bytes, wherever the frame is.
template <bool Play>
void unvoiced(ClassicState& s, uint8_t row, uint8_t length, uint8_t frame) {
  const uint8_t* bytes = NoisePatterns[row] + (255 - length);
  const uint8_t clearLevel = static_cast<uint8_t>((NoiseLevels[row] & 15) * 16);
  // Indexed by the bit: noise bits are random, so a branch on them would mostly be mispredicted.
  const uint8_t kinds[2] = {UnvoicedNoiseClear, UnvoicedNoiseSet};
  const uint8_t levels[2] = {clearLevel, UnvoicedSetLevel};
  const int bits = (length + 1) * 8;
  handOverBits<Play>(s.output, bytes, 0, 1, kinds, levels);
  // The pair of frames starts where the stretch's first sample goes.
  const int32_t start = samplesSoFar<Play>(s.output);
  s.frameStartSample[frame] = start;
  s.frameStartSample[static_cast<uint8_t>(frame + 1)] = start;
  handOverBits<Play>(s.output, bytes, 1, bits - 1, kinds, levels);
}

// Consecutive periods read on through the row, wrapping at its end, instead of repeating it.
template <bool Play>
void voiced(ClassicState& s, uint8_t row, uint8_t frame) {
  const uint8_t count = static_cast<uint8_t>((s.frames.pitch[frame] >> 4) + 1);
  const uint8_t kinds[2] = {VoicedNoiseClear, VoicedNoiseSet};  // indexed by the bit, as above
  const uint8_t levels[2] = {VoicedClearLevel, VoicedSetLevel};
  const uint8_t position = s.voicedNoisePosition;
  // The bytes up to the row's end, then those from its start.
  const int rowLeft = NoisePatternBytes - position;
  const int beforeEnd = count < rowLeft ? count : rowLeft;
  handOverBits<Play>(s.output, NoisePatterns[row] + position, 0, beforeEnd * 8, kinds, levels);
  handOverBits<Play>(s.output, NoisePatterns[row], 0, (count - beforeEnd) * 8, kinds, levels);
  s.voicedNoisePosition = static_cast<uint8_t>(position + count);
}

template <bool Play>
void noise(ClassicState& s, uint8_t frame, uint8_t noiseByte) {
  const uint8_t row = static_cast<uint8_t>((noiseByte & NoisePatternMask) - 1);
  if (row >= PatternCount) return;  // a byte naming no pattern plays nothing
  const uint8_t unvoicedLength = noiseByte & UnvoicedNoiseMask;
  if (unvoicedLength != 0) {
    unvoiced<Play>(s, row, unvoicedLength, frame);
  } else {
    voiced<Play>(s, row, frame);
  }
}

}  // namespace

void playNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte) {
  noise<true>(s, frame, noiseByte);
}

void countNoise(ClassicState& s, uint8_t frame, uint8_t noiseByte) {
  noise<false>(s, frame, noiseByte);
}

}  // namespace lofivox
