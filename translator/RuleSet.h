// The pronunciation rules in their stored form: letter groups A..Z behind group markers,
// and the symbol group behind its dummy rule. Bit 7 marks each rule's last byte.
// Tested by tests/RuleSet_test.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lofivox {

constexpr uint8_t LastRuleByte = 0x80;  // bit 7: the last byte of a rule, or a marker's letter
constexpr uint8_t GroupMarker = ']';    // opens a letter group, followed by letter | LastRuleByte

extern const uint8_t* const letterRules;  // group markers and rules of the letters A..Z
extern const size_t letterRulesSize;      // bytes in letterRules
extern const uint8_t* const symbolRules;  // dummy rule "(A)=", then the digit and mark rules
extern const size_t symbolRulesSize;      // bytes in symbolRules
extern const std::array<uint16_t, 26> letterGroupStart;  // each letter's "]" in letterRules

}  // namespace lofivox
