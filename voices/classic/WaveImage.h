// The in-memory RIFF/WAVE image that collects one utterance's 8-bit mono samples: a value that
// owns its heap block, writes its header with sound/WaveHeader.h and plays itself through the
// sound back-end. Tested by tests/WaveImage_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "sound/WaveHeader.h"

namespace lofivox {

constexpr size_t WaveImageCapacity = 65536;  // first block; doubled whenever it fills

// The largest image whose two 32-bit size fields still hold its length (about 54 hours of
// sound); samples beyond it are dropped.
constexpr uint64_t MaxWaveImageSize = uint64_t{1} << 32;
static_assert(MaxWaveImageSize - 8 <= UINT32_MAX, "the RIFF size field holds length - 8");

// An image, or no image (null pointers) before beginImage and after freeImage or takeImage.
// `end` is one past the block; the block grows, so no sample is lost. It moves but is not
// copied: one image has one owner.
struct WaveImage {
  uint8_t* start = nullptr;          // heap block, WaveHeaderSize header bytes then the samples
  uint8_t* writePosition = nullptr;  // where the next sample goes
  uint8_t* end = nullptr;            // one past the block
  int rate = 0;                      // samples per second, as the header says (setSampleRate)

  WaveImage() = default;
  WaveImage(WaveImage&& other) noexcept;
  WaveImage& operator=(WaveImage&& other) noexcept;
  WaveImage(const WaveImage&) = delete;
  WaveImage& operator=(const WaveImage&) = delete;
  ~WaveImage();
};

void beginImage(WaveImage& image);  // allocates the block and writes the constant header fields
void setSampleRate(WaveImage& image, int rate);

void growImage(WaveImage& image);  // doubles the block, keeping its bytes, up to MaxWaveImageSize
inline void putSample(WaveImage& image, uint8_t sample) {
  if (image.writePosition == image.end) growImage(image);
  if (image.writePosition != image.end) *image.writePosition++ = sample;
}

constexpr int PutSamplesMax = 5;  // putSamples takes at most this many values at once

// Appends values[0] .. values[count - 1], count at most PutSamplesMax: the same bytes as that
// many putSample calls. With room for all PutSamplesMax made first, one fixed-size copy writes
// them; the bytes it leaves past the new end are scratch, overwritten by the next samples.
inline void putSamples(WaveImage& image, const uint8_t* values, int count) {
  if (image.end - image.writePosition < PutSamplesMax) {
    growImage(image);
    if (image.end - image.writePosition < PutSamplesMax) {  // no image open
      for (int i = 0; i < count; ++i) putSample(image, values[i]);
      return;
    }
  }
  uint8_t* at = image.writePosition;
  std::memcpy(at, values, PutSamplesMax);
  image.writePosition = at + count;
}

size_t imageLength(const WaveImage& image);  // bytes from start to writePosition (0: none open)
size_t sampleCount(const WaveImage& image);  // samples appended so far (0 with no image open)
void finishImage(WaveImage& image);          // writes the RIFF and data size fields
void freeImage(WaveImage& image);

// Hands the image's block (header, then imageLength() - WaveHeaderSize samples) to the
// caller, who frees it with std::free, and leaves no image open; null when none is open.
uint8_t* takeImage(WaveImage& image);

// Finishes the image, plays it to its end, frees it. False when playback failed, with the
// reason in `error`. The image is freed either way.
bool finishAndPlay(WaveImage& image, std::string& error);

}  // namespace lofivox
