// Speech requests: a text is upper-cased into a request buffer and translated unless it is
// phoneme text already. Tested by tests/Request_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr int RequestBufferSize = 256;
constexpr int MaxRequestText = 254;  // text, end byte and 0 byte fit in 256

enum class SpeakOutcome : uint8_t {
  Spoken,             // handed to the engine and rendered
  PhonemesRefused,    // the engine's parser refused the phoneme text; nothing rendered
  NullText,           // refused: no text
  TextTooLong,        // refused: longer than MaxRequestText bytes
  TranslationFailed,  // refused: the translator could not interpret its rule data
};

const char* describe(SpeakOutcome outcome);

// Fills `buffer` with the upper-cased text and its end byte (TextEnd in phonetic mode,
// InputEnd then translated in English mode). On Spoken the buffer holds phoneme text ended by
// TextEnd; `outputCut` tells whether the translator had to drop output.
SpeakOutcome makeRequest(const char* text, bool phonetic, uint8_t (&buffer)[RequestBufferSize],
                         bool* outputCut = nullptr);

}  // namespace lofivox
