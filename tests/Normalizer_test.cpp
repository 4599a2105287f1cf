// The text normaliser: each reading alone, then the whole table, case by case, written ->
// spoken, grouped by category (code and identifiers, units and prefixes, arithmetic against
// ranges and fractions, days and titles among them); the tokenizer's byte ranges and pauses.
#include "normalizer/Normalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "normalizer/Identifiers.h"
#include "normalizer/LineLayout.h"
#include "normalizer/Numbers.h"
#include "normalizer/SayAs.h"
#include "normalizer/TokenKinds.h"
#include "normalizer/Tokenizer.h"

using namespace lofivox;

namespace {

// The words said for a text, joined by blanks.
std::string spoken(const std::string& text) {
  std::string out;
  // Runs the whole normaliser without a dictionary, so the result also depends on which kind of
  // token gets to take the text.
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

// One line of the tables below: the text as written and the words expected for it, in the exact
// case and with single blanks.
struct Case {
  const char* written;
  const char* said;
};

void expectAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Names the written text in a failure message. The expectation does not stop the loop, so one
    // run reports every wrong line.
    SCOPED_TRACE(c.written);
    EXPECT_EQ(spoken(c.written), c.said);
  }
}

// The words said with the built-in dictionaries telling which words in capitals are words,
// as the reading path reads.
std::string spokenWithDictionary(const std::string& text) {
  const Dictionary dictionary;
  const WordKnown known = [&](std::string_view w) { return dictionary.knows(w); };
  std::string out;
  for (const SpokenWord& w : normalizeText(text, known).words) {
    out += (out.empty() ? "" : " ") + w.text;
  }
  return out;
}

void expectAllWithDictionary(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(spokenWithDictionary(c.written), c.said);
  }
}

// Checks the readers without the tokenizer. No "and" is said after hundred, and groups of zeros
// are left out: 7,000,019 has no thousands.
TEST(NumberReaders, CardinalsOrdinalsYears) {
  EXPECT_EQ(cardinalWords(0), "zero");
  EXPECT_EQ(cardinalWords(17), "seventeen");
  EXPECT_EQ(cardinalWords(90), "ninety");
  EXPECT_EQ(cardinalWords(101), "one hundred one");
  EXPECT_EQ(cardinalWords(7'000'019), "seven million nineteen");
  // The largest number of fifteen digits, which uses every group from trillion down.
  EXPECT_EQ(cardinalWords(999'999'999'999'999),
            "nine hundred ninety nine trillion nine hundred ninety nine billion nine hundred "
            "ninety nine million nine hundred ninety nine thousand nine hundred ninety nine");
  EXPECT_EQ(ordinalWords(12), "twelfth");
  EXPECT_EQ(ordinalWords(40), "fortieth");
  EXPECT_EQ(ordinalWords(73), "seventy third");
  EXPECT_EQ(yearWords(1776), "seventeen seventy six");
  // A year is read in two pairs of digits, with "oh" before a last pair below ten and "hundred"
  // for 00. The year 2001 is read as a plain number instead, while 2048 is back to pairs.
  EXPECT_EQ(yearWords(1805), "eighteen oh five");
  EXPECT_EQ(yearWords(1800), "eighteen hundred");
  EXPECT_EQ(yearWords(2001), "two thousand one");
  EXPECT_EQ(yearWords(2048), "twenty forty eight");
  EXPECT_EQ(romanValue("XIV"), 14u);
  // Zero is the answer for a text that is not a Roman numeral, so a caller can use the value
  // itself as the test.
  EXPECT_EQ(romanValue("IIII"), 0u);  // not the usual form
  EXPECT_EQ(romanValue("MCMXC"), 1990u);
  EXPECT_EQ(decimalWords("-0.25"), "minus zero point two five");
  // An empty string tells the caller that the text is no decimal number; the digits before the
  // stray letter are not read.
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
      {"file-path", "~/.bashrc", "tilde slash dot bash R C"},
      {"flag", "-xzf", "dash X Z F"},
      {"version", "1.2.3", "one point two point three"},
      {"sum", "10 - 3 = 7", "ten minus three equals seven"},
      {"product", "3x5", "three by five"},
      {"feet-inches", "6'2\"", "six feet two inches"},
      {"day-range", "Mon-Fri", "Monday to Friday"},
      {"weekday", "Sun, Mar 3", "Sunday"},
      {"lone-operator", "<", ""},
      // A row refuses what is not its own.
      {"year", "12345", "<no match>"},
      {"phone", "12-34", "<no match>"},
      {"money", "42", "<no match>"},
      {"version", "12.05.2024", "<no match>"},  // a date written with dots
      {"version", "3.14", "<no match>"},        // a decimal
      {"file-path", "and/or", "<no match>"},
      {"sum", "10-3", "<no match>"},      // unspaced: a range
      {"product", "0x1F", "<no match>"},  // hexadecimal
      {"weekday", "Sun, then", "<no match>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + ": " + c.written);
    EXPECT_EQ(readAlone(c.kind, c.written), c.said);
  }
}

// Leading zeros turn a number into single digits, so 007 is not read as seven. A five-digit number
// such as 86400 needs no commas to be read as a cardinal.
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

// The years 2008 and 2030 are read in different ways, as a plain number and in pairs. A plural
// takes its ending on the last word, and a decade of two digits gets no century added.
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

// With slashes and the year last, the month comes first: 7/4/1976 is in July. With the year first,
// the order is year, month, day for hyphens and slashes alike. Minutes below ten get an "oh", and
// hours above twelve are read as they stand.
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

// One takes the singular, as in one dollar and one kilogram. An amount below one drops its zero,
// so $0.05 is only cents. A scale word comes before the currency, so $3 billion does not become
// three dollars billion.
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

// Hyphens between digits depend on their groups: 212-555-0143 is a phone number, 3-5 a range, and
// 1914-1918 a range whose two ends are read as years. After "dial", 411 is read digit by digit,
// though 305 alone is a cardinal. The phrase 24/7 is not read as a fraction.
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

// The neighbours decide between two readings: "St." is saint before a name and street after one,
// and "No." is number before a digit.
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
  // The five words are the title, Who, came, He and left, so index 0 is the abbreviation and index
  // 2 the true end of a sentence.
  ASSERT_EQ(t.words.size(), 5u);
  EXPECT_EQ(t.words[0].pause, Pause::None);
  EXPECT_EQ(t.words[2].pause, Pause::Sentence);
}

// Capitals are spelled or read as a word depending on their letters and on what surrounds them: IT
// is spelled between small letters, while a text all in capitals is read as words. A Roman numeral
// after a name is an ordinal with "the", but after "Part" it is a cardinal. In a web address the
// signs are named one by one.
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
  // Takes the place of a dictionary with just two entries, both in capitals. The comparison is
  // exact, so the normaliser has to ask with the word in capitals to get a yes.
  const WordKnown known = [](std::string_view w) { return w == "RHYTHM" || w == "GAS"; };
  auto said = [&](const char* text) {
    std::string out;
    for (const SpokenWord& w : normalizeText(text, known).words)
      out += (out.empty() ? "" : " ") + w.text;
    return out;
  };
  // The same text without the lookup is spelled out, which shows that the next result comes from
  // the dictionary.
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
  // Nine words, five words and three items make 17. Index 8 is "nine" at the end of the first
  // line, 13 is "fourteen", 14 is "eight" and 15 the "nine" of the list.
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
  // The range runs from the first half to the second, with the hyphen, the line break and the
  // indent between them. Code that marks the spoken word in the source must therefore expect a
  // range longer than the word.
  EXPECT_EQ(hyphenated.substr(h.words[2].textStart, h.words[2].textEnd - h.words[2].textStart),
            "speci-\n   fied");
  // Here the line break after Roe does end a sentence, unlike the one after the wrapped line of
  // nine words above.
  const NormalizedText address = normalizeText("Jane Roe\n12 Elm Rd.\nSpringfield");
  ASSERT_EQ(address.words.size(), 6u);
  EXPECT_EQ(address.words[1].pause, Pause::Sentence);
  // Other scripts and emoji are dropped and counted; accents fold.
  const NormalizedText u = normalizeText("na\xC3\xAFve \xE4\xBD\xA0 ok \xF0\x9F\x98\x80");
  // Counts characters and not bytes: the ideograph has three bytes and the emoji four, yet
  // together they count as 2.
  EXPECT_EQ(u.unsayable, 2u);
  ASSERT_EQ(u.words.size(), 2u);
  EXPECT_EQ(u.words[0].text, "naive");
}

// -- Line layouts: where a line break ends a sentence ------------------------------------------

TEST(LineLayout, ALineAndTheStartOfTheNext) {
  const struct {
    const char* line;
    const char* next;
    bool ends;
  } cases[] = {
      // -- Blank lines and the text's end, list items.
      {"A line of any length at all, even a long one like this", "", true},
      {"Roses are red,", "   ", true},
      {"Fruit", "- apples", true},
      {"apples,", "- pears", true},  // a list item ends the line before it, comma or not
      {"Some long line of prose that goes on and on and on", "12. twelfth item", true},
      // -- Verse: a comma at the end runs on, inside quotes too.
      {"Roses are red,", "violets are blue,", false},
      {"Roses are red,", "Violets are blue,", false},
      {"\"Roses are red,\"", "\"Violets are blue\"", false},
      // -- Wrapped text: a small letter next runs on, and so does a long line.
      {"The quick brown", "fox jumps over", false},
      {"- a list item that wraps", "  onto the next line", false},
      {"(see the", "(manual) for more", false},
      {"This is a long line of hard-wrapped prose that mentions", "John Smith and goes on.", false},
      // -- Rows of a table, headings and labels.
      {"echo\t\t7/tcp", "echo\t\t7/udp", true},
      {"NAME", "       lofivox - speak English text", true},
      {"       ~/.asoundrc", "              the settings of the sound", true},
      {"THE SOFTWARE IS PROVIDED AS IS, WITHOUT WARRANTY OF ANY KIND", "IMPLIED, OR", false},
      {"       1      A word too long for the engine was spoken only in part",
       "              was refused", false},
      {"- a short item", "    indented on", false},
      // -- Short lines before anything else end: headings, addresses, verse without commas.
      {"Installation", "Run the script.", true},
      {"Jane Roe", "12 Elm Street", true},
      {"Roses are red", "Violets are blue", true},
      {"- apples", "Pears", true},
      {"1. open it", "2. close it", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " / " + c.next);
    EXPECT_EQ(lineEndsSentence(c.line, c.next), c.ends);
  }
}

// The words with their pauses: "," a comma's, "." a sentence's, "?" a question's.
std::string withPauses(const char* text) {
  std::string out;
  for (const SpokenWord& w : normalizeText(text).words) {
    if (!out.empty()) out += ' ';
    out += w.text;
    if (w.pause == Pause::Comma) out += ',';
    if (w.pause == Pause::Sentence) out += '.';
    if (w.pause == Pause::Question) out += '?';
  }
  return out;
}

TEST(Normalizer, LineLayouts) {
  const struct {
    const char* text;
    const char* said;
  } cases[] = {
      {"Roses are red,\nviolets are blue,\nsugar is sweet,\nand so are you.",
       "Roses are red, violets are blue, sugar is sweet, and so are you."},
      {"Roses are red,\nViolets are blue,\nSugar is sweet,\nAnd so are you.",
       "Roses are red, Violets are blue, Sugar is sweet, And so are you."},
      {"The quick brown\nfox jumps over\nthe lazy dog.",
       "The quick brown fox jumps over the lazy dog."},
      {"Jane Roe\n12 Elm Street\nSpringfield", "Jane Roe. twelve Elm Street. Springfield."},
      {"Installation\nRun the script that installs the program in your home folder.",
       "Installation. Run the script that installs the program in your home folder."},
      {"This is a long line of hard-wrapped prose that mentions\nJohn Smith and goes on.",
       "This is a long line of hard wrapped prose that mentions John Smith and goes on."},
      {"Fruit\n- apples,\n- pears", "Fruit. apples. pears."},
      {"- a list item that wraps\n  onto the next line\n- another",
       "a list item that wraps onto the next line. another."},
      {"one\n\ntwo", "one. two."},
      {"echo\t\t7/tcp\necho\t\t7/udp", "echo seven slash T C P. echo seven slash udp."},
      {"NAME\n       lofivox - speak English text", "name. lofivox, speak English text."},
      {"Is it?\nyes", "Is it? yes."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(withPauses(c.text), c.said);
  }
}

TEST(Normalizer, ByteRangesOfTheWrittenTokens) {
  const std::string text = "Pay \"$42.50\" now.";
  const NormalizedText t = normalizeText(text);
  ASSERT_GE(t.words.size(), 7u);
  // Every word of the sum keeps the range of "$42.50", its quotes left out.
  for (size_t k = 1; k + 1 < t.words.size(); ++k) {
    // The loop leaves out the first and last word, "Pay" and "now". Each word between them comes
    // from the sum, so one range belongs to several words and must not be taken as unique.
    EXPECT_EQ(text.substr(t.words[k].textStart, t.words[k].textEnd - t.words[k].textStart),
              "$42.50");
    // The index counts written tokens from 0, with "Pay" as 0, so all words of the sum share 1.
    EXPECT_EQ(t.words[k].word, 1);
  }
  // The range of the last word stops before the period.
  EXPECT_EQ(
      text.substr(t.words.back().textStart, t.words.back().textEnd - t.words.back().textStart),
      "now");
  // Inline phonemes are one token, blanks and all; an unclosed [[ stays text.
  const NormalizedText p = normalizeText("say [[/HEH4LOW WERLD]] twice [[ah");
  // The four words are "say", the phoneme token, "twice" and "ah". The closed brackets are
  // stripped from the token's text, and the unclosed ones are not spoken.
  ASSERT_EQ(p.words.size(), 4u);
  EXPECT_TRUE(p.words[1].phonemes);
  EXPECT_EQ(p.words[1].text, "/HEH4LOW WERLD");
  EXPECT_FALSE(p.words[3].phonemes);
  EXPECT_EQ(p.words[3].text, "ah");
}

TEST(IdentifierReaders, CamelCaseParts) {
  const WordKnown known = [](std::string_view w) { return w == "step" || w == "Parser"; };
  const struct {
    const char* letters;
    bool dictionary;
    const char* parts;
  } cases[] = {
      {"getUserName", false, "get|User|Name"},
      {"XMLHttpRequest", false, "XML|Http|Request"},
      {"XMLParser", true, "XML|Parser"},
      {"iPhone", false, "i|Phone"},
      {"GNUstep", true, "GNU|step"},  // the dictionary knows "step", not "Ustep"
      {"GNUstep", false, "GN|Ustep"},
      {"URLs", false, "URLs"},          // a plural of capitals
      {"McDonald", false, "McDonald"},  // a surname
      {"NASA", false, "NASA"},
      {"Hello", false, "Hello"},
      {"don't", false, "don't"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    std::string parts;
    for (std::string_view p : camelCaseParts(c.letters, c.dictionary ? &known : nullptr))
      parts += (parts.empty() ? "" : "|") + std::string(p);
    EXPECT_EQ(parts, c.parts);
  }
}

TEST(Normalizer, CodeAndIdentifiers) {
  expectAllWithDictionary({
      // camelCase and PascalCase at their case changes, acronym runs whole
      {"getUserName", "get User Name"},
      {"XMLHttpRequest", "X M L H T T P Request"},
      {"innerHTML", "inner H T M L"},
      {"eBay", "E Bay"},
      {"JavaScript", "JavaScript"},  // the dictionary knows it whole
      {"McDonald", "McDonald"},
      // snake_case and kebab-case at their marks; an underscore at an edge is said
      {"snake_case_name", "snake case name"},
      {"MAX_SIZE", "max size"},
      {"__init__", "underscore underscore init underscore underscore"},
      {"x86_64", "x eighty six sixty four"},
      {"user-id", "user id"},
      // flags
      {"the -v flag", "the dash V flag"},
      {"-cftuvSUX", "dash C F T U V capital S capital U capital X"},
      {"tar -xzf", "tar dash X Z F"},
      {"find -name", "find dash name"},
      {"gcc -Wall -O2", "G C C dash W all dash O two"},
      {"--dry-run", "dash dash dry run"},
      {"--prefix=/usr/local", "dash dash prefix equals slash user slash local"},
      {"-D_FILE_OFFSET_BITS=64", "dash D file offset bits equals sixty four"},
      // versions with "point", addresses with "dot"
      {"version 1.2.3", "version one point two point three"},
      {"3.10.1", "three point ten point one"},
      {"1.05.2", "one point zero five point two"},
      {"v2.0", "version two point zero"},
      {"v1.2.3-beta", "version one point two point three beta"},
      {"192.168.1.1", "one nine two dot one six eight dot one dot one"},
      {"10.0.0.1:8080", "one zero dot zero dot zero dot one colon eight thousand eighty"},
      {"10.0.0.0/8", "one zero dot zero dot zero dot zero slash eight"},
      {"256.1.1.1", "two hundred fifty six point one point one point one"},  // no address
      // paths
      {"~/.bashrc", "tilde slash dot bash R C"},
      {"/usr/bin", "slash user slash bin"},
      {"./configure", "dot slash configure"},
      {"../lib", "dot dot slash lib"},
      {"src/main.cpp", "source slash main dot C P P"},
      {"/usr/share/common-licenses/Apache-2.0",
       "slash user slash share slash common licenses slash Apache two point zero"},
      {"and/or", "and or"},
      // keys and the computing words of the hand list
      {"Ctrl+S", "Ctrl plus S"},
      {"C#", "C sharp"},
      {"C++", "C plus plus"},
      {"README", "readme"},
      {"GNU", "gnu"},
      {"amd64", "amd sixty four"},
      {"udp", "udp"},
  });
}

TEST(Normalizer, UnitsAndPrefixes) {
  expectAll({
      {"5 \xC2\xB5m", "five micrometers"},
      {"5 \xCE\xBCm", "five micrometers"},  // the Greek letter mu
      {"10 ns", "ten nanoseconds"},
      {"3 GHz", "three gigahertz"},
      {"20 kB", "twenty kilobytes"},
      {"8 MiB", "eight mebibytes"},
      {"2 TiB", "two tebibytes"},
      {"1 mW", "one milliwatt"},
      {"100 uF", "one hundred microfarads"},
      {"47 k\xCE\xA9", "forty seven kilohms"},
      {"40ms", "forty milliseconds"},
      {"9.8 m/s\xC2\xB2", "nine point eight meters per second squared"},
      {"100 m\xC2\xB2", "one hundred square meters"},
      {"25 sq ft", "twenty five square feet"},
      {"3 sq. m", "three square meters"},
      {"6'2\"", "six feet two inches"},
      {"5'", "five feet"},
      {"12\"", "twelve inches"},
      {"a 6' fence", "a six foot fence"},
      {"a 10 km run", "a ten kilometer run"},  // before its noun: singular
      {"10 km away", "ten kilometers away"},
      // quotation marks after a number stay quotation marks
      {"'top 5' list", "top five list"},
      {"he said \"call at 5\"", "he said call at five"},
      // currency signs
      {"\xE2\x82\xAC"
       "20",
       "twenty euros"},
      {"\xC2\xA3"
       "5",
       "five pounds"},
      {"\xE2\x82\xB9"
       "100",
       "one hundred rupees"},
      {"20 \xE2\x82\xAC", "twenty euros"},
  });
}

TEST(Normalizer, ArithmeticAgainstRangesAndFractions) {
  expectAll({
      // spaced operators between numbers
      {"10 - 3 = 7", "ten minus three equals seven"},
      {"10 - 3", "ten minus three"},  // downwards: no range
      {"8 / 2", "eight divided by two"},
      {"3 * 4", "three times four"},
      {"5 > 3", "five is greater than three"},
      {"2 < 9", "two is less than nine"},
      {"5 \xE2\x89\xA4 6", "five is less than or equal to six"},
      {"x >= 10", "X is greater than or equal to ten"},
      {"n - 1", "N minus one"},
      {"2 x 3 = 6", "two times three equals six"},
      {"a 3 x 5 card", "a three by five card"},
      {"10 x 20 ft", "ten by twenty feet"},
      // ranges: a spaced dash upwards, or no blanks
      {"3 - 5", "three to five"},
      {"10 - 20 minutes", "ten to twenty minutes"},
      {"1939 - 1945", "nineteen thirty nine to nineteen forty five"},
      {"$10 - $20", "ten dollars to twenty dollars"},
      {"9am - 5pm", "nine A M to five P M"},
      {"10-3", "ten to three"},
      // fractions and sizes without blanks
      {"3/4", "three quarters"},
      {"3x5", "three by five"},
      {"1920x1080", "one thousand nine hundred twenty by one thousand eighty"},
      {"3*4", "three times four"},
      {"2^10", "two to the power of ten"},
      // about
      {"~50", "about fifty"},
      {"~ 3 hours", "about three hours"},
      // signs between words are no sums
      {"File > Save", "File Save"},
      {"dpkg (>= 1.16)", "D P K G greater than or equal to one point one six"},
      {"well - yes", "well yes"},
  });
  // A dash between words, or between numbers that make no sum, pauses as before.
  const NormalizedText t = normalizeText("well - yes");
  ASSERT_EQ(t.words.size(), 2u);
  EXPECT_EQ(t.words[0].pause, Pause::Comma);
  // Every token of a sum says its own words, in order.
  const NormalizedText sum = normalizeText("10 - 3 = 7");
  ASSERT_EQ(sum.words.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(sum.words[k].word, k);
}

TEST(Normalizer, DaysAndTitles) {
  expectAll({
      {"Mon-Fri", "Monday to Friday"},
      {"Tue - Thu", "Tuesday to Thursday"},
      {"Monday-Friday", "Monday to Friday"},
      {"Jan-Mar", "January to March"},
      {"Sat & Sun", "Saturday and Sunday"},
      {"Mon, Wed, Fri", "Monday Wednesday Friday"},
      {"Sun, Mar 3", "Sunday March third"},
      {"Sat. 5 June", "Saturday the fifth of June"},
      {"in the Sun, then", "in the Sun then"},  // no date after it: a word
      {"Mr. and Mrs. Brown", "mister and missus Brown"},
      {"Dr. & Mrs. Lee", "doctor and missus Lee"},
  });
  // The titles' periods end no sentence.
  const NormalizedText t = normalizeText("Mr. and Mrs. Brown");
  ASSERT_EQ(t.words.size(), 4u);
  for (const SpokenWord& w : t.words)
    EXPECT_EQ(w.pause, w.text == "Brown" ? Pause::Sentence : Pause::None);
}

TEST(Tokenizer, KeepsSignsThatSumsAndMeasuresNeed) {
  const struct {
    const char* text;
    const char* tokens;  // joined by '|'
  } cases[] = {
      {"10 - 3", "10|-|3"},  // a dash between numbers
      {"Mon - Fri", "Mon|-|Fri"},
      {"well - yes", "well|yes"},  // a dash between words is a pause
      {"5 > 3", "5|>|3"},
      {"> quoted", "quoted"},  // a mail's quotation mark
      {"6'2\" tall", "6'2\"|tall"},
      {"\"I am 5\"", "I|am|5"},
      {"5 \xCE\xBCm", "5|\xC2\xB5m"},  // mu folded to the micro sign
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string joined;
    for (const Token& t : tokenize(c.text).tokens) joined += (joined.empty() ? "" : "|") + t.text;
    EXPECT_EQ(joined, c.tokens);
  }
}

// Former bugs.
TEST(Normalizer, NoWordIsLost) {
  // A very long run of letters is read in parts, not cut; a long code is spelled in groups.
  const std::string longWord(100, 'o');
  const NormalizedText parts = normalizeText(longWord);
  // The parts are half the longest spoken word each. Both checks hold together only while that
  // half divides 100 without a remainder, so a change of the limit may need another length here.
  ASSERT_EQ(parts.words.size(), 100 / (LongestSpokenWord / 2));
  for (const SpokenWord& w : parts.words)
    EXPECT_EQ(w.text, std::string(LongestSpokenWord / 2, 'o'));
  const NormalizedText code = normalizeText("3f2a9c0d1e7b");
  // Twelve characters give twelve words, so each digit and letter is said by itself and no digits
  // are joined into a number.
  EXPECT_EQ(code.words.size(), 12u);
}

// -- <say-as> readings, by interpret-as -------------------------------------------------------

TEST(SayAsReaders, EachInterpretation) {
  const struct {
    const char* interpretAs;
    const char* format;
    const char* content;
    const char* words;
  } cases[] = {
      {"cardinal", "", "1234", "one thousand two hundred thirty four"},
      {"cardinal", "", " 1,234 ", "one thousand two hundred thirty four"},
      {"cardinal", "", "-3.25", "minus three point two five"},
      {"number", "", "12", "twelve"},
      {"number", "ordinal", "12", "twelfth"},
      {"ordinal", "", "3", "third"},
      {"ordinal", "", "21st", "twenty first"},
      {"ordinal", "", "1,000th", "one thousandth"},
      {"digits", "", "2024", "two zero two four"},
      {"digits", "", "12-05", "one two zero five"},
      {"characters", "", "R2-D2", "R two D two"},
      {"spell-out", "", "abc", "A B C"},
      {"characters", "", "A", "ay"},  // alone, "A" would be the article
      {"characters", "", "A1", "ay one"},
      {"date", "mdy", "12/25/2024", "December twenty fifth twenty twenty four"},
      {"date", "dmy", "25.12.2024", "December twenty fifth twenty twenty four"},
      {"date", "ymd", "2024-12-25", "December twenty fifth twenty twenty four"},
      {"date", "md", "12/25", "December twenty fifth"},
      {"date", "dm", "25 Dec", "December twenty fifth"},
      {"date", "ym", "2024-12", "December twenty twenty four"},
      {"date", "my", "12/87", "December nineteen eighty seven"},
      {"date", "y", "1999", "nineteen ninety nine"},
      {"date", "m", "3", "March"},
      {"date", "d", "3rd", "third"},
      {"date", "", "2024-03-05", "March fifth twenty twenty four"},
      {"date", "", "3/14/2025", "March fourteenth twenty twenty five"},
      {"time", "", "10:30", "ten thirty"},
      {"time", "", "10:30 pm", "ten thirty P M"},
      {"time", "", "7pm", "seven P M"},
      {"time", "hms24", "14:05:09", "fourteen oh five and nine seconds"},
      {"time", "", "7:00:01", "seven and one second"},
      {"telephone", "", "555-1234", "five five five, one two three four"},
      {"telephone", "", "+1 (800) 555-0100", "plus one, eight oh oh, five five five, oh one oh oh"},
      {"currency", "", "$42.50", "forty two dollars and fifty cents"},
      {"currency", "", "42.50 USD", "forty two dollars and fifty cents"},
      {"currency", "", "EUR 10", "ten euros"},
      {"unit", "", "5 km", "five kilometers"},
      {"unit", "", "1kg", "one kilogram"},
      {"unit", "", "2.5GHz", "two point five gigahertz"},
      {"Cardinal", "", "7", "seven"},  // the attribute's case does not count
      // -- What cannot be read so is read as plain text.
      {"cardinal", "", "many", "many"},
      {"ordinal", "", "3.5", "3.5"},
      {"date", "mdy", "13/40/2020", "13/40/2020"},
      {"date", "dmy", "1/2", "1/2"},
      {"date", "yy", "2020", "2020"},
      {"time", "", "25:00", "25:00"},
      {"telephone", "", "call me", "call me"},
      {"currency", "", "42.50 XYZ", "42.50 XYZ"},
      {"unit", "", "5 parsecs", "5 parsecs"},
      {"verbatim", "", "x", "x"},
      {"", "", "as is", "as is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.interpretAs) + " " + c.format + " " + c.content);
    EXPECT_EQ(sayAsText(c.interpretAs, c.format, c.content), c.words);
  }
}

}  // namespace
