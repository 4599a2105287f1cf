// Batch pronunciations for the dictionary generator and its measurement: reads one word per
// line on standard input and prints, one line each, the phoneme text the letter rules give
// that word alone (word gaps trimmed). With --dictionary the pronouncing dictionary is asked
// first, and a second column tells who said the word (user, hand, generated or rules). Not
// installed; run by tools/gen-dictionary.py, bench/dict.sh and dictionary_table_test.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "reading/Passages.h"
#include "text/TextFolding.h"

namespace {

std::string trimmedGaps(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The letter rules alone, passage by passage as the classic path reads a text: no normaliser and
// no dictionary, whatever the library's translate does by default.
std::string rules(const std::string& word) {
  const std::string folded = lofivox::foldEnglishText(word);
  std::string phonemes;
  size_t position = 0;
  do {
    phonemes += lofivox::nextEnglishPassage(folded, position).phonemes;
  } while (position < folded.size());
  return trimmedGaps(phonemes);
}

const char* sourceName(lofivox::PronunciationSource source) {
  switch (source) {
    case lofivox::PronunciationSource::User:
      return "user";
    case lofivox::PronunciationSource::HandList:
      return "hand";
    case lofivox::PronunciationSource::Generated:
      return "generated";
    case lofivox::PronunciationSource::None:
      break;
  }
  return "rules";
}

}  // namespace

int main(int argc, char** argv) {
  const bool withDictionary = argc > 1 && std::strcmp(argv[1], "--dictionary") == 0;
  if (argc > 2 || (argc == 2 && !withDictionary)) {
    std::cerr << "usage: translate-words [--dictionary] < words\n";
    return 2;
  }
  std::ios::sync_with_stdio(false);
  const lofivox::Dictionary dictionary;
  std::string word;
  while (std::getline(std::cin, word)) {
    if (!withDictionary) {
      std::cout << rules(word) << '\n';
      continue;
    }
    lofivox::PronunciationSource source;
    std::string phonemes = dictionary.lookup(word, &source);
    if (phonemes.empty()) phonemes = rules(word);
    std::cout << phonemes << '\t' << sourceName(source) << '\n';
  }
  return std::cout.good() ? 0 : 1;
}
