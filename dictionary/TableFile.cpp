// The table file's sections written and found, and the dictionary's tables read back from it
// with every byte checked before a search may read them.
#include "dictionary/TableFile.h"

#include <cstring>

namespace lofivox {

namespace {

constexpr char RestartMark = '0';  // the first row of GeneratedTable shares no letters
constexpr size_t LongestCodeName = 4;

// Has to accept the same characters as the isKeyCharacter in TableSearch.cpp, since findSortedRow
// ends a row's key at the first character outside this set.
bool isKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || c == '\'';
}

// Bytes from 0x80 up fail whether char is signed (they are then below ' ') or unsigned (above
// '~').
bool isPrintable(char c) {
  return c >= ' ' && c <= '~';
}

// Lowest byte first whatever the machine's own order: 300, which is 0x12C, becomes 2C 01 00 00.
void appendUint32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Needs at least four bytes. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended over the bytes already read.
uint32_t readUint32(std::string_view bytes) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

// Printable ASCII in rows ended by '\n'.
bool isRowText(std::string_view text) {
  // The empty test comes first because back() needs a character; callers also rely on it before
  // they take front() or search for a row's end.
  if (text.empty() || text.back() != '\n') return false;
  for (const char c : text) {
    if (c != '\n' && !isPrintable(c)) return false;
  }
  return true;
}

// PhonemeCodeCount names, each ended by '\n': upper-case letters, digits and '/', or empty.
bool readCodeNames(std::string_view text, LoadedGeneratedTables& tables) {
  if (text.empty()) return false;
  tables.codeText.clear();
  size_t names = 0;
  size_t length = 0;
  for (const char c : text) {
    if (c == '\n') {
      // An empty name leaves a lone '\0', so later names keep their index: "AA4\n\nB\n" gives
      // "AA4", "" and "B" at 0, 1 and 2.
      tables.codeText.push_back('\0');
      ++names;
      length = 0;
    } else if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/') &&
               ++length <= LongestCodeName) {
      tables.codeText.push_back(c);
    } else {
      return false;
    }
  }
  // The count alone would let through letters after the last '\n', which belong to no ended name.
  return names == PhonemeCodeCount && text.back() == '\n';
}

// The names' pointers into the tables' own codeText, where it now lies.
void pointAtCodeNames(LoadedGeneratedTables& tables) {
  // Runs only after readCodeNames has accepted the text: its PhonemeCodeCount terminators keep
  // each strlen inside codeText. The pointers hold for this object's codeText alone, so a copy of
  // the struct would still point into the original.
  tables.codes.clear();
  for (size_t at = 0; tables.codes.size() < PhonemeCodeCount;
       at += std::strlen(tables.codeText.data() + at) + 1) {
    tables.codes.push_back(tables.codeText.data() + at);
  }
}

}  // namespace

std::vector<TableSection> dictionarySections(const GeneratedTables& tables,
                                             std::string& codeNames) {
  codeNames.clear();
  for (size_t i = 0; i < PhonemeCodeCount; ++i) {
    // A missing list or a null entry is written as an empty name, so that the section still has
    // PhonemeCodeCount rows.
    codeNames += tables.codes != nullptr && tables.codes[i] != nullptr ? tables.codes[i] : "";
    codeNames += '\n';
  }
  // The view of codeNames is taken after the loop, because appending may move the string's
  // characters.
  return {
      {DictionaryWordsSection, tables.words},
      {DictionaryCodesSection, codeNames},
      {HomographSection, tables.homographs.text},
  };
}

std::string writeTableFile(const std::vector<TableSection>& sections) {
  std::string file(TableFileMagic);
  for (const TableSection& section : sections) {
    file.append(section.name.substr(0, 4));
    appendUint32(file, static_cast<uint32_t>(section.bytes.size()));
    file.append(section.bytes);
  }
  return file;
}

// Walks from header to header and stops at the first section of that name; what follows it is not
// looked at. The bytes handed back point into the file, so they last only as long as it does.
bool findTableSection(std::string_view file, std::string_view name, std::string_view& bytes,
                      std::string& error) {
  if (file.size() > LargestTableFile) {
    error = "the table file is larger than 16 MiB";
    return false;
  }
  if (file.substr(0, TableFileMagic.size()) != TableFileMagic) {
    error = "the table file does not start as one";
    return false;
  }
  for (size_t at = TableFileMagic.size(); at < file.size();) {
    if (file.size() - at < SectionHeaderBytes) {
      error = "the table file ends inside a section's header";
      return false;
    }
    const std::string_view header = file.substr(at, SectionHeaderBytes);
    const size_t size = readUint32(header.substr(4));
    at += SectionHeaderBytes;
    // Compared with what is left rather than as at + size, which could wrap around where size_t
    // has 32 bits.
    if (size > file.size() - at) {
      error = "the table file's section " + std::string(header.substr(0, 4)) + " runs past its end";
      return false;
    }
    if (header.substr(0, 4) == name) {
      bytes = file.substr(at, size);
      return true;
    }
    at += size;
  }
  error = "the table file has no section " + std::string(name);
  return false;
}

// Offsets are 16-bit, hence the limit on the length. "read v\nuse n\n" gives 0 and 7. As isRowText
// has made sure of a closing '\n', find always succeeds and the loop ends exactly at the text's
// size; an empty row fails because '\n' is no key character.
bool sortedRowStarts(std::string_view text, std::vector<uint16_t>& starts) {
  if (!isRowText(text) || text.size() > UINT16_MAX) return false;
  starts.clear();
  for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
    if (!isKeyCharacter(text[at])) return false;
    starts.push_back(static_cast<uint16_t>(at));
  }
  return true;
}

// The result only points into this object, which must outlive it and stay unchanged.
GeneratedTables LoadedGeneratedTables::view() const {
  return {words, codes.data(), {homographs, homographStarts.data(), homographStarts.size()}};
}

bool readGeneratedTables(std::string_view file, LoadedGeneratedTables& tables, std::string& error) {
  std::string_view words, codes, homographs;
  if (!findTableSection(file, DictionaryWordsSection, words, error) ||
      !findTableSection(file, DictionaryCodesSection, codes, error) ||
      !findTableSection(file, HomographSection, homographs, error)) {
    return false;
  }
  LoadedGeneratedTables read;
  // findInGeneratedTable gives up on a table whose first row is no restart row, and rebuilding
  // words needs one row that borrows no letters.
  if (!isRowText(words) || words.front() != RestartMark) {
    error = "the table file's dictionary rows are not rows of the dictionary's table";
    return false;
  }
  if (!readCodeNames(codes, read)) {
    error = "the table file's phoneme codes are not 94 phoneme names";
    return false;
  }
  if (!sortedRowStarts(homographs, read.homographStarts)) {
    error = "the table file's homograph rows are not rows of the homographs' table";
    return false;
  }
  // Copies the bytes, so the tables no longer depend on the file's memory; the homographs' starts
  // are offsets and stay right for the copy.
  read.words = words;
  read.homographs = homographs;
  tables = std::move(read);
  // Must follow the move, as a moved string need not keep its characters at the same address.
  pointAtCodeNames(tables);
  return true;
}

}  // namespace lofivox
