// The user dictionary: checking one entry (with the engine's own phoneme parser) and reading
// the `word<TAB>phoneme text` file, bad lines reported by file and line and skipped.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "dictionary/Dictionary.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "text/TextFolding.h"

namespace lofivox {

namespace {

// Longer phoneme text than the letter rules give any word would not fit the engine's passages.
constexpr size_t MaxEntryPhonemes = 120;
// A plural or possessive built on an entry adds at most this much (IXZ).
constexpr size_t LongestEnding = 3;
// A user dictionary is a few thousand lines at most; a larger "file" (a device, a wrong path)
// is refused rather than read into memory without end.
constexpr size_t MaxUserDictionaryBytes = size_t{16} << 20;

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
    if (c == ' ' || c == '\t') return "not a single word: " + quotedWord(word);
    const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!isLetter && c != '\'') {
      return "not a word of letters and apostrophes: " + quotedWord(word);
    }
    letter = letter || isLetter;
  }
  return letter ? "" : "not a word of letters and apostrophes: " + quotedWord(word);
}

// Runs the engine's parser on the text, on an input and a list of the check's own.
std::string parserProblem(std::string_view phonemes) {
  PhonemeInput input;
  PhonemeList list;
  // at most MaxEntryPhonemes + LongestEnding, well inside the engine's text buffer
  std::memcpy(input.text, phonemes.data(), phonemes.size());
  input.text[phonemes.size()] = TextEnd;
  std::string problem;
  if (!parsePhonemeText(input, list)) {
    const int at = input.refusedAt;
    problem = "phoneme text refused at character " + std::to_string(at + 1);
    if (at >= 0 && static_cast<size_t>(at) < phonemes.size()) {
      problem += " ('" + std::string(1, phonemes[static_cast<size_t>(at)]) + "')";
    }
  } else if (phonemes.find_first_of(" .?,-") != std::string_view::npos) {
    problem = "phoneme text of more than one word (a space or pause mark)";
  }
  return problem;
}

std::string phonemesProblem(std::string_view phonemes, size_t longest = MaxEntryPhonemes) {
  if (phonemes.empty()) return "no phoneme text after the tab";
  if (phonemes.size() > longest) {
    return "phoneme text longer than " + std::to_string(longest) + " characters";
  }
  if (phonemes.find(static_cast<char>(TextEnd)) != std::string_view::npos) {
    return "phoneme text refused: it holds the engine's end byte";
  }
  return parserProblem(phonemes);
}

}  // namespace

std::string quotedWord(std::string_view word) {
  // Characters are counted as UTF-8 lead bytes; the cut falls before a lead byte.
  size_t characters = 0, cut = word.size();
  for (size_t i = 0; i < word.size(); ++i) {
    if ((static_cast<uint8_t>(word[i]) & 0xC0) == 0x80) continue;
    if (characters == MaxQuotedCharacters) cut = i;
    ++characters;
  }
  if (characters <= MaxQuotedCharacters) return "\"" + std::string(word) + "\"";
  return "\"" + std::string(word.substr(0, cut)) + "…\" (" + std::to_string(characters) +
         " characters)";
}

void ProblemList::add(std::string problem) {
  ++count;
  if (told.size() < MaxToldProblems) told.push_back(std::move(problem));
}

void ProblemList::moveTo(std::vector<std::string>& problems, const std::string& name) {
  for (std::string& problem : told) problems.push_back(std::move(problem));
  if (count > told.size()) {
    problems.push_back(name + ": … and " + std::to_string(count - told.size()) + " more");
  }
  told.clear();
  count = 0;
}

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

std::string pronunciationProblem(std::string_view phonemes) {
  return phonemesProblem(phonemes, MaxEntryPhonemes + LongestEnding);
}

void parseUserDictionary(std::string_view text, const std::string& name,
                         std::vector<DictionaryEntry>& entries,
                         std::vector<std::string>& problems) {
  ProblemList bad;
  parseUserDictionary(text, name, entries, bad);
  bad.moveTo(problems, name);
}

void parseUserDictionary(std::string_view text, const std::string& name,
                         std::vector<DictionaryEntry>& entries, ProblemList& bad) {
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    const std::string_view content = trimmed(line);
    if (content.empty() || content.front() == '#') continue;
    const size_t tab = line.find('\t');
    std::string why;
    DictionaryEntry clean;
    if (tab == std::string_view::npos) {
      why = "no tab between the word and its phoneme text";
    } else {
      cleanUserEntry({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))}, clean,
                     &why);
    }
    if (!why.empty()) {
      bad.add(name + ":" + std::to_string(number) + ": " + why);
      continue;
    }
    entries.push_back(std::move(clean));
  }
}

bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        std::vector<std::string>& problems) {
  ProblemList bad;
  std::string unreadable;
  if (!readUserDictionary(path, entries, bad, unreadable)) {
    problems.push_back(std::move(unreadable));
    return false;
  }
  bad.moveTo(problems, path);
  return true;
}

bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        ProblemList& bad, std::string& unreadable) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::string text;
  bool read = file != nullptr;
  if (read) {
    char block[4096];
    size_t n;
    while (text.size() <= MaxUserDictionaryBytes &&
           (n = std::fread(block, 1, sizeof block, file)) > 0) {
      text.append(block, n);
    }
    read = !std::ferror(file);  // a directory opens, but reading it fails
  }
  const int error = errno;
  if (file != nullptr) std::fclose(file);
  if (!read) {
    unreadable = path + ": cannot be read: " + std::strerror(error);
    return false;
  }
  if (text.size() > MaxUserDictionaryBytes) {
    unreadable = path + ": cannot be read: larger than 16 MiB";
    return false;
  }
  parseUserDictionary(text, path, entries, bad);
  return true;
}

}  // namespace lofivox
