// Speech requests: a text is upper-cased into a request buffer, translated unless it is
// phoneme text already, printed, and handed to the engine. Tested by tests/Speaker_test.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "phonemes/Engine.h"
#include "voices/classic/ClassicState.h"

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

// The classic program's speaker: one phoneme engine and one classic voice for the whole run,
// from their program-start state, every request rendered into the utterance's image.
class Speaker {
 public:
  void setPhoneticInput(bool phonetic) { phoneticInput = phonetic; }
  bool phonetic() const { return phoneticInput; }

  // True once the text has been handed to the engine (even if its parser refused it).
  bool speak(const char* text);

  // The same request with its full outcome; `speak` is this without the detail.
  SpeakOutcome speakText(const char* text);

  // Opens the image that the requests until finishUtterance are rendered into.
  void beginUtterance();
  // Plays the utterance's image to its end and frees it; false with the reason in `error`
  // when it could not be played.
  bool finishUtterance(std::string& error);

  const PhonemeEngine& engine() const { return engine_; }
  const ClassicState& voice() const { return voice_; }
  ClassicState& voice() { return voice_; }

 private:
  bool phoneticInput = false;  // the text is phoneme text already
  PhonemeEngine engine_;
  ClassicState voice_;
};

// "phoneme text refused at character 3 ('X')": where the engine's parser stopped, counted from 1.
std::string describeRefusedPhonemes(const PhonemeInput& input);

// Writes "Phonemics: " and the phoneme text through its TextEnd byte, then a newline.
void printPhonemics(FILE* out, const uint8_t* phonemeText);

}  // namespace lofivox
