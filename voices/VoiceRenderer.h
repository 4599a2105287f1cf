// The one seam between the phoneme engine and the voices: a voice takes the chunks of each
// passage, says where each entry sounds, and hands out the passage's samples. A rendering chooses
// its voice once, by VoiceKind (api/Api.cpp). Tested by tests/Api_test.cpp and
// tests/ClearVoice_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"

namespace lofivox {

enum class VoiceKind : uint8_t {
  Classic,  // the three-formant voice, 8-bit
  Clear,    // the cascade/parallel formant voice, 16-bit
};

// The voice a RenderOptions::voiceName names; false for a name that names none. Every reader
// of a voice name goes through here.
bool parseVoiceKind(std::string_view name, VoiceKind& kind);

// The sample format each voice writes.
SampleFormat sampleFormatOf(VoiceKind kind);

// Where one entry of a chunk sounds: samples from its passage's start, end exclusive.
struct EntrySpan {
  int64_t start;
  int64_t end;
};

// The parameter records a rendering asked for (RenderOptions::collectFrames); a voice fills
// the one that is its own and ignores the other. Null: not recorded.
struct FrameRecord {
  std::vector<FrameRow>* classicFrames = nullptr;
  std::vector<ClearFrameRow>* clearFrames = nullptr;
};

// One voice of one rendering, keeping its own state from passage to passage and chunk to chunk.
// For each passage: beginPassage, speakChunk for every chunk of it in order, passageLength, then
// passageSamples over the passage from its start on, and endPassage.
class VoiceRenderer {
 public:
  virtual ~VoiceRenderer() = default;

  // A new passage, whose first sample is `base` samples into the rendering.
  virtual void beginPassage(int64_t base) = 0;

  // Takes the next chunk of the passage; spans[i] receives where its entry i sounds.
  virtual void speakChunk(const RenderChunk& chunk, EntrySpan* spans) = 0;

  // The samples of the passage, once all its chunks are taken.
  virtual size_t passageLength() const = 0;

  // Samples [from, to) of the passage in the voice's format, valid until the next call; each
  // call starts where the one before ended.
  virtual const uint8_t* passageSamples(size_t from, size_t to) = 0;

  // The passage is done, handed out whole or not: the records of chunks not reached are made.
  virtual void endPassage() = 0;
};

}  // namespace lofivox
