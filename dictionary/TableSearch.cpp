// Binary search over the generated table's restart rows as they lie in memory, then a short
// scan of the rows after the one found, rebuilding each word from the letters it shares with
// the row before.
#include "dictionary/TableSearch.h"

#include <algorithm>

#include "dictionary/GeneratedTable.h"

namespace lofivox {

namespace {

constexpr char RestartMark = '0';  // shares no letters: a row the search can start from
constexpr char SharedZero = '0';
constexpr char FirstCode = '!';

std::string_view table() {
  return {GeneratedTable, GeneratedTableSize};
}

// Start of the row that holds byte `position`.
size_t rowStart(std::string_view t, size_t position) {
  return position == 0 ? 0 : t.rfind('\n', position - 1) + 1;  // npos + 1 is 0
}

size_t nextRow(std::string_view t, size_t start) {
  const size_t end = t.find('\n', start);
  return end == std::string_view::npos ? t.size() : end + 1;
}

size_t restartAtOrBefore(std::string_view t, size_t position) {
  size_t start = rowStart(t, position);
  while (start > 0 && t[start] != RestartMark) start = rowStart(t, start - 1);
  return start;
}

size_t restartAtOrAfter(std::string_view t, size_t position) {
  size_t start = rowStart(t, position);
  if (start < position) start = nextRow(t, start);
  while (start < t.size() && t[start] != RestartMark) start = nextRow(t, start);
  return start;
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
  std::string text;
  for (char c : codes) {
    const size_t index = static_cast<size_t>(static_cast<unsigned char>(c) - FirstCode);
    if (index < std::size(GeneratedPhonemeCodes)) text += GeneratedPhonemeCodes[index];
  }
  return text;
}

void rebuild(std::string& word, const Row& row) {
  word.resize(std::min(row.shared, word.size()));
  word += row.rest;
}

}  // namespace

bool findInGeneratedTable(std::string_view key, std::string& phonemes) {
  const std::string_view t = table();
  // The last restart row whose word is not after the key; `low` and `high` are row starts.
  size_t found = std::string_view::npos;
  size_t low = 0;
  size_t high = t.size();
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    size_t restart = restartAtOrBefore(t, middle);
    if (restart < low) {
      restart = restartAtOrAfter(t, middle);
      if (restart >= high) break;  // no restart row between low and high
    }
    const Row row = rowAt(t, restart);
    if (row.rest <= key) {
      found = restart;
      low = row.next;
    } else {
      high = restart;
    }
  }
  if (found == std::string_view::npos) return false;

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
