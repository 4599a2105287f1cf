// Speech requests: upper-casing, end bytes and translation.
#include "translator/Request.h"

#include <cstring>

#include "phonemes/PhonemeParser.h"
#include "translator/RuleTranslator.h"

namespace lofivox {

// The switch has no default, so a compiler can warn about a new outcome without a text; the last
// line serves values outside the enum.
const char* describe(SpeakOutcome outcome) {
  static_assert(MaxRequestText == 254, "the message below names the longest request text");
  switch (outcome) {
    case SpeakOutcome::Spoken:
      return "spoken";
    case SpeakOutcome::PhonemesRefused:
      return "the phoneme text was refused";
    case SpeakOutcome::NullText:
      return "there was no text";
    case SpeakOutcome::TextTooLong:
      return "the text is longer than 254 bytes";
    case SpeakOutcome::TranslationFailed:
      return "the text could not be translated";
  }
  return "unknown outcome";
}

SpeakOutcome makeRequest(const char* text, bool phonetic, uint8_t (&buffer)[RequestBufferSize],
                         bool* outputCut, int16_t* origins) {
  // Set before the first return, so a refused request also leaves it defined.
  if (outputCut != nullptr) *outputCut = false;
  if (text == nullptr) return SpeakOutcome::NullText;
  // Looks at 255 bytes at most, however long the text: 254 pass, 255 are refused.
  const size_t n = strnlen(text, MaxRequestText + 1);
  if (n > MaxRequestText) return SpeakOutcome::TextTooLong;
  // Only a..z change: the upper-casing of the default locale, bytes 128..255 untouched.
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    buffer[i] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
  // For the longest text this is index 255, the buffer's last byte.
  buffer[n + 1] = 0;
  if (phonetic) {
    buffer[n] = TextEnd;
    return SpeakOutcome::Spoken;
  }
  // translateText works in place: it reads up to InputEnd and leaves phoneme text in the same
  // buffer.
  buffer[n] = InputEnd;
  if (translateText(buffer, outputCut, origins) == 0) return SpeakOutcome::TranslationFailed;
  return SpeakOutcome::Spoken;
}

}  // namespace lofivox
