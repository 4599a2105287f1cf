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

// Every row, decoded, in table order: for the tests.
std::vector<GeneratedRow> generatedTableRows();

}  // namespace lofivox
