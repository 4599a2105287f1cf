// The user dictionary: checking one entry (with the engine's own phoneme parser) and reading
// the `word<TAB>phoneme text` file, bad lines reported by file and line and skipped.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/TextPieces.h"
#include "dictionary/Dictionary.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"

namespace lofivox {

namespace {

// Longer phoneme text than the letter rules give any word would not fit the engine's pieces.
constexpr size_t MaxEntryPhonemes = 120;

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::string wordProblem(std::string_view word) {
  if (word.empty()) return "no word before the tab";
  bool letter = false;
  for (char c : word) {
    if (c == ' ' || c == '\t') return "not a single word: \"" + std::string(word) + "\"";
    const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!isLetter && c != '\'') {
      return "not a word of letters and apostrophes: \"" + std::string(word) + "\"";
    }
    letter = letter || isLetter;
  }
  return letter ? "" : "not a word of letters and apostrophes: \"" + std::string(word) + "\"";
}

// Runs the engine's parser on the text and puts its input and list back as they were, so that
// checking an entry never disturbs a rendering.
std::string parserProblem(std::string_view phonemes) {
  uint8_t savedText[PhonemeTextSize];
  std::memcpy(savedText, phonemeText, sizeof savedText);
  const PhonemeList savedList = phonemeList;
  std::memcpy(phonemeText, phonemes.data(), phonemes.size());  // at most MaxEntryPhonemes
  phonemeText[phonemes.size()] = TextEnd;
  std::string problem;
  if (!parsePhonemeText()) {
    const int at = refusedPosition();
    problem = "phoneme text refused at character " + std::to_string(at + 1);
    if (at >= 0 && static_cast<size_t>(at) < phonemes.size()) {
      problem += " ('" + std::string(1, phonemes[static_cast<size_t>(at)]) + "')";
    }
  } else if (phonemes.find_first_of(" .?,-") != std::string_view::npos) {
    problem = "phoneme text of more than one word (a space or pause mark)";
  }
  std::memcpy(phonemeText, savedText, sizeof savedText);
  phonemeList = savedList;
  return problem;
}

std::string phonemesProblem(std::string_view phonemes) {
  if (phonemes.empty()) return "no phoneme text after the tab";
  if (phonemes.size() > MaxEntryPhonemes) {
    return "phoneme text longer than " + std::to_string(MaxEntryPhonemes) + " characters";
  }
  if (phonemes.find(static_cast<char>(TextEnd)) != std::string_view::npos) {
    return "phoneme text refused: it holds the engine's end byte";
  }
  return parserProblem(phonemes);
}

}  // namespace

bool cleanUserEntry(const DictionaryEntry& entry, DictionaryEntry& clean, std::string* why) {
  std::string word(trimmed(foldEnglishText(entry.word)));
  // Upper case, as the programs read phoneme text given with --phonetic.
  std::string phonemes(trimmed(entry.phonemes));
  for (char& c : phonemes) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  std::string problem = wordProblem(word);
  if (problem.empty()) problem = phonemesProblem(phonemes);
  if (!problem.empty()) {
    if (why != nullptr) *why = problem;
    return false;
  }
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  clean.word = word;
  clean.phonemes = std::move(phonemes);
  return true;
}

std::string userEntryProblem(const DictionaryEntry& entry) {
  DictionaryEntry clean;
  std::string why;
  return cleanUserEntry(entry, clean, &why) ? "" : why;
}

bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        std::vector<std::string>& problems) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    problems.push_back(path + ": cannot be read: " + std::strerror(errno));
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    const size_t tab = line.find('\t');
    std::string why;
    DictionaryEntry clean;
    if (tab == std::string::npos) {
      why = "no tab between the word and its phoneme text";
    } else {
      cleanUserEntry({line.substr(0, tab), line.substr(tab + 1)}, clean, &why);
    }
    if (!why.empty()) {
      problems.push_back(path + ":" + std::to_string(number) + ": " + why);
      continue;
    }
    entries.push_back(std::move(clean));
  }
  if (file.bad()) {
    problems.push_back(path + ": cannot be read: " + std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace lofivox
