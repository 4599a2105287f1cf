// The text normaliser: written English to the words a careful American reader says, each
// word with the place of its written token in the input. Runs before the dictionary and the
// letter rules. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "normalizer/Letters.h"
#include "normalizer/Tokenizer.h"

namespace lofivox {

struct SpokenWord {
  std::string text;       // letters and apostrophes (a single capital letter is said as its name),
                          // or phoneme text when `phonemes` is set
  bool phonemes = false;  // written inline as [[...]]: said exactly so
  int word = -1;          // index of the written token it reads (0-based, in input order)
  size_t textStart = 0;   // byte range of that token in the input, end exclusive
  size_t textEnd = 0;
  Pause pause = Pause::None;  // what follows the word
};

struct NormalizedText {
  std::vector<SpokenWord> words;
  size_t tokens = 0;     // written tokens read
  size_t unsayable = 0;  // characters dropped: other scripts, emoji, bytes that are not UTF-8
};

// `known`, when set, tells which words in capitals are English words to say rather than
// letters to spell. `quotes`, for a text read a block at a time, carries the quotation marks
// open from one block to the next (tokenize).
NormalizedText normalizeText(std::string_view input, const WordKnown& known = {},
                             OpenQuotes* quotes = nullptr);

}  // namespace lofivox
