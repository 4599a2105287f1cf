// Speech requests: upper-casing, translation, the "Phonemics: " line and the engine call.
#include "programs/lofivox/Speaker.h"

#include <cstring>

#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "translator/RuleTranslator.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

const char* describe(SpeakOutcome outcome) {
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
                         bool* outputCut) {
  if (outputCut != nullptr) *outputCut = false;
  if (text == nullptr) return SpeakOutcome::NullText;
  const size_t n = strnlen(text, MaxRequestText + 1);
  if (n > MaxRequestText) return SpeakOutcome::TextTooLong;
  // Only a..z change: the upper-casing of the default locale, bytes 128..255 untouched.
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    buffer[i] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
  buffer[n + 1] = 0;
  if (phonetic) {
    buffer[n] = TextEnd;
    return SpeakOutcome::Spoken;
  }
  buffer[n] = InputEnd;
  if (translateText(buffer, outputCut) == 0) return SpeakOutcome::TranslationFailed;
  return SpeakOutcome::Spoken;
}

std::string describeRefusedPhonemes(const PhonemeInput& input) {
  const int at = input.refusedAt;
  if (at < 0 || at >= PhonemeTextSize) return "phoneme text refused: no end within 256 bytes";
  std::string message = "phoneme text refused at character " + std::to_string(at + 1);
  const uint8_t c = input.text[at];
  if (c >= 33 && c < 127) {
    message += std::string(" ('") + static_cast<char>(c) + "')";
  } else {
    message += " (byte " + std::to_string(c) + ")";
  }
  return message;
}

void printPhonemics(FILE* out, const uint8_t* phonemeText) {
  const void* end = std::memchr(phonemeText, TextEnd, RequestBufferSize);
  const size_t n = end ? static_cast<const uint8_t*>(end) - phonemeText + 1 : RequestBufferSize;
  std::fputs("Phonemics: ", out);
  std::fwrite(phonemeText, 1, n, out);
  std::fputc('\n', out);
}

SpeakOutcome Speaker::speakText(const char* text) {
  uint8_t buffer[RequestBufferSize];
  const SpeakOutcome outcome = makeRequest(text, phoneticInput, buffer);
  if (outcome != SpeakOutcome::Spoken) return outcome;
  if (!phoneticInput) printPhonemics(stdout, buffer);
  setInput(engine_, buffer);
  beginPiece(voice_);
  if (!preparePhonemes(engine_)) return SpeakOutcome::PhonemesRefused;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(engine_.list, cursor, chunk)) renderChunk(voice_, chunk);
  return SpeakOutcome::Spoken;
}

void Speaker::beginUtterance() {
  beginImage(voice_.output.image);
  setSampleRate(voice_.output.image, SampleRate);
}

bool Speaker::finishUtterance(std::string& error) {
  return finishAndPlay(voice_.output.image, error);
}

bool Speaker::speak(const char* text) {
  const SpeakOutcome outcome = speakText(text);
  return outcome == SpeakOutcome::Spoken || outcome == SpeakOutcome::PhonemesRefused;
}

}  // namespace lofivox
