// Signs said by name: "&" and, "@" at, "~" tilde. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lofivox {

// The name of the sign that `text` starts with and its length in bytes (a sign may be a
// UTF-8 sequence); "" and 0 when it is none of the table's.
std::string_view symbolName(std::string_view text, size_t* length = nullptr);

// A run of signs, each named: "+=" -> "plus equals"; signs without a name are skipped.
std::string symbolWords(std::string_view signs);

}  // namespace lofivox
