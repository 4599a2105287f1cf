// The reading path: inline phonemes, one pronunciation path for digits and words, the
// rules-only switch, passage packing and the word of every timing.
#include "reading/ReadingPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "reading/Passages.h"
#include "text/TextFolding.h"
#include "translator/Request.h"

using namespace lofivox;

namespace {

std::string joined(const std::vector<std::string>& passages) {
  std::string out;
  for (const std::string& p : passages) out += (out.empty() ? "" : "|") + p;
  return out;
}

// The phoneme text, notices and all, as a rendering with these options reads the text.
RenderResult reading(const std::string& text, const RenderOptions& options = RenderOptions()) {
  RenderResult result;
  phonemePieces(text, options, &result);
  return result;
}

std::string read(const std::string& text) {
  return joined(reading(text).phonemes);
}

// Each "?" of a passage says whether its question asks with a wh-word (it falls) or for yes
// or no (it rises); the phoneme text stays as it was.
TEST(ReadingPath, QuestionsKnowHowTheyAsk) {
  struct Case {
    const char* text;
    std::vector<uint8_t> wh;
  };
  const Case cases[] = {
      {"Where are you going?", {1}},
      {"Are you going home?", {0}},
      {"Who is it? Is it you? How?", {1, 0, 1}},
      {"Well, why not?", {1}},
      {"And what about the others?", {1}},
      {"Is this what you want?", {0}},
      {"I know where it is.", {}},
      {"Where is it. Is it here?", {0}},
      {"WHICH ONE?", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Reading r = readText(c.text, Dictionary());
    std::vector<uint8_t> wh;
    for (const ReadingPassage& p : r.passages)
      wh.insert(wh.end(), p.whQuestions.begin(), p.whQuestions.end());
    EXPECT_EQ(wh, c.wh);
  }
  EXPECT_EQ(read("Where are you going?"), "WEH4R AAR YUW GOW4IHNX?");
}

TEST(ReadingPath, DigitsAndWordsTakeOnePath) {
  EXPECT_EQ(read("I have 4 cats."), read("I have four cats."));
  EXPECT_EQ(read("Dr. Smith paid $5."), read("doctor Smith paid five dollars."));
  EXPECT_EQ(read("the FBI"), read("the F B I"));
}

TEST(ReadingPath, InlinePhonemes) {
  // Said exactly as written, blanks and all; the rest of the text around them as usual.
  EXPECT_EQ(read("[[DHIH4S]]"), "DHIH4S.");
  EXPECT_EQ(read("say [[/HEH4LOW WERLD]] now"),
            read("say").substr(0, read("say").size() - 1) + " /HEH4LOW WERLD NAW4.");
  // A bracket without its closing pair is text; a name the engine lacks is reported.
  EXPECT_EQ(read("[[ok"), read("ok"));
  const RenderResult bad = reading("one [[QX9]] two");
  ASSERT_EQ(bad.notices.size(), 1u);
  EXPECT_NE(bad.notices[0].find("QX9"), std::string::npos);
  EXPECT_EQ(joined(bad.phonemes), read("one two"));
  // A long phrase is placed part by part; a stretch too long for a passage is refused, said so.
  std::string phrase;
  for (int i = 0; i < 80; ++i) phrase += "AA4 ";
  for (const std::string& passage : reading("[[" + phrase + "]]").phonemes) {
    EXPECT_LE(passage.size(), MaxRequestText);
  }
  const RenderResult tooLong = reading("[[" + std::string(300, 'S') + "]] ok");
  ASSERT_EQ(tooLong.notices.size(), 1u);
  EXPECT_EQ(joined(tooLong.phonemes), read("ok"));
}

TEST(ReadingPath, RulesOnlyIsTheLetterRulesPath) {
  RenderOptions rules;
  rules.rulesOnly = true;
  for (const char* text : {"Hello, world. 42 is $19.99 [[DHIHS]]!", "", "FBI etc."}) {
    SCOPED_TRACE(text);
    // Passage for passage what the letter rules make of the folded text.
    const std::string folded = foldEnglishText(text);
    std::vector<std::string> passages;
    size_t position = 0;
    do {
      const Passage p = nextEnglishPassage(folded, position);
      if (p.text.empty() && position >= folded.size() && !passages.empty()) break;
      passages.push_back(p.phonemes);
    } while (position < folded.size());
    EXPECT_EQ(reading(text, rules).phonemes, passages);
  }
}

TEST(ReadingPath, PassagesFitTheEngineAndParse) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "On 3/14/2025 at 10:30 the price was $1,234.56, or so. ";
  const Reading reading = readText(text, Dictionary());
  EXPECT_GT(reading.passages.size(), 5u);
  for (const ReadingPassage& passage : reading.passages) {
    ASSERT_LE(passage.phonemes.size(), MaxRequestText);
    size_t blanks = 0;
    for (char c : passage.phonemes) blanks += c == ' ';
    EXPECT_EQ(passage.segmentWords.size(), blanks + 1);
    uint8_t buffer[RequestBufferSize];
    passage.phonemes.copy(reinterpret_cast<char*>(buffer), passage.phonemes.size());
    buffer[passage.phonemes.size()] = TextEnd;
    PhonemeEngine e;
    setInput(e, buffer);
    EXPECT_TRUE(parsePhonemeText(e.input, e.list)) << passage.phonemes;
  }
}

TEST(ReadingPath, LongTextsAreReadInBlocksWithoutLosingAWord) {
  // Over 64 KiB: read block by block, the word places still counted from the text's start.
  std::string text;
  while (text.size() < 150000) text += "Alpha beta $5.\n\nGamma delta 1999, epsilon\n";
  std::string noBlanks(70000, 'x');  // nowhere to cut but between characters
  text += noBlanks;
  const Reading reading = readText(text, Dictionary());
  size_t tokens = 0;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n')) ++i;
    if (i >= text.size()) break;
    ++tokens;
    while (i < text.size() && text[i] != ' ' && text[i] != '\n') ++i;
  }
  ASSERT_EQ(reading.words.size(), tokens + 1);  // the long run is cut once, at 64 KiB
  for (size_t w = 0; w + 2 < reading.words.size(); ++w) {
    const std::string word = text.substr(reading.words[w].textStart,
                                         reading.words[w].textEnd - reading.words[w].textStart);
    EXPECT_TRUE(word == "Alpha" || word == "beta" || word == "$5" || word == "Gamma" ||
                word == "delta" || word == "1999" || word == "epsilon")
        << w << ": " << word;
  }
}

TEST(ReadingPath, EveryTimingKnowsItsWord) {
  const std::string text = "Hi there, it costs $42.50 today.";
  RenderOptions options;
  options.collectTimings = true;
  RenderResult result;
  renderWave(text, options, &result);
  ASSERT_TRUE(result.ok);
  std::vector<std::string> words;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0) continue;
    const std::string w = text.substr(t.textStart, t.textEnd - t.textStart);
    if (words.empty() || words.back() != w) words.push_back(w);
  }
  EXPECT_EQ(words, (std::vector<std::string>{"Hi", "there", "it", "costs", "$42.50", "today"}));
  // The pauses belong to no word.
  bool pause = false;
  for (const PhonemeTiming& t : result.timings) pause = pause || (t.word < 0 && t.textStart < 0);
  EXPECT_TRUE(pause);
}

}  // namespace
