// UTF-8 text folded to the bytes that the letter rules read: decoding, plain forms of the
// characters past ASCII, and the bytes that would end a request early made word breaks.
// Tested by tests/TextFolding_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lofivox {

// Valid UTF-8 becomes ASCII where a plain form exists (typographic quotes, dashes, ellipsis,
// spaces, accented letters and ligatures), any other character a space; text that is not
// valid UTF-8 stays byte for byte. Bytes that would end the translation early ("[", "{" and
// the bytes that fold to them) become spaces.
std::string foldEnglishText(std::string_view text);

// Where the bytes of folded text came from: one row for each character that folded to a
// length of its own (the characters past ASCII), in text order. ASCII keeps its place.
struct FoldedCharacter {
  size_t foldedStart;  // its plain form's first byte in the folded text
  size_t foldedLength;
  size_t textStart;  // its first byte in the text as given
  size_t textLength;
};
using FoldedOrigins = std::vector<FoldedCharacter>;

// foldEnglishText, noting in `origins` where each folded byte came from.
std::string foldEnglishText(std::string_view text, FoldedOrigins& origins);

// The byte of the text as given that folded byte `folded` came from (the first byte of its
// character).
size_t originOf(const FoldedOrigins& origins, size_t folded);

// The plain form that foldEnglishText writes for a code point past ASCII; "" when it has
// none (then it is a word break).
const char* plainForm(uint32_t c);

// Decodes one UTF-8 sequence at text[i] into `c`; returns its length, 0 when it is not valid
// UTF-8.
size_t decodeUtf8(std::string_view text, size_t i, uint32_t& c);

}  // namespace lofivox
