// The generated pronouncing table (dictionary/GeneratedTable.inc, made by
// tools/gen-dictionary.py) and its homographs' readings by part of speech, searched by
// dictionary/TableSearch.cpp. Tested by
// tests/Dictionary_test.cpp and dictionary_table_test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lofivox {

// The phoneme name, with its stress digit, that each code character from '!' to '~' stands
// for; "" for the characters not used as codes.
extern const char* const GeneratedPhonemeCodes[94];

// One row per word, sorted by word in byte order, words in lower case, each row ended by '\n':
//   shared   '0' + the number of leading letters the word shares with the row before; '0' on
//            every row that a search may start from
//   rest     the word's other letters
//   codes    for a word with phonemes: a space, then one code character per phoneme
extern const char GeneratedTable[];
extern const size_t GeneratedTableSize;  // bytes, without the closing 0

// The readings of homographs by part of speech (dictionary/HomographTable.inc, made by
// tools/gen-dictionary.py --homographs), one row per word, sorted by word in byte order, each
// ended by '\n':
//   word     lower case
//   taken    a blank and the part of speech of the reading the lookup takes without one:
//            n noun, v verb, j adjective
//   others   for each other reading, a blank, its part of speech (p for the past tense) and its
//            phoneme text
extern const char HomographTable[];
extern const size_t HomographTableSize;        // bytes, without the closing 0
extern const uint16_t HomographTableStarts[];  // the first byte of each row
extern const size_t HomographTableRows;

}  // namespace lofivox
