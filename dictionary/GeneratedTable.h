// The generated pronouncing table (dictionary/GeneratedTable.cpp, made by
// tools/gen-dictionary.py). Tested by tests/Dictionary_test.cpp and dictionary_table_test.
#pragma once

#include <cstddef>

namespace lofivox {

// Rows "word PHONEMES\n", sorted by word in byte order; words lower case.
extern const char GeneratedTable[];
extern const size_t GeneratedTableSize;  // bytes, without the closing 0

}  // namespace lofivox
