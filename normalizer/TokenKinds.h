// The ordered table of token kinds: each row a match/expand pair, tried in turn on each
// token; the first row that matches reads it. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "normalizer/Normalizer.h"
#include "normalizer/Tokenizer.h"

namespace lofivox {

// Where a row writes its words.
class WordWriter {
 public:
  WordWriter(const std::vector<Token>& tokens, std::vector<SpokenWord>& words,
             const WordKnown* known = nullptr);

  // Words separated by blanks, all reading token `token`.
  void say(std::string_view words, size_t token);
  // Inline phoneme text for token `token`.
  void sayPhonemes(std::string_view phonemes, size_t token);
  // A pause after the last word said (between the groups of a phone number).
  void pause(Pause p);
  // The token's period belongs to its abbreviation: it ends no sentence.
  void ownPeriod(size_t token);
  bool periodOwned(size_t token) const { return owned[token]; }
  // The dictionary's test for words in capitals; null when there is none.
  const WordKnown* known() const { return knownWords; }

 private:
  const std::vector<Token>& tokens;
  std::vector<SpokenWord>& words;
  std::vector<bool> owned;
  const WordKnown* knownWords;
};

// What a token must hold for a row to be tried on it: a cheap test that spares plain words
// the number readers.
enum class TokenShape : uint8_t {
  Any,        // every token
  Digit,      // a digit somewhere
  NonLetter,  // some character other than a letter, an apostrophe or a hyphen
};

struct TokenKind {
  const char* name;
  TokenShape shape;
  // How many tokens from `i` on the row reads; 0 when it does not fit.
  size_t (*match)(const std::vector<Token>& tokens, size_t i);
  // Says those `count` tokens.
  void (*expand)(const std::vector<Token>& tokens, size_t i, size_t count, WordWriter& out);
};

// The rows in the order they are tried; the last one matches every token.
std::span<const TokenKind> tokenKinds();

// The row named `name`, for tests; null when there is none.
const TokenKind* findTokenKind(std::string_view name);

}  // namespace lofivox
