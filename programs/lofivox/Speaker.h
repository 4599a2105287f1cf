// The classic program's speaker: each request (translator/Request.h) printed and handed to
// one phoneme engine and one classic voice. Tested by tests/Speaker_test.cpp.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "phonemes/Engine.h"
#include "sound/SoundDevice.h"
#include "translator/Request.h"
#include "voices/classic/ClassicState.h"

namespace lofivox {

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

  // Opens the sound device for the requests until finishUtterance, which are heard as one
  // utterance: each request's samples go to it as soon as they are rendered, so that memory
  // holds one request's sound, never the whole utterance's.
  void beginUtterance();
  // Waits until the utterance has been heard, then closes the device; false with the reason
  // in `error` when it could not be opened or played.
  bool finishUtterance(std::string& error);

  const PhonemeEngine& engine() const { return engine_; }
  const ClassicState& voice() const { return voice_; }
  ClassicState& voice() { return voice_; }

 private:
  // Sends the samples of the request just rendered to the device and empties the image.
  void playRendered();

  bool phoneticInput = false;  // the text is phoneme text already
  PhonemeEngine engine_;
  ClassicState voice_;
  SoundStream stream_;
  bool streaming_ = false;  // an utterance is open and its device too
  std::string playError_;   // why the utterance cannot be heard, once something failed
};

// Writes "Phonemics: " and the phoneme text through its TextEnd byte, then a newline.
void printPhonemics(FILE* out, const uint8_t* phonemeText);

}  // namespace lofivox
