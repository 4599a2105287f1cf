// Writes the table file that the package and the page load the first time they read English:
// the pronouncing dictionary's and the tagger's tables built into this program, as sections
// (dictionary/TableFile.h). Run at build time (web/CMakeLists.txt): write-tables FILE. The file
// is read back by tests/TableFile_test.cpp's reader and used by web/test/*.test.js.
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/TableFile.h"
#include "tagger/TaggerFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-tables FILE\n");
    return 2;
  }
  std::string codeNames;
  std::vector<lofivox::TableSection> sections =
      lofivox::dictionarySections(lofivox::generatedTables(), codeNames);
  for (const lofivox::TableSection& s : lofivox::taggerSections(lofivox::taggerModel())) {
    sections.push_back(s);
  }
  const std::string file = lofivox::writeTableFile(sections);
  std::FILE* out = std::fopen(argv[1], "wb");
  const bool written =
      out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (out != nullptr && std::fclose(out) != 0) return 1;
  if (!written) {
    std::fprintf(stderr, "write-tables: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
