// The generated tables searched and decoded where they lie, without parsing them at start-up.
// Tested by tests/Dictionary_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/PartOfSpeech.h"

namespace lofivox {

// A generated table of rows sorted by their keys in byte order, each row a key of lower-case
// letters and apostrophes, the rest of the row, then '\n'; and where each row starts.
struct SortedRows {
  std::string_view text;
  const uint16_t* starts;  // each row's first byte in `text`, in order
  size_t count;            // rows
};

// The pronouncing dictionary's generated tables as the lookup reads them, in the layout that
// dictionary/GeneratedTable.h describes: built into the program (dictionary/GeneratedTable.cpp),
// left out (dictionary/NoGeneratedTable.cpp: all empty) or given at run time, once
// (dictionary/LoadedTable.cpp, the page's build).
struct GeneratedTables {
  std::string_view words;    // GeneratedTable's rows
  const char* const* codes;  // GeneratedPhonemeCodes: PhonemeCodeCount names
  SortedRows homographs;     // HomographTable's rows and their starts
};
constexpr size_t PhonemeCodeCount = 94;  // code characters '!' to '~'

// The tables of this build.
const GeneratedTables& generatedTables();

// True when the (lower-case) word has a row; `phonemes` is then its phoneme text, "" for a
// word that the letter rules say right.
bool findInGeneratedTable(std::string_view key, std::string& phonemes);

struct GeneratedRow {
  std::string word;
  std::string phonemes;  // "" for a word listed without phonemes
};

// The phoneme text of the homograph's reading for a part of speech, from the homograph table;
// "" when the word is none, the part of speech picks the reading the lookup takes anyway, or
// none of the word's readings is of that part of speech. A noun takes the adjective's reading
// where the word has none of its own, and the other way round ("the lead" and "a lead pipe",
// "a live show"); a past tense takes the verb's where the word has none.
std::string_view findReadingByPart(std::string_view key, PartOfSpeech part);

// The rest of `key`'s row, without its '\n'; false when no row has that key. A binary search
// over the rows' starts.
bool findSortedRow(const SortedRows& rows, std::string_view key, std::string_view& rest);

// Hands the table's memory back to the system: its pages stay in the program's file, and later
// searches read back only those they touch. A reading of a long text maps nearly all of them
// (the kernel maps 64 KiB around each page a search touches), and they would otherwise stay
// beside the audio the text is then rendered to. Linux only (not the page); elsewhere it does
// nothing.
void releaseGeneratedTable();

// Every row, decoded, in table order: for the tests.
std::vector<GeneratedRow> generatedTableRows();

}  // namespace lofivox
