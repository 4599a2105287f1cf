// Tests of the timed sample output: the clock steps of the TimeTable, the samples appended per
// handover one handover behind, and the state carried into the next utterance.
#include "voices/classic/SampleOutput.h"

#include <gtest/gtest.h>

#include <vector>

#include "phonemes/PhonemeTable.h"
#include "tests/RenderTestSupport.h"
#include "voices/classic/FrameBuilder.h"

namespace lofivox {
namespace {

// Drives the sample output one handover at a time and checks the clock it returns, the bytes added
// to the image, and the values and kind left for the next handover. Each handover takes its step
// from the previous and the new kind, writes values still pending from the handover before, then
// leaves its own pending. The clock counts fiftieths of a sample, so the number written is the new
// position / 50 less the old position / 50, both rounded down: 0 to 162 writes 3.
class SampleOutputTest : public test::ImageFixture {
 protected:
  const uint8_t five_[5] = {1, 2, 3, 4, 5};
  SampleOutput& out = s.output;
  std::vector<uint8_t> imageSamples() const { return test::imageSamples(s.output.image); }
  size_t appendedBy(uint8_t kind, const uint8_t* values) {
    const size_t before = imageSamples().size();
    emitSamples(out, kind, values);
    return imageSamples().size() - before;
  }
};

TEST_F(SampleOutputTest, FirstHandoverAfterProgramStartWritesSilence) {
  EXPECT_EQ(emitSamples(out, FrameSamples, five_), 162);
  EXPECT_EQ(imageSamples(), (std::vector<uint8_t>{128, 128, 128}));
  EXPECT_EQ(std::vector<uint8_t>(out.pendingSamples, out.pendingSamples + 5),
            (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(out.previousKind, FrameSamples);
}

TEST_F(SampleOutputTest, TenVoicedStepsInARow) {
  // The remainder carries over, so a fourth sample comes whenever it adds up to a whole one: 648
  // to 810 goes from 12 to 16, and 1296 to 1458 from 25 to 29.
  const size_t counts[10] = {3, 3, 3, 3, 4, 3, 3, 3, 4, 3};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(testing::Message() << "handover " << i + 1);
    EXPECT_EQ(appendedBy(FrameSamples, five_), counts[i]);
    EXPECT_EQ(out.position, 162 * (i + 1));
  }
  EXPECT_EQ(out.position, 1620);
}

TEST_F(SampleOutputTest, SamplesAreThePreviousHandoversValues) {
  const uint8_t first[5] = {10, 11, 12, 13, 14};
  const uint8_t second[5] = {20, 21, 22, 23, 24};
  emitSamples(out, FrameSamples, first);   // 162: writes 3 silent pending values
  emitSamples(out, FrameSamples, second);  // 324: writes 3 values of the first
  // Only as many values as the clock allows are taken, from the front: 13 and 14 are never
  // written.
  EXPECT_EQ(imageSamples(), (std::vector<uint8_t>{128, 128, 128, 10, 11, 12}));
}

TEST_F(SampleOutputTest, TimeTableSteps) {
  // Rows are the previous kind, columns the new one. The zeros are the changes between unvoiced
  // and voiced noise bits, where the clock stands still.
  const int steps[5][5] = {
      {162, 167, 167, 127, 128}, {226, 60, 60, 0, 0}, {225, 60, 59, 0, 0},
      {200, 0, 0, 54, 55},       {199, 0, 0, 54, 54},
  };
  for (int previous = 0; previous < 5; ++previous) {
    for (int kind = 0; kind < 5; ++kind) {
      SCOPED_TRACE(testing::Message() << "previous " << previous << " kind " << kind);
      // Setting both fields before each call isolates one table entry from the steps already
      // taken.
      out.position = 1000;
      out.previousKind = uint8_t(previous);
      EXPECT_EQ(emitSamples(out, uint8_t(kind), five_), 1000 + steps[previous][kind]);
      EXPECT_EQ(TimeTable[previous][kind], steps[previous][kind]);
    }
  }
}

TEST_F(SampleOutputTest, NoiseBitAt49AboveAMultipleOf50WritesAllFivePending) {
  struct Case {
    uint8_t noiseKind;
    int step;
  };
  const Case cases[] = {{UnvoicedNoiseClear, 226}, {UnvoicedNoiseSet, 225}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "noise kind " << int(c.noiseKind));
    // From 249 the clock reaches 475 or 474, so the count goes from 4 to 9. A remainder of 49 is
    // the largest possible, and even with the longest step, 226, it gives 5, so five pending
    // values are enough.
    out.position = 249;
    out.previousKind = c.noiseKind;
    for (int i = 0; i < 5; ++i) out.pendingSamples[i] = uint8_t(70 + i);
    const size_t before = imageSamples().size();
    EXPECT_EQ(emitSamples(out, FrameSamples, five_), 249 + c.step);
    const std::vector<uint8_t> samples = imageSamples();
    EXPECT_EQ(std::vector<uint8_t>(samples.begin() + before, samples.end()),
              (std::vector<uint8_t>{70, 71, 72, 73, 74}));
  }
}

TEST_F(SampleOutputTest, StepZeroDropsThePendingValues) {
  emitSample(out, UnvoicedNoiseClear, 128);  // 167: writes 3 silent values
  const size_t before = imageSamples().size();
  emitSample(out, VoicedNoiseSet, 160);  // step 0: nothing, the clear bit's values are lost
  EXPECT_EQ(imageSamples().size(), before);
  EXPECT_EQ(out.position, 167);
  emitSample(out, FrameSamples, 1);  // 367: writes 4 values of the voiced bit
  const std::vector<uint8_t> samples = imageSamples();
  EXPECT_EQ(std::vector<uint8_t>(samples.begin() + before, samples.end()),
            (std::vector<uint8_t>{160, 160, 160, 160}));
}

TEST_F(SampleOutputTest, EmitSampleIsFiveCopies) {
  // The order includes a step of 0 (unvoiced set to voiced set) and both noise pairs, so the two
  // ways of emitting are compared across dropped values as well. The clock ends at 771.
  const uint8_t kinds[] = {FrameSamples,     UnvoicedNoiseClear, UnvoicedNoiseSet, VoicedNoiseSet,
                           VoicedNoiseClear, FrameSamples,       VoicedNoiseClear};
  int value = 30;
  for (uint8_t kind : kinds) {
    value += 17;
    emitSample(out, kind, uint8_t(value));
  }
  const test::OutputResult single = test::currentOutput(out);

  // Both runs must start from the same clock, kind and pending values, or the outputs could not
  // match.
  restart();
  value = 30;
  for (uint8_t kind : kinds) {
    value += 17;
    const uint8_t five[5] = {uint8_t(value), uint8_t(value), uint8_t(value), uint8_t(value),
                             uint8_t(value)};
    emitSamples(out, kind, five);
  }
  EXPECT_EQ(test::currentOutput(out), single);
}

TEST_F(SampleOutputTest, PendingValuesAndKindCarryIntoTheNextUtterance) {
  emitSample(out, FrameSamples, 1);
  emitSample(out, VoicedNoiseSet, 160);  // 289: the last handover of the first utterance
  freeImage(out.image);

  beginImage(out.image);
  beginPassage(s);  // the next passage: only the clock starts again
  EXPECT_EQ(out.position, 0);
  EXPECT_EQ(out.previousKind, VoicedNoiseSet);
  EXPECT_EQ(emitSamples(out, FrameSamples, five_), 200);  // looked up after the voiced noise bit
  // 200 / 50 gives four samples, all from the bit left pending before the image was freed.
  EXPECT_EQ(imageSamples(), (std::vector<uint8_t>{160, 160, 160, 160}));
}

TEST_F(SampleOutputTest, ResetGivesProgramStartState) {
  // Moves the clock to 128 and changes the kind and the pending values, so the checks below can't
  // pass on untouched state.
  emitSample(out, VoicedNoiseClear, 7);
  out = SampleOutput{};
  EXPECT_EQ(out.position, 0);
  EXPECT_EQ(out.previousKind, 0);
  for (uint8_t v : out.pendingSamples) EXPECT_EQ(v, 128);
}

TEST_F(SampleOutputTest, NoImageOpenDropsTheSamples) {
  freeImage(out.image);
  // The clock advances the same without an image, so timing doesn't depend on one being open.
  EXPECT_EQ(emitSamples(out, FrameSamples, five_), 162);
  EXPECT_EQ(emitSamples(out, FrameSamples, five_), 324);
}

}  // namespace
}  // namespace lofivox
