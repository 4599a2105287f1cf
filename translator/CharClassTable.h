// Character classes of the working copy's codes 0..95, one bit per class.
#pragma once

#include <cstdint>

namespace lofivox {

enum CharClass : uint8_t {
  ClassDigit = 0x01,      // "." before it is a decimal point
  ClassSymbol = 0x02,     // translated by the symbol group
  ClassCoronal = 0x04,    // context "@"
  ClassVoiced = 0x08,     // context "."
  ClassSibilant = 0x10,   // context "&"
  ClassConsonant = 0x20,  // contexts "^" and ":"
  ClassVowel = 0x40,      // context "#"
  ClassLetter = 0x80,     // word character; context space; picks a letter group
};

extern const uint8_t CharClassTable[96];

}  // namespace lofivox
