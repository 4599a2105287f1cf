// Whole words to phoneme text before the letter rules: the user's entries, the hand-kept list
// and the generated table, with plurals and possessives found through their stem, and
// homographs read by their part of speech; and the user dictionary file. Tested by
// tests/Dictionary_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/PartOfSpeech.h"
#include "lofivox/lofivox.h"

namespace lofivox {

enum class PronunciationSource : uint8_t {
  None,       // no dictionary knows the word: the letter rules say it
  User,       // the user's entries
  HandList,   // the hand-kept list (dictionary/HandList.cpp)
  Generated,  // the generated tables (dictionary/GeneratedTable.inc, HomographTable.inc)
};

class Dictionary {
 public:
  // Entries whose word or phoneme text userEntryProblem refuses are left out; of two entries
  // for the same word (in any case) the later one wins.
  void addUserEntries(const std::vector<DictionaryEntry>& entries);

  // Phoneme text of one word (letters and apostrophes, any case), in the form the letter
  // rules produce for a word, stress digits included; "" when no dictionary knows it.
  std::string lookup(std::string_view word, PronunciationSource* source = nullptr) const;

  // The same for a word used as this part of speech: a homograph takes its reading for it
  // (the homograph table), unless the user's entries list the word or its stem; any other
  // word, and a homograph whose part of speech does not decide, reads as above.
  std::string lookup(std::string_view word, PartOfSpeech part,
                     PronunciationSource* source = nullptr) const;

  // True when a dictionary lists the word, whole or through its stem, also when the letter
  // rules say it right (then lookup gives ""): it is an English word, not letters to spell.
  bool knows(std::string_view word) const;

 private:
  std::string lookupKey(const std::string& key, PronunciationSource* source) const;
  bool knowsKey(const std::string& key) const;
  bool userListsOrStems(const std::string& key) const;
  bool lookupWhole(const std::string& key, std::string& phonemes,
                   PronunciationSource* source) const;

  std::unordered_map<std::string, std::string> userEntries;  // lower-case word -> phonemes
};

// The entry as the dictionary keeps it: the word folded as English text is (accents dropped)
// and in lower case, the phoneme text without surrounding blanks. False, with the reason in
// `why`, for a word that is not one word of letters and apostrophes, or phoneme text that is
// not one word's that the engine's phoneme parser takes.
bool cleanUserEntry(const DictionaryEntry& entry, DictionaryEntry& clean, std::string* why);

// Why an entry cannot be used; "" when it can.
std::string userEntryProblem(const DictionaryEntry& entry);

// Why phoneme text that a lookup handed back could not be one: the checks of an entry's phoneme
// text, with room for the plural or possessive ending built on the longest entry; "" when fine.
std::string pronunciationProblem(std::string_view phonemes);

// A word as a problem names it: in double quotes, cut after MaxQuotedCharacters characters
// with "…" and its length in characters, so that no word fills a screen.
constexpr size_t MaxQuotedCharacters = 60;
std::string quotedWord(std::string_view word);

// Problems of one source (a file, the entries given), at most MaxToldProblems told with their
// text and the rest counted, so that no number of bad lines fills memory or a screen.
constexpr size_t MaxToldProblems = 20;
struct ProblemList {
  std::vector<std::string> told;
  size_t count = 0;
  void add(std::string problem);
  // Appends the told problems, then "NAME: … and N more" for the rest, and starts afresh.
  void moveTo(std::vector<std::string>& problems, const std::string& name);
};

// Reads a user dictionary: `word<TAB>phoneme text` lines; blank lines and lines starting with
// '#' are skipped. Each bad line adds "FILE:LINE: why" to `problems` (the first
// MaxToldProblems, then "FILE: … and N more") and is skipped; the
// good ones are appended to `entries` with their words folded as English text is. False when
// the file cannot be read (then `problems` tells why).
bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        std::vector<std::string>& problems);

// The same for a file's contents in memory; `name` stands for FILE in the problems.
void parseUserDictionary(std::string_view text, const std::string& name,
                         std::vector<DictionaryEntry>& entries, std::vector<std::string>& problems);

// The same two with the bad lines added to `bad`, for a caller that counts them across
// sources; why the file cannot be read goes to `unreadable`.
bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        ProblemList& bad, std::string& unreadable);
void parseUserDictionary(std::string_view text, const std::string& name,
                         std::vector<DictionaryEntry>& entries, ProblemList& bad);

}  // namespace lofivox
