// Written text to tokens: the whitespace-separated words of the input with their byte ranges,
// folded to ASCII, surrounding quotes and brackets peeled, trailing punctuation and the line
// layout turned into pauses; a dash between numbers, an operator written alone ("<", ">=") and
// the marks of feet and inches (6'2") kept for their readers. Tested by
// tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lofivox {

// What follows a word, weakest first: a stronger pause wins where several meet.
enum class Pause : uint8_t {
  None,      // the words run on
  Comma,     // a comma or a dash
  Sentence,  // . ! ; : a short line, a list item, a blank line
  Question,  // ?
};

struct Token {
  std::string text;  // folded to ASCII; a few signs kept in UTF-8 (£ € ¥ ₹ ¢ ° × ÷ ± ½ µ Ω ...)
  size_t start = 0;  // byte range of the written token in the input, end exclusive
  size_t end = 0;
  Pause pause = Pause::None;  // from the punctuation behind it (not its one period) and layout
  bool period = false;        // a single '.' was peeled from its end: an abbreviation may own it
  bool bracketed = false;     // an opening bracket was peeled from its front
  bool lineStart = false;     // the first token of its line
  bool phonemes = false;      // inline phoneme text written [[...]]: `text` is what is inside
};

struct TokenizedText {
  std::vector<Token> tokens;
  size_t unsayable = 0;  // characters of other scripts, emoji and bytes that are not UTF-8
};

TokenizedText tokenize(std::string_view input);

}  // namespace lofivox
