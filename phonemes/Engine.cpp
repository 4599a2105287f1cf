// The engine entry: reset, the phoneme stages in their fixed order, and the phrase chunking.
#include "phonemes/Engine.h"

#include <cstring>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PlosivesPauses.h"
#include "phonemes/RewriteRules.h"
#include "phonemes/StressLengths.h"
#include "render/FrameBuilder.h"
#include "render/SampleOutput.h"
#include "render/VoiceSettings.h"

namespace lofivox {

RenderChunk currentChunk;
static ChunkObserver chunkObserver = nullptr;  // called after each rendered chunk

// The value that stands at list position 255 until the parser writes an EndMarker there.
constexpr uint8_t LastPositionPreset = 32;

void setChunkObserver(ChunkObserver observer) {
  chunkObserver = observer;
}

void setInput(const uint8_t* text) {
  const void* end = std::memchr(text, TextEnd, PhonemeTextSize);
  const size_t n = end ? static_cast<const uint8_t*>(end) - text + 1 : PhonemeTextSize;
  std::memcpy(phonemeText, text, n);
}

int outputPosition() {
  return sampleOutput.position;
}

void resetEngine() {
  scaleFormants(voiceSettings.mouth, voiceSettings.throat);
  sampleOutput.position = 0;
  std::memset(phonemeList.length, 0, sizeof phonemeList.length);
  std::memset(phonemeList.stress, 0, sizeof phonemeList.stress);
  std::memset(&currentChunk, 0, sizeof currentChunk);
}

bool prepareOnly() {
  resetEngine();
  phonemeList.phoneme[PhonemeListSize - 1] = LastPositionPreset;
  if (!parsePhonemeText()) return false;
  processPhonemeList();
  return true;
}

void processPhonemeList() {
  applyRewriteRules();
  copyStress();
  assignLengths();
  adjustLengths();
  expandPlosives();
  insertPauses();
}

bool synthesize() {
  if (!prepareOnly()) return false;
  renderChunks();
  return true;
}

namespace {

void renderCurrentChunk(int entries) {
  currentChunk.phoneme[entries] = EndMarker;
  renderChunk();
  if (chunkObserver != nullptr) chunkObserver();
}

}  // namespace

// Each phrase becomes one chunk. A phrase with more entries than a chunk holds, or more frames
// than the renderer's 8-bit frame count takes, goes out as several chunks in a row, so that no
// entry is ever lost.
void renderChunks() {
  int c = 0;       // entries in the chunk being filled
  int frames = 0;  // their summed length
  for (int k = 0; k < PhonemeListSize; ++k) {
    const uint8_t p = phonemeList.phoneme[k];
    if (p == EndMarker) break;
    if (p == PhraseMarker) {
      renderCurrentChunk(c);
      c = 0;
      frames = 0;
      continue;
    }
    if (p == 0) continue;  // word gaps never reach the renderer
    const uint8_t length = phonemeList.length[k];
    if (c == MaxChunkEntries || frames + length > MaxChunkFrames) {
      renderCurrentChunk(c);
      c = 0;
      frames = 0;
    }
    currentChunk.phoneme[c] = p;
    currentChunk.stress[c] = phonemeList.stress[k];
    currentChunk.length[c] = length;
    ++c;
    frames += length;
  }
  renderCurrentChunk(c);
}

void resetToProgramStart() {
  std::memset(&phonemeList, 0, sizeof phonemeList);
  std::memset(phonemeText, 0, sizeof phonemeText);
  std::memset(&currentChunk, 0, sizeof currentChunk);
  resetVoice();
  resetFrameTables();
  resetSampleOutput();
}

}  // namespace lofivox
