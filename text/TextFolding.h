// UTF-8 text folded to the bytes that the letter rules read: decoding, plain forms of the
// characters past ASCII, and the bytes that would end a request early made word breaks.
// Tested by tests/TextFolding_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lofivox {

// Valid UTF-8 becomes ASCII where a plain form exists (typographic quotes, dashes, ellipsis,
// spaces, accented letters and ligatures), any other character a space; text that is not
// valid UTF-8 stays byte for byte. Bytes that would end the translation early ("[", "{" and
// the bytes that fold to them) become spaces.
std::string foldEnglishText(std::string_view text);

// The plain form that foldEnglishText writes for a code point past ASCII; "" when it has
// none (then it is a word break).
const char* plainForm(uint32_t c);

// Decodes one UTF-8 sequence at text[i] into `c`; returns its length, 0 when it is not valid
// UTF-8.
size_t decodeUtf8(std::string_view text, size_t i, uint32_t& c);

}  // namespace lofivox
