// The phoneme engine's output: the list cut into chunks, at most one phrase each, every entry
// with what a voice needs to sound and time it. Tested by tests/Engine_test.cpp.
#pragma once

#include <cstdint>

#include "phonemes/PhonemeList.h"

namespace lofivox {

constexpr int RenderChunkSize = 60;
constexpr int MaxChunkEntries = RenderChunkSize - 1;  // the EndMarker needs the last place
constexpr int MaxChunkFrames = 255;                   // the classic frame cursor is 8-bit

// How the phrase a chunk belongs to ends.
enum class PhraseEnd : uint8_t {
  None,        // the passage ends without a mark
  Period,      // "." in phoneme text: a statement
  Question,    // "?"
  Comma,       // ","
  Dash,        // "-"
  Breath,      // a breath pause, where a long stretch without marks was cut
  WhQuestion,  // "?" of a question asked with who, what, where, ... (it falls): set by the
               // library from the reading stage's finding, never by nextChunk
};

// At most 59 entries of one phrase, word gaps left out, the EndMarker in `phoneme` after the
// last entry. Entry i sounds the classic frames firstFrame[i] .. firstFrame[i] + length[i] - 1.
struct RenderChunk {
  uint8_t phoneme[RenderChunkSize];     // phoneme number after the context rewrites
  uint8_t stress[RenderChunkSize];      // 0 unstressed, 1..9
  uint8_t length[RenderChunkSize];      // the classic voice's frames
  uint8_t source[RenderChunkSize];      // the phoneme before the context rewrites
  uint8_t firstFrame[RenderChunkSize];  // frames of the entries before it in the chunk
  int16_t stretch[RenderChunkSize];     // the blank-separated stretch of the passage it says
                                        // (word gaps counted from 0), -1 for a pause or mark
  int count = 0;                        // entries
  int frames = 0;                       // their summed length, 0..255
  bool endsPhrase = false;  // the phrase ends with this chunk (false: a long phrase goes on)
  PhraseEnd phraseEnd = PhraseEnd::None;  // how its phrase ends, also when it goes on
};

// Where the chunking of a list stands.
struct ChunkCursor {
  int position = 0;  // next list entry
  int stretch = 0;   // blank-separated stretches passed
  bool done = false;
};

// Fills `chunk` with the next chunk of the list; false once the list is done. Each phrase
// becomes one chunk; a phrase with more entries than a chunk holds, or more frames than the
// classic voice's 8-bit frame cursor counts, goes out as several chunks in a row, so that no
// entry is lost. A PhraseMarker right after another (or at the list's start) gives an empty
// chunk, and so does the list's end behind one: a voice sees exactly one chunk per phrase end.
bool nextChunk(const PhonemeList& list, ChunkCursor& cursor, RenderChunk& chunk);

}  // namespace lofivox
