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

// Quotation marks opened in a paragraph and not closed yet: what a text read a block at a
// time carries from a block that ends inside a paragraph to the next block.
struct OpenQuotes {
  int doubles = 0;
  int singles = 0;
};

// `quotes`, when given, holds the marks open where the input starts (in the middle of a
// paragraph, unless the input begins with a blank line) and receives those open where it ends
// (none once a blank line has ended the paragraph).
TokenizedText tokenize(std::string_view input, OpenQuotes* quotes = nullptr);

// Whether a text reads in two parts, cut after a line break, exactly as it reads whole.
enum class LineCut : uint8_t {
  NotYet,      // too little of what follows has come to tell
  Joins,       // the line break joins what is on either side of it
  ReadsApart,  // the text may be read up to the break, then from it on
};

// How the line break at the end of `before` parts the text: `before` is the text up to the LF
// (its last two lines count), `after` what follows the LF (all of the rest when `ended`). It
// reads apart where it ends a paragraph, or a sentence (lineEndsSentence) after a word of its
// line, and in both cases no hyphen joins a word across it and the next line's first word,
// which must start with a letter or a digit, a list item's bullet or nothing, lends no
// punctuation to the word before it. The open quotation marks (OpenQuotes) and the tense of
// the narration are the reader's to carry across.
LineCut lineCut(std::string_view before, std::string_view after, bool ended);

}  // namespace lofivox
