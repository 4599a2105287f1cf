// Tests of the voice settings, the 8-bit scaling multiply and the formant tables it rewrites.
#include "voices/classic/VoiceSettings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "phonemes/PhonemeTable.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"

namespace lofivox {
namespace {

// Rows whose f1 and f2 follow the mouth and throat factors, both ranges inclusive. The tests below
// expect every other row to keep its initial values whatever the factors.
bool isScaledRow(int p) {
  return (p >= 5 && p <= 29) || (p >= 48 && p <= 53);
}

// Each test starts from a classic voice at program start.
class VoiceSettingsTest : public ::testing::Test {
 protected:
  ClassicState s;
  // Bound to the tables inside s, so it must be declared after s, and it still reads the live
  // values after s is assigned a new state.
  PhonemeFormants& formants = s.formants;
};

TEST(ScaleValueTest, Examples) {
  struct Case {
    uint8_t factor, base, expected;
  };
  const Case cases[] = {
      // The default factor clears the lowest bit of the base.
      {128, 27, 26},
      {128, 19, 18},
      {128, 10, 10},
      // Other factors.
      {200, 27, 42},
      {100, 100, 78},
      {255, 255, 252},
      // A zero factor silences.
      {0, 1, 0},
      {0, 255, 0},
  };
  for (const Case& c : cases) {
    // The casts make the message show numbers; a uint8_t would be streamed as a character.
    SCOPED_TRACE(testing::Message()
                 << "scaleValue(" << int(c.factor) << ", " << int(c.base) << ")");
    EXPECT_EQ(scaleValue(c.factor, c.base), c.expected);
  }
}

TEST(ScaleValueTest, IsTheDoubledHighByteOfTheProductForAllInputs) {
  for (int factor = 0; factor < 256; ++factor) {
    for (int base = 0; base < 256; ++base) {
      // Dividing before doubling drops the low byte, so each result is even: 200 * 27 = 5400, 5400
      // / 256 = 21, doubled 42. The cast keeps 8 bits: 255 * 255 gives 254, doubled 508, which
      // wraps to 252.
      const uint8_t expected = static_cast<uint8_t>(2 * ((factor * base) / 256));
      ASSERT_EQ(scaleValue(uint8_t(factor), uint8_t(base)), expected)
          << "factor " << factor << " base " << base;
    }
  }
}

TEST_F(VoiceSettingsTest, DefaultsAtProgramStart) {
  EXPECT_EQ(s.voice.speed, 72);
  EXPECT_EQ(s.voice.pitch, 64);
  EXPECT_EQ(s.voice.mouth, 128);
  EXPECT_EQ(s.voice.throat, 128);
  EXPECT_EQ(std::memcmp(&formants, &InitialPhonemeFormants, sizeof formants), 0);
}

// The initial tables hold the bases already scaled by 128, not the bases themselves: 128 * 19 /
// 256 = 9, doubled 18.
TEST_F(VoiceSettingsTest, DefaultScalingLeavesTheInitialTables) {
  scaleFormants(formants, 128, 128);
  EXPECT_EQ(std::memcmp(&formants, &InitialPhonemeFormants, sizeof formants), 0);
  EXPECT_EQ(formants.f1[ph::EH], 18);  // base 19
  EXPECT_EQ(formants.f2[ph::IH], 72);  // base 73
  EXPECT_EQ(formants.f1[ph::AA], 26);
  EXPECT_EQ(formants.f2[ph::AA], 40);
}

// Mouth acts on f1 and throat on f2, while f3 has no factor.
TEST_F(VoiceSettingsTest, ZeroMouthSilencesF1OfTheScaledRowsOnly) {
  scaleFormants(formants, 0, 128);
  for (int p = 0; p < FormantRows; ++p) {
    SCOPED_TRACE(testing::Message() << "phoneme " << p);
    EXPECT_EQ(formants.f1[p], isScaledRow(p) ? 0 : InitialPhonemeFormants.f1[p]);
    EXPECT_EQ(formants.f2[p], InitialPhonemeFormants.f2[p]);
    EXPECT_EQ(formants.f3[p], InitialPhonemeFormants.f3[p]);
  }
}

// At factor 255 a base of 129 or more would wrap, as its high byte reaches 128. The largest f2
// base expected here, 86, gives 85 doubled, 170.
TEST_F(VoiceSettingsTest, LargestFactorsDoNotWrap) {
  scaleFormants(formants, 255, 255);
  EXPECT_EQ(formants.f1[ph::AA], 52);   // base 27
  EXPECT_EQ(formants.f2[ph::NX], 170);  // base 86
  for (int p = 0; p < FormantRows; ++p) {
    SCOPED_TRACE(testing::Message() << "phoneme " << p);
    EXPECT_LE(formants.f2[p], 170);
    EXPECT_EQ(formants.f3[p], InitialPhonemeFormants.f3[p]);
    if (!isScaledRow(p)) {
      EXPECT_EQ(formants.f1[p], InitialPhonemeFormants.f1[p]);
      EXPECT_EQ(formants.f2[p], InitialPhonemeFormants.f2[p]);
    }
  }
  // The punctuation rows keep their values whatever the voice.
  EXPECT_EQ(formants.f1[ph::Period], 19);
  EXPECT_EQ(formants.f2[ph::Period], 67);
  EXPECT_EQ(formants.f3[ph::Period], 91);
}

// Each call must start from the bases. Scaling its own output would turn AA's f1 from 42 into 64
// on the second call.
TEST_F(VoiceSettingsTest, RepeatedScalingDoesNotAccumulate) {
  scaleFormants(formants, 200, 90);
  PhonemeFormants first;
  std::memcpy(&first, &formants, sizeof first);
  scaleFormants(formants, 200, 90);
  EXPECT_EQ(std::memcmp(&first, &formants, sizeof first), 0);
  scaleFormants(formants, 128, 128);
  EXPECT_EQ(std::memcmp(&formants, &InitialPhonemeFormants, sizeof formants), 0);
}

TEST_F(VoiceSettingsTest, EngineResetScalesWithTheVoice) {
  s.voice.mouth = 255;
  beginPassage(s);
  EXPECT_EQ(formants.f1[ph::AA], 52);
  // Replaces the voice and the tables together, so no second scaling is needed to undo the mouth
  // of 255.
  s = ClassicState{};
  EXPECT_EQ(s.voice.mouth, 128);
  EXPECT_EQ(std::memcmp(&formants, &InitialPhonemeFormants, sizeof formants), 0);
}

}  // namespace
}  // namespace lofivox
