// Tests of whole-text handling: the cutting into engine-sized passages, and the words of texts
// cut as they stand.
#include "reading/Passages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "reading/PassageWords.h"
#include "translator/Request.h"
#include "translator/RuleTranslator.h"

namespace lofivox {
namespace {

std::vector<Passage> englishPassages(const std::string& text) {
  std::vector<Passage> passages;
  size_t position = 0;
  do {
    Passage passage = nextEnglishPassage(text, position);
    if (passage.text.empty() && position > 0) break;
    passages.push_back(passage);
  } while (position < text.size());
  return passages;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(EnglishPassagesTest, ShortTextIsOnePassageAsItStands) {
  const std::vector<Passage> passages = englishPassages("Can you hear me now?");
  ASSERT_EQ(passages.size(), 1u);
  EXPECT_EQ(passages[0].text, "Can you hear me now?");
  EXPECT_FALSE(passages[0].cut);
  EXPECT_EQ(englishPassages("").size(), 1u);  // the empty text is one (silent) request
}

// Every passage translates whole, and together the passages hold every word of the text in order.
TEST(EnglishPassagesTest, LongTextsAreCutWithoutLosingAWord) {
  const std::string texts[] = {
      repeat("This is a sentence of moderate length. ", 12),
      repeat("Commas, like these, come next when a sentence runs long, ", 8),
      repeat("words without any punctuation at all go on and on ", 20),
      repeat("1234567890 ", 30),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    std::string joined;
    for (const Passage& passage : englishPassages(text)) {
      EXPECT_FALSE(passage.cut);
      EXPECT_TRUE(translatesWhole(passage.text)) << passage.text;
      EXPECT_LE(passage.text.size(), MaxTranslatedText);
      if (!joined.empty()) joined += ' ';
      joined += passage.text;
    }
    EXPECT_EQ(joined, text);
  }
}

// Each passage knows where its text begins in the text it was cut from.
TEST(EnglishPassagesTest, PassagesKnowWhereTheyBegin) {
  const std::string texts[] = {
      "  " + repeat("This is a sentence of moderate length. ", 12),
      "before " + std::string(300, '7') + " after",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    for (const Passage& passage : englishPassages(text)) {
      EXPECT_EQ(text.substr(passage.start, passage.text.size()), passage.text);
    }
  }
  const std::string phonetic = "/HEH4LOW\r\n\nAA\n";
  size_t position = 0;
  const Passage first = nextPhoneticPassage(phonetic, position);
  const Passage second = nextPhoneticPassage(phonetic, position);
  EXPECT_EQ(first.start, 0u);
  EXPECT_EQ(second.start, 11u);
  EXPECT_EQ(second.text, "AA");
}

TEST(EnglishPassagesTest, SentenceEndsComeBeforeCommasAndCommasBeforeWordBreaks) {
  const std::string text = "Short one. " + repeat("and then, a long run of words ", 12);
  const std::vector<Passage> passages = englishPassages(text);
  ASSERT_GE(passages.size(), 2u);
  EXPECT_EQ(passages[0].text, "Short one.");
  EXPECT_EQ(passages[1].text.back(), ',');
}

TEST(EnglishPassagesTest, AWordTooLongEvenAloneIsCutAndSaidSo) {
  const std::string text = "before " + std::string(300, '7') + " after";
  const std::vector<Passage> passages = englishPassages(text);
  ASSERT_EQ(passages.size(), 3u);
  EXPECT_EQ(passages[0].text, "before");
  EXPECT_TRUE(passages[1].cut);
  EXPECT_TRUE(translatesWhole(passages[1].text));
  EXPECT_GT(passages[1].text.size(), 10u);
  EXPECT_EQ(passages[2].text, "after");
}

// Former bugs.
// A text that begins with a blank and then a word too long for the engine gave an empty passage
// without moving on, so that cutting the text never ended.
TEST(EnglishPassagesTest, ALeadingBlankBeforeAWordTooLongStillMovesOn) {
  struct Case {
    std::string text;
    size_t position;  // where the next passage begins: behind the long word
  };
  const Case cases[] = {
      {" " + std::string(102, '6') + " \t end", 103},
      {"  " + std::string(300, '7'), 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 4));
    size_t position = 0;
    const Passage passage = nextEnglishPassage(c.text, position);
    EXPECT_TRUE(passage.cut);
    EXPECT_TRUE(translatesWhole(passage.text));
    EXPECT_GT(passage.text.size(), 10u);
    EXPECT_EQ(position, c.position);
  }
}

TEST(PhoneticPassagesTest, OneLineEachAndLongLinesCutAtAPauseOrSpace) {
  const std::string longLine = repeat("AA4 ", 60) + "," + repeat("IY ", 30);
  const std::string text = "/HEH4LOW\r\n\nAA\n" + longLine;
  std::vector<Passage> passages;
  size_t position = 0;
  while (position < text.size()) {
    Passage passage = nextPhoneticPassage(text, position);
    if (passage.text.empty()) break;
    passages.push_back(passage);
  }
  ASSERT_EQ(passages.size(), 4u);
  EXPECT_EQ(passages[0].text, "/HEH4LOW");
  EXPECT_EQ(passages[1].text, "AA");
  EXPECT_TRUE(passages[2].cut);
  EXPECT_LE(passages[2].text.size(), 254u);
  EXPECT_EQ(passages[2].text.back(), 'Y');  // the last space that fits comes right after it
  EXPECT_EQ(passages[2].text + passages[3].text, longLine);
}

// ---- The words of texts cut as they stand.

std::vector<std::string> writtenWords(const std::string& text, WordText kind) {
  std::vector<std::string> words;
  for (const WordPlace& w : blankSeparatedWords(text, kind).places) {
    words.push_back(text.substr(w.textStart, w.textEnd - w.textStart));
  }
  return words;
}

TEST(TextWordsTest, BlankSeparatedWordsWithoutTheMarksAroundThem) {
  struct Case {
    std::string text;
    WordText kind;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"Hello, world.", WordText::English, {"Hello", "world"}},
      {"  It's $5 (50%)!\n\t\"ok\" ", WordText::English, {"It's", "$5", "50%", "ok"}},
      {"\u201ccaf\u00e9\u201d \u2014 \u00abna\u00efve\u00bb\u2026",
       WordText::English,
       {"caf\u00e9", "\u2014", "na\u00efve"}},
      {"... ?!", WordText::English, {"...", "?!"}},
      {"caf\xe9, x\x80", WordText::English, {"caf\xe9", "x\x80"}},
      {"", WordText::English, {}},
      // Phoneme words lose the pause marks only: "/H" is a name.
      {"/HEH4LOW, WERLD. -", WordText::Phonemes, {"/HEH4LOW", "WERLD", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(writtenWords(c.text, c.kind), c.words);
  }
  const TextWords words = blankSeparatedWords("ab  cd", WordText::English);
  const int expected[] = {0, 0, -1, -1, 1, 1, -1};
  for (size_t at = 0; at < 7; ++at) EXPECT_EQ(wordAt(words, at), expected[at]) << at;
}

// The letter rules' stretches lead back to the words they were read from, through the folding
// (an "ï" is one letter of two bytes) and through words said as several ("42": four two).
TEST(TextWordsTest, EachStretchOfTheLetterRulesFindsItsWord) {
  const std::string text = "  Na\u00efve 42 apples, ok.";
  const std::string folded = foldEnglishText(text);
  const TextWords words = blankSeparatedWords(text, WordText::English);
  size_t position = 0;
  const Passage passage = nextEnglishPassage(folded, position);
  const std::vector<int> found = englishStretchWords(passage, words);
  std::vector<int> spoken;
  for (int w : found) {
    if (w >= 0 && (spoken.empty() || spoken.back() != w)) spoken.push_back(w);
  }
  EXPECT_EQ(spoken, (std::vector<int>{0, 1, 2, 3}));
  size_t blanks = 0;
  for (char c : passage.phonemes) blanks += c == ' ';
  EXPECT_EQ(found.size(), blanks + 1);
}

TEST(ApiTest, TranslateGivesOneLinePerPassage) {
  std::string problem;
  const std::vector<std::string> lines = translate(repeat("Hello there. ", 30), &problem);
  EXPECT_GT(lines.size(), 1u);
  EXPECT_TRUE(problem.empty());
  for (const std::string& line : lines) EXPECT_LE(line.size(), MaxRequestText);
}

// Former bugs.
// A stream of more samples than the 32-bit size fields count wrapped round to a short length;
// past them both fields say the most they can.
TEST(ApiTest, WaveHeaderOfAStreamTooLongForItsFields) {
  struct Case {
    int64_t samples;
    uint32_t riff;
    uint32_t data;
  };
  const Case cases[] = {
      {0, 36, 0},
      {int64_t{UINT32_MAX} - 36, UINT32_MAX, UINT32_MAX - 36},
      {int64_t{UINT32_MAX} - 35, UINT32_MAX, UINT32_MAX - 36},
      {int64_t{1} << 33, UINT32_MAX, UINT32_MAX - 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.samples);
    const std::vector<uint8_t> header = waveHeader(c.samples);
    ASSERT_EQ(header.size(), 44u);
    auto field = [&](int at) {
      return header[at] | header[at + 1] << 8 | header[at + 2] << 16 |
             static_cast<uint32_t>(header[at + 3]) << 24;
    };
    EXPECT_EQ(field(4), c.riff);
    EXPECT_EQ(field(40), c.data);
  }
}

}  // namespace
}  // namespace lofivox
