// Tests of SSML rendered through the library: the same bytes as plain text where the markup
// asks for nothing, silence for breaks, marks at their sample, voices per segment.
#include "api/MarkupRender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lofivox/lofivox.h"

namespace lofivox {
namespace {

std::vector<uint8_t> render(const std::string& text, bool ssml, RenderResult* result = nullptr,
                            int amplitude = 100) {
  RenderOptions options;
  options.ssml = ssml;
  options.amplitude = amplitude;
  options.collectTimings = true;
  return renderWave(text, options, result);
}

// The longest run of silent samples.
int64_t longestSilence(const std::vector<uint8_t>& wave) {
  int64_t longest = 0, run = 0;
  for (size_t i = 44; i < wave.size(); ++i) {
    run = wave[i] == 128 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

TEST(RenderMarkupTest, MarkupWithoutEffectGivesThePlainBytes) {
  const char* cases[] = {
      "Can you hear me now?",
      "<speak>Can you hear me now?</speak>",
      "<speak>Can you <foo>hear</foo> me <!-- not read --> now?</speak>",
      "<speak><prosody rate=\"medium\" volume=\"default\">Can you hear me now?</prosody></speak>",
  };
  const std::vector<uint8_t> plain = render(cases[0], false);
  for (const char* markup : cases) {
    SCOPED_TRACE(markup);
    RenderResult result;
    EXPECT_EQ(render(markup, true, &result), plain);
    EXPECT_TRUE(result.ok) << result.error;
  }
}

TEST(RenderMarkupTest, BreakAddsItsSilence) {
  RenderResult without, with;
  const std::vector<uint8_t> a = render("Hello <break time=\"0ms\"/> world", true, &without);
  const std::vector<uint8_t> b = render("Hello <break time=\"500ms\"/> world", true, &with);
  const int64_t added = with.samples - without.samples;
  EXPECT_NEAR(added * 1000.0 / SampleRateHz, 500, 10);
  EXPECT_GE(longestSilence(b), added);
  EXPECT_LT(longestSilence(a), added);
  // The phonemes after the break sound later by as much.
  EXPECT_EQ(with.timings.back().startSample - without.timings.back().startSample, added);
}

TEST(RenderMarkupTest, MarksAtTheirPlace) {
  RenderResult result;
  render("<mark name=\"start\"/>Hello <mark name=\"mid\"/>world<mark name=\"end\"/>", true,
         &result);
  ASSERT_EQ(result.marks.size(), 3u);
  EXPECT_EQ(result.marks[0].name, "start");
  EXPECT_EQ(result.marks[0].sample, 0);
  EXPECT_GT(result.marks[1].sample, 0);
  EXPECT_LT(result.marks[1].sample, result.samples);
  EXPECT_EQ(result.marks[2].sample, result.samples);
  EXPECT_DOUBLE_EQ(result.marks[1].ms, result.marks[1].sample * 1000.0 / SampleRateHz);
  // Timings run on over the segments, in order.
  int64_t last = 0;
  for (const PhonemeTiming& t : result.timings) {
    EXPECT_GE(t.startSample, last);
    last = t.startSample;
  }
  EXPECT_GE(result.timings.back().piece, 1);
}

TEST(RenderMarkupTest, ProsodyPerSegment) {
  RenderResult plain, slow, quiet;
  render("one two three", true, &plain);
  render("<prosody rate=\"x-slow\">one two three</prosody>", true, &slow);
  EXPECT_GT(slow.samples, plain.samples * 17 / 10);
  const std::vector<uint8_t> loud = render("one two three", true, nullptr, 200);
  const std::vector<uint8_t> soft =
      render("<prosody volume=\"-6dB\">one two three</prosody>", true, &quiet, 200);
  EXPECT_EQ(loud.size(), soft.size());
  EXPECT_GT(quiet.clippedSamples, -1);
  // -6 dB on amplitude 200 is amplitude 100: the plain bytes.
  EXPECT_EQ(soft, render("one two three", false));
}

TEST(RenderMarkupTest, PhonemeTextAndReadings) {
  RenderResult result;
  render("<phoneme alphabet=\"x-lofivox\" ph=\"/HEH4LOW\">x</phoneme> <sub alias=\"yes\">no</sub>",
         true, &result);
  ASSERT_EQ(result.phonemes.size(), 2u);
  EXPECT_EQ(result.phonemes[0], "/HEH4LOW");
  EXPECT_NE(result.phonemes[1].find("YEH"), std::string::npos) << result.phonemes[1];
}

TEST(RenderMarkupTest, ErrorsAndAStoppingSink) {
  RenderOptions options;
  options.ssml = true;
  RenderResult result =
      renderStream("<speak>broken", options, [](const uint8_t*, size_t) { return true; });
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error.rfind("SSML line 1", 0), 0u) << result.error;
  int calls = 0;
  result = renderStream("a <break time=\"2s\"/> b", options,
                        [&](const uint8_t*, size_t) { return ++calls < 2; });
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.error, "the audio could not be written");
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace lofivox
