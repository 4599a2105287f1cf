// The generated table searched and decoded where it lies, without parsing it at start-up.
// Tested by tests/Dictionary_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lofivox {

// True when the (lower-case) word has a row; `phonemes` is then its phoneme text, "" for a
// word that the letter rules say right.
bool findInGeneratedTable(std::string_view key, std::string& phonemes);

struct GeneratedRow {
  std::string word;
  std::string phonemes;  // "" for a word listed without phonemes
};

// Hands the table's memory back to the system: its pages stay in the program's file, and later
// searches read back only those they touch. A reading of a long text maps nearly all of them
// (the kernel maps 64 KiB around each page a search touches), and they would otherwise stay
// beside the audio the text is then rendered to. Linux only (not the page); elsewhere it does
// nothing.
void releaseGeneratedTable();

// Every row, decoded, in table order: for the tests.
std::vector<GeneratedRow> generatedTableRows();

}  // namespace lofivox
