// Tests of the phoneme stages without audio through the library: phoneme pieces, the trace
// and IPA.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lofivox/lofivox.h"

namespace lofivox {
namespace {

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : "|") + line;
  return out;
}

TEST(PhonemePiecesTest, AsARenderingWouldSpeakThem) {
  RenderOptions english, phonetic, ssml;
  phonetic.phonetic = true;
  ssml.ssml = true;
  RenderResult result;
  EXPECT_EQ(joined(phonemePieces("Hello, world.", english, &result)),
            joined(translate("Hello, world.")));
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(joined(phonemePieces("AA4\n\n/HEH4LOW\n", phonetic)), "AA4|/HEH4LOW");
  // Marks, breaks and unknown elements are no phoneme text; the sentence runs on, cut where the
  // break stands.
  std::string cutAtBreak = joined(translate("hello world"));
  std::replace(cutAtBreak.begin(), cutAtBreak.end(), ' ', '|');
  EXPECT_EQ(
      joined(phonemePieces("<speak>hello<break/><mark name=\"m\"/><x>world</x></speak>", ssml)),
      cutAtBreak);
  phonemePieces("<speak>", ssml, &result);
  EXPECT_FALSE(result.ok);
  // The status says so too, as a rendering's does (it said Ok before).
  EXPECT_EQ(result.status, RenderStatus::TextProblem);
}

TEST(PhonemePiecesTest, LongWordIsAWarning) {
  // The letter rules alone cut a word too long for the engine; the reading path reads it in
  // parts and cuts nothing.
  RenderOptions options;
  options.rulesOnly = true;
  RenderResult result;
  const std::string word(400, 'k');
  phonemePieces("say " + word + " now", options, &result);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.warning, LongWordWarning);
  const RenderResult rendered =
      renderStream("say " + word + " now", options, [](const uint8_t*, size_t) { return true; });
  EXPECT_TRUE(rendered.ok);
  EXPECT_EQ(rendered.warning, LongWordWarning);
  phonemePieces("say " + word + " now", RenderOptions(), &result);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.warning, "");
  std::string error = "x";
  translate(word, &error);
  EXPECT_EQ(error, "");
}

TEST(TracePhonemesTest, EntriesAndRefusals) {
  RenderOptions phonetic;
  phonetic.phonetic = true;
  RenderResult result;
  const std::vector<TraceEntry> entries = tracePhonemes("-AA", phonetic, &result);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "-");
  EXPECT_EQ(entries[1].name, "|");
  EXPECT_EQ(entries[1].phoneme, 254);
  EXPECT_EQ(entries[2].name, "AA");
  EXPECT_GT(entries[2].length, 0);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(tracePhonemes("AAX", phonetic, &result).empty());
  EXPECT_EQ(result.error, "phoneme text refused at character 3 ('X')");
  EXPECT_EQ(result.status, RenderStatus::TextProblem);
}

TEST(IpaTextTest, Names) {
  struct Case {
    const char* phonemes;
    const char* ipa;
  };
  const Case cases[] = {
      {"/HEH4LOW", "ˈhɛloʊ"},
      {"/HEHLOW4", "hɛˈloʊ"},
      {"DHIHS IHZ AH5 TEH4ST.", "ðɪs ɪz ˌʌ ˈtɛst."},
      {"STREY4NJER", "ˈstɹeɪndʒɝ"},
      {"IHKSPEH4KT", "ɪksˈpɛkt"},  // after a vowel only the last consonant
      {"SHIY SEHLZ SIY-SHEHLZ?", "ʃi sɛlz si,ʃɛlz?"},
      {"NX DX Q CH J", "ŋ ɾ ʔ tʃ dʒ"},
      {"AY7 OY1 UW8", "ˌaɪ ˈɔɪ ˌu"},
      {"??", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phonemes);
    EXPECT_EQ(ipaText(c.phonemes), c.ipa);
  }
}

}  // namespace
}  // namespace lofivox
