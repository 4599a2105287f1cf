// Sums of money said as words: "$42.50" -> "forty two dollars and fifty cents", "$1.2
// million" -> "one point two million dollars", "£20", "€10", "5¢". Tested by
// tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// Whether `text` starts with a currency sign ($, £, €, ¥, ₹) followed by a digit.
bool startsWithCurrency(std::string_view text);

// A sum written with its sign ("$42.50", "€10", "5¢", "$5M"); `scale`, when not empty, is the
// word written after it ("million"), said before the currency. "" when `text` is no sum.
std::string moneyWords(std::string_view text, std::string_view scale = "");

// Whether `word` is a scale word that a sum may take after it ("thousand" .. "trillion").
bool isScaleWord(std::string_view word);

}  // namespace lofivox
