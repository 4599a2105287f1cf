// Letter runs: the initialism and acronym lists and the pronounceability test.
#include "normalizer/Letters.h"

#include <algorithm>
#include <iterator>

namespace lofivox {

namespace {

// Initialisms that look pronounceable but are spelled.
// clang-format off
constexpr std::string_view SpelledInitialisms[] = {
  "FBI", "CIA", "USA", "UK", "EU", "UN", "BBC", "CNN", "CEO", "CPU", "GPU", "USB",  // agencies, hardware
  "URL", "API", "GPL", "FAQ", "DIY", "IBM", "NBA", "NFL", "MIT", "IRS", "DNA",       // common spelled
  "RNA", "HIV", "ATM", "VIP", "SQL", "ID", "TV", "PC", "AI", "IOU", "EST", "PST",    // ...
  "UFO", "OS", "IO", "IP", "UI", "US",                                              // ...
};

// Acronyms said as words although they are short or look hard.
constexpr std::string_view WordAcronyms[] = {
  "NASA", "NATO", "UNESCO", "UNICEF", "AIDS", "OPEC", "LASER", "RADAR",   // organisations, words
  "SCUBA", "FIFA", "COVID", "ASAP", "GIF", "SARS", "JSON",                        // ...
};

// Short common words that text in capitals uses as words ("IT IS OVER").
constexpr std::string_view CommonShortWords[] = {
  "A", "I", "AM", "AN", "AS", "AT", "BE", "BY", "DO", "GO", "HE", "IF", "IN", "IS", "IT", "ME",
  "MY", "NO", "OF", "OH", "ON", "OR", "SO", "TO", "UP", "US", "WE", "ALL", "AND", "ANY", "ARE",
  "BAD", "BIG", "BOY", "BUT", "CAN", "CAR", "DAY", "DID", "DOG", "END", "FAR", "FOR", "GET",
  "GOT", "HAD", "HAS", "HER", "HIM", "HIS", "HOT", "HOW", "ITS", "LET", "LOT", "MAN", "MAY",
  "NEW", "NOT", "NOW", "OFF", "OLD", "ONE", "OUR", "OUT", "OWN", "PUT", "RED", "RUN", "SAW",
  "SAY", "SEE", "SET", "SHE", "SIT", "SUN", "TEN", "THE", "TOO", "TOP", "TRY", "TWO", "USE",
  "WAS", "WAY", "WHO", "WHY", "WIN", "YES", "YET", "YOU", "BOX", "BUY", "CUT", "EAT", "FUN",
  "GOD",
};

// Initialisms written in mixed case: as written, and the letters said.
struct MixedRow {
  std::string_view written;
  std::string_view letters;
};
constexpr MixedRow MixedInitialisms[] = {
  {"PhD", "P H D"},      // doctorate
  {"MSc", "M S C"},      // degrees
  {"BSc", "B S C"},      // ...
  {"iOS", "I O S"},      // systems
  {"macOS", "mac O S"},  // ...
  {"TVs", "T Vs"},       // plural of a spelled one
};

// Consonant pairs and triples that begin English words.
constexpr std::string_view Onsets[] = {
  "bl", "br", "ch", "cl", "cr", "dr", "dw", "fl", "fr", "gl", "gn", "gr", "kl", "kn", "kr",
  "ph", "pl", "pr", "ps", "sc", "sh", "sk", "sl", "sm", "sn", "sp", "st", "sw", "th", "tr",
  "tw", "wh", "wr", "sch", "scr", "shr", "spl", "spr", "str", "thr",
};
// clang-format on

template <size_t N>
bool listed(const std::string_view (&list)[N], std::string_view word) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool isVowel(char c) {
  c = static_cast<char>(c | 0x20);
  return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

}  // namespace

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isWord(std::string_view text) {
  if (text.empty() || !isLetter(text.front()) || !isLetter(text.back())) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return isLetter(c) || c == '\''; });
}

bool isAllCaps(std::string_view text) {
  return text.size() >= 2 && std::all_of(text.begin(), text.end(), isUpper);
}

bool isCapitalized(std::string_view text) {
  return !text.empty() && isUpper(text[0]);
}

std::string lowercase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (isUpper(c)) c = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

std::string spellLetters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (!isLetter(c)) continue;
    if (!out.empty()) out += ' ';
    out += isLower(c) ? static_cast<char>(c - ('a' - 'A')) : c;
  }
  return out;
}

bool isPronounceable(std::string_view letters) {
  const std::string w = lowercase(letters);
  if (w.size() < 2) return false;
  if (std::none_of(w.begin(), w.end(), isVowel)) return false;
  size_t lead = 0;
  while (lead < w.size() && !isVowel(w[lead])) ++lead;
  if (lead >= 2 && !listed(Onsets, std::string_view(w).substr(0, lead))) return false;
  // A word ends in at most two consonants, or in one of the usual clusters of three.
  size_t tail = 0;
  while (tail < w.size() && !isVowel(w[w.size() - 1 - tail])) ++tail;
  static constexpr std::string_view Codas[] = {"nds", "nts", "rst", "ngs", "nks", "rts", "sts",
                                               "lds", "mps", "nch", "tch", "rch", "rth", "ght",
                                               "sks", "xts", "rds", "rks", "lts", "nth", "sts"};
  if (tail >= 3 && std::find(std::begin(Codas), std::end(Codas),
                             std::string_view(w).substr(w.size() - 3)) == std::end(Codas)) {
    return false;
  }
  // Four consonants in a row, or three vowels, are not said in one breath.
  size_t consonants = 0, vowels = 0;
  for (char c : w) {
    consonants = isVowel(c) ? 0 : consonants + 1;
    vowels = isVowel(c) && c != 'y' ? vowels + 1 : 0;
    if (consonants >= 4 || vowels >= 3) return false;
  }
  return true;
}

bool saysCapitalsAsWord(std::string_view caps, bool afterDeterminer, const WordKnown* known) {
  if (listed(WordAcronyms, caps)) return true;
  if (listed(CommonShortWords, caps)) return !afterDeterminer;
  if (listed(SpelledInitialisms, caps)) return false;
  if (caps.size() >= 3 && known != nullptr && *known && (*known)(caps)) return true;
  return caps.size() >= 4 && isPronounceable(caps);
}

std::string mixedCaseInitialism(std::string_view text) {
  for (const MixedRow& row : MixedInitialisms) {
    if (row.written == text) return std::string(row.letters);
  }
  return "";
}

std::string letterRunWords(std::string_view letters, bool afterDeterminer, const WordKnown* known) {
  if (letters.size() > LongestSpokenWord) {
    std::string out;
    for (size_t k = 0; k < letters.size(); k += LongestSpokenWord / 2) {
      if (!out.empty()) out += ' ';
      out += letterRunWords(letters.substr(k, LongestSpokenWord / 2), afterDeterminer, known);
    }
    return out;
  }
  if (letters.size() == 1) return std::string(letters);
  const std::string mixed = mixedCaseInitialism(letters);
  if (!mixed.empty()) return mixed;
  if (isAllCaps(letters)) {
    return saysCapitalsAsWord(letters, afterDeterminer, known) ? lowercase(letters)
                                                               : spellLetters(letters);
  }
  // Written in small letters, only a word without any vowel is spelled ("ls", "cd"), unless
  // it is one of four letters that the dictionary lists ("Ctrl").
  if (letters.size() <= 4 && std::none_of(letters.begin(), letters.end(), isVowel) &&
      !(letters.size() == 4 && known != nullptr && *known && (*known)(letters))) {
    return spellLetters(letters);
  }
  return std::string(letters);
}

}  // namespace lofivox
