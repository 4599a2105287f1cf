// Tests of the pitch contour and the waveform generator: the oscillator tables, the ramps before
// a period and a question mark, and the handovers of voiced steps and periods.
#include "voices/classic/Waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "phonemes/PhonemeTable.h"
#include "tests/RenderTestSupport.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/Noise.h"
#include "voices/classic/RenderTables.h"
#include "voices/classic/VoiceSettings.h"

namespace lofivox {
namespace {

using test::appendHandovers;
using test::appendPatternBits;
using test::chunkOf;
using test::currentOutput;
using test::Handover;
using test::replay;

// Each test starts from a classic voice at program start.
class ContourTest : public ::testing::Test {
 protected:
  ClassicState s;
};

class GeneratorTest : public test::ImageFixture {};

std::vector<int> pitches(const FrameTables& t, int first, int last) {
  return std::vector<int>(t.pitch + first, t.pitch + last + 1);
}

std::vector<int> ramp(int from, int step, int count) {
  std::vector<int> values;
  for (int i = 0; i < count; ++i) values.push_back(from + i * step);
  return values;
}

TEST(OscillatorTablesTest, SineTable) {
  const int start[] = {0, 3, 6, 9, 12, 16, 19, 22};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(SineTable[i], start[i]) << "entry " << i;
  for (int i = 61; i <= 67; ++i) EXPECT_EQ(SineTable[i], 127) << "entry " << i;
  EXPECT_EQ(SineTable[128], 0);
  for (int i = 189; i <= 195; ++i) EXPECT_EQ(SineTable[i], -127) << "entry " << i;
  for (int i = 0; i < 256; ++i) {
    const long nearest = std::lround(127.0 * std::sin(2.0 * M_PI * i / 256.0));
    EXPECT_EQ(SineTable[i], nearest) << "entry " << i;
  }
}

TEST(OscillatorTablesTest, RectangleTable) {
  for (int i = 0; i < 256; ++i) EXPECT_EQ(RectangleTable[i], i < 128 ? -112 : 112) << "entry " << i;
}

TEST_F(ContourTest, PeriodLowersTheVoiceOverTheEntryBeforeIt) {
  EXPECT_EQ(buildFrames(s, chunkOf({{ph::AA, 5, 15}, {ph::Period, 0, 3}})), 18);
  EXPECT_EQ(pitches(s.frames, 0, 14), ramp(58, 1, 15));
  EXPECT_EQ(pitches(s.frames, 15, 17), (std::vector<int>{64, 64, 64}));
}

TEST_F(ContourTest, QuestionRaisesTheVoiceOverTheLastThirtyFrames) {
  const RenderChunk chunk =
      chunkOf({{ph::AA, 1, 20}, {ph::AA, 0, 10}, {ph::AA, 8, 22}, {ph::Question, 0, 2}});
  EXPECT_EQ(buildFrames(s, chunk), 54);
  EXPECT_EQ(pitches(s.frames, 0, 19), std::vector<int>(20, 32));
  EXPECT_EQ(pitches(s.frames, 20, 21), (std::vector<int>{64, 64}));
  EXPECT_EQ(pitches(s.frames, 22, 51), ramp(63, -1, 30));
  EXPECT_EQ(pitches(s.frames, 52, 53), (std::vector<int>{64, 64}));
}

TEST_F(ContourTest, ChunkStartingWithAPeriodChangesNothing) {
  s.frames.pitch[255] = 40;
  buildFrames(s, chunkOf({{ph::Period, 0, 4}}));
  EXPECT_EQ(pitches(s.frames, 0, 3), std::vector<int>(4, 64));
  EXPECT_EQ(s.frames.pitch[255], 40);
}

// A contour case: the pitches of the frames up to the punctuation's own first frame (the last
// value stands there), the contour's step, and the pitches after the contour is applied.
struct ContourCase {
  const char* name;
  std::vector<int> before;
  uint8_t delta;
  std::vector<int> after;
};

void expectContours(const std::vector<ContourCase>& cases) {
  for (const ContourCase& c : cases) {
    SCOPED_TRACE(c.name);
    FrameTables t{};
    for (size_t i = 0; i < c.before.size(); ++i) t.pitch[i] = uint8_t(c.before[i]);
    applyPitchContour(t, c.delta, uint8_t(c.before.size() - 1));
    EXPECT_EQ(pitches(t, 0, int(c.after.size()) - 1), c.after);
  }
}

TEST_F(ContourTest, HeldAndPassedFrames) {
  expectContours({
      {"frames holding 127 at the start keep it",
       {127, 127, 40, 50, 50},
       1,
       {127, 127, 41, 42, 50}},
      {"a window all at 127 is left alone", {127, 127, 127, 9}, 1, {127, 127, 127, 9}},
      {"frames holding 255 keep it and do not move the ramp",
       {10, 255, 20, 255},
       255,
       {9, 255, 8, 255}},
      {"the ramp stops at the punctuation even over 255s",
       {10, 255, 255, 255},
       1,
       {11, 255, 255, 255}},
  });
}

// Near the ends of the period range the ramp holds at 1 or 255 instead of wrapping round.
TEST_F(ContourTest, RampHeldInThePeriodRange) {
  expectContours({
      {"a period's ramp stops at 255 (8 bits: 0, 1)",
       {252, 252, 252, 252, 252, 9},
       1,
       {253, 254, 255, 255, 255, 9}},
      {"a question's ramp stops at 1 (8 bits: 0, 255)",
       {3, 3, 3, 3, 3, 9},
       255,
       {2, 1, 1, 1, 1, 9}},
      {"inside the range it is the 8-bit ramp", {200, 200, 200, 9}, 1, {201, 202, 203, 9}},
  });
}

// Frames whose formant steps are 0 and whose only weight is a3 = 1 give the constant value
// -112 / 32 + 128 = 125 in every step, so that each handover can be told apart from noise.
void setConstantFrames(FrameTables& t, int count, uint8_t pitch, uint8_t noise) {
  for (int y = 0; y < count; ++y) {
    t.pitch[y] = pitch;
    t.f1[y] = t.f2[y] = t.f3[y] = 0;
    t.a1[y] = t.a2[y] = 0;
    t.a3[y] = 1;
    t.noise[y] = noise;
  }
}

constexpr uint8_t ConstantValue = 125;
const Handover Voiced = {FrameSamples, ConstantValue};
const Handover VoicedClear = {VoicedNoiseClear, 96};
const Handover VoicedSet = {VoicedNoiseSet, 160};

TEST_F(GeneratorTest, SilentFrameGivesFiveValuesOf128PerStep) {
  renderChunk(s, chunkOf({{ph::Period, 0, 2}}));
  std::vector<Handover> expected;
  appendHandovers(expected, 2 * 72, {FrameSamples, 128});
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, VoicedPeriodsWithoutNoiseOnlyRestartThePhases) {
  setConstantFrames(s.frames, 3, 51, 0);
  generateSamples(s, 3);
  std::vector<Handover> expected;
  appendHandovers(expected, 3 * 72, Voiced);
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, SteadyUnstressedAAHasPeriod51) {
  renderChunk(s, chunkOf({{ph::AA, 0, 3}}));
  for (int y = 0; y < 3; ++y) EXPECT_EQ(s.frames.pitch[y], 51) << "frame " << y;
}

TEST_F(GeneratorTest, VoicedNoiseTakesTheLastQuarterOfEachPeriod) {
  // Pitch 60: 45 steps of formant sound, then 4 pattern bytes (32 handovers), then the next
  // period. Consecutive stretches read consecutive bytes. Two frames are 144 steps.
  setConstantFrames(s.frames, 2, 60, 0x01);
  generateSamples(s, 2);
  const uint8_t* row = NoisePatterns[0];
  std::vector<Handover> expected;
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 0, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 4, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 8, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 9, Voiced);
  EXPECT_EQ(s.voicedNoisePosition, 12);
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnstressedZHasPitch60) {
  const RenderChunk chunk = chunkOf({{ph::Z, 0, 2}});
  buildFrames(s, chunk);
  blendTransitions(s.frames, chunk);
  lowerPitch(s.frames);
  EXPECT_EQ(s.frames.pitch[0], 60);  // 64 - 9 / 2
}

TEST_F(GeneratorTest, PeriodStartsAtTheFrameWhereItBegan) {
  // A period begun in frame 0 (pitch 100) runs on into frame 1 (pitch 4) at its own length.
  setConstantFrames(s.frames, 2, 100, 0);
  s.frames.pitch[1] = 4;
  s.frames.noise[1] = 0x01;
  s.voice.speed = 10;
  generateSamples(s, 2);
  // Frame 1's noise byte only counts from a period begun there: none begins within 20 steps.
  std::vector<Handover> expected;
  appendHandovers(expected, 20, Voiced);
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnvoicedPairThenVoicedFrames) {
  setConstantFrames(s.frames, 4, 51, 0);
  s.frames.noise[0] = s.frames.noise[1] = 0xF1;  // S
  generateSamples(s, 4);
  std::vector<Handover> expected;
  appendPatternBits(expected, NoisePatterns[0], 15, 241, {UnvoicedNoiseClear, 128},
                    {UnvoicedNoiseSet, 80});
  appendHandovers(expected, 2 * 72, Voiced);
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnvoicedFrameWithOneFrameLeftEndsTheRun) {
  setConstantFrames(s.frames, 3, 51, 0);
  s.frames.noise[2] = 0xF1;
  s.frames.noise[3] = 0;
  generateSamples(s, 3);
  std::vector<Handover> expected;
  appendHandovers(expected, 2 * 72, Voiced);
  appendPatternBits(expected, NoisePatterns[0], 15, 241, {UnvoicedNoiseClear, 128},
                    {UnvoicedNoiseSet, 80});
  const test::OutputResult got = currentOutput(s.output);
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, FrameStartSamples) {
  // Voiced frames: each starts where its first step's values will go.
  setConstantFrames(s.frames, 4, 51, 0);
  s.frames.noise[2] = s.frames.noise[3] = 0xF1;
  generateSamples(s, 4);
  EXPECT_EQ(s.frameStartSample[0], 3);    // 162 units
  EXPECT_EQ(s.frameStartSample[1], 236);  // 73 steps: 11826 units
  EXPECT_EQ(s.frameStartSample[2], 469);  // 144 steps and the first noise bit: 23328 + 167
  EXPECT_EQ(s.frameStartSample[3], 469);  // the pair shares its start
}

TEST_F(GeneratorTest, LoudestSumStaysAt255) {
  // The second step starts at phases 64, 64 and 128: 127 * 15 + 127 * 13 + 112 * 5 = 4116, and
  // 4116 / 32 + 128 = 256, which is held at 255 rather than wrapped to 0.
  setConstantFrames(s.frames, 1, 51, 0);
  s.frames.f1[0] = s.frames.f2[0] = 64;
  s.frames.f3[0] = 128;
  s.frames.a1[0] = 15;
  s.frames.a2[0] = 13;
  s.frames.a3[0] = 5;
  generateSamples(s, 1);
  const std::vector<uint8_t> samples = test::imageSamples(s.output.image);
  ASSERT_GT(samples.size(), 6u);
  EXPECT_EQ(samples[6], 255);  // the first value of the second step, written by the third
}

TEST_F(GeneratorTest, ZeroFramesRenderNothing) {
  setConstantFrames(s.frames, 1, 51, 0);
  generateSamples(s, 0);
  EXPECT_EQ(s.output.position, 0);
}

// The generator step by step as the algorithm reads, for comparison with the fast one: five
// values mixed per step and handed over one step at a time, noise one bit at a time. It keeps
// its frame starts and voiced noise position in the state it is given, as the fast one does.
namespace reference {

uint8_t mixed(int i1, int i2, int i3, int w1, int w2, int w3) {
  const int s = SineTable[i1 & 255] * w1 + SineTable[i2 & 255] * w2 + RectangleTable[i3 & 255] * w3;
  const int v = s / 32 + 128;
  return v > 255 ? uint8_t{255} : static_cast<uint8_t>(v);
}

void playNoise(ClassicState& s, uint8_t y, uint8_t n) {
  const int row = (n & 7) - 1;
  if (row < 0 || row >= 5) return;
  const int m = n & 0xF8;
  int32_t* const frameStart = s.frameStartSample;
  if (m != 0) {
    bool first = true;
    for (int b = 255 - m; b <= 255; ++b) {
      for (int bit = 7; bit >= 0; --bit) {
        const bool set = (NoisePatterns[row][b] >> bit) & 1;
        emitSample(s.output, set ? UnvoicedNoiseSet : UnvoicedNoiseClear,
                   set ? uint8_t{80} : static_cast<uint8_t>((NoiseLevels[row] & 15) * 16));
        if (first) {
          frameStart[y] = frameStart[static_cast<uint8_t>(y + 1)] =
              static_cast<int32_t>(sampleCount(s.output.image));
        }
        first = false;
      }
    }
    return;
  }
  const int count = (s.frames.pitch[y] >> 4) + 1;
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = NoisePatterns[row][static_cast<uint8_t>(s.voicedNoisePosition + i)];
    for (int bit = 7; bit >= 0; --bit) {
      const bool set = (byte >> bit) & 1;
      emitSample(s.output, set ? VoicedNoiseSet : VoicedNoiseClear, set ? 160 : 96);
    }
  }
  s.voicedNoisePosition = static_cast<uint8_t>(s.voicedNoisePosition + count);
}

void generateSamples(ClassicState& s, uint8_t frameCount) {
  if (frameCount == 0) return;
  const FrameTables& t = s.frames;
  const uint8_t speed = s.voice.speed;
  uint8_t y = 0, left = frameCount, stepCounter = speed;
  for (;;) {
    uint8_t period = t.pitch[y];
    uint8_t cut = static_cast<uint8_t>(period - (period >> 2));
    uint8_t p1 = 0, p2 = 0, p3 = 0;
    for (;;) {
      const uint8_t n = t.noise[y];
      if ((n & 0xF8) != 0) {
        reference::playNoise(s, y, n);
        y = static_cast<uint8_t>(y + 2);
        if (left <= 2) return;
        left = static_cast<uint8_t>(left - 2);
        stepCounter = speed;
        break;
      }
      const bool frameStarts = stepCounter == speed;
      uint8_t out[5];
      for (int k = 0; k < 5; ++k) {
        out[k] = mixed(p1 + ((k * t.f1[y]) >> 2), p2 + ((k * t.f2[y]) >> 2),
                       p3 + ((k * t.f3[y]) >> 2), t.a1[y], t.a2[y], t.a3[y]);
      }
      emitSamples(s.output, FrameSamples, out);
      if (frameStarts) s.frameStartSample[y] = static_cast<int32_t>(sampleCount(s.output.image));
      if (--stepCounter == 0) {
        ++y;
        if (--left == 0) return;
        stepCounter = speed;
      }
      if (--period == 0) break;
      if (--cut == 0 && n != 0) {
        reference::playNoise(s, y, n);
        break;
      }
      p1 = static_cast<uint8_t>(p1 + t.f1[y]);
      p2 = static_cast<uint8_t>(p2 + t.f2[y]);
      p3 = static_cast<uint8_t>(p3 + t.f3[y]);
    }
  }
}

}  // namespace reference

// Everything the generator leaves behind, for one side of the comparison.
struct GeneratorRun {
  test::OutputResult output;
  std::vector<int32_t> frameStarts;
  uint8_t noisePosition;
  bool operator==(const GeneratorRun&) const = default;
};

void PrintTo(const GeneratorRun& r, std::ostream* os) {
  test::PrintTo(r.output, os);
  *os << ", noise position " << int(r.noisePosition);
}

// Random frames that reach every path: all pitches and formant steps, weights mostly from the
// curve's range (often 0) and sometimes above it, voiced and unvoiced noise (also bytes naming no
// pattern), a random output clock and pending state at the start, and all speeds.
struct RandomChunk {
  uint8_t frames, speed;
  SampleOutput output;
  FrameTables tables;
};

RandomChunk randomChunk(std::mt19937& random) {
  const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const uint8_t NoiseBytes[] = {0,    0,    0,    0,    0,    0x01, 0x02, 0x03, 0x06,
                                       0xF1, 0xE2, 0xD3, 0xBB, 0x7C, 0x95, 0x19, 0x1B, 0x08};
  static const uint8_t Speeds[] = {0, 1, 2, 3, 4, 5, 16, 72, 72, 100, 254, 255};
  static const int32_t Positions[] = {0, 0, 49, 37, 38, 1000001, INT32_MAX - 20000};
  RandomChunk c{};
  c.frames = static_cast<uint8_t>(below(256));
  c.speed = below(3) == 0 ? static_cast<uint8_t>(below(256)) : Speeds[below(std::size(Speeds))];
  c.output.position = Positions[below(std::size(Positions))];
  for (uint8_t& v : c.output.pendingSamples) v = static_cast<uint8_t>(below(256));
  c.output.previousKind = static_cast<uint8_t>(below(6));
  FrameTables& t = c.tables;
  for (int y = 0; y < FrameCount; ++y) {
    t.pitch[y] = static_cast<uint8_t>(below(4) == 0 ? below(8) : below(256));
    t.f1[y] = static_cast<uint8_t>(below(256));
    t.f2[y] = static_cast<uint8_t>(below(256));
    t.f3[y] = static_cast<uint8_t>(below(256));
    // Each weight is 0 a third of the time, as in pauses, closures and frames without the
    // third formant.
    const int weightRange = below(20) == 0 ? 256 : 16;
    const auto weight = [&] {
      return static_cast<uint8_t>(below(3) == 0 ? 0 : below(weightRange));
    };
    t.a1[y] = weight();
    t.a2[y] = weight();
    t.a3[y] = weight();
    t.noise[y] = NoiseBytes[below(std::size(NoiseBytes))];
  }
  // Runs of equal frames, as speech has them, give the fast path its long stretches.
  for (int y = 1; y < FrameCount; ++y) {
    if (below(3) != 0) continue;
    t.pitch[y] = t.pitch[y - 1], t.f1[y] = t.f1[y - 1], t.f2[y] = t.f2[y - 1];
    t.f3[y] = t.f3[y - 1], t.a1[y] = t.a1[y - 1], t.a2[y] = t.a2[y - 1], t.a3[y] = t.a3[y - 1];
    t.noise[y] = t.noise[y - 1];
  }
  return c;
}

enum class Image { None, Small, Grown };

GeneratorRun runGenerator(const RandomChunk& c, bool useReference, Image image) {
  ClassicState s;
  WaveImage& img = s.output.image;
  if (image != Image::None) {
    // Filled with a different byte on each side, so that a sample one side leaves unwritten
    // cannot match by chance. A grown image has room for the longest chunk; a small one grows
    // while the generator runs.
    beginImage(img);
    while (image == Image::Grown && img.end - img.start < (4 << 20)) growImage(img);
    std::memset(img.writePosition, useReference ? 0xA5 : 0x5A,
                static_cast<size_t>(img.end - img.writePosition));
  }
  s.frames = c.tables;
  s.voice.speed = c.speed;
  s.output.position = c.output.position;
  std::memcpy(s.output.pendingSamples, c.output.pendingSamples, HandoverValues);
  s.output.previousKind = c.output.previousKind;
  if (useReference) {
    reference::generateSamples(s, c.frames);
  } else {
    generateSamples(s, c.frames);
  }
  GeneratorRun run;
  run.output = currentOutput(s.output);
  run.frameStarts.assign(s.frameStartSample, s.frameStartSample + 256);
  run.noisePosition = s.voicedNoisePosition;
  return run;
}

TEST(GeneratorReferenceTest, RandomChunksGiveTheSameOutputAsStepByStep) {
  std::mt19937 random(20240611);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const RandomChunk c = randomChunk(random);
    const Image image = i % 50 == 49 ? Image::None : i % 5 == 4 ? Image::Small : Image::Grown;
    ASSERT_EQ(runGenerator(c, false, image), runGenerator(c, true, image));
  }
}

}  // namespace
}  // namespace lofivox
