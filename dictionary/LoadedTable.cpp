// The dictionary's generated tables given at run time, for the page's build
// (-DLOFIVOX_DICTIONARY_TABLE=LOADED): empty until the page's door hands over the table file,
// then those tables for the rest of the program's life. Covered by web/test/page.test.js and
// web/test/package.test.js; the reading of the file by tests/TableFile_test.cpp.
#include "dictionary/TableFile.h"
#include "dictionary/TableSearch.h"

namespace lofivox {

namespace {

// The one piece of state the tables have: written once by useGeneratedTables, before any
// rendering reads English with the tables (the page's door loads them first), and never
// changed after.
LoadedGeneratedTables loaded;
bool given = false;
GeneratedTables current{{}, nullptr, {{}, nullptr, 0}};

}  // namespace

const GeneratedTables& generatedTables() {
  return current;
}

bool useGeneratedTables(std::string_view file, std::string& error) {
  if (given) {
    error = "the dictionary's tables are given already";
    return false;
  }
  if (!readGeneratedTables(file, loaded, error)) return false;
  given = true;
  current = loaded.view();
  return true;
}

}  // namespace lofivox
