// The in-memory RIFF/WAVE image that collects one utterance's 8-bit mono samples, and the
// SoundScope that begins, finishes and plays it. Tested by tests/WaveImage_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lofivox {

constexpr size_t WaveImageCapacity = 65536;  // first block; doubled whenever it fills
constexpr size_t WaveHeaderSize = 44;
constexpr int SampleRate = 22050;

// One image at a time. `end` is one past the block; the block grows, so no sample is lost.
struct WaveImage {
  uint8_t* start;          // heap block, WaveHeaderSize header bytes then the samples
  uint8_t* writePosition;  // where the next sample goes
  uint8_t* end;            // one past the block
};

extern WaveImage waveImage;  // owned by this stage; null pointers while no image is open

void beginImage();  // allocates the block and writes the constant header fields
void setSampleRate(int rate);

// The largest image whose two 32-bit size fields still hold its length (about 54 hours of
// sound); samples beyond it are dropped.
constexpr uint64_t MaxWaveImageSize = uint64_t{1} << 32;
static_assert(MaxWaveImageSize - 8 <= UINT32_MAX, "the RIFF size field holds length - 8");

void growImage();  // doubles the block, keeping its bytes, up to MaxWaveImageSize
inline void putSample(uint8_t sample) {
  if (waveImage.writePosition == waveImage.end) growImage();
  if (waveImage.writePosition != waveImage.end) *waveImage.writePosition++ = sample;
}

constexpr int PutSamplesMax = 5;  // putSamples takes at most this many values at once

// Appends values[0] .. values[count - 1], count at most PutSamplesMax: the same bytes as that
// many putSample calls. With room for all PutSamplesMax made first, one fixed-size copy writes
// them; the bytes it leaves past the new end are scratch, overwritten by the next samples.
inline void putSamples(const uint8_t* values, int count) {
  if (waveImage.end - waveImage.writePosition < PutSamplesMax) {
    growImage();
    if (waveImage.end - waveImage.writePosition < PutSamplesMax) {  // no image open
      for (int i = 0; i < count; ++i) putSample(values[i]);
      return;
    }
  }
  uint8_t* at = waveImage.writePosition;
  std::memcpy(at, values, PutSamplesMax);
  waveImage.writePosition = at + count;
}

size_t imageLength();  // bytes from start to writePosition (0 with no image open)
size_t sampleCount();  // samples appended so far (0 with no image open)
void finishImage();    // writes the RIFF and data size fields
void freeImage();

// Forgets the samples appended so far and keeps the block and its header, so that the next
// sample goes first again: for a rendering that takes only where the samples fall, not the
// samples themselves (the clear voice follows the classic voice's timing).
void dropSamples();

// Hands the open image's block (header, then imageLength() - WaveHeaderSize samples) to the
// caller, who frees it with std::free, and leaves no image open; null when none is open.
uint8_t* takeImage();

// Finishes the image, plays it to its end, frees it. False when playback failed; the reason
// is in lastPlaybackError(). The image is freed either way.
bool finishAndPlay();
const std::string& lastPlaybackError();

class SoundScope {
 public:
  explicit SoundScope(int rate);
  ~SoundScope();
  SoundScope(const SoundScope&) = delete;
  SoundScope& operator=(const SoundScope&) = delete;
};

}  // namespace lofivox
