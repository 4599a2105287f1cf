// Dictionary lookup: the order of the dictionaries in one function, the in-place search of the
// generated table, plurals and possessives built on the stem's pronunciation, and homographs'
// readings by part of speech.
#include "dictionary/Dictionary.h"

#include <algorithm>
#include <cstring>

#include "dictionary/HandList.h"
#include "dictionary/TableSearch.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

bool isWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || c == '\'';
}

// The key all three dictionaries are sorted or hashed by: ASCII lower case. "" for anything
// that is not a word of letters and apostrophes with at least one letter.
std::string keyOf(std::string_view word) {
  std::string key(word);
  bool letter = false;
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!isWordCharacter(c)) return "";
    letter = letter || c != '\'';
  }
  return letter ? key : "";
}

std::string_view findInHandList(std::string_view key) {
  const HandListRow* end = HandList + HandListSize;
  const HandListRow* row = std::lower_bound(
      HandList, end, key, [](const HandListRow& r, std::string_view k) { return r.word < k; });
  return row != end && row->word == key ? std::string_view(row->phonemes) : std::string_view();
}

// The name of the last phoneme of a text, read from the left as the engine's parser reads it.
std::string lastPhoneme(std::string_view text) {
  std::string last;
  size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    for (int p = 0; p < PhonemeCount && !matched; ++p) {
      const PhonemeRow& row = PhonemeTable[p];
      if (row.nameChar2 != '*' && i + 1 < text.size() && text[i] == row.nameChar1 &&
          text[i + 1] == row.nameChar2) {
        last.assign(text.substr(i, 2));
        i += 2;
        matched = true;
      }
    }
    for (int p = 0; p < PhonemeCount && !matched; ++p) {
      const PhonemeRow& row = PhonemeTable[p];
      if (row.nameChar2 == '*' && text[i] == row.nameChar1) {
        last.assign(1, text[i]);
        i += 1;
        matched = true;
      }
    }
    if (!matched) ++i;  // a stress digit
  }
  return last;
}

// The plural or possessive ending after the stem's last sound: IX Z after a hissing sound,
// S after another voiceless one, Z after the rest.
std::string endingAfter(std::string_view stem) {
  static constexpr const char* Hissing[] = {"S", "Z", "SH", "ZH", "CH", "J"};
  static constexpr const char* Voiceless[] = {"P", "T", "K", "KX", "F", "TH"};
  const std::string last = lastPhoneme(stem);
  for (const char* name : Hissing) {
    if (last == name) return "IXZ";
  }
  for (const char* name : Voiceless) {
    if (last == name) return "S";
  }
  return "Z";
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A word a plural or possessive may be built on, and the ending it then takes: BySound for the
// ending after the stem's last sound.
constexpr const char* BySound = nullptr;
struct Stem {
  std::string word;
  const char* ending;
};

void addPluralStems(const std::string& key, std::vector<Stem>& stems) {
  if (!endsWith(key, "s") || endsWith(key, "ss") || key.size() < 3) return;
  stems.push_back({key.substr(0, key.size() - 1), BySound});
  const std::string bare = key.substr(0, key.size() - 2);
  if (endsWith(key, "es") && (endsWith(bare, "s") || endsWith(bare, "x") || endsWith(bare, "z") ||
                              endsWith(bare, "ch") || endsWith(bare, "sh"))) {
    stems.push_back({bare, "IXZ"});
  }
  if (endsWith(key, "ies") && key.size() > 4) {
    stems.push_back({key.substr(0, key.size() - 3) + "y", "Z"});
  }
}

// The stems of a word not found whole, in the order tried: a possessive ("smith's") is built
// on its word, a plural possessive ("dogs'") on its plural, a plural ("dogs", "boxes",
// "copies") on its singular. tools/gen-dictionary.py follows the same steps (stems_of), so
// that the generated table holds exactly the words these steps would say wrongly.
std::vector<Stem> stemsOf(const std::string& key) {
  std::vector<Stem> stems;
  if (endsWith(key, "'s") && key.size() > 2) {
    stems.push_back({key.substr(0, key.size() - 2), BySound});
  } else if (endsWith(key, "s'") && key.size() > 2) {
    const std::string plural = key.substr(0, key.size() - 1);
    stems.push_back({plural, ""});
    addPluralStems(plural, stems);
  } else {
    addPluralStems(key, stems);
  }
  return stems;
}

// The source spells names such as O'Brien, D'Angelo and L'Oreal without their apostrophe:
// the key to try when the word as written is not found, or "".
std::string withoutNameApostrophe(const std::string& key) {
  const bool name =
      key.size() >= 5 && key[1] == '\'' && (key[0] == 'o' || key[0] == 'd' || key[0] == 'l');
  return name ? key.substr(0, 1) + key.substr(2) : "";
}

}  // namespace

void Dictionary::addUserEntries(const std::vector<DictionaryEntry>& entries) {
  for (const DictionaryEntry& entry : entries) {
    DictionaryEntry clean;
    if (cleanUserEntry(entry, clean, nullptr)) userEntries[clean.word] = clean.phonemes;
  }
}

std::string Dictionary::lookup(std::string_view word, PronunciationSource* source) const {
  if (source != nullptr) *source = PronunciationSource::None;
  const std::string key = keyOf(word);
  if (key.empty()) return "";
  std::string phonemes = lookupKey(key, source);
  if (!phonemes.empty()) return phonemes;
  const std::string name = withoutNameApostrophe(key);
  return name.empty() ? "" : lookupKey(name, source);
}

std::string Dictionary::lookupKey(const std::string& key, PronunciationSource* source) const {
  std::string phonemes;
  // A word listed without phonemes is one the letter rules say right: no stem is tried.
  if (lookupWhole(key, phonemes, source)) return phonemes;
  for (const Stem& stem : stemsOf(key)) {
    if (lookupWhole(stem.word, phonemes, source) && !phonemes.empty()) {
      return phonemes + (stem.ending ? stem.ending : endingAfter(phonemes));
    }
  }
  return "";
}

std::string Dictionary::lookup(std::string_view word, PartOfSpeech part,
                               PronunciationSource* source) const {
  const std::string key = keyOf(word);
  if (!key.empty() && !userListsOrStems(key)) {
    if (const std::string_view reading = findReadingByPart(key, part); !reading.empty()) {
      if (source != nullptr) *source = PronunciationSource::Generated;
      return std::string(reading);
    }
  }
  return lookup(word, source);
}

// Whether the user's entries have the word or a stem it is said through ("record" for
// "records"): the user's reading then wins over the homograph table's.
bool Dictionary::userListsOrStems(const std::string& key) const {
  if (userEntries.empty()) return false;
  if (userEntries.count(key) > 0) return true;
  for (const Stem& stem : stemsOf(key)) {
    if (userEntries.count(stem.word) > 0) return true;
  }
  return false;
}

bool Dictionary::knows(std::string_view word) const {
  const std::string key = keyOf(word);
  if (key.empty()) return false;
  const std::string name = withoutNameApostrophe(key);
  return knowsKey(key) || (!name.empty() && knowsKey(name));
}

bool Dictionary::knowsKey(const std::string& key) const {
  std::string phonemes;
  if (lookupWhole(key, phonemes, nullptr)) return true;
  for (const Stem& stem : stemsOf(key)) {
    if (lookupWhole(stem.word, phonemes, nullptr)) return true;
  }
  return false;
}

// The order of the dictionaries: the user's entries, the hand-kept list, the generated table.
// The letter rules come after them, in the reading path. True when one of them lists the word;
// `phonemes` is then its phoneme text, "" for a word the table lists for the rules to say.
bool Dictionary::lookupWhole(const std::string& key, std::string& phonemes,
                             PronunciationSource* source) const {
  PronunciationSource from = PronunciationSource::None;
  if (const auto user = userEntries.find(key); user != userEntries.end()) {
    phonemes = user->second;
    from = PronunciationSource::User;
  } else if (const std::string_view hand = findInHandList(key); !hand.empty()) {
    phonemes = hand;
    from = PronunciationSource::HandList;
  } else if (findInGeneratedTable(key, phonemes)) {
    if (phonemes.empty()) return true;
    from = PronunciationSource::Generated;
  } else {
    return false;
  }
  if (source != nullptr) *source = from;
  return true;
}

}  // namespace lofivox
