// Tests of the frame builder: frames from the chunk, the transitions and their walk, the pitch
// lowering and the amplitude curve, the per-phoneme tables they read, and the timing pass.
#include "voices/classic/FrameBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "phonemes/PhonemeTable.h"
#include "tests/RenderTestSupport.h"
#include "voices/classic/RenderTables.h"
#include "voices/classic/VoiceSettings.h"

namespace lofivox {
namespace {

using test::chunkOf;
using test::Entry;

// Each test starts from a classic voice at program start.
class FrameBuilderTest : public ::testing::Test {
 protected:
  ClassicState s;
  FrameTables& frames = s.frames;
};

std::vector<int> column(const uint8_t* values, int first, int last) {
  return std::vector<int>(values + first, values + last + 1);
}

TEST_F(FrameBuilderTest, BuildsOneFramePerLengthUnit) {
  const RenderChunk chunk = chunkOf({{ph::AA, 5, 3}, {ph::S, 0, 2}, {ph::Z, 9, 1}});
  EXPECT_EQ(buildFrames(s, chunk), 6);
  EXPECT_EQ(column(frames.pitch, 0, 5), (std::vector<int>{57, 57, 57, 64, 64, 70}));
  EXPECT_EQ(column(frames.f1, 0, 5), (std::vector<int>{26, 26, 26, 6, 6, 9}));
  EXPECT_EQ(column(frames.f2, 0, 5), (std::vector<int>{40, 40, 40, 73, 73, 51}));
  EXPECT_EQ(column(frames.f3, 0, 5), (std::vector<int>{89, 89, 89, 99, 99, 93}));
  EXPECT_EQ(column(frames.a1, 0, 5), (std::vector<int>{15, 15, 15, 0, 0, 11}));
  EXPECT_EQ(column(frames.noise, 0, 5), (std::vector<int>{0, 0, 0, 0xF1, 0xF1, 0x01}));
}

TEST_F(FrameBuilderTest, StressOffsets) {
  const int expected[10] = {64, 32, 38, 44, 51, 57, 64, 70, 76, 70};
  for (int stress = 0; stress < 10; ++stress) {
    SCOPED_TRACE(testing::Message() << "stress " << stress);
    buildFrames(s, chunkOf({{ph::AA, uint8_t(stress), 1}}));
    EXPECT_EQ(frames.pitch[0], expected[stress]);
  }
}

// The period sums of voices near the ends of the byte range are held at 1..255 steps instead
// of wrapping round; inside the range they are the classic 8-bit sums.
TEST(PeriodRangeTest, PeriodInRange) {
  const struct {
    int steps;
    int held;
  } cases[] = {{-300, 1}, {-31, 1}, {0, 1}, {1, 1}, {64, 64}, {255, 255}, {256, 255}, {400, 255}};
  for (const auto& c : cases) EXPECT_EQ(periodInRange(c.steps), c.held) << c.steps << " steps";
}

TEST_F(FrameBuilderTest, PeriodSumsHeldInRange) {
  struct Case {
    const char* name;
    uint8_t voicePitch;
    uint8_t stress;
    int built;    // after buildFrames
    int lowered;  // after lowerPitch (AA: f1 26, lowered by 13)
  };
  const Case cases[] = {
      {"default voice, stress 1", 64, 1, 32, 19},
      {"stress 1 reaches the shortest period", 33, 1, 1, 1},
      {"stress 1 below it holds there (8 bits: 0 - 32 = 224)", 0, 1, 1, 1},
      {"lowering below 1 holds there (8 bits: 10 - 13 = 253)", 10, 0, 10, 1},
      {"lowering to 0 holds at 1 (0 would count 256 steps)", 13, 0, 13, 1},
      {"stress 8 at the top holds at 255 (8 bits: 250 + 12 = 6)", 250, 8, 255, 242},
      {"the longest unheld sum", 243, 8, 255, 242},
      {"pitch 0 is the shortest period", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassicState fresh;
    fresh.voice.pitch = c.voicePitch;
    buildFrames(fresh, chunkOf({{ph::AA, c.stress, 1}}));
    EXPECT_EQ(fresh.frames.pitch[0], c.built);
    lowerPitch(fresh.frames);
    EXPECT_EQ(fresh.frames.pitch[0], c.lowered);
  }
}

// A larger voice pitch never gives a shorter period in any frame of a sentence's end (stressed
// and unstressed vowels, their transitions, both contours, the lowering) by more than a step:
// where a transition's ends are held at the shortest period before it is drawn, the frames
// between may come out one step short. Voices whose ramp meets a frame holding 127 at the
// window's start, or 255 inside it, keep the classic's rule that such frames keep their period
// (and 255s do not move the ramp), which no wrap has to do with; they are left out.
TEST_F(FrameBuilderTest, EveryFramePeriodGrowsWithVoicePitch) {
  constexpr uint8_t HeldPitch = 127;
  constexpr uint8_t PassedPitch = 255;
  for (const uint8_t end : {ph::Period, ph::Question}) {
    SCOPED_TRACE(end == ph::Period ? "period" : "question");
    std::vector<int> previous;
    bool previousHeld = false;
    for (int pitch = 0; pitch < 256; ++pitch) {
      ClassicState fresh;
      fresh.voice.pitch = uint8_t(pitch);
      const RenderChunk chunk =
          chunkOf({{ph::IY, 8, 12}, {ph::AA, 1, 14}, {ph::M, 0, 6}, {ph::UW, 4, 12}, {end, 0, 4}});
      const int count = buildFrames(fresh, chunk);
      const int window = count - 4 - 30;  // the contour's first frame
      const FrameTables& t = fresh.frames;
      bool held = t.pitch[window] == HeldPitch;
      for (int y = window; y < count - 4; ++y) held = held || t.pitch[y] == PassedPitch;
      blendTransitions(fresh.frames, chunk);
      lowerPitch(fresh.frames);
      const std::vector<int> periods = column(t.pitch, 0, count - 1);
      for (size_t y = 0; y < previous.size() && !held && !previousHeld; ++y) {
        ASSERT_GE(periods[y] + 1, previous[y]) << "pitch " << pitch << ", frame " << y;
      }
      previous = periods;
      previousHeld = held;
    }
  }
}

// A larger voice pitch never gives a shorter period, at any stress.
TEST_F(FrameBuilderTest, PeriodGrowsWithVoicePitch) {
  for (int stress = 0; stress < 10; ++stress) {
    SCOPED_TRACE(testing::Message() << "stress " << stress);
    int previous = 0;
    for (int pitch = 0; pitch < 256; ++pitch) {
      ClassicState fresh;
      fresh.voice.pitch = uint8_t(pitch);
      buildFrames(fresh, chunkOf({{ph::AA, uint8_t(stress), 1}}));
      lowerPitch(fresh.frames);
      ASSERT_GE(fresh.frames.pitch[0], previous) << "pitch " << pitch;
      previous = fresh.frames.pitch[0];
    }
  }
}

// EH, stress 4, 9 frames, then L, stress 0, 6 frames: L decides (rank 9 against 2), so the
// transition runs from frame 6 (3 frames before) to frame 11 (2 frames into L).
TEST_F(FrameBuilderTest, TransitionFromEHToL) {
  const RenderChunk chunk = chunkOf({{ph::EH, 4, 9}, {ph::L, 0, 6}});
  EXPECT_EQ(buildFrames(s, chunk), 15);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.f1, 6, 11), (std::vector<int>{18, 18, 17, 16, 15, 14}));
  EXPECT_EQ(column(frames.f2, 6, 11), (std::vector<int>{66, 59, 52, 45, 38, 30}));
  // The pitch glides over 4 + 3 frames between the middles of the two entries.
  EXPECT_EQ(column(frames.pitch, 0, 6), (std::vector<int>(7, 51)));
  EXPECT_EQ(column(frames.pitch, 7, 12), (std::vector<int>{52, 54, 56, 58, 60, 62}));
  EXPECT_EQ(column(frames.pitch, 13, 14), (std::vector<int>{64, 64}));
}

TEST_F(FrameBuilderTest, RisingWalkNeverLiftsAZero) {
  // NX decides against AX: 3 frames before the boundary at frame 4, 1 after; a3 goes 0 -> 3.
  const RenderChunk chunk = chunkOf({{ph::AX, 0, 4}, {ph::NX, 0, 3}});
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.a3, 1, 5), (std::vector<int>{0, 0, 0, 0, 3}));
}

TEST_F(FrameBuilderTest, FallingWalkStepsDownToZero) {
  // NX decides against AX: 1 frame before the boundary at frame 3, 3 after; a3 goes 3 -> 0.
  const RenderChunk chunk = chunkOf({{ph::NX, 0, 3}, {ph::AX, 0, 4}});
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.a3, 2, 6), (std::vector<int>{3, 3, 2, 1, 0}));
}

TEST_F(FrameBuilderTest, WidthZeroBoundaryInterpolatesNothing) {
  // A stop and its first part: both stretches are 0 frames.
  const RenderChunk chunk = chunkOf({{ph::T, 1, 3}, {ph::TPart1, 8, 2}});
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.pitch, 0, 4), (std::vector<int>{32, 32, 32, 76, 76}));
}

TEST_F(FrameBuilderTest, PitchWalkOfWidthZeroLeavesThePitch) {
  // Two entries of length 1: the pitch walk has no frames between its ends.
  const RenderChunk chunk = chunkOf({{ph::AA, 1, 1}, {ph::AA, 8, 1}});
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(frames.pitch[0], 32);
  EXPECT_EQ(frames.pitch[1], 76);
}

TEST_F(FrameBuilderTest, LastTransitionReadsTheFramePastTheChunk) {
  // The second part of T decides against S: 1 frame before, 2 after, so the walk ends at frame
  // 4, which the chunk does not write.
  const RenderChunk chunk = chunkOf({{ph::TPart2, 0, 2}, {ph::S, 0, 2}});
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.f2, 1, 4), (std::vector<int>{66, 44, 22, 0}));

  frames.f2[4] = 99;  // left by an earlier chunk
  buildFrames(s, chunk);
  blendTransitions(frames, chunk);
  EXPECT_EQ(column(frames.f2, 1, 4), (std::vector<int>{66, 77, 88, 99}));
}

TEST_F(FrameBuilderTest, StaleFramesAreLoweredAndMappedAtEveryChunk) {
  frames.a1[200] = 13;
  frames.a2[200] = 15;
  frames.f1[200] = 20;
  frames.pitch[200] = 100;
  const RenderChunk chunk = chunkOf({{ph::Period, 0, 1}});
  renderChunk(s, chunk);
  EXPECT_EQ(frames.a1[200], 11);
  EXPECT_EQ(frames.a2[200], 15);
  EXPECT_EQ(frames.pitch[200], 90);
  renderChunk(s, chunk);
  EXPECT_EQ(frames.a1[200], 8);
  EXPECT_EQ(frames.a2[200], 15);
  EXPECT_EQ(frames.pitch[200], 80);
}

TEST_F(FrameBuilderTest, OneEntryChunkKeepsItsValuesApartFromLoweringAndCurve) {
  renderChunk(s, chunkOf({{ph::AA, 0, 5}}));
  EXPECT_EQ(s.frameCount, 5);
  for (int y = 0; y < 5; ++y) {
    SCOPED_TRACE(testing::Message() << "frame " << y);
    EXPECT_EQ(frames.pitch[y], 51);  // 64 - 26 / 2
    EXPECT_EQ(frames.a1[y], 15);
    EXPECT_EQ(frames.a2[y], 11);  // level 13
    EXPECT_EQ(frames.a3[y], 1);
  }
}

TEST_F(FrameBuilderTest, EmptyChunkRendersNothing) {
  frames.a1[0] = 13;
  renderChunk(s, chunkOf({}));
  EXPECT_EQ(frames.a1[0], 13);
  EXPECT_EQ(s.output.position, 0);
  EXPECT_EQ(s.frameCount, 0);
}

// The clear voice keeps only where the classic voice's samples fall: the timing pass leaves
// the frame starts and the clock where rendering leaves them, chunk after chunk, and writes no
// sample and no pending value.
TEST_F(FrameBuilderTest, TimedChunksFallWhereRenderedOnesDo) {
  const RenderChunk chunks[] = {
      chunkOf({{ph::S, 0, 2}, {ph::AA, 4, 9}, {ph::Z, 0, 4}, {ph::Comma, 0, 3}}),
      chunkOf({}),
      chunkOf({{ph::SlashH, 0, 2}, {ph::EH, 4, 9}, {ph::L, 0, 6}, {ph::Period, 0, 3}}),
  };
  ClassicState rendered;
  beginImage(rendered.output.image);
  beginImage(s.output.image);
  beginPassage(rendered);
  beginPassage(s);
  for (const RenderChunk& chunk : chunks) {
    SCOPED_TRACE(chunk.count);
    renderChunk(rendered, chunk);
    timeChunk(s, chunk);
    ASSERT_EQ(s.frameCount, rendered.frameCount);
    for (int y = 0; y < s.frameCount; ++y) {
      EXPECT_EQ(s.frameStartSample[y], rendered.frameStartSample[y]) << "frame " << y;
    }
    EXPECT_EQ(s.output.position, rendered.output.position);
    EXPECT_EQ(s.output.previousKind, rendered.output.previousKind);
    EXPECT_EQ(s.voicedNoisePosition, rendered.voicedNoisePosition);
  }
  EXPECT_GT(sampleCount(rendered.output.image), 0u);
  EXPECT_EQ(sampleCount(s.output.image), 0u);
  for (uint8_t v : s.output.pendingSamples) EXPECT_EQ(v, SilenceLevel);
}

TEST_F(FrameBuilderTest, AmplitudeCurveMapsEveryLevel) {
  const int weights[16] = {0, 1, 2, 2, 2, 3, 3, 4, 4, 5, 6, 8, 9, 11, 13, 15};
  for (int y = 0; y < 16; ++y) frames.a3[y] = uint8_t(y);
  applyAmplitudeCurve(frames);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(frames.a3[y], weights[y]) << "level " << y;
}

TEST_F(FrameBuilderTest, FrameFieldCodes) {
  struct Case {
    uint8_t field;
    uint8_t* column;
  };
  const Case cases[] = {
      {FieldPitch, frames.pitch}, {FieldF1, frames.f1}, {FieldF2, frames.f2}, {FieldF3, frames.f3},
      {FieldA1, frames.a1},       {FieldA2, frames.a2}, {FieldA3, frames.a3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "field " << int(c.field));
    setFrameValue(frames, c.field, 7, 42);
    EXPECT_EQ(c.column[7], 42);
    EXPECT_EQ(getFrameValue(frames, c.field, 7), 42);
  }
  // The noise column and any other code are out of reach.
  frames.noise[7] = 5;
  const uint8_t others[] = {0, 167, 175, 255};
  for (uint8_t field : others) {
    SCOPED_TRACE(testing::Message() << "field " << int(field));
    setFrameValue(frames, field, 7, 99);
    EXPECT_EQ(getFrameValue(frames, field, 7), 0);
  }
  EXPECT_EQ(frames.noise[7], 5);
  EXPECT_EQ(frames.pitch[7], 42);
}

TEST_F(FrameBuilderTest, StrangeChunkBytesStayInsideTheTables) {
  // Phoneme numbers past the tables render silent; stresses past the offsets add nothing.
  RenderChunk chunk = chunkOf({{ph::UN, 0, 2}, {200, 50, 3}, {PhraseMarker, 255, 1}});
  EXPECT_EQ(buildFrames(s, chunk), 6);
  blendTransitions(frames, chunk);
  for (int y = 0; y < 6; ++y) {
    SCOPED_TRACE(testing::Message() << "frame " << y);
    EXPECT_EQ(frames.a1[y], 0);
    EXPECT_EQ(frames.noise[y], 0);
    EXPECT_EQ(frames.pitch[y], 64);
  }
  // A chunk without an EndMarker in its 60 places ends at its last place.
  for (int k = 0; k < RenderChunkSize; ++k) {
    chunk.phoneme[k] = ph::AA;
    chunk.stress[k] = 0;
    chunk.length[k] = 4;
  }
  EXPECT_EQ(buildFrames(s, chunk), uint8_t(60 * 4));
  renderChunk(s, chunk);
}

}  // namespace
}  // namespace lofivox
