// The names of characters and keys, and spelling by them. Tested by
// tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/Names.h"

#include <cstdint>
#include <iterator>

#include "lofivox/lofivox.h"

namespace lofivox::speechd {

namespace {

struct NameRow {
  std::string_view character;  // UTF-8
  std::string_view words;      // spelled so that the letter rules read it as said
};

// Letters, digits and the ASCII symbols, then the characters beyond ASCII that screen
// readers meet most. The respellings ("ay", "jee", "uh pos truh fee") are there because the
// letter rules read the plain words otherwise ("a" as the article).
constexpr NameRow CharacterNames[] = {
    {"a", "ay"},
    {"b", "bee"},
    {"c", "see"},
    {"d", "dee"},
    {"e", "ee"},
    {"f", "eff"},
    {"g", "jee"},
    {"h", "aitch"},
    {"i", "eye"},
    {"j", "jay"},
    {"k", "kay"},
    {"l", "el"},
    {"m", "em"},
    {"n", "en"},
    {"o", "oh"},
    {"p", "pee"},
    {"q", "cue"},
    {"r", "ar"},
    {"s", "ess"},
    {"t", "tee"},
    {"u", "you"},
    {"v", "vee"},
    {"w", "double you"},
    {"x", "ex"},
    {"y", "why"},
    {"z", "zee"},
    {"0", "zero"},
    {"1", "one"},
    {"2", "two"},
    {"3", "three"},
    {"4", "four"},
    {"5", "five"},
    {"6", "six"},
    {"7", "seven"},
    {"8", "eight"},
    {"9", "nine"},
    {" ", "space"},
    {"\t", "tab"},
    {"\n", "new line"},
    {"!", "exclamation"},
    {"\"", "quote"},
    {"#", "number"},
    {"$", "dollar"},
    {"%", "percent"},
    {"&", "and"},
    {"'", "uh pos truh fee"},
    {"(", "left paren"},
    {")", "right paren"},
    {"*", "star"},
    {"+", "plus"},
    {",", "comma"},
    {"-", "dash"},
    {".", "dot"},
    {"/", "slash"},
    {":", "colon"},
    {";", "semicolon"},
    {"<", "less than"},
    {"=", "equals"},
    {">", "greater than"},
    {"?", "question"},
    {"@", "at"},
    {"[", "left bracket"},
    {"\\", "backslash"},
    {"]", "right bracket"},
    {"^", "caret"},
    {"_", "under line"},
    {"`", "grave"},
    {"{", "left brace"},
    {"|", "bar"},
    {"}", "right brace"},
    {"~", "till duh"},
    {"\u00a0", "space"},               // no-break space
    {"\u00a3", "pound"},               // £
    {"\u00a9", "copyright"},           // ©
    {"\u00b0", "degree"},              // °
    {"\u00e9", "ee acute"},            // é
    {"\u00e8", "ee grave"},            // è
    {"\u00e0", "ay grave"},            // à
    {"\u00e7", "see cedilla"},         // ç
    {"\u00f1", "en tilde"},            // ñ
    {"\u00fc", "you umlaut"},          // ü
    {"\u00f6", "oh umlaut"},           // ö
    {"\u00e4", "ay umlaut"},           // ä
    {"\u00df", "sharp ess"},           // ß
    {"\u2013", "en dash"},             // –
    {"\u2014", "em dash"},             // —
    {"\u2018", "left quote"},          // ‘
    {"\u2019", "right quote"},         // ’
    {"\u201c", "left double quote"},   // “
    {"\u201d", "right double quote"},  // ”
    {"\u2022", "bullet"},              // •
    {"\u2026", "ellipsis"},            // …
    {"\u20ac", "euro"},                // €
};

// Key names of SSIP that are not single characters, lower case; "f1".."f24" and "kp-" keys
// are read by keyName.
constexpr NameRow KeyNames[] = {
    {"ctrl", "control"},
    {"control", "control"},
    {"alt", "alt"},
    {"shift", "shift"},
    {"meta", "meta"},
    {"super", "super"},
    {"hyper", "hyper"},
    {"window", "window"},
    {"space", "space"},
    {"underscore", "under line"},
    {"double-quote", "double quote"},
    {"backspace", "back space"},
    {"break", "break"},
    {"delete", "delete"},
    {"down", "down"},
    {"end", "end"},
    {"enter", "enter"},
    {"escape", "escape"},
    {"home", "home"},
    {"insert", "insert"},
    {"left", "left"},
    {"menu", "menu"},
    {"next", "page down"},
    {"num-lock", "num lock"},
    {"pause", "pause"},
    {"print", "print"},
    {"prior", "page up"},
    {"return", "return"},
    {"right", "right"},
    {"scroll-lock", "scroll lock"},
    {"caps-lock", "caps lock"},
    {"tab", "tab"},
    {"up", "up"},
    {"kp-enter", "keypad enter"},
    {"kp-*", "keypad star"},
    {"kp-+", "keypad plus"},
    {"kp--", "keypad minus"},
    {"kp-.", "keypad dot"},
    {"kp-/", "keypad slash"},
};

// Function keys are numbered up to 24; the reader says "12" digit by digit.
constexpr std::string_view NumberWords[] = {
    "zero",       "one",        "two",          "three",       "four",     "five",     "six",
    "seven",      "eight",      "nine",         "ten",         "eleven",   "twelve",   "thirteen",
    "fourteen",   "fifteen",    "sixteen",      "seventeen",   "eighteen", "nineteen", "twenty",
    "twenty one", "twenty two", "twenty three", "twenty four",
};

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

const NameRow* findRow(const NameRow* begin, const NameRow* end, std::string_view key) {
  for (const NameRow* row = begin; row != end; ++row) {
    if (row->character == key) return row;
  }
  return nullptr;
}

std::string_view tableName(std::string_view character) {
  const NameRow* row = findRow(std::begin(CharacterNames), std::end(CharacterNames), character);
  return row != nullptr ? row->words : std::string_view();
}

// 1..24 for "f1".."f24", else 0.
int functionKeyNumber(std::string_view key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'f') return 0;
  int number = 0;
  for (char c : key.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  constexpr int Largest = static_cast<int>(std::size(NumberWords)) - 1;
  return key[1] != '0' && number <= Largest ? number : 0;
}

}  // namespace

size_t characterLength(std::string_view text) {
  if (text.empty()) return 0;
  const uint8_t lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 1;
  if (length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i) {
    if ((static_cast<uint8_t>(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

NamedCharacter characterName(std::string_view text) {
  const std::string_view character = text.substr(0, characterLength(text));
  NamedCharacter named;
  if (character.size() == 1 && character[0] >= 'A' && character[0] <= 'Z') {
    named.capital = true;
    named.words = tableName(std::string(1, lower(character[0])));
    return named;
  }
  const std::string_view words = tableName(character);
  if (!words.empty()) {
    named.words = words;
    return named;
  }
  // Past the table: accented letters, other scripts and ideographs by the library's names,
  // else the character as it is, for the reader to say.
  const CharacterName library = nameCharacter(character);
  named.words = library.words.empty() ? std::string(character) : library.words;
  named.capital = library.capital;
  return named;
}

std::vector<NamedCharacter> spellOut(std::string_view text) {
  std::vector<NamedCharacter> out;
  while (!text.empty()) {
    const size_t length = characterLength(text);
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    if (character == " " || character == "\t" || character == "\n" || character == "\r") {
      // Between words a pause, said once.
      if (!out.empty() && !out.back().words.empty()) out.push_back({});
      continue;
    }
    out.push_back(characterName(character));
  }
  return out;
}

std::string keyName(std::string_view key) {
  // A name that is a key of its own wins over splitting it at "_", so that "_" said
  // alone stays the character; otherwise modifiers and key are joined by "_".
  std::vector<std::string_view> parts;
  if (key.size() == 1 || findRow(std::begin(KeyNames), std::end(KeyNames), lowered(key))) {
    parts.push_back(key);
  } else {
    size_t start = 0;
    while (start <= key.size()) {
      size_t underscore = key.find('_', start);
      if (underscore == std::string_view::npos) underscore = key.size();
      // "ctrl__" is control and the underscore key itself.
      if (underscore == start && underscore < key.size() && underscore + 1 == key.size()) {
        parts.push_back(key.substr(underscore, 1));
        break;
      }
      if (underscore > start) parts.push_back(key.substr(start, underscore - start));
      start = underscore + 1;
    }
  }
  std::string words;
  for (std::string_view part : parts) {
    std::string said;
    const std::string low = lowered(part);
    if (const NameRow* row = findRow(std::begin(KeyNames), std::end(KeyNames), low)) {
      said = row->words;
    } else if (const int number = functionKeyNumber(low); number > 0) {
      said = "eff " + std::string(NumberWords[number]);
    } else if (low.size() == 4 && low.compare(0, 3, "kp-") == 0 && low[3] >= '0' && low[3] <= '9') {
      said = "keypad " + std::string(tableName(low.substr(3)));
    } else if (characterLength(part) == part.size()) {
      said = characterName(part).words;
    } else {
      said = soundIconWords(part);
    }
    if (said.empty()) continue;
    if (!words.empty()) words += ' ';
    words += said;
  }
  return words;
}

std::string soundIconWords(std::string_view icon) {
  std::string words(icon);
  for (char& c : words) {
    if (c == '_' || c == '-') c = ' ';
  }
  return words;
}

}  // namespace lofivox::speechd
