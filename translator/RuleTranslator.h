// English text to phoneme text by ordered letter-context rules. Tested by
// tests/RuleTranslator_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr uint8_t InputEnd = 91;      // "[": ends English text for the translator
constexpr int WorkingCopySize = 256;  // the text being translated, with a space before it

// Rewrites the 256-byte buffer (upper-case text, InputEnd, 0) in place into phoneme text
// ended by TextEnd. 1 on success, also when the output was cut; 0 on rule data the engine
// cannot interpret. `outputCut`, when given, tells whether output was lost: text left
// behind the 121-byte limit (trailing separators do not count) or output past the buffer's
// end.
int translateText(uint8_t* buffer, bool* outputCut = nullptr);

}  // namespace lofivox
