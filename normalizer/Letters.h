// Words in capitals and mixed letter-digit tokens: spelled letter by letter (FBI), said as a
// word (NASA), or split (MP3, COVID-19). Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lofivox {

// Whether a word is an English word that a dictionary lists (any case); it tells a word
// in capitals from letters to spell.
using WordKnown = std::function<bool(std::string_view)>;

// Longest word handed on: a longer run of letters is read in parts of half this size.
constexpr size_t LongestSpokenWord = 40;

bool isLetter(char c);
bool isUpper(char c);
bool isLower(char c);
bool isDigit(char c);

// Letters only (and apostrophes inside).
bool isWord(std::string_view text);
// Two or more letters, all capitals.
bool isAllCaps(std::string_view text);
// Starts with a capital letter.
bool isCapitalized(std::string_view text);

std::string lowercase(std::string_view text);

// Each letter as its capital, "F B I"; digits and other signs are skipped.
std::string spellLetters(std::string_view text);

// A word in capitals said as a word (not spelled): a listed acronym, a common word, a
// pronounceable one of four letters or more, or one of three letters or more that `known`
// lists. `afterDeterminer` is set after "the", "a" and the like, where a short common word
// in capitals is an initialism ("the US economy").
bool saysCapitalsAsWord(std::string_view caps, bool afterDeterminer,
                        const WordKnown* known = nullptr);

// A listed initialism of mixed case ("PhD"): the letters to spell, else "".
std::string mixedCaseInitialism(std::string_view text);

// Whether a run of letters can be said as a word at all (it has a vowel and a usual start).
bool isPronounceable(std::string_view letters);

// A letter word of any case, as it is said: a word (lower case kept as written) or spelled
// (capitals not said as a word; small letters without a vowel, "ls", unless `known` lists four
// of them, "Ctrl"); a run longer than LongestSpokenWord in parts.
std::string letterRunWords(std::string_view letters, bool afterDeterminer = false,
                           const WordKnown* known = nullptr);

}  // namespace lofivox
