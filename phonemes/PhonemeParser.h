// Phoneme text to PhonemeList: names, stress digits, spaces and pause marks.
// Tested by tests/PhonemeParser_test.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "phonemes/PhonemeList.h"

namespace lofivox {

constexpr uint8_t TextEnd = 155;  // ends phoneme text
// The request buffer: one request's text, its end byte and a 0 byte; the parser's input.
constexpr int RequestBufferSize = 256;

// The parser's input and what it made of it last.
struct PhonemeInput {
  uint8_t text[RequestBufferSize] = {};  // phoneme text through its TextEnd, filled by setInput
  int refusedAt = -1;  // position in `text` of the character the last parse refused; -1 after
                       // a success
};

// Reads input.text into a fresh list with stresses. False at the first refused character
// (the list then has no EndMarker and must not be used), and for a buffer without TextEnd.
bool parsePhonemeText(PhonemeInput& input, PhonemeList& list);

// "phoneme text refused at character 3 ('X')": where the engine's parser stopped, counted from 1.
std::string describeRefusedPhonemes(const PhonemeInput& input);

}  // namespace lofivox
