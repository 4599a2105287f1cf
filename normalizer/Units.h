// Units of measurement after a number: one table both spots and expands them ("km" ->
// "kilometer"/"kilometers"), case folded in code; SI prefixes before a base unit ("µm",
// "ns", "GHz", "TiB"), quotients ("m/s"), squares and cubes ("m²", "sq ft"), feet and inches
// (6'2"). Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// The unit written `text` (its period, if any, peeled already), said for a quantity that is
// one (`singular`) or not; "" when no row matches.
std::string unitWords(std::string_view text, bool singular);

// An area or a volume written in two words, "sq ft", "sq. m", "cu in": "square feet",
// "cubic inches"; "" when `power` is not "sq" or "cu" or `unit` is no unit of length.
std::string areaUnitWords(std::string_view power, std::string_view unit, bool singular);

// Feet and inches with their marks: 6'2" "six feet two inches", 5' "five feet", 12"
// "twelve inches", 5'11 "five feet eleven inches"; `singular` before the noun they describe
// ("a six foot fence"). "" when `text` is not that.
std::string feetInchesWords(std::string_view text, bool singular = false);

}  // namespace lofivox
