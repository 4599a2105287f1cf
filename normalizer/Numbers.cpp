// Number words: the cardinal scale, ordinal endings, years and Roman numerals.
#include "normalizer/Numbers.h"

#include <iterator>

namespace lofivox {

namespace {

// clang-format off
const char* const Units[20] = {
  "zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",              // 0..9
  "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",        // 10..17
  "eighteen", "nineteen",                                                                       // 18..19
};
// Indexed by the tens digit. The first two entries stay empty because appendHundreds takes numbers
// below 20 from Units.
const char* const Tens[10] = {
  "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety",        // 0..90
};

// The scale words, largest first: value and name.
struct ScaleRow {
  uint64_t value;
  const char* name;
};
// The order matters: cardinalWords goes through the rows once and passes on only the remainder.
constexpr ScaleRow Scale[] = {
  {1'000'000'000'000, "trillion"},  // 10^12
  {1'000'000'000, "billion"},       // 10^9
  {1'000'000, "million"},           // 10^6
  {1'000, "thousand"},              // 10^3
};

// Cardinal words whose ordinal is not the cardinal plus "th": cardinal, ordinal.
struct OrdinalRow {
  const char* cardinal;
  const char* ordinal;
};
constexpr OrdinalRow IrregularOrdinals[] = {
  {"one", "first"},     // 1
  {"two", "second"},    // 2
  {"three", "third"},   // 3
  {"five", "fifth"},    // 5
  {"eight", "eighth"},  // 8 (the t is not doubled)
  {"nine", "ninth"},    // 9 (the e goes)
};
// clang-format on

void append(std::string& out, std::string_view word) {
  if (word.empty()) return;
  if (!out.empty()) out += ' ';
  out += word;
}

// 1..999.
void appendHundreds(std::string& out, unsigned n) {
  // Zero appends nothing, which lets cardinalWords pass an empty remainder: 5000 is just "five
  // thousand". From 2000 up, the index would run past the end of Units.
  if (n >= 100) {
    append(out, Units[n / 100]);
    append(out, "hundred");
    n %= 100;
  }
  if (n >= 20) {
    append(out, Tens[n / 10]);
    if (n % 10) append(out, Units[n % 10]);
  } else if (n > 0) {
    append(out, Units[n]);
  }
}

}  // namespace

bool isDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool parseCardinal(std::string_view digits, uint64_t& value) {
  if (!isDigits(digits)) return false;
  size_t i = 0;
  while (i + 1 < digits.size() && digits[i] == '0') ++i;  // leading zeros say nothing
  // Fifteen digits reach exactly LargestCardinal, so the sum below cannot overflow. `value` is
  // still untouched when this returns false.
  if (digits.size() - i > 15) return false;
  value = 0;
  for (; i < digits.size(); ++i) value = value * 10 + static_cast<uint64_t>(digits[i] - '0');
  return value <= LargestCardinal;
}

bool isGroupedNumber(std::string_view text) {
  if (isDigits(text)) return true;
  const size_t comma = text.find(',');
  // The first group has one to three digits, so "1234,567" fails.
  if (comma == 0 || comma == std::string_view::npos || comma > 3) return false;
  if (!isDigits(text.substr(0, comma))) return false;
  // Each step must land on a comma with three digits behind it. In "1,234,567" the commas are at 1
  // and 5 and i ends at 9; in "1,2345" the step to 5 finds a digit and fails.
  for (size_t i = comma; i < text.size(); i += 4) {
    if (text[i] != ',' || i + 4 > text.size() || !isDigits(text.substr(i + 1, 3))) return false;
  }
  return true;
}

std::string cardinalWords(uint64_t value) {
  if (value == 0) return "zero";
  std::string out;
  for (const ScaleRow& row : Scale) {
    if (value >= row.value) {
      // For values up to LargestCardinal the quotient stays below 1000, as appendHundreds
      // requires: 1234 gives 1 for "thousand" and leaves 234.
      appendHundreds(out, static_cast<unsigned>(value / row.value));
      append(out, row.name);
      value %= row.value;
    }
  }
  appendHundreds(out, static_cast<unsigned>(value));
  return out;
}

std::string numberWords(std::string_view digits) {
  uint64_t value = 0;
  if (parseCardinal(digits, value)) return cardinalWords(value);
  // Too long for a cardinal: each digit is said, leading zeros included.
  return digitWords(digits, false);
}

std::string ordinalOf(std::string_view cardinal) {
  const size_t space = cardinal.rfind(' ');
  // Starts behind the last space, so the part kept for "twenty one" is "twenty " with its space,
  // and the ordinal can be added directly.
  const size_t start = space == std::string_view::npos ? 0 : space + 1;
  const std::string_view last = cardinal.substr(start);
  std::string out(cardinal.substr(0, start));
  for (const OrdinalRow& row : IrregularOrdinals) {
    if (last == row.cardinal) return out + row.ordinal;
  }
  if (last == "twelve") return out + "twelfth";
  if (last.size() > 1 && last.back() == 'y') {
    return out + std::string(last.substr(0, last.size() - 1)) + "ieth";  // twenty -> twentieth
  }
  return out + std::string(last) + "th";
}

std::string ordinalWords(uint64_t value) {
  return ordinalOf(cardinalWords(value));
}

std::string digitWords(std::string_view digits, bool zeroAsOh) {
  std::string out;
  for (char c : digits) {
    if (c < '0' || c > '9') continue;
    append(out, c == '0' && zeroAsOh ? "oh" : Units[c - '0']);
  }
  return out;
}

std::string decimalWords(std::string_view text) {
  std::string out;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    out = text[0] == '-' ? "minus" : "plus";
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (point != std::string_view::npos && !isDigits(fraction)) return "";
  // Rejects "" and a lone sign, while ".5" goes on and becomes "point five".
  if (whole.empty() && point == std::string_view::npos) return "";
  if (!whole.empty()) {
    if (!isGroupedNumber(whole)) return "";
    std::string digits;
    for (char c : whole) {
      if (c != ',') digits += c;
    }
    append(out, numberWords(digits));
  }
  if (point != std::string_view::npos) {
    append(out, "point");
    append(out, digitWords(fraction, false));
  }
  return out;
}

std::string yearWords(unsigned year) {
  if (year == 0 || year > 9999) return cardinalWords(year);
  // 2005 splits into 20 and 5 and is said as a cardinal because 20 ends in 0; 1905 splits into 19
  // and 5 and becomes "nineteen oh five".
  const unsigned high = year / 100, low = year % 100;
  // Whole thousands and the first years of a millennium are said as cardinals.
  if (year < 1000 || year % 1000 == 0 || (high % 10 == 0 && low < 10)) {
    return cardinalWords(year);
  }
  // The year is at least 1000 here, so `high` is 10 to 99.
  std::string out = cardinalWords(high);
  if (low == 0) {
    append(out, "hundred");
  } else if (low < 10) {
    append(out, "oh");
    append(out, Units[low]);
  } else {
    append(out, cardinalWords(low));
  }
  return out;
}

std::string versionWords(std::string_view text, size_t groups) {
  std::string out;
  size_t count = 0;
  // `<=` gives a trailing dot one more round, whose empty group fails the digit test: "1.2."
  // returns "". Without a trailing dot, i ends at size + 1.
  for (size_t i = 0; i <= text.size(); ++count) {
    size_t dot = text.find('.', i);
    if (dot == std::string_view::npos) dot = text.size();
    const std::string_view group = text.substr(i, dot - i);
    if (!isDigits(group) || group.size() > 6) return "";
    if (count > 0) append(out, "point");
    // "1.05.2" says its middle group as "zero five"; a lone "0" goes to numberWords.
    append(out,
           group.size() > 1 && group[0] == '0' ? digitWords(group, false) : numberWords(group));
    i = dot + 1;
  }
  // The loop header counts each finished group, so "1.2" has 2 and fails the default of 3.
  return count >= groups ? out : "";
}

std::string pluralOf(std::string_view words) {
  std::string out(words);
  if (out.empty()) return out;
  if (out.back() == 'y') {
    out.back() = 'i';
    return out + "es";
  }
  if (out.back() == 'x') return out + "es";  // six -> sixes
  return out + "s";
}

unsigned romanValue(std::string_view text) {
  // The longest numeral up to 3999 is MMMDCCCLXXXVIII, 3888, with 15 letters.
  if (text.empty() || text.size() > 15) return 0;
  auto digit = [](char c) -> int {
    switch (c) {
      case 'I':
        return 1;
      case 'V':
        return 5;
      case 'X':
        return 10;
      case 'L':
        return 50;
      case 'C':
        return 100;
      case 'D':
        return 500;
      case 'M':
        return 1000;
      default:
        return 0;
    }
  };
  int total = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int v = digit(text[i]);
    if (v == 0) return 0;
    const int next = i + 1 < text.size() ? digit(text[i + 1]) : 0;
    // A smaller digit before a larger one is subtracted: XIV is 10 - 1 + 5 = 14.
    total = next > v ? total - v : total + v;
  }
  // The upper bound is needed because the check below would write 4000 back as MMMM and accept it.
  if (total <= 0 || total > 3999) return 0;
  // Only the usual form counts: writing the value back must give the same letters.
  static constexpr struct {
    unsigned value;
    const char* letters;
  } Forms[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
               {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
  std::string back;
  unsigned rest = static_cast<unsigned>(total);
  // Largest first, with the subtractive pairs in their places: IIII adds up to 4, is written back
  // as IV and so gives 0.
  for (const auto& form : Forms) {
    while (rest >= form.value) {
      back += form.letters;
      rest -= form.value;
    }
  }
  return back == text ? static_cast<unsigned>(total) : 0;
}

}  // namespace lofivox
