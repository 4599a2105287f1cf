// Arithmetic and comparisons written between numbers: the operators said as such ("10 - 3 =
// 7" -> "ten minus three equals seven", "5 > 3" -> "five is greater than three"), a spaced
// dash between a smaller and a larger number said as a range, "x" between sizes said "by".
// Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// Whether `op` is an operator of arithmetic or comparison written alone: + - * x × / ÷ = ==
// < > <= >= != ≤ ≥ ≠ ≈ ^.
bool isOperator(std::string_view op);

// Whether `op` compares or equates ("=", "<", ">=", ...).
bool isRelation(std::string_view op);

// How operator `op` is said. `range`: "-" between a number and a larger one with no other
// operator is "to"; `dimensions`: "x" between sizes is "by" (in a sum with an equals sign it is
// "times").
std::string_view operatorWords(std::string_view op, bool range, bool dimensions);

// The value of a number as written, its currency sign, thousands separators and percent
// sign aside; false when `text` holds no such number.
bool quantityValue(std::string_view text, double& value);

// A product written without blanks: sizes "3x5", "1920x1080", "2x4x8" ("three by five"),
// "3*4" and "5×3" ("three times four"), a power "2^10" ("two to the power of ten"); "" when
// `text` is not one.
std::string productWords(std::string_view text);

}  // namespace lofivox
