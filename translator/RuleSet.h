// The pronunciation rules in their stored form: letter groups A..Z behind group markers,
// and the symbol group behind its dummy rule. Bit 7 marks each rule's last byte.
// Tested by tests/RuleSet_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lofivox {

extern const uint8_t* const letterRules;
extern const size_t letterRulesSize;
extern const uint8_t* const symbolRules;
extern const size_t symbolRulesSize;
extern const uint16_t letterGroupStart[26];  // position of each letter's "]" in letterRules

}  // namespace lofivox
