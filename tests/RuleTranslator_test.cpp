// Tests of the rule matching engine: working copy and folding, the main loop's separators,
// periods and limits, and each context test, through whole texts.
#include "translator/RuleTranslator.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "phonemes/PhonemeParser.h"
#include "translator/RuleSet.h"

namespace lofivox {
namespace {

using Buffer = std::array<uint8_t, 256>;

struct Translation {
  int result = -1;
  bool cut = false;
  std::string phonemes;  // up to TextEnd; "<no TextEnd>" when it is missing
};

// Lays the text out as the caller does (text, InputEnd, 0) as far as the buffer reaches.
Buffer requestBuffer(const std::string& text) {
  Buffer buffer{};
  buffer.fill(0xEE);
  for (size_t k = 0; k < text.size() && k < buffer.size(); ++k) buffer[k] = text[k];
  if (text.size() < buffer.size()) buffer[text.size()] = InputEnd;
  if (text.size() + 1 < buffer.size()) buffer[text.size() + 1] = 0;
  return buffer;
}

std::string untilTextEnd(const Buffer& buffer) {
  for (size_t k = 0; k < buffer.size(); ++k) {
    if (buffer[k] == TextEnd) return std::string(buffer.begin(), buffer.begin() + k);
  }
  return "<no TextEnd>";
}

Translation translate(const std::string& text) {
  Buffer buffer = requestBuffer(text);
  Translation t;
  t.result = translateText(buffer.data(), &t.cut);
  t.phonemes = untilTextEnd(buffer);
  return t;
}

struct Case {
  const char* text;
  const char* phonemes;
};

void expectTranslations(const Case* cases, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    SCOPED_TRACE(cases[k].text);
    const Translation t = translate(cases[k].text);
    EXPECT_EQ(t.result, 1);
    EXPECT_FALSE(t.cut);
    EXPECT_EQ(t.phonemes, cases[k].phonemes);
  }
}

const Case MainLoopCases[] = {
    // Separators: the copy opens with a space, each separator gives one.
    {"", " "},
    {"B", " BIY4"},
    {"A B", " AH BIY4"},
    {"A  B", " AH  BIY4"},
    {"A|B}C(D)E\\F]G_H", " AH BIY4 SIY4 DIY4 IY4 EH4F JIY4 EY4CH"},
    {"A\x01"
     "B\x7F"
     "C",
     " AH BIY4 SIY4"},
    // "[" and "{" end the text.
    {"AB[CD", " AEB"},
    {"AB{CD", " AEB"},
    // Folding: lower case, grave accent as "@", "~" as "^", bit 7 dropped.
    {"can", " KAEN"},
    {"`", "  AE6T"},
    {"~", "  KAE4RIXT"},
    {"\xC2", " BIY4"},
    // Periods: a decimal point goes through the rules, any other is copied.
    {"1.5", "  WAH4N POYNT FAY4V"},
    {"END.", " EHND."},
    {"A.", " EH4Y. "},
    {"A.B", " EH4Y. BIY4"},
    {"GO. NOW", " GOW. NAW4"},
    // Marks.
    {"5!", "  FAY4V."},
    {"A, B; C: D?", " AH, BIY4. SIY4. DIY4?"},
    {"A - B", " AH - BIY4"},
    {"A-B", " AHBIY4"},
};

TEST(RuleTranslatorTest, MainLoop) {
  expectTranslations(MainLoopCases, std::size(MainLoopCases));
}

const Case ContextCases[] = {
    // Space: any non-letter, digits and marks too; the apostrophe is a word character.
    {"B1", " BIY4 WAH4N"},
    {"1984", "  WAH4N NAY4N EY4T FOH4R"},
    {"640", " SIH4KSTIY FOHR ZIY4ROW"},
    {"21ST", "  TUW4FER4ST"},
    {"7TH", "  SEH4VUNTH"},
    {"5TH", " FIH4FTH"},
    {"\"HI\"", " KWOW4T-/HAY-AH5NKWOWT-"},
    {"\"", " -AH5NKWOWT-"},
    {"THE END", " DHIY EHND"},
    {"THE CAT", " DHAX KAET"},
    {"A", " AH"},
    // Letters of a rule are compared literally, apostrophes and periods included.
    {"I'M", " AY5M"},
    {"DON'T", " DOW4NT"},
    {"IT'S", " IHTS"},
    {"DR. NO", " DAA4KTER NOW"},
    // "@": a coronal, or TH, CH, SH.
    {"NEW", " NUW"},
    {"CHEW", " CHUW"},
    {"FEW", " FYUW"},
    // "&": a sibilant, or CH, SH.
    {"BUSHES", " BAH5SHIHZ"},
    {"MATCHES", " MAETCHIHZ"},
    {"LISTEN", " LIHSEHN"},
    // "#:": the ":" takes every consonant, then "#" must find a vowel.
    {"ANGLE", " AENXGUL"},
    {"BE", " BIY"},
    // "%": E before a non-letter, ER ES ED even before more letters, ELY, EFUL, ING.
    {"MADE", " MEYD"},
    {"BAKES", " BEYKS"},
    {"BAKERS", " BEYKERZ"},
    {"LATELY", " LEYTLIY"},
    {"HATEFUL", " /HEYTFUL"},
    {"BAKING", " BEYKIHNX"},
    {"CAMEL", " KAEMEHL"},
    // "H" that no earlier rule takes is silent.
    {"AH", " AE"},
    {"OH", " OW5"},
    {"JOHN", " JAAN"},
};

TEST(RuleTranslatorTest, Contexts) {
  expectTranslations(ContextCases, std::size(ContextCases));
}

TEST(RuleTranslatorTest, SpeaksTheDemoSentence) {
  const Translation t = translate("Can you hear me now?");
  EXPECT_EQ(t.phonemes, " KAEN YUW /HIY4R MIY NAW4?");
}

// Between apostrophes (word characters of no other class) only a letter's closing rule
// matches, and the apostrophes themselves are silent; "I" and "O" have rules of their own
// for the letter before an apostrophe.
TEST(RuleTranslatorTest, ClosingRuleOfEachGroup) {
  const char* closing[26] = {"AE", "B", "K",   "D", "EH", "F",  "G",  "",  "AY5",
                             "J",  "K", "L",   "M", "N",  "OH", "P",  "K", "R",
                             "S",  "T", "YUW", "V", "W",  "KS", "IH", "Z"};
  for (int g = 0; g < 26; ++g) {
    const std::string text = std::string("'") + static_cast<char>('A' + g) + "'";
    SCOPED_TRACE(text);
    EXPECT_EQ(translate(text).phonemes, std::string(" ") + closing[g]);
  }
  EXPECT_EQ(translate("'IQ'").phonemes, " IHK");
  EXPECT_EQ(translate("'OQ'").phonemes, " AAK");
}

// " BIY4" per word: the separator after word 24 meets 120 or 121 bytes of output.
TEST(RuleTranslatorTest, OutputLimitAtSeparators) {
  std::string words = "B";
  for (int k = 1; k < 25; ++k) words += " B";
  std::string expected24;
  for (int k = 0; k < 24; ++k) expected24 += " BIY4";

  const Translation at120 = translate(words);
  EXPECT_EQ(at120.result, 1);
  EXPECT_FALSE(at120.cut);
  EXPECT_EQ(at120.phonemes, expected24 + " BIY4");

  const Translation at121 = translate(" " + words);
  EXPECT_EQ(at121.result, 1);
  EXPECT_TRUE(at121.cut);
  EXPECT_EQ(at121.phonemes, " " + expected24);
  EXPECT_EQ(at121.phonemes.size(), 121u);

  // Former bugs.
  // Only separators behind the limit: the text ends there, but no speech is lost.
  const Translation trailing = translate(" " + words.substr(0, words.size() - 1) + "  ");
  EXPECT_EQ(trailing.result, 1);
  EXPECT_FALSE(trailing.cut);
  EXPECT_EQ(trailing.phonemes, " " + expected24);
  EXPECT_TRUE(translate(" " + words.substr(0, words.size() - 1) + " .").cut);
}

// Silent letters give no output, so only the ends of the working copy show.
TEST(RuleTranslatorTest, LongTextsEndWithTheWorkingCopy) {
  struct LongCase {
    size_t length;
    const char* phonemes;
  };
  const LongCase cases[] = {
      {253, " "},   // the marker is the copy's last text position
      {254, "  "},  // no marker in the copy: its closing separator, then the end
      {255, "  "},
      {256, "  "},  // not even a 0 after the text
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE(c.length);
    const Translation t = translate(std::string(c.length, 'H'));
    EXPECT_EQ(t.result, 1);
    EXPECT_FALSE(t.cut);
    EXPECT_EQ(t.phonemes, c.phonemes);
  }
}

// A run without separators stops at the buffer's end, after the last rule output that fits
// whole; TextEnd follows it, at the buffer's last byte at the latest.
TEST(RuleTranslatorTest, OutputStopsAtTheBufferEnd) {
  const std::string texts[] = {std::string(253, '1'), std::string(255, '1'),
                               std::string(200, 'W') + std::string(53, '#')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 1) + " x" + std::to_string(text.size()));
    Buffer buffer = requestBuffer(text);
    bool cut = false;
    EXPECT_EQ(translateText(buffer.data(), &cut), 1);
    EXPECT_TRUE(cut);
    const size_t length = untilTextEnd(buffer).size();
    EXPECT_LE(length, 255u);
    EXPECT_GT(length, 240u);
  }
  const Translation ones = translate(std::string(253, '1'));
  std::string expected = " ";
  while (expected.size() + 6 <= 255) expected += " WAH4N";
  EXPECT_EQ(ones.phonemes, expected);
}

// Former bugs.
// Output that ran past the buffer's end was cut in the middle of a rule's output, leaving half
// a name ("SEH4VU", "SE") that the parser refused.
TEST(RuleTranslatorTest, OutputCutAtTheBufferEndStillParses) {
  // Three blanks shift the sevens (" SEH4VUN" each) so that the end falls after " SE".
  const std::string texts[] = {
      "   " + std::string(250, '7'),
      "       " + std::string(246, '7'),
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 8));
    Buffer buffer = requestBuffer(text);
    bool cut = false;
    ASSERT_EQ(translateText(buffer.data(), &cut), 1);
    EXPECT_TRUE(cut);
    PhonemeInput input;
    PhonemeList list;
    std::copy(buffer.begin(), buffer.end(), input.text);
    EXPECT_TRUE(parsePhonemeText(input, list)) << untilTextEnd(buffer);
  }
}

TEST(RuleTranslatorTest, OutputCutIsOptionalAndResetEachCall) {
  Buffer buffer = requestBuffer(std::string(253, '1'));
  EXPECT_EQ(translateText(buffer.data()), 1);
  bool cut = true;
  buffer = requestBuffer("OK");
  EXPECT_EQ(translateText(buffer.data(), &cut), 1);
  EXPECT_FALSE(cut);
}

// Each output byte knows the text byte its rule stands at: in order, inside the text, and the
// phonemes of each word from that word's letters.
TEST(RuleTranslatorTest, OriginsOfTheOutput) {
  struct Case {
    std::string text;
    std::string phonemes;
    std::string origins;  // per output byte: the digit of its text byte, '-' for -1
  };
  const Case cases[] = {
      // Each digit is a word of its own, its blanks and all.
      {"AB 42.", " AEB  FOH4R TUW4.", "-0012333333444445"},
      {"HI, OK", " /HAY, AAK", "-001123445"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Buffer buffer = requestBuffer(c.text);
    int16_t origins[256];
    ASSERT_EQ(translateText(buffer.data(), nullptr, origins), 1);
    const std::string phonemes = untilTextEnd(buffer);
    EXPECT_EQ(phonemes, c.phonemes);
    std::string shown;
    for (size_t k = 0; k < phonemes.size(); ++k) {
      shown += origins[k] < 0 ? '-' : static_cast<char>('0' + origins[k]);
    }
    EXPECT_EQ(shown, c.origins);
  }
}

// Every result parses as phoneme text, whatever bytes came in.
TEST(RuleTranslatorTest, EveryByteGivesParsablePhonemeText) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string text = "X" + std::string(3, static_cast<char>(byte)) + "Y";
    Buffer buffer = requestBuffer(text);
    ASSERT_EQ(translateText(buffer.data()), 1);
    PhonemeInput input;
    PhonemeList list;
    std::copy(buffer.begin(), buffer.end(), input.text);
    EXPECT_TRUE(parsePhonemeText(input, list)) << untilTextEnd(buffer);
  }
}

}  // namespace
}  // namespace lofivox
