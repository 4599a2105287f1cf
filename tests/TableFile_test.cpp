// The table file: the tables built in, written and read back, are the same tables byte for
// byte; a file broken in any of its parts is refused with a sentence and leaves nothing read.
#include "dictionary/TableFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tagger/TaggerFile.h"

namespace lofivox {
namespace {

// Builds a complete table file in memory from the compiled-in tables and puts it through the two
// readers, one for the dictionary and one for the tagger. The round trip compares what the
// readers' views show with the built-in tables. The refusal cases damage one part of that same
// file, run both readers over it, and check the error's opening words and that the refused tables
// stay empty. The last test skips the writer and lays out its bytes by hand, because it needs a
// size that does not match its section.
std::string builtInFile() {
  std::string codeNames;
  std::vector<TableSection> sections = dictionarySections(generatedTables(), codeNames);
  for (const TableSection& s : taggerSections(taggerModel())) sections.push_back(s);
  return writeTableFile(sections);
}

// Puts the count and the starts into one string, so a single EXPECT_EQ covers both and prints them
// when they differ. Starts 0 and 5 give "0 5 "; the blank keeps 1, 23 apart from 12, 3. No rows
// give an empty string.
std::string rowsOf(const SortedRows& rows) {
  std::string out;
  for (size_t i = 0; i < rows.count; ++i) out += std::to_string(rows.starts[i]) + " ";
  return out;
}

TEST(TableFileTest, TheTablesBuiltInComeBackByteForByte) {
  const std::string file = builtInFile();
  LoadedGeneratedTables tables;
  std::string error;
  ASSERT_TRUE(readGeneratedTables(file, tables, error)) << error;
  const GeneratedTables read = tables.view(), built = generatedTables();
  EXPECT_EQ(read.words, built.words);
  // Compared as C strings: the two tables may hold equal names at different addresses.
  for (size_t i = 0; i < PhonemeCodeCount; ++i) EXPECT_STREQ(read.codes[i], built.codes[i]) << i;
  EXPECT_EQ(read.homographs.text, built.homographs.text);
  EXPECT_EQ(rowsOf(read.homographs), rowsOf(built.homographs));

  LoadedTaggerModel model;
  ASSERT_TRUE(readTaggerModel(file, model, error)) << error;
  const TaggerModel m = model.view(), b = taggerModel();
  EXPECT_EQ(0, std::memcmp(m.startCosts, b.startCosts, TagCount));
  // The size_t operand comes first so that the whole product is computed in size_t.
  EXPECT_EQ(0, std::memcmp(m.trigramCosts, b.trigramCosts, size_t{TagCount} * TagCount * TagCount));
  EXPECT_EQ(m.words.text, b.words.text);
  EXPECT_EQ(rowsOf(m.words), rowsOf(b.words));
  EXPECT_EQ(m.endings.text, b.endings.text);
  EXPECT_EQ(rowsOf(m.endings), rowsOf(b.endings));
  EXPECT_EQ(m.noEnding, b.noEnding);
  EXPECT_EQ(m.costCharacters, b.costCharacters);
  EXPECT_EQ(m.longestEnding, b.longestEnding);
}

// The file with one section's bytes replaced.
std::string withSection(std::string_view name, const std::string& bytes) {
  std::string codeNames;
  std::vector<TableSection> sections = dictionarySections(generatedTables(), codeNames);
  for (const TableSection& s : taggerSections(taggerModel())) sections.push_back(s);
  for (TableSection& s : sections) {
    if (s.name == name) s.bytes = bytes;
  }
  // Written after the replacement, so the section's size fits its new bytes and the case tests the
  // content, not a cut-off section.
  return writeTableFile(sections);
}

TEST(TableFileTest, ABrokenFileIsRefusedWithASentence) {
  const std::string good = builtInFile();
  const std::string words(generatedTables().words);
  struct Case {
    const char* name;
    std::string file;
    const char* says;  // the start of the error
  };
  // The other magic is 16 bytes, as many as it replaces, so nothing after it moves. "ab\n" plus 93
  // line ends makes 94 names, one more than the case before it.
  const Case cases[] = {
      {"empty", "", "the table file does not start as one"},
      {"another magic", "lofivox tables9\n" + good.substr(16), "the table file does not start"},
      {"cut inside a header", good.substr(0, TableFileMagic.size() + 3),
       "the table file ends inside"},
      {"cut inside a section", good.substr(0, good.size() / 2), "the table file's section"},
      {"a section missing", std::string(TableFileMagic), "the table file has no section DWRD"},
      {"a control byte in the words", withSection(DictionaryWordsSection, "0a \x01\n"),
       "the table file's dictionary rows"},
      {"words without their last line end", withSection(DictionaryWordsSection, words.substr(0, 9)),
       "the table file's dictionary rows"},
      {"words not starting at a restart", withSection(DictionaryWordsSection, "1a ;\n"),
       "the table file's dictionary rows"},
      {"93 code names", withSection(DictionaryCodesSection, std::string(93, '\n')),
       "the table file's phoneme codes"},
      {"a code name of other letters",
       withSection(DictionaryCodesSection, "ab\n" + std::string(93, '\n')),
       "the table file's phoneme codes"},
      {"a homograph row without a key", withSection(HomographSection, "lead n\n n\n"),
       "the table file's homograph rows"},
      {"too few trigram costs", withSection(TagTrigramSection, std::string(100, '\x10')),
       "the table file's tag costs"},
      {"an ending row without a key", withSection(TaggerEndingsSection, "ingA\nQ\n"),
       "the table file's tagged words or endings"},
      {"no cost characters", withSection(TaggerCostsSection, ""), "the table file's tag codes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadedGeneratedTables tables;
    LoadedTaggerModel model;
    std::string error, taggerError;
    const bool dictionaryRead = readGeneratedTables(c.file, tables, error);
    const bool taggerRead = readTaggerModel(c.file, model, taggerError);
    EXPECT_FALSE(dictionaryRead && taggerRead);
    // The dictionary's error comes first. With too few trigram costs the dictionary sections are
    // intact, so the tagger's error is the one compared.
    const std::string& said = dictionaryRead ? taggerError : error;
    // rfind from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(said.rfind(c.says, 0), 0u) << said;
    if (!dictionaryRead) {
      // Holds even when the fault comes in a later section: a bad homograph row must also leave
      // the good words and codes unread.
      EXPECT_TRUE(tables.words.empty() && tables.codes.empty());
    }
    if (!taggerRead) {
      EXPECT_TRUE(model.words.empty() && model.startCosts.empty());
    }
  }
}

// A section's size that points past the end of the file is refused before it is read.
TEST(TableFileTest, ASizePastTheEndIsRefused) {
  std::string file(TableFileMagic);
  file += "DWRD";
  // In either byte order this is over two thousand million, while only 5 bytes follow. Low byte
  // first it is 2147483647, the largest signed 32-bit value, so adding an offset in that type
  // would overflow.
  file += std::string("\xff\xff\xff\x7f", 4);
  file += "0a ;\n";
  std::string_view bytes;
  std::string error;
  EXPECT_FALSE(findTableSection(file, DictionaryWordsSection, bytes, error));
  EXPECT_EQ(error, "the table file's section DWRD runs past its end");
}

}  // namespace
}  // namespace lofivox
