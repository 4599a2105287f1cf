// Arbitrary bytes as the table file that the page's build is given at run time (after the file's
// magic, for one input in two, so that the sections are reached): finding a section stays inside
// the file; what the dictionary's and the tagger's readers take holds what they promise (row
// starts inside their rows and in order, PhonemeCodeCount names, costs of the tags' sizes), a
// search of every row's key stays inside its rows, and the file written from what was taken
// reads back the same; what they refuse, they refuse with a sentence.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/TableFile.h"
#include "fuzz/FuzzChecks.h"
#include "tagger/TaggerFile.h"

using namespace lofivox;

namespace {

bool within(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// The starts lie inside the rows, in order, each at a key; the search for each row's key (and a
// key longer by a letter) hands back a rest inside the rows, or nothing.
void checkRows(const SortedRows& rows) {
  FUZZ_CHECK(rows.count == 0 || rows.starts != nullptr);
  for (size_t i = 0; i < rows.count; ++i) {
    FUZZ_CHECK(rows.starts[i] < rows.text.size());
    FUZZ_CHECK(i == 0 || rows.starts[i - 1] < rows.starts[i]);
    FUZZ_CHECK(i > 0 || rows.starts[i] == 0);
    const std::string_view row = rows.text.substr(rows.starts[i]);
    std::string key(row.substr(0, row.find_first_not_of("abcdefghijklmnopqrstuvwxyz'")));
    FUZZ_CHECK(!key.empty());
    for (int longer = 0; longer < 2; ++longer, key += 'e') {
      std::string_view rest;
      if (findSortedRow(rows, key, rest)) FUZZ_CHECK(within(rest, rows.text));
    }
  }
}

void checkDictionary(std::string_view file) {
  LoadedGeneratedTables tables;
  std::string error;
  if (!readGeneratedTables(file, tables, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(tables.words.empty() && tables.codes.empty());
    return;
  }
  const GeneratedTables view = tables.view();
  FUZZ_CHECK(!view.words.empty() && view.words.back() == '\n');
  for (size_t i = 0; i < PhonemeCodeCount; ++i) FUZZ_CHECK(view.codes[i] != nullptr);
  checkRows(view.homographs);

  std::string codeNames;
  const std::string again = writeTableFile(dictionarySections(view, codeNames));
  LoadedGeneratedTables read;
  FUZZ_CHECK(readGeneratedTables(again, read, error));
  FUZZ_CHECK(read.words == tables.words && read.codeText == tables.codeText &&
             read.homographs == tables.homographs);
}

void checkTagger(std::string_view file) {
  LoadedTaggerModel model;
  std::string error;
  if (!readTaggerModel(file, model, error)) {
    FUZZ_CHECK(!error.empty());
    FUZZ_CHECK(model.startCosts.empty() && model.words.empty());
    return;
  }
  const TaggerModel view = model.view();
  FUZZ_CHECK(model.startCosts.size() == size_t{TagCount});
  FUZZ_CHECK(model.trigramCosts.size() == size_t{TagCount} * TagCount * TagCount);
  FUZZ_CHECK(!view.costCharacters.empty());
  checkRows(view.words);
  checkRows(view.endings);

  const std::string again = writeTableFile(taggerSections(view));
  LoadedTaggerModel read;
  FUZZ_CHECK(readTaggerModel(again, read, error));
  FUZZ_CHECK(read.startCosts == model.startCosts && read.trigramCosts == model.trigramCosts &&
             read.words == model.words && read.endings == model.endings &&
             read.noEnding == model.noEnding && read.costCharacters == model.costCharacters &&
             read.longestEnding == model.longestEnding);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string file;
  if (!input.empty() && (input[0] & 1) != 0) {
    file = TableFileMagic;
    input.remove_prefix(1);
  }
  file += input;

  for (const std::string_view name : {DictionaryWordsSection, HomographSection, TagStartSection}) {
    std::string_view bytes;
    std::string error;
    if (findTableSection(file, name, bytes, error)) {
      FUZZ_CHECK(within(bytes, file));
    } else {
      FUZZ_CHECK(!error.empty());
    }
  }
  checkDictionary(file);
  checkTagger(file);
  return 0;
}
