// The table file: the generated tables of the pronouncing dictionary and the tagger as one
// file of named sections, for a build that is given them at run time (the page loads the file
// the first time it reads English), and the dictionary's tables read back from it with every
// byte checked. Tested by tests/TableFile_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/TableSearch.h"

namespace lofivox {

// The file's layout, all numbers little-endian:
//
//   +----------------------+------------------------------------------------------------+
//   | TableFileMagic       | 16 bytes                                                    |
//   +----------------------+------------------------------------------------------------+
//   | section, repeated:   | name: 4 ASCII letters | size: uint32 | size bytes of data     |
//   +----------------------+------------------------------------------------------------+
//
// Each section's name is listed once below; a reader takes the sections it knows by name.
constexpr std::string_view TableFileMagic = "lofivox tables1\n";
constexpr size_t SectionHeaderBytes = 8;
// The whole file is far below this (about 1.3 MB); a larger one is refused unread.
constexpr size_t LargestTableFile = 16u << 20;

// The sections of the dictionary's tables.
constexpr std::string_view DictionaryWordsSection = "DWRD";  // GeneratedTable's rows
constexpr std::string_view DictionaryCodesSection = "DCOD";  // the PhonemeCodeCount names, each
                                                             // ended by '\n' ("" for unused)
constexpr std::string_view HomographSection = "DHOM";        // HomographTable's rows

struct TableSection {
  std::string_view name;  // four letters
  std::string_view bytes;
};

// The dictionary's sections of the tables; `codeNames` holds the names' section, which the
// sections point into.
std::vector<TableSection> dictionarySections(const GeneratedTables& tables, std::string& codeNames);

// The file of these sections, in this order.
std::string writeTableFile(const std::vector<TableSection>& sections);

// The bytes of the named section; false when the file holds none, or when its layout is broken
// (a wrong magic, a section running past the end), which `error` then says.
bool findTableSection(std::string_view file, std::string_view name, std::string_view& bytes,
                      std::string& error);

// The starts of the rows of a sorted table (each row ended by '\n'), for its binary search;
// false when the text is empty, does not end in '\n', holds a byte that is no printable ASCII
// or a row without a key, or is too long for 16-bit starts.
bool sortedRowStarts(std::string_view text, std::vector<uint16_t>& starts);

// The dictionary's tables read from a table file, owning their bytes.
struct LoadedGeneratedTables {
  std::string words;
  std::string codeText;            // the names, each ended by '\0'
  std::vector<const char*> codes;  // PhonemeCodeCount pointers into codeText
  std::string homographs;
  std::vector<uint16_t> homographStarts;

  GeneratedTables view() const;
};

// Reads and checks the dictionary's sections: the words' rows are printable ASCII in rows ended
// by '\n', the first one a row a search may start from; exactly PhonemeCodeCount names of
// phoneme letters, digits and '/'; the homographs' rows as sortedRowStarts wants them. False
// with one sentence in `error` for anything else; `tables` is then unchanged.
bool readGeneratedTables(std::string_view file, LoadedGeneratedTables& tables, std::string& error);

// Gives the page's build its dictionary tables, once: the first call that succeeds makes them
// the ones generatedTables() hands out for the rest of the program's life, and every later call
// changes nothing and says so. Defined by dictionary/LoadedTable.cpp only, the page's build.
bool useGeneratedTables(std::string_view file, std::string& error);

}  // namespace lofivox
