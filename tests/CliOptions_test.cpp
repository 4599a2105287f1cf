// Tests of lofivox-cli's option table against what is made from it (--help, getopt_long's
// tables) and against the man page, which is written by hand.
#include "programs/lofivox-cli/CliOptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lofivox::cli {
namespace {

// The path is relative, so the tests depend on the working directory. A failed open is recorded
// without ending the test, and the caller then gets an empty list.
std::vector<std::string> manPageLines() {
  std::ifstream file("../man/lofivox-cli.1");
  EXPECT_TRUE(file.good()) << "run from tests/";
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The text a line of roff shows: escapes "\-" and font changes gone, and the words of a font
// macro (.B, .BI, .BR, ...) joined as it joins them (.B with spaces, the others without).
std::string shown(const std::string& line) {
  std::string text;
  // Each escape is consumed whole: "\-" takes two characters and a font change such as "\fB"
  // three, with the loop's own ++i counting as the last. So "\fB\-f\fR" becomes "-f".
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
      text += '-';
      ++i;
    } else if (line[i] == '\\' && i + 2 < line.size() && line[i + 1] == 'f') {
      i += 2;
    } else {
      text += line[i];
    }
  }
  if (text.empty() || text[0] != '.') return text;
  const size_t space = text.find(' ');
  const std::string macro = text.substr(0, space);
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  // Spaces inside quotes stay in the word: .BR \-f " FILE" gives "-f" and " FILE", joined as "-f
  // FILE". A macro without arguments skips the loop and yields one empty word, so the result is
  // empty.
  for (size_t i = space == std::string::npos ? text.size() : space + 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (text[i] == ' ' && !quoted) {
      words.push_back(word);
      word.clear();
    } else {
      word += text[i];
    }
  }
  words.push_back(word);
  std::string joined;
  for (const std::string& w : words) joined += (macro == ".B" && !joined.empty() ? " " : "") + w;
  return joined;
}

std::set<std::string> tableLabels() {
  std::set<std::string> labels;
  for (size_t i = 0; i < CliOptionCount; ++i) labels.insert(optionLabel(CliOptions[i]));
  return labels;
}

TEST(CliOptionsTest, ManPageNamesEveryOptionOnce) {
  const std::vector<std::string> lines = manPageLines();
  // A multiset keeps repeats, so the size check at the end catches an option listed twice, which
  // comparing sets alone would miss.
  std::multiset<std::string> named;
  bool inOptions = false;
  // Stops one line early because the label is read from the line after .TP.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].rfind(".SH", 0) == 0) inOptions = lines[i] == ".SH OPTIONS";
    if (inOptions && lines[i] == ".TP") named.insert(shown(lines[i + 1]));
  }
  std::set<std::string> expected = tableLabels();
  // The man page also lists "--", which is no row of the table.
  expected.insert("--");
  EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), expected);
  EXPECT_EQ(named.size(), expected.size());
}

TEST(CliOptionsTest, ManPageShowsEspeakNgBesideUs) {
  const std::vector<std::string> lines = manPageLines();
  std::map<std::string, std::string> espeak;
  bool inTable = false;
  for (const std::string& line : lines) {
    // The end mark is tested before a row is read and the format line "l l l." after, so neither
    // is taken for a row.
    if (line == ".TE") inTable = false;
    if (inTable && line != "_") {
      std::istringstream columns(shown(line));
      std::string option, ours, theirs;
      std::getline(columns, option, '\t');
      // Read only to step over the middle column.
      std::getline(columns, ours, '\t');
      std::getline(columns, theirs, '\t');
      if (option != "option") espeak[option] = theirs;
    }
    if (line == "l l l.") inTable = true;
  }
  std::map<std::string, std::string> expected;
  for (size_t i = 0; i < CliOptionCount; ++i) {
    // An empty espeak text means the man page's table must have no row for that option.
    if (*CliOptions[i].espeak) expected[optionLabel(CliOptions[i])] = CliOptions[i].espeak;
  }
  EXPECT_EQ(espeak, expected);
}

TEST(CliOptionsTest, HelpHasEveryRowWithItsEspeakNgMeaning) {
  const std::string help = helpText();
  for (size_t i = 0; i < CliOptionCount; ++i) {
    const CliOption& o = CliOptions[i];
    SCOPED_TRACE(optionLabel(o));
    // The newline, indent and trailing space tie the match to a whole label at the start of a row.
    const size_t at = help.find("\n  " + optionLabel(o) + " ");
    ASSERT_NE(at, std::string::npos);
    // Searching starts past the label because help[at] is itself a newline, which would make the
    // row empty.
    const size_t end = help.find('\n', help.find_first_not_of(' ', at + 3 + optionLabel(o).size()));
    const std::string row = help.substr(at, end - at);
    EXPECT_NE(row.find(o.help), std::string::npos) << row;
    if (*o.espeak) {
      EXPECT_NE(row.find(o.espeak), std::string::npos) << row;
    }
  }
  // The line golden.sh looks for to know that -f reads a file.
  EXPECT_NE(help.find("-f FILE"), std::string::npos);
}

TEST(CliOptionsTest, GetoptTablesMatchTheRows) {
  const std::string letters = shortOptions();
  const std::vector<option> table = longOptions();
  std::set<int> codes;
  std::set<std::string> names;
  for (size_t i = 0; i < CliOptionCount; ++i) {
    const CliOption& o = CliOptions[i];
    SCOPED_TRACE(optionLabel(o));
    EXPECT_TRUE(codes.insert(o.code).second);
    // A code of 256 or more fits no single letter, so such an option needs a long name.
    EXPECT_TRUE(o.code < 256 || o.longName != nullptr);
    if (o.code < 256) {
      // The search skips the first two characters, so a letter found only there does not count.
      const size_t at = letters.find(static_cast<char>(o.code), 2);
      ASSERT_NE(at, std::string::npos);
      // In getopt's notation a colon after the letter means it takes a value, so the colon must be
      // there exactly when the row has one.
      EXPECT_EQ(at + 1 < letters.size() && letters[at + 1] == ':', o.value != nullptr);
    }
    if (o.longName != nullptr) {
      EXPECT_TRUE(names.insert(o.longName).second);
    }
  }
  // The extra element is the null-named entry that ends the array for getopt_long.
  EXPECT_EQ(table.size(), names.size() + 1);
  EXPECT_EQ(table.back().name, nullptr);
}

}  // namespace
}  // namespace lofivox::cli
