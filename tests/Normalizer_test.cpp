// The text normaliser: each reading alone, then the whole table, case by case, written ->
// spoken, grouped by category; the tokenizer's byte ranges and pauses.
#include "normalizer/Normalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "normalizer/Numbers.h"
#include "normalizer/TokenKinds.h"
#include "normalizer/Tokenizer.h"

using namespace lofivox;

namespace {

// The words said for a text, joined by blanks.
std::string spoken(const std::string& text) {
  std::string out;
  for (const SpokenWord& w : normalizeText(text).words) {
    if (!out.empty()) out += ' ';
    out += w.text;
  }
  return out;
}

// The words one row says for the text's tokens from the first on; "<no match>" when the row
// does not take them.
std::string readAlone(const char* kind, const std::string& text) {
  const TokenKind* row = findTokenKind(kind);
  if (row == nullptr) return "<no row>";
  const std::vector<Token> tokens = tokenize(text).tokens;
  if (tokens.empty()) return "<no token>";
  const size_t count = row->match(tokens, 0);
  if (count == 0) return "<no match>";
  std::vector<SpokenWord> words;
  WordWriter writer(tokens, words);
  row->expand(tokens, 0, count, writer);
  std::string out;
  for (const SpokenWord& w : words) out += (out.empty() ? "" : " ") + w.text;
  return out;
}

struct Case {
  const char* written;
  const char* said;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(spoken(c.written), c.said);
  }
}

TEST(NumberReaders, CardinalsOrdinalsYears) {
  EXPECT_EQ(cardinalWords(0), "zero");
  EXPECT_EQ(cardinalWords(17), "seventeen");
  EXPECT_EQ(cardinalWords(90), "ninety");
  EXPECT_EQ(cardinalWords(101), "one hundred one");
  EXPECT_EQ(cardinalWords(7'000'019), "seven million nineteen");
  EXPECT_EQ(cardinalWords(999'999'999'999'999),
            "nine hundred ninety nine trillion nine hundred ninety nine billion nine hundred "
            "ninety nine million nine hundred ninety nine thousand nine hundred ninety nine");
  EXPECT_EQ(ordinalWords(12), "twelfth");
  EXPECT_EQ(ordinalWords(40), "fortieth");
  EXPECT_EQ(ordinalWords(73), "seventy third");
  EXPECT_EQ(yearWords(1776), "seventeen seventy six");
  EXPECT_EQ(yearWords(1805), "eighteen oh five");
  EXPECT_EQ(yearWords(1800), "eighteen hundred");
  EXPECT_EQ(yearWords(2001), "two thousand one");
  EXPECT_EQ(yearWords(2048), "twenty forty eight");
  EXPECT_EQ(romanValue("XIV"), 14u);
  EXPECT_EQ(romanValue("IIII"), 0u);  // not the usual form
  EXPECT_EQ(romanValue("MCMXC"), 1990u);
  EXPECT_EQ(decimalWords("-0.25"), "minus zero point two five");
  EXPECT_EQ(decimalWords("12a"), "");
}

TEST(TokenKinds, EachRowAlone) {
  const struct {
    const char* kind;
    const char* written;
    const char* said;
  } cases[] = {
      {"web-address", "bob@mail.example.net", "bob at mail dot example dot net"},
      {"numeric-date", "12/25/1990", "December twenty fifth nineteen ninety"},
      {"clock-time", "4:15", "four fifteen"},
      {"clock-time", "11 pm", "eleven P M"},
      {"ratio", "16:9", "sixteen to nine"},
      {"money", "$3.05", "three dollars and five cents"},
      {"phone", "867-5309", "eight six seven five three oh nine"},
      {"range", "3-7", "three to seven"},
      {"percent", "12%", "twelve percent"},
      {"decade", "1960s", "nineteen sixties"},
      {"measure", "30 mi", "thirty miles"},
      {"fraction", "7/8", "seven eighths"},
      {"ordinal", "43rd", "forty third"},
      {"year", "1848", "eighteen forty eight"},
      {"number", "7,001", "seven thousand one"},
      {"month-day", "Nov. 11", "November eleventh"},
      {"abbreviation", "vs. them", "versus"},
      {"sign", "=", "equals"},
      {"dotted-letters", "D.C.", "D C"},
      {"mixed", "R2D2", "R two D two"},
      {"words", "CPU", "C P U"},
      // A row refuses what is not its own.
      {"year", "12345", "<no match>"},
      {"phone", "12-34", "<no match>"},
      {"money", "42", "<no match>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.written);
    EXPECT_EQ(readAlone(c.kind, c.written), c.said);
  }
}

TEST(Normalizer, Numbers) {
  expectAll({
      {"7", "seven"},
      {"19", "nineteen"},
      {"305", "three hundred five"},
      {"12,000", "twelve thousand"},
      {"86400", "eighty six thousand four hundred"},
      {"2,500,000,000", "two billion five hundred million"},
      {"-40", "minus forty"},
      {"2.718", "two point seven one eight"},
      {"the 2nd and 33rd", "the second and thirty third"},
      {"007", "oh oh seven"},
  });
}

TEST(Normalizer, Years) {
  expectAll({
      {"in 1492", "in fourteen ninety two"},
      {"by 2030", "by twenty thirty"},
      {"in 1800", "in eighteen hundred"},
      {"the 1970s", "the nineteen seventies"},
      {"the '60s", "the sixties"},
      {"in 2008", "in two thousand eight"},
  });
}

TEST(Normalizer, DatesAndTimes) {
  expectAll({
      {"Feb. 29, 2024", "February twenty ninth twenty twenty four"},
      {"December 1st", "December first"},
      {"7/4/1976", "July fourth nineteen seventy six"},
      {"1999-12-31", "December thirty first nineteen ninety nine"},
      {"at 8:05", "at eight oh five"},
      {"at 11:45 p.m.", "at eleven forty five P M"},
      {"6am", "six A M"},
      {"23:59", "twenty three fifty nine"},
      {"Thurs. at noon", "Thursday at noon"},
      {"9 June 1944", "the ninth of June nineteen forty four"},
      {"Tue, Mar 3", "Tuesday March third"},
      {"2001/09/11", "September eleventh two thousand one"},
      {"the mid-1980s", "the mid nineteen eighties"},
  });
}

TEST(Normalizer, MoneyPercentFractionsUnits) {
  expectAll({
      {"$1", "one dollar"},
      {"$7.25", "seven dollars and twenty five cents"},
      {"$0.05", "five cents"},
      {"$3 billion", "three billion dollars"},
      {"£2.50", "two pounds and fifty pence"},
      {"€99", "ninety nine euros"},
      {"25¢", "twenty five cents"},
      {"¥300", "three hundred yen"},
      {"1¾ cups", "one and three quarters cups"},
      {"8%", "eight percent"},
      {"1/3", "one third"},
      {"2 1/4 miles", "two and a quarter miles"},
      {"12 oz", "twelve ounces"},
      {"1 kg", "one kilogram"},
      {"-3°C", "minus three degrees Celsius"},
      {"64GB", "sixty four gigabytes"},
      {"60 Hz", "sixty hertz"},
      {"3 MHz", "three megahertz"},
  });
}

TEST(Normalizer, PhonesRangesSlashes) {
  expectAll({
      {"212-555-0143", "two one two five five five oh one four three"},
      {"(800) 555-0000", "eight oh oh five five five oh oh oh oh"},
      {"dial 411", "dial four one one"},
      {"ages 3-5", "ages three to five"},
      {"1914-1918", "nineteen fourteen to nineteen eighteen"},
      {"$5-$8", "five dollars to eight dollars"},
      {"he/she", "he or she"},
      {"w/ milk", "with milk"},
      {"open 24/7", "open twenty four seven"},
  });
}

TEST(Normalizer, AbbreviationsAndTitles) {
  expectAll({
      {"Mrs. Peel", "missus Peel"},
      {"Prof. Xavier", "professor Xavier"},
      {"St. Paul", "saint Paul"},
      {"Elm St.", "Elm street"},
      {"Sammy Davis Jr.", "Sammy Davis junior"},
      {"No. 9", "number nine"},
      {"i.e. this", "that is this"},
      {"cats vs. dogs", "cats versus dogs"},
      {"Oct. and Nov.", "October and November"},
      {"Fri. night", "Friday night"},
  });
  // The period of an abbreviation ends no sentence; a true one still does.
  const NormalizedText t = normalizeText("Dr. Who came. He left");
  ASSERT_EQ(t.words.size(), 5u);
  EXPECT_EQ(t.words[0].pause, Pause::None);
  EXPECT_EQ(t.words[2].pause, Pause::Sentence);
}

TEST(Normalizer, LettersSymbolsAddresses) {
  expectAll({
      {"the CIA", "the C I A"},
      {"NATO", "nato"},
      {"SQL", "S Q L"},
      {"ESPN", "E S P N"},  // no English word ends in "spn"
      {"GPL", "G P L"},
      {"WE ARE HERE", "we are here"},
      {"the IT desk", "the I T desk"},
      {"Elizabeth I", "Elizabeth the first"},
      {"Louis XIV", "Louis the fourteenth"},
      {"Part III", "Part three"},
      {"rock & roll", "rock and roll"},
      {"#3", "number three"},
      {"a ~ b", "a tilde b"},
      {"x = y", "x equals y"},
      {"MP4", "M P four"},
      {"5G", "five G"},
      {"F-35", "F thirty five"},
      {"www.lofivox.org", "W W W dot lofivox dot org"},
      {"http://x.io/a_b", "H T T P colon slash slash X dot I O slash A underscore B"},
      {"son-in-law", "son in law"},
  });
}

TEST(Normalizer, CapitalsTheDictionaryKnowsAreWords) {
  const WordKnown known = [](std::string_view w) { return w == "RHYTHM" || w == "GAS"; };
  auto said = [&](const char* text) {
    std::string out;
    for (const SpokenWord& w : normalizeText(text, known).words)
      out += (out.empty() ? "" : " ") + w.text;
    return out;
  };
  EXPECT_EQ(spoken("RHYTHM"), "R H Y T H M");
  EXPECT_EQ(said("RHYTHM"), "rhythm");
  EXPECT_EQ(said("GAS"), "gas");
  EXPECT_EQ(said("the FBI"), "the F B I");  // a listed initialism stays spelled
}

TEST(Normalizer, PunctuationLayoutAndUnsayable) {
  // Quotation marks and brackets are not read; a line break in a paragraph is a blank, a
  // blank line ends a sentence, and so does a list item.
  EXPECT_EQ(spoken("\"Yes,\" (she said)"), "Yes she said");
  const NormalizedText t = normalizeText(
      "one two three four five six seven eight nine\nten eleven twelve thirteen fourteen\n\n"
      "eight\n- nine\n- ten");
  ASSERT_EQ(t.words.size(), 17u);
  EXPECT_EQ(t.words[8].pause, Pause::None);       // a wrapped line runs on
  EXPECT_EQ(t.words[13].pause, Pause::Sentence);  // the paragraph's end
  EXPECT_EQ(t.words[14].pause, Pause::Sentence);  // before a list item
  EXPECT_EQ(t.words[15].pause, Pause::Sentence);  // a list item
  // A word hyphenated at a line's end is one word again, its range over both lines.
  const std::string hyphenated = "it is speci-\n   fied here";
  const NormalizedText h = normalizeText(hyphenated);
  ASSERT_EQ(h.words.size(), 4u);
  EXPECT_EQ(h.words[2].text, "specified");
  EXPECT_EQ(hyphenated.substr(h.words[2].textStart, h.words[2].textEnd - h.words[2].textStart),
            "speci-\n   fied");
  const NormalizedText address = normalizeText("Jane Roe\n12 Elm Rd.\nSpringfield");
  ASSERT_EQ(address.words.size(), 6u);
  EXPECT_EQ(address.words[1].pause, Pause::Sentence);
  // Other scripts and emoji are dropped and counted; accents fold.
  const NormalizedText u = normalizeText("na\xC3\xAFve \xE4\xBD\xA0 ok \xF0\x9F\x98\x80");
  EXPECT_EQ(u.unsayable, 2u);
  ASSERT_EQ(u.words.size(), 2u);
  EXPECT_EQ(u.words[0].text, "naive");
}

TEST(Normalizer, ByteRangesOfTheWrittenTokens) {
  const std::string text = "Pay \"$42.50\" now.";
  const NormalizedText t = normalizeText(text);
  ASSERT_GE(t.words.size(), 7u);
  // Every word of the sum keeps the range of "$42.50", its quotes left out.
  for (size_t k = 1; k + 1 < t.words.size(); ++k) {
    EXPECT_EQ(text.substr(t.words[k].textStart, t.words[k].textEnd - t.words[k].textStart),
              "$42.50");
    EXPECT_EQ(t.words[k].word, 1);
  }
  EXPECT_EQ(
      text.substr(t.words.back().textStart, t.words.back().textEnd - t.words.back().textStart),
      "now");
  // Inline phonemes are one token, blanks and all; an unclosed [[ stays text.
  const NormalizedText p = normalizeText("say [[/HEH4LOW WERLD]] twice [[ah");
  ASSERT_EQ(p.words.size(), 4u);
  EXPECT_TRUE(p.words[1].phonemes);
  EXPECT_EQ(p.words[1].text, "/HEH4LOW WERLD");
  EXPECT_FALSE(p.words[3].phonemes);
  EXPECT_EQ(p.words[3].text, "ah");
}

// Former bugs.
TEST(Normalizer, NoWordIsLost) {
  // A very long run of letters is read in parts, not cut; a long code is spelled in groups.
  const std::string longWord(100, 'o');
  const NormalizedText parts = normalizeText(longWord);
  ASSERT_EQ(parts.words.size(), 100 / (LongestSpokenWord / 2));
  for (const SpokenWord& w : parts.words)
    EXPECT_EQ(w.text, std::string(LongestSpokenWord / 2, 'o'));
  const NormalizedText code = normalizeText("3f2a9c0d1e7b");
  EXPECT_EQ(code.words.size(), 12u);
}

}  // namespace
