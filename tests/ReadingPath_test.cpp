// The reading path: inline phonemes, one pronunciation path for digits and words, the
// rules-only switch, passage packing and the word of every timing.
#include "reading/ReadingPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "normalizer/Tokenizer.h"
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

// Cuts start passages and add no pause: the passages joined are the uncut reading, each word
// in the stretch between cuts that it starts in, also across the blocks of a long text.
TEST(ReadingPath, CutsStartPassagesWithoutPauses) {
  const std::string text = "The quick brown fox jumps.";
  const Reading whole = readText(text, Dictionary());
  ASSERT_EQ(whole.passages.size(), 1u);
  const struct {
    std::vector<size_t> cuts;
    std::vector<size_t> regions;  // of the passages
  } cases[] = {
      {{4, 10}, {0, 1, 2}},  // before "quick" and "brown"
      {{0, 4}, {1, 2}},      // before the first word, which then starts in region 1
      {{6}, {0, 1}},         // inside "quick": the word stays where it starts
      {{4, 4, 26}, {0, 2}},  // a cut twice is one stretch of no words; one at the end
      {{100}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cuts.size());
    const Reading cut = readText(text, Dictionary(), c.cuts);
    std::string joinedPhonemes;
    std::vector<size_t> regions;
    for (const ReadingPassage& p : cut.passages) {
      joinedPhonemes += (joinedPhonemes.empty() ? "" : " ") + p.phonemes;
      regions.push_back(p.region);
    }
    EXPECT_EQ(joinedPhonemes, whole.passages[0].phonemes);
    EXPECT_EQ(regions, c.regions);
  }
  // Long texts: every passage's words start in its region, read block by block.
  std::string longText;
  while (longText.size() < 150000) longText += "Alpha beta gamma delta. ";
  const std::vector<size_t> cuts = {65530, 65540, 100000};
  const Reading blocks = readText(longText, Dictionary(), cuts);
  for (const ReadingPassage& p : blocks.passages) {
    for (int w : p.segmentWords) {
      const size_t start = blocks.words[static_cast<size_t>(w)].textStart;
      const size_t region =
          static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), start) - cuts.begin());
      EXPECT_EQ(region, p.region) << start;
    }
  }
}

// A text read block by block, each block ending at a line break where the text reads apart,
// says what the whole text says: the same passages when the blocks hand their last passage
// on, the same phoneme text word for word when each block closes its passages (live input).
std::string joinedPassages(const std::deque<ReadingPassage>& passages) {
  std::string out;
  for (const ReadingPassage& p : passages) out += (out.empty() ? "" : " ") + p.phonemes;
  return out;
}

TEST(ReadingPath, BlocksCutWhereTheTextReadsApartReadAsTheWholeText) {
  const char* const texts[] = {
      "First line.\nSecond line is here.\nAnd a third one.\n",
      "Roses are red,\nviolets are blue,\nsugar is sweet.\n\nAnd so are you.",
      "Jane Roe\n12 Elm Rd.\nSpringfield\n",
      "Fruit\n- apples\n- pears\n1. one\n2. two\n",
      "He said \"I am 6'2\" tall\nand so\nHe is 5'11\" now.\n",
      "It is speci-\n  fied here.\nNAME\n   lofivox - speak\n",
      "Really\n?\nYes.\n\n\"Quoted,\" she said.\nI read it. Now I read it.\n",
      "Dr.\nSmith paid $5\nmillion on May\n3.\n",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string_view whole(text);
    const Reading once = readText(whole, Dictionary());
    for (const bool live : {false, true}) {
      BlockReading blocks;
      size_t from = 0, count = 0;
      while (from < whole.size()) {
        size_t to = whole.size();
        for (size_t lf = whole.find('\n', from); lf != std::string_view::npos;
             lf = whole.find('\n', lf + 1)) {
          if (lineCut(whole.substr(from, lf - from), whole.substr(lf + 1), true) ==
              LineCut::ReadsApart) {
            to = lf + 1;
            break;
          }
        }
        readBlock(blocks, whole.substr(from, to - from), from, Dictionary());
        if (live) closePassage(blocks);
        from = to;
        ++count;
      }
      endReading(blocks);
      EXPECT_GT(count, 1u);
      EXPECT_EQ(blocks.words.size(), once.words.size());
      for (size_t w = 0; w < once.words.size() && w < blocks.words.size(); ++w) {
        EXPECT_EQ(blocks.words[w].textStart, once.words[w].textStart);
      }
      std::deque<ReadingPassage> wholePassages(once.passages.begin(), once.passages.end());
      if (live) {
        EXPECT_EQ(joinedPassages(blocks.passages), joinedPassages(wholePassages));
      } else {
        ASSERT_EQ(blocks.passages.size(), once.passages.size());
        for (size_t p = 0; p < once.passages.size(); ++p) {
          EXPECT_EQ(blocks.passages[p].phonemes, once.passages[p].phonemes);
          EXPECT_EQ(blocks.passages[p].segmentWords, once.passages[p].segmentWords);
        }
      }
    }
  }
}

// Where a block of text that is still arriving may end: after a line whose break reads apart,
// once enough of the next line has come to tell.
TEST(ReadingPath, LiveBlocksEndOnceTheNextLineTellsHowTheLastEnds) {
  const struct {
    const char* text;
    bool ended;
    size_t end;  // npos: not yet
  } cases[] = {
      {"First line.\n", false, std::string_view::npos},  // the next line has not begun
      {"First line.\nS", false, 12},                     // a capital: the line ended a sentence
      {"First line.\n  ", false, std::string_view::npos},
      {"First line.\n\n", false, std::string_view::npos},  // a paragraph, but its first word?
      {"First line.\n\nT", false, 12},
      {"First line.\n1", false, std::string_view::npos},  // a digit may open a list item
      {"First line.\n1. item\n", false, 12},
      {"Roses are red,\nv", false, std::string_view::npos},  // runs on: read with the next
      {"Roses are red,\nviolets blue.\nN", false, 29},
      {"One.\nTwo.\nThree.\nF", false, 5},  // the first line that ends, however much has come
      {"It is speci-\nfied.\nN", false, std::string_view::npos},  // one line, hyphen joined
      {"Really\n?", false, std::string_view::npos},               // the '?' goes to the word before
      {"First line.\n", true, 12},
      {"No line break at all", true, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(liveBlockEnd(c.text, 0, c.ended), c.end);
  }
  // Text without a break that reads apart is cut once it is longer than a block.
  const std::string prose(ReadingBlock + 10, 'a');
  EXPECT_EQ(liveBlockEnd(prose, 0, false), ReadingBlock);
  EXPECT_EQ(blockEnd("Short.", 0, false), std::string_view::npos);
  EXPECT_EQ(blockEnd("Short.", 0, true), 6u);
  // The first block ends at the first break that reads apart, if one comes early.
  EXPECT_EQ(firstBlockEnd("One.\nTwo.\nThree.", true), 5u);
  EXPECT_EQ(firstBlockEnd("Roses are red,\nviolets blue.\nNow.", true), 29u);
  EXPECT_EQ(firstBlockEnd(prose, false), ReadingBlock);
  // None within it: blockEnd's cut (here the whole text, which is less than a block).
  const std::string late = std::string(FirstReadingBlock, 'a') + ".\nNext.";
  EXPECT_EQ(firstBlockEnd(late, true), late.size());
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

// The letter rules alone and phoneme text keep words too: the input's blank-separated words,
// each phoneme in the word it was read from, passage after passage.
TEST(ReadingPath, RulesOnlyAndPhoneticTimingsKnowTheirWordsToo) {
  std::string longText;
  for (int i = 0; i < 40; ++i)
    longText += "word" + std::string(1, static_cast<char>('a' + i % 26)) + " ";
  struct Case {
    std::string text;
    bool phonetic;
    std::vector<std::string> words;  // as the timings' ranges give them, in order
  };
  const Case cases[] = {
      {"Hello, world. It's 42 o'clock.", false, {"Hello", "world", "It's", "42", "o'clock"}},
      {"na\u00efve \u201ccaf\u00e9\u201d! \u2014  Done",
       false,
       {"na\u00efve", "caf\u00e9", "Done"}},
      {"before " + std::string(300, '7') + " after",
       false,
       {"before", std::string(300, '7'), "after"}},
      {"/HEH4LOW WERLD.\nDHAX ZUW4, IHZ  BIH4ZIY.",
       true,
       {"/HEH4LOW", "WERLD", "DHAX", "ZUW4", "IHZ", "BIH4ZIY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30));
    RenderOptions options;
    options.collectTimings = true;
    options.rulesOnly = !c.phonetic;
    options.phonetic = c.phonetic;
    RenderResult result;
    renderWave(c.text, options, &result);
    std::vector<std::string> words;
    int last = -1;
    for (const PhonemeTiming& t : result.timings) {
      if (t.word < 0) continue;
      ASSERT_GE(t.word, last);  // in order, never back
      if (t.word != last) words.push_back(c.text.substr(t.textStart, t.textEnd - t.textStart));
      last = t.word;
    }
    EXPECT_EQ(words, c.words);
  }
  // A text of many passages: every word said, in order, each once.
  RenderOptions options;
  options.collectTimings = true;
  options.rulesOnly = true;
  RenderResult result;
  renderWave(longText, options, &result);
  ASSERT_GT(result.phonemes.size(), 1u);
  int last = -1;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0 || t.word == last) continue;
    EXPECT_EQ(t.word, last + 1);
    last = t.word;
  }
  EXPECT_EQ(last, 39);
}

}  // namespace
