// Tests of the pitch contour and the waveform generator: the oscillator tables, the ramps before
// a period and a question mark, and the handovers of voiced steps and periods.
#include "render/Waveform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "phonemes/PhonemeTable.h"
#include "render/FrameBuilder.h"
#include "render/Noise.h"
#include "render/VoiceSettings.h"
#include "tests/RenderTestSupport.h"

namespace lofivox {
namespace {

using test::appendHandovers;
using test::appendPatternBits;
using test::currentOutput;
using test::Handover;
using test::replay;
using test::setChunk;

class ContourTest : public ::testing::Test {
 protected:
  void SetUp() override { resetToProgramStart(); }
  void TearDown() override { resetToProgramStart(); }
};

class GeneratorTest : public test::ImageFixture {};

std::vector<int> pitches(int first, int last) {
  return std::vector<int>(frameTables.pitch + first, frameTables.pitch + last + 1);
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
  setChunk({{ph::AA, 5, 15}, {ph::Period, 0, 3}});
  EXPECT_EQ(buildFrames(), 18);
  EXPECT_EQ(pitches(0, 14), ramp(58, 1, 15));
  EXPECT_EQ(pitches(15, 17), (std::vector<int>{64, 64, 64}));
}

TEST_F(ContourTest, QuestionRaisesTheVoiceOverTheLastThirtyFrames) {
  setChunk({{ph::AA, 1, 20}, {ph::AA, 0, 10}, {ph::AA, 8, 22}, {ph::Question, 0, 2}});
  EXPECT_EQ(buildFrames(), 54);
  EXPECT_EQ(pitches(0, 19), std::vector<int>(20, 32));
  EXPECT_EQ(pitches(20, 21), (std::vector<int>{64, 64}));
  EXPECT_EQ(pitches(22, 51), ramp(63, -1, 30));
  EXPECT_EQ(pitches(52, 53), (std::vector<int>{64, 64}));
}

TEST_F(ContourTest, ChunkStartingWithAPeriodChangesNothing) {
  frameTables.pitch[255] = 40;
  setChunk({{ph::Period, 0, 4}});
  buildFrames();
  EXPECT_EQ(pitches(0, 3), std::vector<int>(4, 64));
  EXPECT_EQ(frameTables.pitch[255], 40);
}

TEST_F(ContourTest, HeldAndPassedFrames) {
  struct Case {
    const char* name;
    std::vector<int> before;
    uint8_t delta;
    std::vector<int> after;
  };
  const Case cases[] = {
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetToProgramStart();
    for (size_t i = 0; i < c.before.size(); ++i) frameTables.pitch[i] = uint8_t(c.before[i]);
    // The last value stands at frame x, the punctuation's own first frame.
    applyPitchContour(c.delta, uint8_t(c.before.size() - 1));
    EXPECT_EQ(pitches(0, int(c.after.size()) - 1), c.after);
  }
}

// Frames whose formant steps are 0 and whose only weight is a3 = 1 give the constant value
// -112 / 32 + 128 = 125 in every step, so that each handover can be told apart from noise.
void setConstantFrames(int count, uint8_t pitch, uint8_t noise) {
  for (int y = 0; y < count; ++y) {
    frameTables.pitch[y] = pitch;
    frameTables.f1[y] = frameTables.f2[y] = frameTables.f3[y] = 0;
    frameTables.a1[y] = frameTables.a2[y] = 0;
    frameTables.a3[y] = 1;
    frameTables.noise[y] = noise;
  }
}

constexpr uint8_t ConstantValue = 125;
const Handover Voiced = {FrameSamples, ConstantValue};
const Handover VoicedClear = {VoicedNoiseClear, 96};
const Handover VoicedSet = {VoicedNoiseSet, 160};

TEST_F(GeneratorTest, SilentFrameGivesFiveValuesOf128PerStep) {
  setChunk({{ph::Period, 0, 2}});
  renderChunk();
  std::vector<Handover> expected;
  appendHandovers(expected, 2 * 72, {FrameSamples, 128});
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, VoicedPeriodsWithoutNoiseOnlyRestartThePhases) {
  setConstantFrames(3, 51, 0);
  generateSamples(3);
  std::vector<Handover> expected;
  appendHandovers(expected, 3 * 72, Voiced);
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, SteadyUnstressedAAHasPeriod51) {
  setChunk({{ph::AA, 0, 3}});
  renderChunk();
  for (int y = 0; y < 3; ++y) EXPECT_EQ(frameTables.pitch[y], 51) << "frame " << y;
}

TEST_F(GeneratorTest, VoicedNoiseTakesTheLastQuarterOfEachPeriod) {
  // Pitch 60: 45 steps of formant sound, then 4 pattern bytes (32 handovers), then the next
  // period. Consecutive stretches read consecutive bytes. Two frames are 144 steps.
  setConstantFrames(2, 60, 0x01);
  generateSamples(2);
  const uint8_t* row = NoisePatterns[0];
  std::vector<Handover> expected;
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 0, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 4, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 45, Voiced);
  appendPatternBits(expected, row, 8, 4, VoicedClear, VoicedSet);
  appendHandovers(expected, 9, Voiced);
  EXPECT_EQ(voicedNoisePosition, 12);
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnstressedZHasPitch60) {
  setChunk({{ph::Z, 0, 2}});
  buildFrames();
  blendTransitions();
  lowerPitch();
  EXPECT_EQ(frameTables.pitch[0], 60);  // 64 - 9 / 2
}

TEST_F(GeneratorTest, PeriodStartsAtTheFrameWhereItBegan) {
  // A period begun in frame 0 (pitch 100) runs on into frame 1 (pitch 4) at its own length.
  setConstantFrames(2, 100, 0);
  frameTables.pitch[1] = 4;
  frameTables.noise[1] = 0x01;
  voiceSettings.speed = 10;
  generateSamples(2);
  // Frame 1's noise byte only counts from a period begun there: none begins within 20 steps.
  std::vector<Handover> expected;
  appendHandovers(expected, 20, Voiced);
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnvoicedPairThenVoicedFrames) {
  setConstantFrames(4, 51, 0);
  frameTables.noise[0] = frameTables.noise[1] = 0xF1;  // S
  generateSamples(4);
  std::vector<Handover> expected;
  appendPatternBits(expected, NoisePatterns[0], 15, 241, {UnvoicedNoiseClear, 128},
                    {UnvoicedNoiseSet, 80});
  appendHandovers(expected, 2 * 72, Voiced);
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, UnvoicedFrameWithOneFrameLeftEndsTheRun) {
  setConstantFrames(3, 51, 0);
  frameTables.noise[2] = 0xF1;
  frameTables.noise[3] = 0;
  generateSamples(3);
  std::vector<Handover> expected;
  appendHandovers(expected, 2 * 72, Voiced);
  appendPatternBits(expected, NoisePatterns[0], 15, 241, {UnvoicedNoiseClear, 128},
                    {UnvoicedNoiseSet, 80});
  const test::OutputResult got = currentOutput();
  EXPECT_EQ(got, replay(expected));
}

TEST_F(GeneratorTest, FrameStartSamples) {
  // Voiced frames: each starts where its first step's values will go.
  setConstantFrames(4, 51, 0);
  frameTables.noise[2] = frameTables.noise[3] = 0xF1;
  generateSamples(4);
  EXPECT_EQ(frameStartSample[0], 3);    // 162 units
  EXPECT_EQ(frameStartSample[1], 236);  // 73 steps: 11826 units
  EXPECT_EQ(frameStartSample[2], 469);  // 144 steps and the first noise bit: 23328 + 167
  EXPECT_EQ(frameStartSample[3], 469);  // the pair shares its start
}

TEST_F(GeneratorTest, LoudestSumStaysAt255) {
  // The second step starts at phases 64, 64 and 128: 127 * 15 + 127 * 13 + 112 * 5 = 4116, and
  // 4116 / 32 + 128 = 256, which is held at 255 rather than wrapped to 0.
  setConstantFrames(1, 51, 0);
  frameTables.f1[0] = frameTables.f2[0] = 64;
  frameTables.f3[0] = 128;
  frameTables.a1[0] = 15;
  frameTables.a2[0] = 13;
  frameTables.a3[0] = 5;
  generateSamples(1);
  const std::vector<uint8_t> samples = test::imageSamples();
  ASSERT_GT(samples.size(), 6u);
  EXPECT_EQ(samples[6], 255);  // the first value of the second step, written by the third
}

TEST_F(GeneratorTest, ZeroFramesRenderNothing) {
  setConstantFrames(1, 51, 0);
  generateSamples(0);
  EXPECT_EQ(sampleOutput.position, 0);
}

}  // namespace
}  // namespace lofivox
