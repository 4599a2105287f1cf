// The engine entry: reset, the phoneme stages in their fixed order, and the phrase chunking
// that hands the list to the renderer. Tested by tests/Engine_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr int RenderChunkSize = 60;
constexpr int MaxChunkEntries = RenderChunkSize - 1;  // the EndMarker needs the last place
constexpr int MaxChunkFrames = 255;                   // the frame cursor is 8-bit

// The renderer's input: at most 59 entries of one phrase, word gaps left out, the EndMarker
// in `phoneme` after the last entry. `length` and `stress` behind it keep older values.
struct RenderChunk {
  uint8_t phoneme[RenderChunkSize];
  uint8_t stress[RenderChunkSize];
  uint8_t length[RenderChunkSize];  // frames
};

extern RenderChunk currentChunk;  // engine state, rewritten for every chunk

// Copies phoneme text through its first TextEnd (at most 256 bytes) into phonemeText.
void setInput(const uint8_t* text);

// Processes and renders phonemeText; false when the parser refuses it.
bool synthesize();

// The same stages as synthesize up to the pause insertion, without rendering.
bool prepareOnly();

// The stages after the parser, in their fixed order, on the list as it stands.
void processPhonemeList();

// How far the output clock of the current utterance has run, in time units.
int outputPosition();

void resetEngine();
void renderChunks();

// Called by renderChunks right after each chunk has been rendered, while currentChunk and the
// frame tables still hold it; lets a tool collect timings and frames, or a test watch the
// chunks. Null by default.
using ChunkObserver = void (*)();
void setChunkObserver(ChunkObserver observer);

// Puts every piece of engine state back to how it is at program start: the list, the chunk,
// the voice, the formant and frame tables and the sample output state.
void resetToProgramStart();

}  // namespace lofivox
