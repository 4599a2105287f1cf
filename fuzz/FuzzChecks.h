// What every fuzz target checks beyond "no crash": the list's end, the chunk limits, the WAV
// image's size fields and that phoneme text parses. A violation aborts with one line saying
// which invariant broke, so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "phonemes/Engine.h"
#include "sound/WaveImage.h"

// Aborts with the file, line and condition when `condition` is false.
#define FUZZ_CHECK(condition)                                                     \
  do {                                                                            \
    if (!(condition)) ::lofivox::fuzz::violation(__FILE__, __LINE__, #condition); \
  } while (false)

namespace lofivox::fuzz {

[[noreturn]] void violation(const char* file, int line, const char* condition);

// Every piece of engine state back to program start, so that an input replays the same way.
void resetForInput();

// The processed list after prepareOnly: an EndMarker within its 256 entries, only phoneme
// numbers that the renderer knows or PhraseMarkers before it, and a length of at least 1 on
// every entry that reaches the renderer.
void checkPreparedList();

// Installs the chunk observer that checks every chunk as it is rendered (at most 59 entries
// and 255 frames, no word gaps or markers, each entry at least one frame) and records its
// entries; clears the record.
void watchChunks();
// The chunks rendered since watchChunks hold exactly the list's entries, word gaps and
// PhraseMarkers left out, in list order: the chunking lost nothing and added nothing.
void checkChunksCoverList();

// The open image, finished: both size fields match its length, the rate stands twice.
void checkOpenImage();
// A whole WAV image in memory, as renderWave returns it.
void checkWaveBytes(const std::vector<uint8_t>& image);

// Runs `render` (which renders one text and returns whether it was spoken) into a fresh image
// while the chunks are watched; then a spoken text's chunks must cover its list, an unspoken
// one must have left the image empty, and the image's header must be right.
template <typename Render>
void renderIntoCheckedImage(Render render);

// What sd_lofivox wrote: only whole reply and event lines ("NNN-..." or "NNN ..."), audio
// blocks framed whole with as many samples as their header says, and every 701 BEGIN closed by
// exactly one 702, 703 or 704 before the next message's reply.
void checkModuleOutput(const std::string& out);

// Position of the first TextEnd in the 256 bytes at `text`, or -1.
int findTextEnd(const uint8_t* text);

// Copies the phoneme text into the engine and parses it; true when it is accepted.
bool phonemeTextParses(const uint8_t* text);

template <typename Render>
void renderIntoCheckedImage(Render render) {
  beginImage();
  setSampleRate(SampleRate);
  watchChunks();
  const bool spoken = render();
  setChunkObserver(nullptr);
  if (spoken) {
    checkChunksCoverList();
  } else {
    FUZZ_CHECK(sampleCount() == 0);
  }
  checkOpenImage();
  freeImage();
}

}  // namespace lofivox::fuzz
