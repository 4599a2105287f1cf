// Units of measurement after a number: one table both spots and expands them ("km" ->
// "kilometer"/"kilometers"), case folded in code. Tested by tests/Normalizer_test.cpp.
#pragma once

#include <string>
#include <string_view>

namespace lofivox {

// The unit written `text` (its period, if any, peeled already), said for a quantity that is
// one (`singular`) or not; "" when no row matches.
std::string unitWords(std::string_view text, bool singular);

}  // namespace lofivox
