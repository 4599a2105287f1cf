// Speech requests: a text is upper-cased into a request buffer and translated unless it is
// phoneme text already. Tested by tests/Request_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phonemes/PhonemeParser.h"

namespace lofivox {

// The longest request text: with its end byte and a 0 byte it fills the request buffer. The
// phoneme text of a passage is held to it too, so that it can go back in as phonetic text.
constexpr size_t MaxRequestText = RequestBufferSize - 2;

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
// TextEnd; `outputCut` tells whether the translator had to drop output, and `origins`
// (English only) where each phoneme text byte was read from, as translateText says.
SpeakOutcome makeRequest(const char* text, bool phonetic, uint8_t (&buffer)[RequestBufferSize],
                         bool* outputCut = nullptr, int16_t* origins = nullptr);

}  // namespace lofivox
