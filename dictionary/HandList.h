// The short hand-kept list of pronunciations: words the generated table lacks or says in a
// way that is wrong for us. Tested by tests/Dictionary_test.cpp.
#pragma once

#include <cstddef>

namespace lofivox {

struct HandListRow {
  const char* word;      // lower case, letters and apostrophes
  const char* phonemes;  // phoneme text of the word, stress digits included
};

extern const HandListRow HandList[];  // sorted by word (byte order)
extern const size_t HandListSize;

}  // namespace lofivox
