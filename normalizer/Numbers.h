// Numbers said as words: cardinals, ordinals, decimals, years, digit strings and Roman
// numerals; string in, words out (space-separated). Tested by tests/Normalizer_test.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lofivox {

constexpr uint64_t LargestCardinal = 999'999'999'999'999;  // "nine hundred ... trillion ..."

// True when `text` is one or more ASCII digits.
bool isDigits(std::string_view text);

// The value of a digit string without separators; false when it is not one or is larger than
// LargestCardinal.
bool parseCardinal(std::string_view digits, uint64_t& value);

// Digits with or without thousands separators ("1,234,567", "56000"), without a sign.
bool isGroupedNumber(std::string_view text);

// "forty two", "one thousand two hundred thirty four"; 0 is "zero".
std::string cardinalWords(uint64_t value);

// A digit string of any length as a cardinal when it fits, else digit by digit.
std::string numberWords(std::string_view digits);

// The last word of a cardinal made ordinal: "twenty one" -> "twenty first".
std::string ordinalOf(std::string_view cardinal);

// "first", "twenty second", "one hundredth".
std::string ordinalWords(uint64_t value);

// Each digit said alone; `zeroAsOh` says 0 as "oh" (phone numbers), else "zero".
std::string digitWords(std::string_view digits, bool zeroAsOh);

// A number as written: sign, separators and a decimal part ("-1,234.56" -> "minus one
// thousand two hundred thirty four point five six"); "" when `text` is not one.
std::string decimalWords(std::string_view text);

// A year the way it is said: 1066 "ten sixty six", 1900 "nineteen hundred", 2005 "two
// thousand five", 2019 "twenty nineteen". Values 1..9999.
std::string yearWords(unsigned year);

// A dotted version number, each group said as a number: "1.2.3" -> "one point two point
// three", "3.10.1" -> "three point ten point one"; a group with a leading zero digit by digit.
// At least `groups` groups (a plain decimal has two); "" when `text` is not one.
std::string versionWords(std::string_view text, size_t groups = 3);

// The plural of a number's last word, for decades: "nineteen ninety" -> "nineteen nineties".
std::string pluralOf(std::string_view words);

// The value of an upper-case Roman numeral in its usual form (IV, not IIII), 0 when `text` is
// not one.
unsigned romanValue(std::string_view text);

}  // namespace lofivox
