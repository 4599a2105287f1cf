// Identifiers: the case changes that split a name, and the flags of a command line.
#include "normalizer/Identifiers.h"

#include <algorithm>
#include <iterator>

#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

// Surname prefixes before a capital: "McDonald", "DeMarco" are names, not two words.
// clang-format off
constexpr std::string_view SurnamePrefixes[] = {
  "Mc", "Mac", "De", "Di", "Da", "Du", "La", "Le", "Van", "Von",  // McDonald, DiCaprio, LeBron ...
};
// clang-format on

void append(std::string& out, std::string_view words) {
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

// Whether a part may start at `i`: after a small letter before a capital ("getUser"), or
// at the last capital of a run that a small letter follows ("XMLParser"), unless that small
// letter is the plural ending of the run ("URLs").
bool partStartsAt(std::string_view s, size_t i) {
  if (i == 0 || i >= s.size() || !isUpper(s[i])) return false;
  if (isLower(s[i - 1])) return true;
  if (!isUpper(s[i - 1]) || i + 1 >= s.size() || !isLower(s[i + 1])) return false;
  return !(s[i + 1] == 's' && i + 2 == s.size());
}

// The words of one letter run after a single dash: a word when it reads as one, else spelled.
std::string clusterWords(std::string_view run, const WordKnown* known) {
  // A word: "-name", "-exec"; a cluster of letters is seldom longer than five ("-maxdepth").
  const bool lower = std::all_of(run.begin(), run.end(), isLower);
  if (lower && ((run.size() >= 4 && isPronounceable(run)) || run.size() > 5)) {
    return letterRunWords(run, false, known);
  }
  // A letter before a word or capitals: "-Wall", "-fstack-protector", "-DPython", "-fPIC".
  const std::string_view tail = run.substr(1);
  const bool capitalized =
      !tail.empty() && isUpper(tail[0]) && std::all_of(tail.begin() + 1, tail.end(), isLower);
  const bool tailLower = std::all_of(tail.begin(), tail.end(), isLower);
  const bool tailWord = tail.size() >= 3 &&
                        (((tailLower || capitalized) && isPronounceable(tail)) || isAllCaps(tail));
  if (tailWord && (isUpper(run[0]) != isUpper(tail[0]) || !isPronounceable(run))) {
    return spellLetters(run.substr(0, 1)) + " " + letterRunWords(tail, false, known);
  }
  // A word in small letters before capitals: "-newerXY".
  const std::vector<std::string_view> parts = camelCaseParts(run, known);
  if (parts.size() > 1 && parts[0].size() >= 4 && isLower(parts[0][0]) &&
      isPronounceable(parts[0])) {
    return identifierWords(run, false, known);
  }
  const bool mixed = !lower && std::any_of(run.begin(), run.end(), isLower);
  std::string out;
  for (char c : run) {
    if (mixed && isUpper(c)) append(out, "capital");
    append(out, spellLetters(std::string_view(&c, 1)));
  }
  return out;
}

std::string digitRunWords(std::string_view digits) {
  return digits.size() <= 4 ? numberWords(digits) : digitWords(digits, false);
}

}  // namespace

std::vector<std::string_view> camelCaseParts(std::string_view letters, const WordKnown* known) {
  std::vector<size_t> starts;
  const bool apostrophe = letters.find('\'') != std::string_view::npos;  // "McDonald's", "don't"
  for (size_t i = 1; i < letters.size() && !apostrophe; ++i) {
    if (partStartsAt(letters, i)) starts.push_back(i);
  }
  starts.push_back(letters.size());
  // After a run of capitals the last capital may end the run rather than start the word:
  // "GNUstep" is "GNU" "step", not "GN" "Ustep"; the dictionary tells.
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    const size_t i = starts[k], end = starts[k + 1];
    if (!isUpper(letters[i - 1]) || known == nullptr || !*known || end - i < 4) continue;
    if ((*known)(letters.substr(i + 1, end - i - 1)) && !(*known)(letters.substr(i, end - i))) {
      starts[k] = i + 1;
    }
  }
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t i : starts) {
    parts.push_back(letters.substr(start, i - start));
    start = i;
  }
  if (parts.size() == 2 && std::find(std::begin(SurnamePrefixes), std::end(SurnamePrefixes),
                                     parts[0]) != std::end(SurnamePrefixes)) {
    return {letters};
  }
  return parts;
}

std::string identifierWords(std::string_view letters, bool afterDeterminer,
                            const WordKnown* known) {
  if (letters.size() > LongestSpokenWord || !mixedCaseInitialism(letters).empty()) {
    return letterRunWords(letters, afterDeterminer, known);
  }
  const std::vector<std::string_view> parts = camelCaseParts(letters, known);
  if (parts.size() == 1 || (known != nullptr && *known && (*known)(letters))) {
    return letterRunWords(letters, afterDeterminer, known);
  }
  std::string out;
  for (std::string_view part : parts) {
    append(out, part.size() == 1 ? spellLetters(part) : letterRunWords(part, false, known));
  }
  return out;
}

bool isFlag(std::string_view text, bool lineStart) {
  const size_t dashes = text.substr(0, 2) == "--" ? 2 : text.substr(0, 1) == "-" ? 1 : 0;
  if (dashes == 0 || text.size() <= dashes || !isLetter(text[dashes])) return false;
  const std::string_view name = text.substr(dashes, text.find('=') - dashes);
  if (name.back() == '-' || name.back() == '_') return false;
  for (char c : name) {
    if (!isLetter(c) && !isDigit(c) && c != '-' && c != '_') return false;
  }
  // "-Buy milk" at a line's start is a list item written without its blank.
  const bool word =
      name.size() >= 3 && isUpper(name[0]) && std::all_of(name.begin() + 1, name.end(), isLower);
  return !(lineStart && dashes == 1 && word);
}

std::string flagWords(std::string_view flag, const WordKnown* known) {
  std::string out;
  size_t i = 0;
  while (i < flag.size() && flag[i] == '-' && i < 2) {
    append(out, "dash");
    ++i;
  }
  const bool single = i == 1;
  const std::string_view name = flag.substr(i, flag.find('=') - i);
  bool first = true;
  for (size_t a = 0; a < name.size();) {
    if (name[a] == '-' || name[a] == '_') {
      first = false;  // "-no-pie", "-D_FILE_OFFSET_BITS": the parts after the first are words
      ++a;
      continue;
    }
    size_t b = a;
    const bool digits = isDigit(name[a]);
    while (b < name.size() && name[b] != '-' && name[b] != '_' && isDigit(name[b]) == digits) ++b;
    const std::string_view run = name.substr(a, b - a);
    if (digits) {
      append(out, digitRunWords(run));
    } else if (single && first) {
      append(out, clusterWords(run, known));
    } else {
      append(out, identifierWords(run, false, known));
    }
    a = b;
  }
  return out;
}

}  // namespace lofivox
