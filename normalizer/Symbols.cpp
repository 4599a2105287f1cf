// The sign names.
#include "normalizer/Symbols.h"

#include <iterator>

namespace lofivox {

namespace {

struct SymbolRow {
  std::string_view sign;  // UTF-8
  std::string_view name;  // as a careful reader says it
};

// One row per sign. Quotation marks and brackets are absent: they are not read aloud.
// clang-format off
constexpr SymbolRow Symbols[] = {
  {"&", "and"},                    // ampersand
  {"@", "at"},                     // at sign
  {"+", "plus"},                   // plus
  {"=", "equals"},                 // equals
  {"%", "percent"},                // percent
  {"#", "number"},                 // number sign (before a number; "hash" elsewhere)
  {"~", "tilde"},                  // tilde
  {"*", "star"},                   // asterisk
  {"/", "slash"},                  // slash
  {"\\", "backslash"},             // backslash
  {"|", "vertical bar"},           // vertical bar
  {"^", "caret"},                  // circumflex accent
  {"_", "underscore"},             // low line
  {"<", "less than"},              // less-than sign
  {">", "greater than"},           // greater-than sign
  {"$", "dollars"},                // dollar sign without a number
  {"\xC2\xB0", "degrees"},         // ° degree sign
  {"\xC3\x97", "times"},           // × multiplication sign
  {"\xC3\xB7", "divided by"},      // ÷ division sign
  {"\xC2\xB1", "plus or minus"},   // ± plus-minus sign
  {"\xC2\xA9", "copyright"},       // © copyright sign
  {"\xC2\xAE", "registered"},      // ® registered sign
  {"\xE2\x84\xA2", "trademark"},   // ™ trade mark sign
  {"\xC2\xA7", "section"},         // § section sign
  {"\xC2\xA3", "pounds"},          // £ pound sign without a number
  {"\xE2\x82\xAC", "euros"},       // € euro sign without a number
  {"\xC2\xA2", "cents"},           // ¢ cent sign without a number
  {"\xC2\xA5", "yen"},             // ¥ yen sign without a number
  {"\xE2\x82\xB9", "rupees"},     // ₹ rupee sign without a number
  {"\xC2\xBD", "one half"},        // ½
  {"\xC2\xBC", "one quarter"},     // ¼
  {"\xC2\xBE", "three quarters"},  // ¾
  {"\xC2\xB5", "mu"},              // µ micro sign, alone the Greek letter
  {"\xCE\xA9", "omega"},           // Ω, alone the Greek letter
  {"\xC2\xB2", "squared"},         // ² superscript two
  {"\xC2\xB3", "cubed"},           // ³ superscript three
  {"\xE2\x89\xA4", "less than or equal to"},     // ≤
  {"\xE2\x89\xA5", "greater than or equal to"},  // ≥
  {"\xE2\x89\xA0", "not equal to"},              // ≠
  {"\xE2\x89\x88", "approximately"},             // ≈
  {"!", "exclamation mark"},       // inside a token only: at its end it is punctuation
  {"?", "question mark"},          // ...
  {":", "colon"},                  // ...
  {";", "semicolon"},              // ...
  {",", "comma"},                  // ...
};
// clang-format on

}  // namespace

std::string_view symbolName(std::string_view text, size_t* length) {
  for (const SymbolRow& row : Symbols) {
    if (text.substr(0, row.sign.size()) == row.sign) {
      if (length != nullptr) *length = row.sign.size();
      return row.name;
    }
  }
  if (length != nullptr) *length = 0;
  return "";
}

std::string symbolWords(std::string_view signs) {
  std::string out;
  while (!signs.empty()) {
    size_t n = 0;
    const std::string_view name = symbolName(signs, &n);
    if (n == 0) {
      signs.remove_prefix(1);
      continue;
    }
    if (!out.empty()) out += ' ';
    out += name;
    signs.remove_prefix(n);
  }
  return out;
}

}  // namespace lofivox
