// What every fuzz target checks beyond "no crash": the list's end, the chunk limits, the WAV
// image's size fields and that phoneme text parses. A violation aborts with one line saying
// which invariant broke, so that libFuzzer keeps the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/WaveImage.h"

// Aborts with the file, line and condition when `condition` is false.
#define FUZZ_CHECK(condition)                                                     \
  do {                                                                            \
    if (!(condition)) ::lofivox::fuzz::violation(__FILE__, __LINE__, #condition); \
  } while (false)

namespace lofivox::fuzz {

[[noreturn]] void violation(const char* file, int line, const char* condition);

// The processed list after preparePhonemes: an EndMarker within its 256 entries, only phoneme
// numbers that the voices know or PhraseMarkers before it, and a length of at least 1 on every
// entry that reaches a voice.
void checkPreparedList(const PhonemeList& list);

// The chunks of a processed list: each within the limits (at most 59 entries and 255 frames,
// no word gaps or markers, each entry at least one frame, its frame numbers in order), and
// together exactly the list's entries, word gaps and PhraseMarkers left out, in list order:
// the chunking lost nothing and added nothing.
void checkChunks(const PhonemeList& list);

// Renders a processed list's chunks with the classic voice, checking each chunk's frame count
// and that the timing pass leaves the same frame starts and clock as the rendering.
void renderChunksChecked(const PhonemeList& list, ClassicState& voice);

// The open image, finished: both size fields match its length, the rate stands twice.
void checkOpenImage(WaveImage& image);
// A whole WAV image in memory, as renderWave returns it.
void checkWaveBytes(const std::vector<uint8_t>& image);

// Runs `render` (which renders one text into the voice's image and returns whether it was
// spoken) into a fresh image; then an unspoken text must have left the image empty, and the
// image's header must be right.
template <typename Render>
void renderIntoCheckedImage(ClassicState& voice, Render render);

// What sd_lofivox wrote: only whole reply and event lines ("NNN-..." or "NNN ..."), audio
// blocks framed whole with as many samples as their header says, and every 701 BEGIN closed by
// exactly one 702, 703 or 704 before the next message's reply.
void checkModuleOutput(const std::string& out);

// Position of the first TextEnd in the 256 bytes at `text`, or -1.
int findTextEnd(const uint8_t* text);

// Parses the phoneme text on an engine of its own; true when it is accepted.
bool phonemeTextParses(const uint8_t* text);

template <typename Render>
void renderIntoCheckedImage(ClassicState& voice, Render render) {
  WaveImage& image = voice.output.image;
  beginImage(image);
  setSampleRate(image, SampleRateHz);
  const bool spoken = render();
  if (!spoken) FUZZ_CHECK(sampleCount(image) == 0);
  checkOpenImage(image);
  freeImage(image);
}

}  // namespace lofivox::fuzz
