// Binary search over the generated table's restart rows as they lie in memory, then a short
// scan of the rows after the one found, rebuilding each word from the letters it shares with
// the row before; and binary search over the row starts of a sorted table, such as the
// homographs'.
#include "dictionary/TableSearch.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lofivox {

namespace {

constexpr char RestartMark = '0';  // shares no letters: a row the search can start from
constexpr char SharedZero = '0';
constexpr char FirstCode = '!';

// The homograph table's letters of the parts of speech.
constexpr char NounReading = 'n';
constexpr char VerbReading = 'v';
constexpr char AdjectiveReading = 'j';
constexpr char PastReading = 'p';

bool isKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || c == '\'';
}

std::string_view table() {
  return generatedTables().words;
}

size_t nextRow(std::string_view t, size_t start) {
  const size_t end = t.find('\n', start);
  return end == std::string_view::npos ? t.size() : end + 1;
}

// The restart mark stands nowhere else in the table (no code character is '0', and the shared
// counts of other rows are 1 or more), so one scan for it finds the restart row.
size_t restartAtOrAfter(std::string_view t, size_t position) {
  const size_t at = t.find(RestartMark, position);
  return at == std::string_view::npos ? t.size() : at;
}

struct Row {
  size_t shared;           // leading letters taken from the word before
  std::string_view rest;   // the word's other letters
  std::string_view codes;  // phoneme codes; empty for a word without phonemes
  size_t next;             // start of the next row
};

Row rowAt(std::string_view t, size_t start) {
  const size_t next = nextRow(t, start);
  std::string_view row = t.substr(start, next - start);
  if (!row.empty() && row.back() == '\n') row.remove_suffix(1);
  Row r{0, {}, {}, next};
  if (row.empty()) return r;
  r.shared = static_cast<size_t>(static_cast<unsigned char>(row[0]) - SharedZero);
  row.remove_prefix(1);
  const size_t space = row.find(' ');
  r.rest = row.substr(0, space);
  if (space != std::string_view::npos) r.codes = row.substr(space + 1);
  return r;
}

std::string decoded(std::string_view codes) {
  const char* const* names = generatedTables().codes;
  std::string text;
  for (char c : codes) {
    const size_t index = static_cast<size_t>(static_cast<unsigned char>(c) - FirstCode);
    if (index < PhonemeCodeCount) text += names[index];
  }
  return text;
}

void rebuild(std::string& word, const Row& row) {
  word.resize(std::min(row.shared, word.size()));
  word += row.rest;
}

// Whether the bytes from `from` up to `to` lie in one mapping of a file, whose dropped pages the
// kernel reads back as they were (a copy in anonymous memory, as a packed program's, would come
// back zeroed).
[[maybe_unused]] bool mappedFromFile(uintptr_t from, uintptr_t to) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  bool file = false;
  char line[512];
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0, inode = 0;
    if (std::sscanf(line, "%lx-%lx %*s %*s %*s %lu", &start, &end, &inode) != 3) continue;
    if (from >= start && from < end) {
      file = to <= end && inode != 0;
      break;
    }
  }
  std::fclose(maps);
  return file;
}

}  // namespace

bool findInGeneratedTable(std::string_view key, std::string& phonemes) {
  const std::string_view t = table();
  if (t.empty() || t[0] != RestartMark) return false;
  // The last restart row whose word is not after the key. Every restart row before `low` is
  // not after it, every one from `high` on is; each probe takes the first restart row from the
  // middle on (a forward scan, the fast direction).
  size_t found = 0;
  size_t low = 1;
  size_t high = t.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    const size_t restart = restartAtOrAfter(t, middle);
    if (restart >= high) {
      high = middle;
      continue;
    }
    const Row row = rowAt(t, restart);
    if (row.rest <= key) {
      found = restart;
      low = restart + 1;
    } else {
      high = restart;
    }
  }
  if (rowAt(t, 0).rest > key) return false;

  std::string word;
  for (size_t start = found; start < t.size();) {
    if (start != found && t[start] == RestartMark) break;
    const Row row = rowAt(t, start);
    rebuild(word, row);
    if (word == key) {
      phonemes = decoded(row.codes);
      return true;
    }
    if (word > key) break;
    start = row.next;
  }
  return false;
}

bool findSortedRow(const SortedRows& rows, std::string_view key, std::string_view& rest) {
  const std::string_view text = rows.text;
  size_t low = 0, high = rows.count;  // rows
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    // The row's key against `key`, letter by letter, in byte order.
    size_t at = rows.starts[middle], k = 0;
    while (k < key.size() && at < text.size() && isKeyCharacter(text[at]) && text[at] == key[k]) {
      ++at, ++k;
    }
    const bool rowKeyEnds = at == text.size() || !isKeyCharacter(text[at]);
    if (k == key.size() && rowKeyEnds) {
      const size_t end = middle + 1 < rows.count ? rows.starts[middle + 1] - 1 : text.size() - 1;
      rest = text.substr(at, end > at ? end - at : 0);
      return true;
    }
    const bool rowBefore = k < key.size() && (rowKeyEnds || static_cast<unsigned char>(text[at]) <
                                                                static_cast<unsigned char>(key[k]));
    if (rowBefore) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return false;
}

std::string_view findReadingByPart(std::string_view key, PartOfSpeech part) {
  std::string_view row;
  if (part == PartOfSpeech::Unknown || !findSortedRow(generatedTables().homographs, key, row)) {
    return {};
  }
  // row: " t" (the part taken), then " pTEXT" for each other reading.
  const char taken = row.size() >= 2 ? row[1] : 0;
  auto reading = [&](char wanted) -> std::string_view {
    for (size_t at = row.find(' ', 1); at != std::string_view::npos; at = row.find(' ', at + 1)) {
      if (at + 1 < row.size() && row[at + 1] == wanted) {
        const size_t end = row.find(' ', at + 1);
        return row.substr(at + 2, (end == std::string_view::npos ? row.size() : end) - at - 2);
      }
    }
    return {};
  };
  auto listed = [&](char wanted) { return taken == wanted || !reading(wanted).empty(); };
  char wanted = 0;
  switch (part) {
    case PartOfSpeech::Noun:
      wanted = listed(NounReading) || !listed(AdjectiveReading) ? NounReading : AdjectiveReading;
      break;
    case PartOfSpeech::Adjective:
      wanted = listed(AdjectiveReading) || !listed(NounReading) ? AdjectiveReading : NounReading;
      break;
    case PartOfSpeech::Verb:
      wanted = VerbReading;
      break;
    case PartOfSpeech::PastVerb:
      wanted = listed(PastReading) ? PastReading : VerbReading;
      break;
    case PartOfSpeech::Unknown:
      break;
  }
  return wanted == taken ? std::string_view() : reading(wanted);
}

void releaseGeneratedTable() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // Only the whole pages inside the table: those it shares with its neighbours stay.
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::string_view words = table();
  const uintptr_t begin = reinterpret_cast<uintptr_t>(words.data());
  const uintptr_t from = (begin + page - 1) / page * page;
  const uintptr_t to = (begin + words.size()) / page * page;
  // Where the table lies does not change while the program runs: asked once.
  static const bool fromFile = to > from && mappedFromFile(from, to);
  if (fromFile) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#endif
}

std::vector<GeneratedRow> generatedTableRows() {
  const std::string_view t = table();
  std::vector<GeneratedRow> rows;
  std::string word;
  for (size_t start = 0; start < t.size();) {
    const Row row = rowAt(t, start);
    rebuild(word, row);
    rows.push_back({word, decoded(row.codes)});
    start = row.next;
  }
  return rows;
}

}  // namespace lofivox
