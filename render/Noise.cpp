// Sampled consonants: one-bit noise patterns played bit by bit into the timed output, as a
// fixed unvoiced stretch or as a short voiced stretch per glottal period.
// Tested by tests/Noise_test.cpp.
#include "render/Noise.h"

#include "render/FrameBuilder.h"
#include "render/RenderTables.h"
#include "render/SampleOutput.h"
#include "render/Waveform.h"
#include "sound/WaveImage.h"

namespace lofivox {

constexpr int PatternCount = 5;

// Only the low four bits count: a clear unvoiced bit plays (level AND 15) * 16.
const uint8_t NoiseLevels[PatternCount] = {24, 26, 23, 23, 23};

uint8_t voicedNoisePosition = 0;

namespace {

constexpr uint8_t UnvoicedSetLevel = 80;
constexpr uint8_t VoicedSetLevel = 160;
constexpr uint8_t VoicedClearLevel = 96;

// The stretch is the tail of the row: its last (length + 1) bytes, wherever the frame is.
void playUnvoiced(uint8_t row, uint8_t length, uint8_t frame) {
  const uint8_t* bytes = NoisePatterns[row] + (255 - length);
  const uint8_t clearLevel = static_cast<uint8_t>((NoiseLevels[row] & 15) * 16);
  // Indexed by the bit: noise bits are random, so a branch on them would mostly be mispredicted.
  const uint8_t kinds[2] = {UnvoicedNoiseClear, UnvoicedNoiseSet};
  const uint8_t levels[2] = {clearLevel, UnvoicedSetLevel};
  const int bits = (length + 1) * 8;
  emitPatternBits(bytes, 0, 1, kinds, levels);
  // The pair of frames starts where the stretch's first sample goes.
  const int32_t start = static_cast<int32_t>(sampleCount());
  frameStartSample[frame] = start;
  frameStartSample[static_cast<uint8_t>(frame + 1)] = start;
  emitPatternBits(bytes, 1, bits - 1, kinds, levels);
}

// Consecutive periods read on through the row, wrapping at its end, instead of repeating it.
void playVoiced(uint8_t row, uint8_t frame) {
  const uint8_t count = static_cast<uint8_t>((frameTables.pitch[frame] >> 4) + 1);
  const uint8_t kinds[2] = {VoicedNoiseClear, VoicedNoiseSet};  // indexed by the bit, as above
  const uint8_t levels[2] = {VoicedClearLevel, VoicedSetLevel};
  const uint8_t position = voicedNoisePosition;
  // The bytes up to the row's end, then those from its start.
  const int beforeEnd = count < 256 - position ? count : 256 - position;
  emitPatternBits(NoisePatterns[row] + position, 0, beforeEnd * 8, kinds, levels);
  emitPatternBits(NoisePatterns[row], 0, (count - beforeEnd) * 8, kinds, levels);
  voicedNoisePosition = static_cast<uint8_t>(position + count);
}

}  // namespace

void playNoise(uint8_t frame, uint8_t noiseByte) {
  const uint8_t row = static_cast<uint8_t>((noiseByte & NoisePatternMask) - 1);
  if (row >= PatternCount) return;  // a byte naming no pattern plays nothing
  const uint8_t unvoiced = noiseByte & UnvoicedNoiseMask;
  if (unvoiced != 0) {
    playUnvoiced(row, unvoiced, frame);
  } else {
    playVoiced(row, frame);
  }
}

}  // namespace lofivox
