// The operator table and the readings that choose between its words.
#include "normalizer/Arithmetic.h"

#include <cstdlib>
#include <vector>

#include "normalizer/Numbers.h"

namespace lofivox {

namespace {

struct OperatorRow {
  std::string_view written;  // UTF-8
  std::string_view said;     // between two numbers
  bool relation;             // compares or equates: the sum before it is one side
};

// One row per operator; "-" and "x" have other words in a range and between sizes.
// clang-format off
constexpr OperatorRow Operators[] = {
  {"+", "plus", false},                                        // plus
  {"-", "minus", false},                                       // hyphen-minus, and the dashes folded to it
  {"*", "times", false},                                       // asterisk
  {"x", "times", false},                                       // letter x between numbers
  {"\xC3\x97", "times", false},                                // × multiplication sign
  {"/", "divided by", false},                                  // slash between spaced numbers
  {"\xC3\xB7", "divided by", false},                           // ÷ division sign
  {"^", "to the power of", false},                             // circumflex accent
  {"=", "equals", true},                                       // equals sign
  {"==", "equals", true},                                      // as in code
  {"<", "is less than", true},                                 // less-than sign
  {">", "is greater than", true},                              // greater-than sign
  {"<=", "is less than or equal to", true},                    // as in code
  {">=", "is greater than or equal to", true},                 // ...
  {"!=", "is not equal to", true},                             // ...
  {"\xE2\x89\xA4", "is less than or equal to", true},          // ≤
  {"\xE2\x89\xA5", "is greater than or equal to", true},       // ≥
  {"\xE2\x89\xA0", "is not equal to", true},                   // ≠
  {"\xE2\x89\x88", "is approximately", true},                  // ≈
};
// clang-format on

const OperatorRow* operatorRow(std::string_view op) {
  for (const OperatorRow& row : Operators) {
    if (row.written == op) return &row;
  }
  return nullptr;
}

// The signs a product is written with and how each is said.
struct ProductSign {
  std::string_view written;
  std::string_view said;
};
constexpr ProductSign ProductSigns[] = {
    {"x", "by"}, {"\xC3\x97", "times"}, {"*", "times"}, {"^", "to the power of"}};

bool isUnsigned(std::string_view s) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9' && !decimalWords(s).empty();
}

}  // namespace

bool isOperator(std::string_view op) {
  return operatorRow(op) != nullptr;
}

bool isRelation(std::string_view op) {
  const OperatorRow* row = operatorRow(op);
  return row != nullptr && row->relation;
}

std::string_view operatorWords(std::string_view op, bool range, bool dimensions) {
  if (op == "-" && range) return "to";
  if (op == "x" && dimensions) return "by";
  const OperatorRow* row = operatorRow(op);
  return row != nullptr ? row->said : "";
}

bool quantityValue(std::string_view text, double& value) {
  std::string digits;
  for (char c : text) {
    if ((c >= '0' && c <= '9') || c == '.' || (c == '-' && digits.empty())) {
      digits += c;
    } else if (c != ',' && c != '%' && c != '$' && static_cast<unsigned char>(c) < 0x80) {
      return false;  // letters and other signs: no plain quantity
    }
  }
  if (digits.empty() || digits == "-") return false;
  char* end = nullptr;
  value = std::strtod(digits.c_str(), &end);
  return end != nullptr && *end == '\0';
}

std::string productWords(std::string_view text) {
  for (const ProductSign& sign : ProductSigns) {
    std::vector<std::string_view> parts;
    for (size_t i = 0; i <= text.size();) {
      size_t at = text.find(sign.written, i);
      if (at == std::string_view::npos) at = text.size();
      parts.push_back(text.substr(i, at - i));
      i = at + sign.written.size();
    }
    if (parts.size() < 2 || parts[0] == "0") continue;  // "0x1F" is hexadecimal
    std::string out;
    bool numbers = true;
    for (std::string_view p : parts) {
      numbers = numbers && isUnsigned(p);
      if (!out.empty()) out += " " + std::string(sign.said) + " ";
      out += decimalWords(p);
    }
    if (numbers) return out;
  }
  return "";
}

}  // namespace lofivox
