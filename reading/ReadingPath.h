// The reading path: text through the normaliser, then each word through inline phonemes, the
// dictionaries or the letter rules, into phoneme text passages that the engine takes whole,
// each knowing which input word every stretch of its phonemes says. Tested by
// tests/ReadingPath_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/PartOfSpeech.h"

namespace lofivox {

class Dictionary;
struct RenderOptions;

struct ReadingPassage {
  std::string phonemes;  // phoneme text, without its end byte; at most MaxRequestText bytes
  std::vector<int> segmentWords;     // for each blank-separated stretch of `phonemes`, the input
                                     // word it says (-1 for none)
  std::vector<uint8_t> whQuestions;  // for each "?" of `phonemes` in order: 1 when it ends a
                                     // question asked with who, what, where, when, why, how, ...
};

struct WordPlace {
  size_t textStart;  // byte range of the written word in the input, end exclusive
  size_t textEnd;
};

struct Reading {
  std::vector<ReadingPassage> passages;  // never empty: the empty text is one blank passage
  std::vector<WordPlace> words;          // by input word index
  std::vector<std::string> notices;      // what was not spoken, one sentence each
};

Reading readText(std::string_view text, const Dictionary& dictionary);

// The same with the dictionaries of the options: the built-in ones, then the user's file
// (options.dictionaryPath), then the user's entries, later ones winning. Bad dictionary lines
// and entries, and the reading's own notices, are added to `notices`.
Reading readText(std::string_view text, const RenderOptions& options,
                 std::vector<std::string>& notices);

// The phoneme text of one spoken word: a letter's name, the dictionary's (a homograph's for
// its part of speech), else the letter rules'; "" for a word that says nothing.
std::string pronounceWord(std::string_view word, const Dictionary& dictionary,
                          PartOfSpeech part = PartOfSpeech::Unknown);

// Where phoneme text written inline stops being phoneme text the engine takes (0-based), or
// -1 when all of it is.
int inlinePhonemesRefusedAt(std::string_view phonemes);

}  // namespace lofivox
