// The pronouncing dictionary: lookup order and sources, case and apostrophes, plurals and
// possessives, homographs and their readings by part of speech, words the letter rules get
// wrong, the user dictionary's entries and file format, and the shape of the hand list and the
// generated tables.
#include "dictionary/Dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dictionary/GeneratedTable.h"
#include "dictionary/HandList.h"
#include "dictionary/TableSearch.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "reading/Passages.h"

namespace lofivox {
namespace {

using Source = PronunciationSource;

const char* nameOf(Source source) {
  switch (source) {
    case Source::None:
      return "none";
    case Source::User:
      return "user";
    case Source::HandList:
      return "hand";
    case Source::Generated:
      return "generated";
  }
  return "?";
}

// The letter rules' phoneme text of one word, word gaps trimmed.
std::string rulesSay(const std::string& word) {
  std::string text;
  size_t position = 0;
  do {
    text += nextEnglishPassage(word, position).phonemes;
  } while (position < word.size());
  const size_t first = text.find_first_not_of(' ');
  const size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

struct LookupCase {
  const char* word;
  const char* phonemes;
  Source source;
};

TEST(DictionaryTest, LooksUpWordsInEachDictionary) {
  const LookupCase cases[] = {
      // The hand list: the program's name, contractions, the common reading of "read".
      {"lofivox", "LOW4FAY5VAAKS", Source::HandList},
      {"don't", "DOW4NT", Source::HandList},
      {"read", "RIY4D", Source::HandList},
      // Computing words as people say them; "gnu" is the project's, not the source's animal.
      {"readme", "RIY4DMIY5", Source::HandList},
      {"stdout", "STAE4NDERDAW5T", Source::HandList},
      {"udp", "YUW5DIY5PIY4", Source::HandList},
      {"ctrl", "KAXNTROW4L", Source::HandList},
      {"GNU", "GNUW4", Source::HandList},
      // The generated table; homographs take their common reading.
      {"eleven", "IHLEH4VAXN", Source::Generated},
      {"allowed", "AXLAW4D", Source::Generated},
      {"a", "AX", Source::Generated},
      {"lead", "LIY4D", Source::Generated},
      {"live", "LIH4V", Source::Generated},
      {"information", "IH5NFERMEY4SHAXN", Source::Generated},
      // Case does not matter.
      {"LOFIVOX", "LOW4FAY5VAAKS", Source::HandList},
      {"Eleven", "IHLEH4VAXN", Source::Generated},
      // Possessives and plurals through the word: Z after a voiced sound, S after a voiceless
      // one, IX Z after a hissing one; "ies" from "y", "es" after S, X, Z, CH and SH.
      {"Smith's", "SMIH4THS", Source::Generated},
      {"lofivox's", "LOW4FAY5VAAKSIXZ", Source::HandList},
      {"zebra's", "ZIY4BRAXZ", Source::Generated},
      {"kumquats", "KAH4MKWAATS", Source::Generated},
      {"copies", "KAA4PIYZ", Source::Generated},
      {"glitches", "GLIH4CHIXZ", Source::Generated},
      {"Thompsons'", "TAA4MPSAXNZ", Source::Generated},
      // Names the source spells without their apostrophe.
      {"O'Brien", "OWBRAY4AXN", Source::Generated},
      {"O'Brien's", "OWBRAY4AXNZ", Source::Generated},
      {"D'Angelo", "DAE4NJAXLOW", Source::Generated},
      // Words the letter rules say right are left to them.
      {"people", "", Source::None},
      {"nation", "", Source::None},
      // Unknown words and what is not a word.
      {"xyzzy", "", Source::None},
      {"", "", Source::None},
      {"'", "", Source::None},
      {"'s", "", Source::None},
      {"dog1", "", Source::None},
      {"two words", "", Source::None},
      {"ss", "", Source::None},
  };
  const Dictionary dictionary;
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.word);
    Source source = Source::User;
    EXPECT_EQ(dictionary.lookup(c.word, &source), c.phonemes);
    EXPECT_STREQ(nameOf(source), nameOf(c.source));
    EXPECT_EQ(dictionary.lookup(c.word), c.phonemes);  // the source is optional
  }
}

// Once a reading is done the table's pages go back to the system; the next lookups read them
// in again and find what they found before.
TEST(DictionaryTest, LookupsAfterTheTableIsReleasedFindTheSame) {
  const Dictionary dictionary;
  const std::vector<std::string> words = {"aardvark", "colonel", "people", "yacht", "zucchini"};
  std::vector<std::string> before;
  for (const std::string& w : words) before.push_back(dictionary.lookup(w));
  for (int round = 0; round < 2; ++round) {
    releaseGeneratedTable();
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(dictionary.lookup(words[i]), before[i]);
  }
  EXPECT_EQ(generatedTableRows().size(), generatedTableRows().size());
}

TEST(DictionaryTest, SaysRightWhatTheRulesGetWrong) {
  // Everyday words the letter rules miss; the dictionary must have its own reading of each.
  const char* const words[] = {"copies", "allowed", "eleven", "a", "water", "computer"};
  const Dictionary dictionary;
  for (const char* word : words) {
    SCOPED_TRACE(word);
    const std::string phonemes = dictionary.lookup(word);
    EXPECT_FALSE(phonemes.empty());
    EXPECT_NE(phonemes, rulesSay(word));
  }
}

TEST(DictionaryTest, UserEntriesComeFirstAndTheLaterOneWins) {
  Dictionary dictionary;
  dictionary.addUserEntries({{"Read", "REH4D"}, {"zorp", "ZAO4RP"}, {"blix", "BLIH4KS"}});
  Source source;
  EXPECT_EQ(dictionary.lookup("read", &source), "REH4D");
  EXPECT_EQ(source, Source::User);
  EXPECT_EQ(dictionary.lookup("ZORPS", &source), "ZAO4RPS");
  EXPECT_EQ(source, Source::User);
  EXPECT_EQ(dictionary.lookup("zorp's"), "ZAO4RPS");
  EXPECT_EQ(dictionary.lookup("blixes"), "BLIH4KSIXZ");

  dictionary.addUserEntries({{"READ", "RIY4D"}, {"read", "RIY5D"}});
  EXPECT_EQ(dictionary.lookup("Read"), "RIY5D");

  // Entries the parser refuses are left out: the lookup never hands out text the engine
  // cannot say.
  dictionary.addUserEntries({{"eleven", "hello"}, {"two words", "TUW4"}});
  EXPECT_EQ(dictionary.lookup("eleven", &source), "IHLEH4VAXN");
  EXPECT_EQ(source, Source::Generated);
}

// Former bugs: the plural of an entry of the longest phoneme text was longer than an entry may
// be, so what the lookup handed back failed the entry check.
TEST(DictionaryTest, PluralOfTheLongestEntryIsSayable) {
  std::string longest;
  for (int i = 0; i < 23; ++i) longest += "SHIY4";
  longest += "SHIYS";  // 120 characters, the most an entry may have, ending in a hissing sound
  ASSERT_EQ(userEntryProblem({"long", longest}), "");
  Dictionary dictionary;
  dictionary.addUserEntries({{"long", longest}});
  const std::string plural = dictionary.lookup("longs");
  EXPECT_EQ(plural, longest + "IXZ");
  EXPECT_EQ(pronunciationProblem(plural), "");
  EXPECT_EQ(pronunciationProblem(plural + "S"), "phoneme text longer than 123 characters");
}

struct EntryCase {
  const char* word;
  const char* phonemes;
  const char* problem;  // "" for a good entry
};

TEST(DictionaryTest, ChecksUserEntries) {
  const std::string tooLong(121, 'S');
  const EntryCase cases[] = {
      {"lofivox", "LOW4FIY5VAAKS", ""},
      {"Zorp", "zao4rp", ""},          // phoneme text is read in upper case
      {"  spaced  ", " AX4B\t", ""},   // blanks around either are dropped
      {"caf\xC3\xA9", "KAEFEY4", ""},  // accented letters fold as in English text
      {"o'clock", "AXKLAA4K", ""},
      {"", "AX", "no word before the tab"},
      {"two words", "TUW4", "not a single word: \"two words\""},
      {"digits9", "AX", "not a word of letters and apostrophes: \"digits9\""},
      {"'", "AX", "not a word of letters and apostrophes: \"'\""},
      {"bad", "", "no phoneme text after the tab"},
      {"bad", "HELLO", "phoneme text refused at character 1 ('H')"},
      {"bad", "AX9", "phoneme text refused at character 3 ('9')"},
      {"bad", "AX4 B", "phoneme text of more than one word (a space or pause mark)"},
      {"bad", "AX.", "phoneme text of more than one word (a space or pause mark)"},
      {"bad", tooLong.c_str(), "phoneme text longer than 120 characters"},
      {"bad", "AX\x9B", "phoneme text refused: it holds the engine's end byte"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(userEntryProblem({c.word, c.phonemes}), c.problem);
  }
}

TEST(DictionaryTest, CheckingAnEntryLeavesTheEngineAsItWas) {
  PhonemeEngine e;
  std::memcpy(e.input.text, "/HEH4LOW\x9B", 9);
  ASSERT_TRUE(parsePhonemeText(e.input, e.list));
  const std::string before = dumpPhonemeList(e.list, true);
  EXPECT_EQ(userEntryProblem({"zorp", "ZAO4RP"}), "");
  EXPECT_NE(userEntryProblem({"zorp", "ZZZQ!"}), "");
  EXPECT_EQ(dumpPhonemeList(e.list, true), before);
  EXPECT_EQ(std::memcmp(e.input.text, "/HEH4LOW\x9B", 9), 0);
}

TEST(DictionaryTest, ReadsAUserDictionaryFile) {
  const std::string path = "data/user-dict.tsv";
  std::vector<DictionaryEntry> entries;
  std::vector<std::string> problems;
  ASSERT_TRUE(readUserDictionary(path, entries, problems));

  std::vector<std::string> read;
  for (const DictionaryEntry& e : entries) read.push_back(e.word + "=" + e.phonemes);
  const std::vector<std::string> expectedEntries = {"lofivox=LOW4FIY5VAAKS", "zorp=ZAO4RP",
                                                    "cafe=KAEFEY4", "crlf=KER4LF", "last=LAE4ST"};
  EXPECT_EQ(read, expectedEntries);

  const std::vector<std::string> expectedProblems = {
      path + ":5: not a single word: \"spaced word\"",
      path + ":6: no tab between the word and its phoneme text",
      path + ":7: not a single word: \"two words\"",
      path + ":8: no word before the tab",
      path + ":10: phoneme text refused at character 1 ('H')",
      path + ":11: no phoneme text after the tab",
      path + ":12: phoneme text of more than one word (a space or pause mark)",
      path + ":13: not a word of letters and apostrophes: \"digits9\"",
  };
  EXPECT_EQ(problems, expectedProblems);

  Dictionary dictionary;
  dictionary.addUserEntries(entries);
  Source source;
  EXPECT_EQ(dictionary.lookup("LoFiVox", &source), "LOW4FIY5VAAKS");  // over the hand list
  EXPECT_EQ(source, Source::User);
  EXPECT_EQ(dictionary.lookup("Caf\xC3\xA9"), "");  // the caller folds text before lookup
  EXPECT_EQ(dictionary.lookup("cafe"), "KAEFEY4");
}

TEST(DictionaryTest, ReportsAFileThatCannotBeRead) {
  for (const char* path : {"data/no-such-dictionary.tsv", "data"}) {
    SCOPED_TRACE(path);
    std::vector<DictionaryEntry> entries;
    std::vector<std::string> problems;
    EXPECT_FALSE(readUserDictionary(path, entries, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind(std::string(path) + ": cannot be read: ", 0), 0u) << problems[0];
    EXPECT_TRUE(entries.empty());
  }
  std::vector<DictionaryEntry> entries;
  std::vector<std::string> problems;
  EXPECT_FALSE(readUserDictionary("/dev/zero", entries, problems));
  EXPECT_EQ(problems, std::vector<std::string>{"/dev/zero: cannot be read: larger than 16 MiB"});
}

// Every row of both built-in lists is a lower-case word and phoneme text the user dictionary
// would take, in strictly increasing order, so that the binary searches find every word.
TEST(DictionaryTest, BuiltInListsAreSortedAndSayable) {
  std::string previous;
  for (size_t i = 0; i < HandListSize; ++i) {
    const HandListRow& row = HandList[i];
    SCOPED_TRACE(row.word);
    EXPECT_LT(previous, row.word);
    EXPECT_EQ(userEntryProblem({row.word, row.phonemes}), "");
    for (const char* c = row.word; *c; ++c) EXPECT_FALSE(*c >= 'A' && *c <= 'Z');
    previous = row.word;
  }

  const std::vector<GeneratedRow> rows = generatedTableRows();
  ASSERT_GT(rows.size(), 50000u);
  ASSERT_EQ(std::string_view(GeneratedTable, GeneratedTableSize).back(), '\n');
  previous.clear();
  size_t known = 0;
  for (const GeneratedRow& row : rows) {
    SCOPED_TRACE(row.word);
    ASSERT_LT(previous, row.word);
    for (char c : row.word) ASSERT_TRUE((c >= 'a' && c <= 'z') || c == '\'') << row.word;
    if (row.phonemes.empty()) {
      ++known;  // a word the letter rules say right
    } else {
      ASSERT_EQ(userEntryProblem({row.word, row.phonemes}), "");
    }
    // The search finds every row where it lies, and nothing between two rows.
    std::string found = "?";
    ASSERT_TRUE(findInGeneratedTable(row.word, found));
    ASSERT_EQ(found, row.phonemes);
    ASSERT_FALSE(findInGeneratedTable(row.word + "\x01", found));
    previous = row.word;
  }
  EXPECT_GT(known, 1000u);
  std::string found;
  EXPECT_FALSE(findInGeneratedTable("", found));
  EXPECT_FALSE(findInGeneratedTable("\x01", found));
  EXPECT_FALSE(findInGeneratedTable("\x7f", found));
}

struct PartCase {
  const char* word;
  PartOfSpeech part;
  const char* phonemes;  // nullptr: the reading without a part of speech
};

TEST(DictionaryTest, ReadsHomographsByTheirPartOfSpeech) {
  const PartCase cases[] = {
      // Noun or verb: the noun is the reading taken without a part of speech.
      {"use", PartOfSpeech::Verb, "YUW4Z"},
      {"use", PartOfSpeech::Noun, nullptr},
      {"USE", PartOfSpeech::PastVerb, "YUW4Z"},  // a past takes the verb's reading
      {"records", PartOfSpeech::Verb, "RAXKAO4RDZ"},
      // The verb taken without one: "lead" and "live".
      {"lead", PartOfSpeech::Noun, "LEH4D"},
      {"lead", PartOfSpeech::Adjective, "LEH4D"},  // a lead pipe: the noun's reading
      {"lead", PartOfSpeech::Verb, nullptr},
      {"live", PartOfSpeech::Adjective, "LAY4V"},
      {"live", PartOfSpeech::Noun, "LAY4V"},  // no noun of its own: the adjective's
      // An adjective with a noun reading of its own, and one without.
      {"minute", PartOfSpeech::Adjective, "MIH4NUWT"},
      {"minute", PartOfSpeech::Noun, nullptr},
      {"close", PartOfSpeech::Adjective, nullptr},
      // The past of read, its present from the hand list.
      {"read", PartOfSpeech::PastVerb, "REH4D"},
      {"read", PartOfSpeech::Verb, nullptr},
      // Nothing decides, or the word has one reading (or two the tag cannot tell apart).
      {"use", PartOfSpeech::Unknown, nullptr},
      {"table", PartOfSpeech::Verb, nullptr},
      {"bass", PartOfSpeech::Adjective, nullptr},
      {"address", PartOfSpeech::Verb, nullptr},  // the source's two readings stand swapped
      {"xyzzy", PartOfSpeech::Noun, nullptr},
      {"", PartOfSpeech::Noun, nullptr},
  };
  const Dictionary dictionary;
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.word);
    Source source = Source::None;
    const std::string usual = dictionary.lookup(c.word);
    EXPECT_EQ(dictionary.lookup(c.word, c.part, &source), c.phonemes ? c.phonemes : usual);
    if (c.phonemes) {
      EXPECT_EQ(source, Source::Generated);
    }
  }
  // The user's entry of a word, or of the stem it is said through, wins over its readings by
  // part of speech.
  Dictionary user;
  user.addUserEntries({{"use", "YUW4S"}, {"record", "REH4KAXD"}});
  EXPECT_EQ(user.lookup("use", PartOfSpeech::Verb), "YUW4S");
  EXPECT_EQ(user.lookup("records", PartOfSpeech::Verb), user.lookup("records"));
  EXPECT_EQ(user.lookup("live", PartOfSpeech::Adjective), "LAY4V");
}

// Every row of the homograph table is found by its word and holds readings the engine takes.
TEST(DictionaryTest, HomographTableIsSortedAndSayable) {
  const std::string_view table(HomographTable, HomographTableSize);
  ASSERT_GT(table.size(), 1000u);
  std::string previous;
  size_t rows = 0;
  for (size_t start = 0; start < table.size(); ++rows) {
    const size_t end = table.find('\n', start);
    ASSERT_NE(end, std::string_view::npos);
    const std::string_view row = table.substr(start, end - start);
    const std::string word(row.substr(0, row.find(' ')));
    SCOPED_TRACE(word);
    EXPECT_LT(previous, word);
    ASSERT_LT(rows, HomographTableRows);
    EXPECT_EQ(HomographTableStarts[rows], start);
    std::string_view rest;
    ASSERT_TRUE(findSortedRow({table, HomographTableStarts, HomographTableRows}, word, rest));
    EXPECT_EQ(rest, row.substr(word.size()));
    for (PartOfSpeech part : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::PastVerb,
                              PartOfSpeech::Adjective}) {
      const std::string_view reading = findReadingByPart(word, part);
      if (!reading.empty()) {
        EXPECT_EQ(userEntryProblem({word, std::string(reading)}), "");
      }
    }
    previous = word;
    start = end + 1;
  }
  EXPECT_GT(rows, 150u);
  EXPECT_EQ(rows, HomographTableRows);
}

TEST(DictionaryTest, FindsSortedRowsAndOnlyThem) {
  const std::string_view text = "ab 1\nabc 2\nb'c 3\nbd 4\nz\n";
  const uint16_t starts[] = {0, 5, 11, 17, 22};
  const SortedRows rows{text, starts, std::size(starts)};
  struct RowCase {
    const char* key;
    const char* rest;  // nullptr: not found
  };
  const RowCase cases[] = {
      {"ab", " 1"},    {"abc", " 2"},  {"b'c", " 3"},     {"bd", " 4"},
      {"z", ""},       {"a", nullptr}, {"abd", nullptr},  {"c", nullptr},
      {"zz", nullptr}, {"", nullptr},  {"ab 1", nullptr},  // the rest of a row is not its key
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.key);
    std::string_view rest = "?";
    EXPECT_EQ(findSortedRow(rows, c.key, rest), c.rest != nullptr);
    if (c.rest) {
      EXPECT_EQ(rest, c.rest);
    }
  }
  std::string_view rest;
  EXPECT_FALSE(findSortedRow({"", starts, 0}, "a", rest));
}

TEST(DictionaryTest, KnowsWordsAlsoWhenTheRulesSayThem) {
  struct KnowsCase {
    const char* word;
    bool known;
  };
  const KnowsCase cases[] = {
      {"people", true},  // said right by the rules: lookup leaves it to them
      {"PEOPLE", true},  // in capitals it is still a word, not letters to spell
      {"eleven", true}, {"lofivox", true}, {"Smith's", true}, {"dogs", true},
      {"zorp", true},  // a user entry
      {"xyzzy", false}, {"zorps", true},   {"", false},       {"'", false},
  };
  Dictionary dictionary;
  dictionary.addUserEntries({{"zorp", "ZAO4RP"}});
  for (const KnowsCase& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(dictionary.knows(c.word), c.known);
  }
}

// However many bad lines a file has, 20 are told and the rest counted; a long word is cut.
TEST(DictionaryTest, BoundsItsMessages) {
  std::string text;
  for (int i = 0; i < 25; ++i) text += "bad\n";
  text += std::string(100, 'x') + "9\tAX\n";
  std::vector<DictionaryEntry> entries;
  std::vector<std::string> problems;
  parseUserDictionary(text, "d.tsv", entries, problems);
  ASSERT_EQ(problems.size(), 21u);
  EXPECT_EQ(problems[19], "d.tsv:20: no tab between the word and its phoneme text");
  EXPECT_EQ(problems[20], "d.tsv: … and 6 more");

  const struct {
    std::string word, quoted;
  } cases[] = {
      {"short", "\"short\""},
      {std::string(60, 'a'), "\"" + std::string(60, 'a') + "\""},
      {std::string(61, 'a'), "\"" + std::string(60, 'a') + "…\" (61 characters)"},
      // Characters, not bytes: sixty-one two-byte letters are cut after sixty of them.
      {[] {
         std::string s;
         for (int i = 0; i < 61; ++i) s += "\xC3\xA9";
         return s;
       }(),
       [] {
         std::string s = "\"";
         for (int i = 0; i < 60; ++i) s += "\xC3\xA9";
         return s + "…\" (61 characters)";
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(quotedWord(c.word), c.quoted);
  EXPECT_EQ(
      userEntryProblem({std::string(70, 'q') + "9", "AX"}),
      "not a word of letters and apostrophes: \"" + std::string(60, 'q') + "…\" (71 characters)");
}

}  // namespace
}  // namespace lofivox
