// Phoneme text to PhonemeList: names, stress digits, spaces and pause marks.
// Tested by tests/PhonemeParser_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr uint8_t TextEnd = 155;  // ends phoneme text
constexpr int PhonemeTextSize = 256;

extern uint8_t phonemeText[PhonemeTextSize];  // the engine's input, filled by setInput

// Reads phonemeText into a fresh list with stresses. False at the first refused character
// (the list then has no EndMarker and must not be used), and for a buffer without TextEnd.
bool parsePhonemeText();

// Position in phonemeText of the character the last parse refused, or -1 after a success.
int refusedPosition();

}  // namespace lofivox
