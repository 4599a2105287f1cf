// The tagger's model written to the table file's sections and read back, every byte checked
// before the tagger may read it.
#include "tagger/TaggerFile.h"

#include <algorithm>

namespace lofivox {

namespace {

// Turns a tagger model into table sections and back. Writing only hands out views of the model's
// own bytes; reading finds the six sections, checks them, and copies them into a
// LoadedTaggerModel, whose view() is the form the tagger reads. The row starts and the longest
// ending are not stored, but worked out again from the rows on reading.
constexpr size_t TrigramCostCount = size_t{TagCount} * TagCount * TagCount;

// A byte of 0x80 or more fails whether char is signed (below ' ') or unsigned (above '~'). Empty
// text passes.
bool isPrintableText(std::string_view text) {
  for (const char c : text) {
    if (c < ' ' || c > '~') return false;
  }
  return true;
}

std::string_view bytesOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The longest key (the letters before the codes) of the rows.
size_t longestKey(std::string_view rows) {
  size_t longest = 0, key = 0;
  // Cleared at a row's first code, so that lower-case cost characters after it are not counted:
  // "ingQAb" has a key of 3.
  bool inKey = true;
  for (const char c : rows) {
    if (c == '\n') {
      key = 0;
      inKey = true;
    } else if (inKey && ((c >= 'a' && c <= 'z') || c == '\'')) {
      longest = std::max(longest, ++key);
    } else {
      inKey = false;
    }
  }
  return longest;
}

}  // namespace

std::vector<TableSection> taggerSections(const TaggerModel& model) {
  return {
      {TagStartSection, bytesOf(model.startCosts, TagCount)},
      {TagTrigramSection, bytesOf(model.trigramCosts, TrigramCostCount)},
      {TaggerWordsSection, model.words.text},
      {TaggerEndingsSection, model.endings.text},
      {TaggerNoEndingSection, model.noEnding},
      {TaggerCostsSection, model.costCharacters},
  };
}

TaggerModel LoadedTaggerModel::view() const {
  // Pointers into this object's strings and vectors: the view lasts only while they are neither
  // changed nor destroyed.
  return {reinterpret_cast<const uint8_t*>(startCosts.data()),
          reinterpret_cast<const uint8_t*>(trigramCosts.data()),
          {words, wordStarts.data(), wordStarts.size()},
          {endings, endingStarts.data(), endingStarts.size()},
          noEnding,
          costCharacters,
          longestEnding};
}

bool readTaggerModel(std::string_view file, LoadedTaggerModel& model, std::string& error) {
  std::string_view start, trigram, words, endings, noEnding, costs;
  if (!findTableSection(file, TagStartSection, start, error) ||
      !findTableSection(file, TagTrigramSection, trigram, error) ||
      !findTableSection(file, TaggerWordsSection, words, error) ||
      !findTableSection(file, TaggerEndingsSection, endings, error) ||
      !findTableSection(file, TaggerNoEndingSection, noEnding, error) ||
      !findTableSection(file, TaggerCostsSection, costs, error)) {
    return false;
  }
  LoadedTaggerModel read;
  // The view passes the costs on as bare pointers without a length, so their sizes, 24 and 24³ =
  // 13824 bytes, must be settled here.
  if (start.size() != TagCount || trigram.size() != TrigramCostCount) {
    error = "the table file's tag costs are not of the tagger's tags";
    return false;
  }
  if (!sortedRowStarts(words, read.wordStarts) || !sortedRowStarts(endings, read.endingStarts)) {
    error = "the table file's tagged words or endings are not rows of the tagger's table";
    return false;
  }
  if (!isPrintableText(noEnding) || costs.empty() || !isPrintableText(costs)) {
    error = "the table file's tag codes are not the tagger's";
    return false;
  }
  // Each assignment copies, so the model does not need `file` afterwards.
  read.startCosts = start;
  read.trigramCosts = trigram;
  read.words = words;
  read.endings = endings;
  read.noEnding = noEnding;
  read.costCharacters = costs;
  read.longestEnding = longestKey(endings);
  model = std::move(read);
  return true;
}

}  // namespace lofivox
