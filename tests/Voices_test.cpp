// Tests of the voice list, voice names with presets, the espeak-ng scales on the voice bytes and
// the amplitude of 8-bit samples.
#include <gtest/gtest.h>

#include <string>

#include "api/SampleLevel.h"
#include "api/VoiceScales.h"
#include "lofivox/lofivox.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {
namespace {

TEST(VoicesTest, EverySynthesizerAndPresetIsListedOnce) {
  const std::vector<VoiceInfo> list = voices();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].name, "classic");
  bool clear = false;
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].name);
    clear = clear || list[i].name == "clear";
    EXPECT_FALSE(list[i].description.empty());
    EXPECT_EQ(list[i].name.substr(0, list[i].engine.size()), list[i].engine);
    for (size_t j = i + 1; j < list.size(); ++j) EXPECT_NE(list[i].name, list[j].name);
    // Each listed name selects what the list says.
    RenderOptions options;
    // The options are fresh for each entry, so no value left by the entry before can make a
    // comparison pass.
    ASSERT_TRUE(selectVoice(list[i].name, options));
    EXPECT_EQ(options.voiceName, list[i].engine);
    EXPECT_EQ(options.voice.speed, list[i].voice.speed);
    EXPECT_EQ(options.voice.pitch, list[i].voice.pitch);
    EXPECT_EQ(options.voice.mouth, list[i].voice.mouth);
    EXPECT_EQ(options.voice.throat, list[i].voice.throat);
  }
  EXPECT_TRUE(clear);
}

TEST(SelectVoiceTest, NamesAndPresets) {
  struct Case {
    const char* voice;
    bool ok;
    const char* engine;
    int pitch;  // of the voice it sets
    const char* error;
  };
  const Case cases[] = {
      {"classic", true, "classic", 64, ""},
      {"en", true, "classic", 64, ""},
      {"en-us", true, "classic", 64, ""},
      {"en-us+croak", true, "classic", 86, ""},
      {"classic+f1", true, "classic", 54, ""},
      {"clear", true, "clear", 64, ""},
      {"+m1", true, "clear", 74, ""},  // a preset alone keeps the synthesizer chosen before
      {"fr", false, "clear", 64, "no voice 'fr'"},
      {"", false, "clear", 64, "no voice ''"},
      {"classic+", false, "clear", 64,
       "no voice preset ''; the presets are m1, f1, f2, child, croak"},
      {"classic+nope", false, "clear", 64,
       "no voice preset 'nope'; the presets are m1, f1, f2, child, croak"},
  };
  // One RenderOptions serves all the rows, so their order matters: +m1 gets its synthesizer from
  // the clear row before it, and the failing rows after it show that a refused name leaves
  // voiceName as it was.
  RenderOptions options;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    // Presets change the pitch, so it is put back for each row; a refused name must then leave it
    // at 64.
    options.voice.pitch = 64;
    std::string error;
    EXPECT_EQ(selectVoice(c.voice, options, &error), c.ok);
    EXPECT_EQ(options.voiceName, c.engine);
    EXPECT_EQ(options.voice.pitch, c.pitch);
    EXPECT_EQ(error, c.error);
  }
}

// espeak-ng's names, and every name in another case, are read as the nearest of ours, with
// one sentence saying so; our own names as written give none.
TEST(SelectVoiceTest, EspeakNamesAndOtherCases) {
  struct Case {
    const char* voice;
    const char* engine;
    const char* preset;  // "" for the voice's own values
    const char* warning;
  };
  const Case cases[] = {
      // -- Exact: no warning.
      {"en", "classic", "", ""},
      {"en-us+f1", "classic", "f1", ""},
      {"clear+croak", "clear", "croak", ""},
      {"english", "classic", "", ""},
      // -- espeak-ng's English names: the default voice.
      {"en-gb", "classic", "", "voice 'en-gb' is read as 'classic'"},
      {"en-029", "classic", "", "voice 'en-029' is read as 'classic'"},
      {"en-gb-scotland", "classic", "", "voice 'en-gb-scotland' is read as 'classic'"},
      {"en-gb-x-rp+m2", "classic", "m1", "voice 'en-gb-x-rp+m2' is read as 'classic+m1'"},
      // -- Its variants: the nearest preset, or the clear voice.
      {"en+m3", "classic", "m1", "voice 'en+m3' is read as 'classic+m1'"},
      {"en+m7", "classic", "m1", "voice 'en+m7' is read as 'classic+m1'"},
      {"en+f3", "classic", "f1", "voice 'en+f3' is read as 'classic+f1'"},
      {"en+f4", "classic", "f1", "voice 'en+f4' is read as 'classic+f1'"},
      {"en+f5", "classic", "f2", "voice 'en+f5' is read as 'classic+f2'"},
      {"en-us+klatt", "clear", "", "voice 'en-us+klatt' is read as 'clear'"},
      {"en+klatt6", "clear", "", "voice 'en+klatt6' is read as 'clear'"},
      {"en+croak", "classic", "croak", ""},
      {"en+child", "classic", "child", ""},
      // -- Other cases.
      {"EN-US", "classic", "", "voice 'EN-US' is read as 'classic'"},
      {"Clear+F2", "clear", "f2", "voice 'Clear+F2' is read as 'clear+f2'"},
      {"EN+KLATT2", "clear", "", "voice 'EN+KLATT2' is read as 'clear'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.voice);
    RenderOptions options, expected;
    std::string error, warning = "left from before";
    ASSERT_TRUE(selectVoice(c.voice, options, &error, &warning)) << error;
    EXPECT_EQ(options.voiceName, c.engine);
    ASSERT_TRUE(selectVoice(std::string(c.engine) + (*c.preset ? "+" : "") + c.preset, expected));
    EXPECT_EQ(options.voice.pitch, expected.voice.pitch);
    EXPECT_EQ(options.voice.speed, expected.voice.speed);
    EXPECT_EQ(warning, c.warning);
  }
  // Names of no voice keep their error.
  for (const char* unknown : {"fr", "en-gbx", "en+whisper", "en+m8", "+klatt7", "e n"}) {
    SCOPED_TRACE(unknown);
    RenderOptions options;
    EXPECT_FALSE(selectVoice(unknown, options));
  }
}

// The presets' characters for the clear voice: a woman's and a child's voice higher and with
// a shorter vocal tract than the default man's, m1 and croak lower; each character is itself
// at its own bytes, which are the preset's bytes, so the classic voice's presets keep theirs.
TEST(SelectVoiceTest, PresetsCarryTheirCharacter) {
  const char* const order[] = {"clear+croak", "clear+m1", "clear",
                               "clear+f1",    "clear+f2", "clear+child"};
  double f0 = 0, scale = 0;
  for (const char* name : order) {
    SCOPED_TRACE(name);
    RenderOptions options;
    ASSERT_TRUE(selectVoice(name, options));
    EXPECT_GT(options.character.f0, f0);
    EXPECT_GE(options.character.formantScale, scale);
    f0 = options.character.f0, scale = options.character.formantScale;
    EXPECT_EQ(options.character.own.pitch, options.voice.pitch);
    EXPECT_EQ(options.character.own.mouth, options.voice.mouth);
    EXPECT_EQ(options.character.own.throat, options.voice.throat);
  }
  RenderOptions options;
  ASSERT_TRUE(selectVoice("clear+child", options));
  ASSERT_TRUE(selectVoice("clear", options));  // no preset: the default character again
  EXPECT_EQ(options.character.f0, VoiceCharacter{}.f0);
  for (const VoiceInfo& v : voices()) {
    RenderOptions o;
    ASSERT_TRUE(selectVoice(v.name, o));
    EXPECT_EQ(o.character.f0, v.character.f0) << v.name;
  }
}

// The one reader of voice names: exact names only, each with its sample format.
TEST(VoiceKindTest, NamesAreReadInOnePlace) {
  struct Case {
    const char* name;
    bool known;
    VoiceKind kind;
    SampleFormat format;
  };
  const Case cases[] = {
      {"classic", true, VoiceKind::Classic, SampleFormat::U8},
      {"clear", true, VoiceKind::Clear, SampleFormat::S16LE},
      {"Clear", false, VoiceKind::Classic, SampleFormat::U8},
      {"clear+f1", false, VoiceKind::Classic, SampleFormat::U8},  // presets are selectVoice's
      {"", false, VoiceKind::Classic, SampleFormat::U8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VoiceKind kind = VoiceKind::Classic;
    EXPECT_EQ(parseVoiceKind(c.name, kind), c.known);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(sampleFormatOf(kind), c.format);
    EXPECT_EQ(checkOptions([&] {
                RenderOptions o;
                o.voiceName = c.name;
                return o;
              }()),
              c.known);
  }
}

TEST(VoiceScalesTest, WordsPerMinuteOntoSpeed) {
  // The classic voice's byte is fitted on bench/sentences.txt, which the default speed 72
  // speaks at about 158 words a minute by the fit: 175 asks for a faster byte.
  EXPECT_EQ(speedForWordsPerMinute(DefaultWordsPerMinute), 65);
  EXPECT_EQ(speedForWordsPerMinute(158), 72);
  EXPECT_EQ(speedForWordsPerMinute(10), speedForWordsPerMinute(SlowestWordsPerMinute));
  EXPECT_EQ(speedForWordsPerMinute(9999), speedForWordsPerMinute(FastestWordsPerMinute));
  EXPECT_GE(speedForWordsPerMinute(FastestWordsPerMinute), 1);
  for (int w = SlowestWordsPerMinute; w < FastestWordsPerMinute; ++w) {
    SCOPED_TRACE(w);
    EXPECT_GE(speedForWordsPerMinute(w), speedForWordsPerMinute(w + 1));  // faster, fewer steps
  }
}

TEST(VoiceScalesTest, PitchLevelOntoPeriod) {
  EXPECT_EQ(pitchForLevel(DefaultPitchLevel), 64);
  EXPECT_EQ(pitchForLevel(-5), pitchForLevel(LowestPitchLevel));
  EXPECT_EQ(pitchForLevel(500), pitchForLevel(HighestPitchLevel));
  EXPECT_GT(pitchForLevel(LowestPitchLevel), pitchForLevel(HighestPitchLevel));
  for (int l = LowestPitchLevel; l < HighestPitchLevel; ++l) {
    SCOPED_TRACE(l);
    EXPECT_GE(pitchForLevel(l), pitchForLevel(l + 1));  // higher level, shorter period
  }
}

// A speed factor divides the step count: 0.5 gives about 144, while the factors 0 and 100 end at
// the limits 255 and 1.
TEST(VoiceScalesTest, FactorsOnTheBytes) {
  EXPECT_EQ(scaledSpeed(72, 1), 72);
  EXPECT_GT(scaledSpeed(72, 0.5), 140);
  EXPECT_EQ(scaledSpeed(72, 0), 255);
  EXPECT_EQ(scaledSpeed(2, 100), 1);
  EXPECT_EQ(scaledPitch(64, 1), 64);
  // The factor acts on the period 38, which lies 26 below the pitch byte: 38 / 2 + 26 = 45, and 38
  // / 0.5 + 26 = 102. At 0.1 the sum 406 is held at 255. A pitch of 20 lies below that 26, and its
  // expected 10 is the byte itself halved.
  EXPECT_EQ(scaledPitch(64, 2), 45);  // a stressed AA's period 38 halved
  EXPECT_EQ(scaledPitch(64, 0.5), 102);
  EXPECT_EQ(scaledPitch(20, 2), 10);
  EXPECT_EQ(scaledPitch(64, 0.1), 255);
  EXPECT_EQ(scaledAmplitude(100, 0.5), 50);
  EXPECT_EQ(scaledAmplitude(100, 5), 200);
  EXPECT_EQ(scaledAmplitude(100, 0), 0);
}

TEST(SampleLevelTest, ScaledAroundSilence) {
  uint8_t all[256], out[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  // The normal amplitude keeps every byte.
  EXPECT_EQ(scaleLevel(all, out, 256, NormalAmplitude), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(out[i], i);
  struct Case {
    int amplitude;
    uint8_t in;
    uint8_t out;
  };
  // Distances from 128 are scaled in percent: 228 is 100 above, so 50 gives 178. Halves round away
  // from 128, which keeps 129 and 127 at amplitude 50. At 200, 250 would reach 372 and 10 would
  // reach -108, so both are held in the byte range.
  const Case cases[] = {
      {50, 128, 128}, {50, 228, 178}, {50, 28, 78},    {50, 129, 129},  {50, 127, 127},
      {0, 255, 128},  {0, 0, 128},    {200, 160, 192}, {200, 250, 255}, {200, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amplitude) + " " + std::to_string(c.in));
    uint8_t sample = c.in;
    scaleLevel(&sample, &sample, 1, c.amplitude);
    EXPECT_EQ(sample, c.out);
  }
  // The return value counts the samples that had to be held. Doubled distances take 63 to -2 and
  // 192 to 256, while 64 and 191 land on 0 and 254 and still fit.
  EXPECT_EQ(scaleLevel(all, out, 256, LargestAmplitude), 128);  // 0..63 and 192..255
}

}  // namespace
}  // namespace lofivox
