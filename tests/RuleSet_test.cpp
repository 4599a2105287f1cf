// Tests of the stored pronunciation rules: layout, invariants the engine relies on, and the
// rows whose text is fixed.
#include "translator/RuleSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonemes/PhonemeParser.h"
#include "translator/CharClassTable.h"

namespace lofivox {
namespace {

// Dump helper: the rules stored from `from` up to `to` (exclusive), bit 7 cleared, one string
// per rule.
std::vector<std::string> rulesBetween(const uint8_t* rules, size_t from, size_t to) {
  std::vector<std::string> result;
  std::string rule;
  for (size_t k = from; k < to; ++k) {
    rule += static_cast<char>(rules[k] & ~LastRuleByte);
    // Rules are stored without a length or separator: the byte with bit 7 is the rule's last
    // character and its end mark at once, so it is added to the text before the rule is closed.
    if (rules[k] & LastRuleByte) {
      result.push_back(rule);
      rule.clear();
    }
  }
  // Text left over here means that `to` cut through a rule or that its last byte lacks bit 7. The
  // check runs for each caller, so a wrong group start shows up in the tests that only read
  // groups.
  EXPECT_EQ(rule, "") << "bytes after the last rule of the range";
  return result;
}

// Takes 0 for A up to 25 for Z. A group ends where the next one starts; Z has no next group, so
// the size of the whole table closes it.
std::vector<std::string> letterGroup(int group) {
  const size_t end = group == 25 ? letterRulesSize : letterGroupStart[group + 1];
  // The 2 skips GroupMarker and the group's letter. That letter carries bit 7, so without the skip
  // the two bytes would come out as an extra rule in front and shift each row by one.
  return rulesBetween(letterRules, letterGroupStart[group] + 2, end);
}

// The symbol rules behind the dummy rule.
std::vector<std::string> symbolGroup() {
  std::vector<std::string> all = rulesBetween(symbolRules, 0, symbolRulesSize);
  // With the dummy gone, index 0 is the rule that FixedRows calls row 2.
  all.erase(all.begin());
  return all;
}

std::vector<std::string> allRules() {
  std::vector<std::string> all;
  for (int g = 0; g < 26; ++g) {
    for (const std::string& rule : letterGroup(g)) all.push_back(rule);
  }
  for (const std::string& rule : symbolGroup()) all.push_back(rule);
  return all;
}

struct Parts {
  std::string left, letters, right, output;
};

// Cuts "left(letters)right=output" at its delimiters, all three of which must be present. Each
// search starts behind the previous hit, which keeps "(=)= IY4KWULZ" whole: the "=" at 1 is passed
// over as a letter and the one at 3 is the delimiter. " (THE) #=DHIY" gives " ", "THE", " #" and
// "DHIY".
Parts split(const std::string& rule) {
  const size_t open = rule.find('(');
  const size_t close = rule.find(')', open + 1);
  const size_t equals = rule.find('=', close + 1);
  return {rule.substr(0, open), rule.substr(open + 1, close - open - 1),
          rule.substr(close + 1, equals - close - 1), rule.substr(equals + 1)};
}

TEST(RuleSetTest, GroupMarkersStandAtTheGroupStarts) {
  EXPECT_EQ(letterGroupStart[0], 0);
  for (int g = 0; g < 26; ++g) {
    SCOPED_TRACE(static_cast<char>('A' + g));
    // Both bytes of the marker must lie inside the table before they are read.
    ASSERT_LT(letterGroupStart[g] + 1u, letterRulesSize);
    EXPECT_EQ(letterRules[letterGroupStart[g]], GroupMarker);
    EXPECT_EQ(letterRules[letterGroupStart[g] + 1], ('A' + g) | LastRuleByte);
  }
  // The dummy rule fills bytes 0 to 3, so the real symbol rules begin at byte 4.
  EXPECT_EQ(rulesBetween(symbolRules, 0, 4), std::vector<std::string>{"(A)="});
  EXPECT_EQ(symbolRules[3], '=' | LastRuleByte);
}

TEST(RuleSetTest, GroupsHoldTheirRuleCounts) {
  // In letter order, A to Z. Adding or removing a rule changes its count here, the totals 403 or
  // 40 in this test and the next, the 443 in EveryOutputParses, and the row numbers in FixedRows
  // that come after it in its group.
  const size_t counts[26] = {39, 8,  17, 14, 39, 6,  13, 7,  35, 2,  3, 7,  8,
                             11, 59, 10, 4,  4,  25, 32, 16, 3,  21, 3, 15, 2};
  size_t total = 0;
  for (int g = 0; g < 26; ++g) {
    SCOPED_TRACE(static_cast<char>('A' + g));
    EXPECT_EQ(letterGroup(g).size(), counts[g]);
    total += letterGroup(g).size();
  }
  EXPECT_EQ(total, 403u);
  EXPECT_EQ(symbolGroup().size(), 40u);
}

// Bit 7 marks the last byte of each rule and the letter of each marker, nothing else: the
// bytes with bit 7 are exactly as many as rules and markers.
TEST(RuleSetTest, BitSevenOnlyOnLastBytesAndMarkers) {
  size_t letterMarks = 0, symbolMarks = 0;
  for (size_t k = 0; k < letterRulesSize; ++k) letterMarks += (letterRules[k] & LastRuleByte) != 0;
  for (size_t k = 0; k < symbolRulesSize; ++k) symbolMarks += (symbolRules[k] & LastRuleByte) != 0;
  EXPECT_EQ(letterMarks, 403u + 26u);
  EXPECT_EQ(symbolMarks, 1u + 40u);
  // The last byte of each table must be marked, or a scan for the end of the last rule would run
  // past the table.
  EXPECT_TRUE(letterRules[letterRulesSize - 1] & LastRuleByte);
  EXPECT_TRUE(symbolRules[symbolRulesSize - 1] & LastRuleByte);
  for (const std::string& rule : allRules()) {
    for (char c : rule) EXPECT_LT(static_cast<uint8_t>(c), 0x80) << rule;
  }
}

TEST(RuleSetTest, EveryLetterGroupClosesWithItsLetterAlone) {
  for (int g = 0; g < 26; ++g) {
    const char letter = static_cast<char>('A' + g);
    SCOPED_TRACE(letter);
    const std::vector<std::string> rules = letterGroup(g);
    for (const std::string& rule : rules) EXPECT_EQ(split(rule).letters[0], letter) << rule;
    // A rule without context fits wherever its letter stands. As the last of its group it catches
    // what the earlier rules leave, so no letter is without a rule.
    const Parts last = split(rules.back());
    EXPECT_EQ(last.left, "");
    EXPECT_EQ(last.letters, std::string(1, letter));
    EXPECT_EQ(last.right, "");
  }
}

TEST(RuleSetTest, EverySymbolCharacterHasAContextFreeRule) {
  const std::vector<std::string> rules = symbolGroup();
  for (int c = 0; c < 96; ++c) {
    if ((CharClassTable[c] & ClassSymbol) == 0) continue;
    SCOPED_TRACE(static_cast<char>(c));
    bool found = false;
    for (const std::string& rule : rules) {
      const Parts parts = split(rule);
      // Only a rule for the single character with both contexts empty counts. For "1", "
      // (1ST)=FER4ST" does not, but "(1)= WAH4N" does; for "-", " (-) =-" does not, but "(-)="
      // does.
      found |= parts.left.empty() && parts.right.empty() &&
               parts.letters == std::string(1, static_cast<char>(c));
    }
    EXPECT_TRUE(found);
  }
}

// The apostrophe counts as a letter in contexts.
bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || c == '\'';
}

TEST(RuleSetTest, ContextsUseOnlyTheirSidesSymbols) {
  // The two sides differ: ".", "&" and "@" may stand only on the left, "%" only on the right.
  const std::string leftSymbols = " #.&@^+:", rightSymbols = " #%^+:";
  int beyondSpace = 0;
  for (const std::string& rule : allRules()) {
    SCOPED_TRACE(rule);
    const Parts parts = split(rule);
    for (char c : parts.left) EXPECT_TRUE(isLetter(c) || leftSymbols.find(c) != std::string::npos);
    for (char c : parts.right) {
      EXPECT_TRUE(isLetter(c) || rightSymbols.find(c) != std::string::npos);
    }
    // No left context looks past a word start.
    const size_t space = parts.left.rfind(' ');
    if (space != std::string::npos) {
      // The search came from the right, so a last space at 0 also means that it is the only one.
      EXPECT_EQ(space, 0u);
    }
    // Counts right contexts that go on behind their first space. " #" does, with the space at 0
    // and a length of 2; a plain " " only asks for the word's end and is not counted.
    const size_t rightSpace = parts.right.find(' ');
    if (rightSpace != std::string::npos && rightSpace + 1 < parts.right.size()) ++beyondSpace;
    // Only the letters may hold delimiters, and only the "=" of its own rule.
    for (const std::string* text : {&parts.left, &parts.right, &parts.output}) {
      // The split was made at the first "=" behind the letters, so a second one would be in the
      // output and is caught here.
      EXPECT_EQ(text->find_first_of("()="), std::string::npos);
    }
  }
  EXPECT_EQ(beyondSpace, 1);  // " (THE) #"
}

TEST(RuleSetTest, EveryOutputParses) {
  int parsed = 0;
  for (const std::string& rule : allRules()) {
    SCOPED_TRACE(rule);
    const std::string output = split(rule).output;
    PhonemeInput input;
    PhonemeList list;
    // Strictly less, because TextEnd needs the byte behind the output. Silent rules such as "(H)="
    // have an empty output, and TextEnd alone must parse too.
    ASSERT_LT(output.size(), sizeof input.text);
    std::copy(output.begin(), output.end(), input.text);
    input.text[output.size()] = TextEnd;
    EXPECT_TRUE(parsePhonemeText(input, list)) << "refused at " << input.refusedAt;
    ++parsed;
  }
  // The 403 letter rules and 40 symbol rules; the count shows that the loop really saw them all.
  EXPECT_EQ(parsed, 443);
}

struct FixedRow {
  char group;  // '#' for the symbol group
  int row;     // 1-based; symbol rows count the dummy rule as row 1
  const char* rule;
};

// Rows whose whole text is fixed.
const FixedRow FixedRows[] = {
    // Telling letter rules.
    {'A', 1, " (A.)=EH4Y. "},
    {'A', 3, " (ARE) =AAR"},
    {'A', 8, "(AW)=AO5"},
    {'A', 15, "(A)^%=EY"},
    {'B', 1, " (B) =BIY4"},
    {'C', 11, "(C)+=S"},
    {'D', 2, " (DR.) =DAA4KTER"},
    {'E', 2, "#:(E) ="},
    {'E', 18, "@(EW)=UW"},
    {'E', 19, "(EW)=YUW"},
    {'E', 21, "#:&(ES) =IHZ"},
    {'G', 11, "#(GH)="},
    {'H', 2, " (HAV)=/HAE6V"},
    {'I', 12, "(I')=AY5"},
    {'K', 2, " (K)N="},
    {'O', 45, "(ON'T)=OW4NT"},
    {'T', 2, " (THE) #=DHIY"},
    {'T', 3, " (THE) =DHAX"},
    {'T', 31, "&(T)EN ="},
    {'U', 15, "@(U)=UW"},
    {'W', 1, " (W) =DAH4BULYUW"},
    {'X', 2, " (X)=Z"},
    // Our two names.
    {'A', 34, "(ALSA)=AE4LSAX"},
    {'C', 13, "(CMAKE)=SIY4MEYK"},
    // Closing rules.
    {'A', 39, "(A)=AE"},
    {'B', 8, "(B)=B"},
    {'C', 17, "(C)=K"},
    {'D', 14, "(D)=D"},
    {'E', 39, "(E)=EH"},
    {'F', 6, "(F)=F"},
    {'G', 13, "(G)=G"},
    {'H', 7, "(H)="},
    {'I', 35, "(I)=IH"},
    {'J', 2, "(J)=J"},
    {'K', 3, "(K)=K"},
    {'L', 7, "(L)=L"},
    {'M', 8, "(M)=M"},
    {'N', 11, "(N)=N"},
    {'O', 59, "(O)=AA"},
    {'P', 10, "(P)=P"},
    {'Q', 4, "(Q)=K"},
    {'R', 4, "(R)=R"},
    {'S', 25, "(S)=S"},
    {'T', 32, "(T)=T"},
    {'U', 16, "(U)=YUW"},
    {'V', 3, "(V)=V"},
    {'W', 21, "(W)=W"},
    {'X', 3, "(X)=KS"},
    {'Y', 15, "(Y)=IH"},
    {'Z', 2, "(Z)=Z"},
    // The symbol group.
    {'#', 2, "(!)=."},
    {'#', 3, "(\") =-AH5NKWOWT-"},
    {'#', 4, "(\")=KWOW4T-"},
    {'#', 5, "(#)= NAH4MBER"},
    {'#', 6, "($)= DAA4LER"},
    {'#', 7, "(%)= PERSEH4NT"},
    {'#', 8, "(&)= AEND"},
    {'#', 9, "(')="},
    {'#', 10, "(*)= AE4STERIHSK"},
    {'#', 11, "(+)= PLAH4S"},
    {'#', 12, "(,)=,"},
    {'#', 13, " (-) =-"},
    {'#', 14, "(-)="},
    {'#', 15, "(.)= POYNT"},
    {'#', 16, "(/)= SLAE4SH"},
    {'#', 17, "(0)= ZIY4ROW"},
    {'#', 18, " (1ST)=FER4ST"},
    {'#', 19, " (10TH)=TEH4NTH"},
    {'#', 20, "(1)= WAH4N"},
    {'#', 21, " (2ND)=SEH4KUND"},
    {'#', 22, "(2)= TUW4"},
    {'#', 23, " (3RD)=THER4D"},
    {'#', 24, "(3)= THRIY4"},
    {'#', 25, "(4)= FOH4R"},
    {'#', 26, " (5TH)=FIH4FTH"},
    {'#', 27, "(5)= FAY4V"},
    {'#', 28, " (64) =SIH4KSTIY FOHR"},
    {'#', 29, "(6)= SIH4KS"},
    {'#', 30, "(7)= SEH4VUN"},
    {'#', 31, " (8TH)=EY4TH"},
    {'#', 32, "(8)= EY4T"},
    {'#', 33, "(9)= NAY4N"},
    {'#', 34, "(:)=."},
    {'#', 35, "(;)=."},
    {'#', 36, "(<)= LEH4S DHAEN"},
    {'#', 37, "(=)= IY4KWULZ"},
    {'#', 38, "(>)= GREY4TER DHAEN"},
    {'#', 39, "(?)=?"},
    {'#', 40, "(@)= AE6T"},
    {'#', 41, "(^)= KAE4RIXT"},
};

TEST(RuleSetTest, FixedRowsHoldTheirText) {
  for (const FixedRow& fixed : FixedRows) {
    SCOPED_TRACE(std::string(1, fixed.group) + " " + std::to_string(fixed.row));
    const std::vector<std::string> rules =
        fixed.group == '#' ? symbolGroup() : letterGroup(fixed.group - 'A');
    // 'A' row 39 is index 38, while '#' row 2 is index 0 because symbolGroup has dropped the
    // dummy. A row number below the first turns into a huge index, which the assertion below
    // stops.
    const size_t index = fixed.group == '#' ? fixed.row - 2 : fixed.row - 1;
    ASSERT_LT(index, rules.size());
    EXPECT_EQ(rules[index], fixed.rule);
  }
}

// Every letter but A has its name rule, " (X) =...", as its first or second row.
TEST(RuleSetTest, EveryLetterHasANameRule) {
  // Starts at 1 to leave out A.
  for (int g = 1; g < 26; ++g) {
    const std::string name = std::string(" (") + static_cast<char>('A' + g) + ") =";
    SCOPED_TRACE(name);
    const std::vector<std::string> rules = letterGroup(g);
    // Reads two rows, which even the smallest groups, J and Z, have. The blank before "=" is part
    // of the name: " (K)N=" in row 2 of K does not match, so its row 1 has to.
    EXPECT_TRUE(rules[0].starts_with(name) || rules[1].starts_with(name));
  }
}

}  // namespace
}  // namespace lofivox
