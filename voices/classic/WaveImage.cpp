// The RIFF/WAVE image of one utterance, and its playback.
#include "voices/classic/WaveImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "sound/SoundDevice.h"

namespace lofivox {

namespace {

uint8_t* allocateBlock(size_t size, uint8_t* old) {
  void* block = std::realloc(old, size);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

}  // namespace

WaveImage::WaveImage(WaveImage&& other) noexcept
    : start(other.start), writePosition(other.writePosition), end(other.end), rate(other.rate) {
  other.start = other.writePosition = other.end = nullptr;
}

WaveImage& WaveImage::operator=(WaveImage&& other) noexcept {
  if (this != &other) {
    std::free(start);
    start = other.start, writePosition = other.writePosition, end = other.end;
    rate = other.rate;
    other.start = other.writePosition = other.end = nullptr;
  }
  return *this;
}

WaveImage::~WaveImage() {
  std::free(start);
}

namespace {

// The header as the image stands: its samples so far, at its rate. An image past 4 GiB keeps
// its samples; its size fields then say the most they can.
void writeHeader(WaveImage& image) {
  constexpr int SampleBits = 8;  // unsigned 8-bit samples
  constexpr size_t Largest = 0xFFFFFFFF;
  const size_t n = imageLength(image) < Largest ? imageLength(image) : Largest;
  writeWaveHeader(image.start, static_cast<uint32_t>(n - WaveHeaderSize), SampleBits, image.rate);
}

}  // namespace

void beginImage(WaveImage& image) {
  freeImage(image);
  uint8_t* start = allocateBlock(WaveImageCapacity, nullptr);
  image.start = start;
  image.writePosition = start + WaveHeaderSize;
  image.end = start + WaveImageCapacity;
  image.rate = 0;
  writeHeader(image);
}

void setSampleRate(WaveImage& image, int rate) {
  if (image.start == nullptr) return;
  image.rate = rate;
  writeHeader(image);
}

// Doubling keeps appending amortised at one store and one increment per sample.
void growImage(WaveImage& image) {
  if (image.start == nullptr) return;  // no image open: the sample has nowhere to go
  const size_t capacity = static_cast<size_t>(image.end - image.start);
  if (uint64_t{capacity} >= MaxWaveImageSize) return;  // full: the size fields could not count more
  const size_t used = imageLength(image);
  const size_t size =
      static_cast<size_t>(std::min<uint64_t>(2 * uint64_t{capacity}, MaxWaveImageSize));
  uint8_t* start = allocateBlock(size, image.start);
  image.start = start;
  image.writePosition = start + used;
  image.end = start + size;
}

size_t imageLength(const WaveImage& image) {
  return image.start ? static_cast<size_t>(image.writePosition - image.start) : 0;
}

size_t sampleCount(const WaveImage& image) {
  return image.start ? imageLength(image) - WaveHeaderSize : 0;
}

void finishImage(WaveImage& image) {
  if (image.start == nullptr) return;
  writeHeader(image);
}

void freeImage(WaveImage& image) {
  std::free(image.start);
  image.start = image.writePosition = image.end = nullptr;
}

uint8_t* takeImage(WaveImage& image) {
  uint8_t* const start = image.start;
  image.start = image.writePosition = image.end = nullptr;
  return start;
}

bool finishAndPlay(WaveImage& image, std::string& error) {
  finishImage(image);
  error.clear();
  const bool played = playWaveImage(image.start, imageLength(image), "", error);
  freeImage(image);
  return played;
}

}  // namespace lofivox
