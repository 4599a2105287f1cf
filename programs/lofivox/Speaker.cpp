// The classic program's speaker: the "Phonemics: " line and the engine call.
#include "programs/lofivox/Speaker.h"

#include <cstring>

#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

void printPhonemics(FILE* out, const uint8_t* phonemeText) {
  // The search stops at RequestBufferSize, so phonemeText must be a whole request buffer. The
  // count includes the TextEnd byte: with it at index 4, n is 5. Without one, the full buffer is
  // written.
  const void* end = std::memchr(phonemeText, TextEnd, RequestBufferSize);
  const size_t n = end ? static_cast<const uint8_t*>(end) - phonemeText + 1 : RequestBufferSize;
  std::fputs("Phonemics: ", out);
  std::fwrite(phonemeText, 1, n, out);
  std::fputc('\n', out);
}

SpeakOutcome Speaker::speakText(const char* text) {
  uint8_t buffer[RequestBufferSize];
  // Any outcome but Spoken leaves here, before anything is printed or the engine's input is
  // replaced.
  const SpeakOutcome outcome = makeRequest(text, phoneticInput, buffer);
  if (outcome != SpeakOutcome::Spoken) return outcome;
  if (!phoneticInput) printPhonemics(stdout, buffer);
  setInput(engine_, buffer);
  beginPassage(voice_);
  // A refusal comes after the phoneme line is printed but before any chunk is rendered, so this
  // request adds no sound.
  if (!preparePhonemes(engine_)) return SpeakOutcome::PhonemesRefused;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(engine_.list, cursor, chunk)) renderChunk(voice_, chunk);
  playRendered();
  return SpeakOutcome::Spoken;
}

void Speaker::beginUtterance() {
  beginImage(voice_.output.image);
  setSampleRate(voice_.output.image, SampleRateHz);
  // Cleared so that a failure in an earlier utterance is not reported for this one.
  playError_.clear();
  streaming_ = stream_.open("", SampleRateHz, 8, playError_);
}

void Speaker::playRendered() {
  WaveImage& image = voice_.output.image;
  if (image.start == nullptr) return;
  const size_t samples = sampleCount(image);
  if (streaming_ && samples > 0 &&
      !stream_.write(image.start + WaveHeaderSize, samples, playError_)) {
    stream_.stop();
    // Later requests of the utterance are still printed and rendered, but no longer written to the
    // device; playError_ keeps the reason for finishUtterance.
    streaming_ = false;
  }
  // The next request's samples go where these were: the voice keeps its own state.
  image.writePosition = image.start + WaveHeaderSize;
}

bool Speaker::finishUtterance(std::string& error) {
  freeImage(voice_.output.image);
  if (streaming_ && !stream_.drain(playError_)) streaming_ = false;
  // Taken before the reset below; it is false if opening, a write or the drain failed.
  const bool played = streaming_;
  streaming_ = false;
  error = playError_;
  return played;
}

bool Speaker::speak(const char* text) {
  const SpeakOutcome outcome = speakText(text);
  return outcome == SpeakOutcome::Spoken || outcome == SpeakOutcome::PhonemesRefused;
}

}  // namespace lofivox
