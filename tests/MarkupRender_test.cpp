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
                            int amplitude = 100, const char* voice = "classic") {
  RenderOptions options;
  options.ssml = ssml;
  options.amplitude = amplitude;
  options.voiceName = voice;
  options.collectTimings = true;
  return renderWave(text, options, result);
}

// The first sample of the first phoneme of word `word`; -1 when no timing says it.
int64_t wordStart(const RenderResult& result, int word) {
  for (const PhonemeTiming& t : result.timings) {
    if (t.word == word) return t.startSample;
  }
  return -1;
}

// The last sound before word `word`: the end of the last timing that is not a pause.
int64_t soundEndBefore(const RenderResult& result, int word) {
  int64_t end = 0;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word == word) break;
    if (t.word >= 0) end = t.endSample;
  }
  return end;
}

// The longest run of silent samples.
int64_t longestSilence(const std::vector<uint8_t>& wave) {
  int64_t longest = 0, run = 0;
  // Skips 44 bytes, the size of a plain PCM WAV header, so that header bytes never count as sound.
  for (size_t i = 44; i < wave.size(); ++i) {
    // Samples are unsigned 8-bit, so silence is the midpoint 128 and not 0; any other value starts
    // the count again.
    run = wave[i] == 128 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Markup that changes nothing of the sound (marks, emphasis "none", prosody at 100 %, the
// document's own line breaks, readings that say what the text says) gives the plain text's
// audio byte for byte, and its timings, in both voices.
TEST(RenderMarkupTest, MarkupWithoutEffectGivesThePlainBytes) {
  struct Case {
    const char* plain;
    const char* markup;
  };
  const Case cases[] = {
      {"Can you hear me now?", "Can you hear me now?"},
      {"Can you hear me now?", "<speak>Can you hear me now?</speak>"},
      {"Can you hear me now?", "<speak>Can you <foo>hear</foo> me <!-- not read --> now?</speak>"},
      {"Can you hear me now?",
       "<speak><prosody rate=\"medium\" volume=\"default\">Can you hear me now?</prosody></speak>"},
      // -- Marks inside a sentence.
      {"The quick brown fox jumps.",
       "The <mark name=\"a\"/>quick <mark name=\"b\"/>brown fox jumps."},
      {"The quick brown fox jumps.",
       "<mark name=\"s\"/>The quick brown fox<mark name=\"f\"/> jumps.<mark name=\"e\"/>"},
      {"Hello, world. How are you?",
       "<p><s>Hello, <mark name=\"x\"/>world.</s><s>How are you?</s></p>"},
      // -- Emphasis none, prosody at its own level.
      {"The quick brown fox jumps.",
       "<speak>The <emphasis level=\"none\">quick</emphasis> brown fox jumps.</speak>"},
      {"The quick brown fox jumps.",
       "<prosody rate=\"100%\">The quick</prosody> brown <prosody pitch=\"+0%\" "
       "volume=\"100\">fox</prosody> jumps."},
      {"The quick brown fox jumps.",
       "The <prosody rate=\"50%\"><prosody rate=\"200%\">quick</prosody></prosody> brown fox "
       "jumps."},
      // -- The SSML text's layout, and readings that say what the text says.
      {"One two three four.", "<speak>\n  One two\n  three four.\n</speak>"},
      {"Call me at 5, please.", "Call me at <say-as interpret-as=\"cardinal\">5</say-as>, please."},
      {"World Wide Web pages.", "<sub alias=\"World Wide Web\">WWW</sub> pages."},
      {"Say [[HEH4LOW]] now.",
       "Say <phoneme alphabet=\"x-lofivox\" ph=\"HEH4LOW\">hi</phoneme> now."},
  };
  for (const char* voice : {"classic", "clear"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(voice) + ": " + c.markup);
      RenderResult plain, result;
      const std::vector<uint8_t> expected = render(c.plain, false, &plain, 100, voice);
      EXPECT_EQ(render(c.markup, true, &result, 100, voice), expected);
      EXPECT_TRUE(result.ok) << result.error;
      EXPECT_EQ(result.phonemes, plain.phonemes);
      ASSERT_EQ(result.timings.size(), plain.timings.size());
      for (size_t i = 0; i < plain.timings.size(); ++i) {
        EXPECT_EQ(result.timings[i].startSample, plain.timings[i].startSample);
        EXPECT_EQ(result.timings[i].word, plain.timings[i].word);
      }
    }
  }
}

// Each mark where the first phoneme of the word after it starts, where a break after it
// starts, or at the end.
TEST(RenderMarkupTest, MarksAtTheirWords) {
  struct Case {
    const char* markup;
    int word;  // the reading's word the mark stands before; -1 the end, -2 a break's start
  };
  const Case cases[] = {
      {"The <mark name=\"m\"/>quick brown fox jumps.", 1},
      {"The quick <mark name=\"m\"/>brown fox jumps.", 2},
      {"Hello, <mark name=\"m\"/>world.", 1},  // after the comma's pause
      {"<mark name=\"m\"/>Go now.", 0},
      {"Go now.<mark name=\"m\"/>", -1},
      {"Go<mark name=\"m\"/> now.", 1},
      {"One. <mark name=\"m\"/>Two.", 1},
      {"One.<mark name=\"m\"/><break time=\"300ms\"/> Two.", -2},
      {"One.<break time=\"300ms\"/><mark name=\"m\"/> Two.", 1},
      {"The <emphasis level=\"strong\"><mark name=\"m\"/>quick</emphasis> fox.", 1},
  };
  for (const char* voice : {"classic", "clear"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(voice) + ": " + c.markup);
      RenderResult result;
      render(c.markup, true, &result, 100, voice);
      ASSERT_EQ(result.marks.size(), 1u);
      const int64_t at = result.marks[0].sample;
      if (c.word == -1) {
        EXPECT_EQ(at, result.samples);
      } else if (c.word == -2) {
        EXPECT_EQ(at, soundEndBefore(result, 1));
        EXPECT_NEAR(static_cast<double>(wordStart(result, 1) - at), 300 * SampleRateHz / 1000.0,
                    10);
      } else {
        EXPECT_EQ(at, wordStart(result, c.word));
      }
    }
  }
}

// A break is silence of its length, in place of the pause that stood there: from the last sound
// before it to the first after, within 10 ms.
TEST(RenderMarkupTest, BreakLengths) {
  struct Case {
    const char* markup;
    double ms;
  };
  const Case cases[] = {
      {"Hello <break time=\"500ms\"/> world.", 500},
      {"Hello <break time=\"1.5s\"/> world.", 1500},
      {"Hello <break time=\"20ms\"/> world.", 20},
      {"Hello, <break time=\"500ms\"/> world.", 500},  // the comma's pause replaced
      {"Hello. <break time=\"200ms\"/> World.", 200},  // the sentence's too
      {"Hello. <break time=\"0ms\"/> World.", 0},
      {"Hello <break strength=\"x-weak\"/> world.", 100},
      {"Hello <break strength=\"weak\"/> world.", 200},
      {"Hello <break/> world.", 400},
      {"Hello <break strength=\"strong\"/> world.", 700},
      {"Hello <break strength=\"x-strong\"/> world.", 1200},
      {"Hello <break time=\"300ms\"/><break time=\"200ms\"/> world.", 500},
      {"<p>Hello</p><break time=\"250ms\"/><p>world.</p>", 250},
  };
  for (const char* voice : {"classic", "clear"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(voice) + ": " + c.markup);
      RenderResult result;
      render(c.markup, true, &result, 100, voice);
      ASSERT_TRUE(result.ok) << result.error;
      const double gap = (wordStart(result, 1) - soundEndBefore(result, 1)) * 1000.0 / SampleRateHz;
      EXPECT_NEAR(gap, c.ms, 10);
    }
  }
}

TEST(RenderMarkupTest, BreakAddsItsSilence) {
  RenderResult without, with;
  // The reference has a break too, one of 0 ms, so the two texts differ only in the length of the
  // break.
  const std::vector<uint8_t> a = render("Hello <break time=\"0ms\"/> world", true, &without);
  const std::vector<uint8_t> b = render("Hello <break time=\"500ms\"/> world", true, &with);
  const int64_t added = with.samples - without.samples;
  EXPECT_NEAR(added * 1000.0 / SampleRateHz, 500, 10);
  // At least and not exactly: silence next to the break may join its run. The check on the other
  // wave shows that no run this long exists without the break.
  EXPECT_GE(longestSilence(b), added);
  EXPECT_LT(longestSilence(a), added);
  // The phonemes after the break sound later by as much.
  EXPECT_EQ(with.timings.back().startSample - without.timings.back().startSample, added);
}

TEST(RenderMarkupTest, MarksAtTheirPlace) {
  RenderResult result, plain;
  render("<mark name=\"start\"/>Hello <mark name=\"mid\"/>world<mark name=\"end\"/>", true,
         &result);
  render("Hello world", false, &plain);
  ASSERT_EQ(result.marks.size(), 3u);
  EXPECT_EQ(result.marks[0].name, "start");
  // Each mark where the first phoneme of its word starts; the last one at the end.
  const auto firstOf = [&](int word) {
    for (const PhonemeTiming& t : result.timings) {
      if (t.word == word) return t.startSample;
    }
    return int64_t{-1};
  };
  EXPECT_EQ(result.marks[0].sample, firstOf(0));
  EXPECT_EQ(result.marks[1].sample, firstOf(1));
  EXPECT_EQ(result.marks[2].sample, result.samples);
  EXPECT_DOUBLE_EQ(result.marks[1].ms, result.marks[1].sample * 1000.0 / SampleRateHz);
  // The timings are those of the text without its marks, one passage.
  ASSERT_EQ(result.timings.size(), plain.timings.size());
  for (size_t i = 0; i < plain.timings.size(); ++i) {
    EXPECT_EQ(result.timings[i].startSample, plain.timings[i].startSample);
    EXPECT_EQ(result.timings[i].piece, plain.timings[i].piece);
  }
}

// Prosody inside a sentence changes the voice of its words, not the sentence: the phoneme text
// is the plain text's, cut into passages where the voice changes, with no pause between them.
TEST(RenderMarkupTest, ProsodyKeepsTheSentenceWhole) {
  RenderResult plain, marked;
  render("The quick brown fox jumps.", false, &plain);
  render(
      "The <prosody rate=\"x-slow\" pitch=\"high\">quick</prosody> brown "
      "<emphasis level=\"strong\">fox</emphasis> jumps.",
      true, &marked);
  ASSERT_EQ(plain.phonemes.size(), 1u);
  ASSERT_EQ(marked.phonemes.size(), 5u);
  std::string joined;
  for (const std::string& p : marked.phonemes) joined += (joined.empty() ? "" : " ") + p;
  EXPECT_EQ(joined, plain.phonemes[0]);
  EXPECT_GT(marked.samples, plain.samples);
  // The words keep their places in the SSML text and their order.
  int64_t last = -1;
  for (const PhonemeTiming& t : marked.timings) {
    if (t.word < 0) continue;
    EXPECT_GE(t.textStart, last);
    last = t.textStart;
  }
}

TEST(RenderMarkupTest, WordsAtTheirBytesInTheDocument) {
  const std::string markup =
      "<speak>Fish &amp; chips, <sub alias=\"World Wide Web\">WWW</sub>\r\n"
      "<say-as interpret-as=\"cardinal\">12</say-as> <phoneme alphabet=\"x-lofivox\" "
      "ph=\"/HAY4\">hi</phoneme></speak>";
  RenderResult result;
  render(markup, true, &result);
  ASSERT_TRUE(result.ok) << result.error;
  std::vector<std::string> words;
  int word = -1;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0 || t.word == word) continue;
    word = t.word;
    words.push_back(markup.substr(static_cast<size_t>(t.textStart),
                                  static_cast<size_t>(t.textEnd - t.textStart)));
  }
  const std::vector<std::string> expected = {"Fish", "&amp;", "chips", "WWW",
                                             "WWW",  "WWW",   "12",    "hi"};
  EXPECT_EQ(words, expected);
}

TEST(RenderMarkupTest, SayAsReadsItsInterpretation) {
  const struct {
    const char* markup;
    const char* said;
  } cases[] = {
      {"<say-as interpret-as=\"cardinal\">1234</say-as>", "one thousand two hundred thirty four"},
      {"<say-as interpret-as=\"ordinal\">3</say-as>", "third"},
      {"<say-as interpret-as=\"date\" format=\"dmy\">25/12/2024</say-as>",
       "December twenty fifth twenty twenty four"},
      {"<say-as interpret-as=\"characters\">abc</say-as>", "A B C"},
      {"<say-as interpret-as=\"bogus\">1234</say-as>", "1234"},
  };
  RenderOptions ssml;
  ssml.ssml = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(phonemePieces(c.markup, ssml), translate(c.said));
  }
}

TEST(RenderMarkupTest, ProsodyPerSegment) {
  RenderResult plain, slow, quiet;
  render("one two three", true, &plain);
  render("<prosody rate=\"x-slow\">one two three</prosody>", true, &slow);
  // More than 1.7 times as long, in whole numbers: 1000 plain samples would ask for at least 1701
  // slow ones.
  EXPECT_GT(slow.samples, plain.samples * 17 / 10);
  const std::vector<uint8_t> loud = render("one two three", true, nullptr, 200);
  // A change of -6 dB is a factor of 10^(-6/20), about 0.501, so 200 becomes about 100.2, which
  // has to come out as render's default of 100.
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
  // One sentence, so one passage: the phoneme text inline, the alias read.
  ASSERT_EQ(result.phonemes.size(), 1u);
  EXPECT_EQ(result.phonemes[0].rfind("/HEH4LOW ", 0), 0u) << result.phonemes[0];
  EXPECT_NE(result.phonemes[0].find("YEH"), std::string::npos) << result.phonemes[0];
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
