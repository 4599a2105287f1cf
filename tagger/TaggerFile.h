// The tagger's model in the table file (dictionary/TableFile.h), written from the model built
// in and read back with every byte checked, for a build that is given it at run time (the
// page). Tested by tests/TableFile_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/TableFile.h"
#include "tagger/TaggerTable.h"

namespace lofivox {

// The tagger's sections.
constexpr std::string_view TagStartSection = "TSTA";        // TagStartCosts, TagCount bytes
constexpr std::string_view TagTrigramSection = "TTRI";      // TagTrigramCosts, TagCount³ bytes
constexpr std::string_view TaggerWordsSection = "TWRD";     // TaggerWords' rows
constexpr std::string_view TaggerEndingsSection = "TEND";   // TaggerEndings' rows
constexpr std::string_view TaggerNoEndingSection = "TNOE";  // TaggerNoEnding
constexpr std::string_view TaggerCostsSection = "TCST";     // TaggerCostCharacters

// The sections of a model, pointing into it.
std::vector<TableSection> taggerSections(const TaggerModel& model);

// The model read from a table file, owning its bytes.
struct LoadedTaggerModel {
  std::string startCosts;
  std::string trigramCosts;
  std::string words;
  std::vector<uint16_t> wordStarts;
  std::string endings;
  std::vector<uint16_t> endingStarts;
  std::string noEnding;
  std::string costCharacters;
  size_t longestEnding = 0;  // the longest key of the endings' rows

  TaggerModel view() const;
};

// Reads and checks the tagger's sections: the costs of their exact sizes, the words' and
// endings' rows as sortedRowStarts wants them, the codes and cost characters printable ASCII.
// False with one sentence in `error` for anything else; `model` is then unchanged.
bool readTaggerModel(std::string_view file, LoadedTaggerModel& model, std::string& error);

// Gives the page's build its tagger's model, once, as useGeneratedTables gives the dictionary's
// tables. Defined by tagger/LoadedTagger.cpp only, the page's build.
bool useTaggerModel(std::string_view file, std::string& error);

}  // namespace lofivox
