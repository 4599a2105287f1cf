// Arbitrary bytes as a user dictionary file and as words to look up. Every entry the reader
// keeps must be one the checker takes and the lookup hands back; every problem names the file
// and a line of it; every word of the input, looked up, gives "" or phoneme text the engine's
// parser takes, and the possessive of a found word is found too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "fuzz/FuzzChecks.h"

using namespace lofivox;

namespace {

constexpr const char* Name = "fuzz.tsv";

void checkProblem(const std::string& problem, int lines) {
  const std::string prefix = std::string(Name) + ":";
  FUZZ_CHECK(problem.compare(0, prefix.size(), prefix) == 0);
  const int line = std::atoi(problem.c_str() + prefix.size());
  FUZZ_CHECK(line >= 1 && line <= lines);
}

void checkSaid(const std::string& phonemes) {
  if (phonemes.empty()) return;
  FUZZ_CHECK(pronunciationProblem(phonemes).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<DictionaryEntry> entries;
  std::vector<std::string> problems;
  parseUserDictionary(text, Name, entries, problems);
  int lines = 1;
  for (char c : text) lines += c == '\n';
  // At most MaxToldProblems told, then one line that counts the rest.
  FUZZ_CHECK(problems.size() <= MaxToldProblems + 1);
  if (problems.size() > MaxToldProblems) {
    FUZZ_CHECK(problems.back().rfind(std::string(Name) + ": … and ", 0) == 0);
    problems.pop_back();
  }
  for (const std::string& problem : problems) checkProblem(problem, lines);

  Dictionary dictionary;
  dictionary.addUserEntries(entries);
  for (const DictionaryEntry& entry : entries) {
    FUZZ_CHECK(userEntryProblem(entry).empty());
    PronunciationSource source;
    FUZZ_CHECK(!dictionary.lookup(entry.word, &source).empty());
    FUZZ_CHECK(source == PronunciationSource::User);
  }

  // Each run of bytes between blanks, tabs and line ends is a word to look up, with its
  // possessive and plural.
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(" \t\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(start, end - start));
    start = end + 1;
    const std::string said = dictionary.lookup(word);
    checkSaid(said);
    checkSaid(dictionary.lookup(word + "'s"));
    const std::string plural = dictionary.lookup(word + "s");
    checkSaid(plural);
    // A word found, without an apostrophe or a final S of its own, has a possessive.
    if (!said.empty() && word.find('\'') == std::string::npos && word.back() != 's' &&
        word.back() != 'S') {
      FUZZ_CHECK(!dictionary.lookup(word + "'s").empty());
    }
  }
  return 0;
}
