// Line breaks into sentence ends or blanks, line by line.
#include "normalizer/LineLayout.h"

namespace lofivox {

namespace {

// Decides from a line and the start of the next whether the break between them ends a sentence,
// keeping no state between calls. lineEndsSentence trims both lines for its tests on their
// characters but measures indentation on the lines as given, and the first test that fits returns.
// The helpers scan or shrink views of ASCII text, so nothing is copied.
bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r';
}

bool isQuoteOrBracket(char c) {
  return c == '"' || c == '\'' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '`';
}

std::string_view withoutBlanks(std::string_view line) {
  while (!line.empty() && isSpace(line.front())) line.remove_prefix(1);
  while (!line.empty() && isSpace(line.back())) line.remove_suffix(1);
  return line;
}

bool endsInComma(std::string_view line) {
  while (!line.empty() && isQuoteOrBracket(line.back())) line.remove_suffix(1);
  return !line.empty() && line.back() == ',';
}

bool startsSmall(std::string_view line) {
  while (!line.empty() && isQuoteOrBracket(line.front())) line.remove_prefix(1);
  return !line.empty() && line.front() >= 'a' && line.front() <= 'z';
}

// Columns of blanks before the first character; a tab goes to the next multiple of eight.
size_t indentation(std::string_view line) {
  size_t columns = 0;
  for (char c : line) {
    if (c == '\t') {
      // The division drops the part-filled stop: from column 3 a tab gives 3 / 8 * 8 + 8 = 8, from
      // column 8 it gives 16.
      columns = columns / 8 * 8 + 8;
    } else if (isSpace(c)) {
      ++columns;
    } else {
      break;
    }
  }
  return columns;
}

bool isCapitals(std::string_view line) {
  size_t capitals = 0;
  for (char c : line) {
    if (c >= 'a' && c <= 'z') return false;
    capitals += c >= 'A' && c <= 'Z';
  }
  return capitals >= 2;
}

}  // namespace

bool isListItemStart(std::string_view line) {
  line = withoutBlanks(line);
  if (line.size() >= 2 && (line[0] == '-' || line[0] == '*' || line[0] == '+') &&
      isSpace(line[1])) {
    return true;
  }
  size_t d = 0;
  while (d < line.size() && d < 3 && line[d] >= '0' && line[d] <= '9') ++d;
  // With three digits read, a fourth stands where the sign must be, so "1999. " opens no item.
  return d > 0 && d + 1 < line.size() && (line[d] == '.' || line[d] == ')') && isSpace(line[d + 1]);
}

bool lineEndsSentence(std::string_view line, std::string_view next) {
  const std::string_view words = withoutBlanks(line), nextWords = withoutBlanks(next);
  if (nextWords.empty() || isListItemStart(nextWords)) return true;
  if (words.find('\t') != std::string_view::npos) return true;
  if (endsInComma(words)) return false;
  const bool listItem = isListItemStart(words), isShort = words.size() < ShortLine;
  // Trimmed views would both have indentation 0, hence `next` and `line` here.
  if (isShort && (isCapitals(words) || (!listItem && indentation(next) > indentation(line)))) {
    return true;
  }
  // Tested after the heading rule, so a deeper-indented line in small letters still ends a short
  // line before it.
  if (startsSmall(nextWords)) return false;
  return listItem || isShort;
}

}  // namespace lofivox
