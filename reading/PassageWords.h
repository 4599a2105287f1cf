// The input words of texts that are cut into passages as they stand (English for the letter
// rules alone, and phoneme text): a word is a blank-separated stretch of the text, and each
// blank-separated stretch of a passage's phoneme text is placed in the word it was read from.
// Tested by tests/Passages_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "text/TextFolding.h"

namespace lofivox {

// What a text's words are written as: English words keep their signs ("$5", "50%") but not
// the quotes, brackets and stops around them; phoneme words lose only the pause marks.
enum class WordText { English, Phonemes };

struct TextWords {
  std::vector<WordPlace> stretches;  // each word's blank-separated stretch of the text
  std::vector<WordPlace> places;     // the written word: the stretch less the marks around it
                                     // (the whole stretch when it is marks only)
  FoldedOrigins folded;  // English: where the bytes of the text folded for the letter rules
                         // (foldEnglishText) came from
};

TextWords blankSeparatedWords(std::string_view text, WordText kind);

// The word holding byte `at` of the text, -1 for a blank.
int wordAt(const TextWords& words, size_t at);

// The words of a text that a rendering cuts as it stands, and those of its current passage.
struct StandingWords {
  WordText kind;
  TextWords words;
  std::vector<int> stretchWords;  // of the current passage: see placeStretches
};

// The words of the text.
std::unique_ptr<StandingWords> readStandingWords(std::string_view text, WordText kind);

// Places the stretches of the passage, cut from the text, in its words (stretchWords).
void placeStretches(StandingWords& standing, const Passage& passage);

// For each blank-separated stretch of an English passage's phoneme text, as the letter rules
// read it, the input word it says (-1 for marks alone). The passage was cut from the text of
// `words` folded.
std::vector<int> englishStretchWords(const Passage& passage, const TextWords& words);

// The same for a passage of phoneme text, cut from the text of `words`.
std::vector<int> phoneticStretchWords(const Passage& passage, const TextWords& words);

}  // namespace lofivox
