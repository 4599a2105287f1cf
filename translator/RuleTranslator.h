// English text to phoneme text by ordered letter-context rules. Tested by
// tests/RuleTranslator_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phonemes/PhonemeParser.h"

namespace lofivox {

constexpr uint8_t InputEnd = 91;  // "[": ends English text for the translator
// The text being translated: a space, the request buffer's bytes but its last two, then the
// byte that closes the copy.
constexpr int WorkingCopySize = RequestBufferSize;
// The longest text that translates whole: the working copy holds a space before it, and its
// InputEnd and closing byte after it.
constexpr size_t MaxTranslatedText = WorkingCopySize - 3;

// Rewrites the request buffer (upper-case text, InputEnd, 0) in place into phoneme text
// ended by TextEnd. 1 on success, also when the output was cut; 0 on rule data the engine
// cannot interpret. `outputCut`, when given, tells whether output was lost: text left
// behind the 121-byte limit (trailing separators do not count) or output past the buffer's
// end.
//
// `origins`, when given (RequestBufferSize entries), gets for each output byte the byte of the
// text the rule that wrote it stands at (0-based), or -1 for the blank written before the
// text; it lets a timing find the input word its phonemes were read from.
int translateText(uint8_t* buffer, bool* outputCut = nullptr, int16_t* origins = nullptr);

}  // namespace lofivox
