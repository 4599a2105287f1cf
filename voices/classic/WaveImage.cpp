// The RIFF/WAVE image of one utterance, and its playback.
#include "voices/classic/WaveImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "sound/SoundDevice.h"

namespace lofivox {

namespace {

void putLittleEndian(uint8_t* at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint8_t* allocateBlock(size_t size, uint8_t* old) {
  void* block = std::realloc(old, size);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

}  // namespace

WaveImage::WaveImage(WaveImage&& other) noexcept
    : start(other.start), writePosition(other.writePosition), end(other.end) {
  other.start = other.writePosition = other.end = nullptr;
}

WaveImage& WaveImage::operator=(WaveImage&& other) noexcept {
  if (this != &other) {
    std::free(start);
    start = other.start, writePosition = other.writePosition, end = other.end;
    other.start = other.writePosition = other.end = nullptr;
  }
  return *this;
}

WaveImage::~WaveImage() {
  std::free(start);
}

void beginImage(WaveImage& image) {
  freeImage(image);
  uint8_t* start = allocateBlock(WaveImageCapacity, nullptr);
  std::memset(start, 0, WaveHeaderSize);
  std::memcpy(start + 0, "RIFF", 4);   // chunk id
  std::memcpy(start + 8, "WAVE", 4);   // form type
  std::memcpy(start + 12, "fmt ", 4);  // format chunk id
  putLittleEndian(start + 16, 16, 4);  // format chunk size
  putLittleEndian(start + 20, 1, 2);   // format tag: PCM
  putLittleEndian(start + 22, 1, 2);   // channels
  putLittleEndian(start + 32, 1, 2);   // block align
  putLittleEndian(start + 34, 8, 2);   // bits per sample
  std::memcpy(start + 36, "data", 4);  // data chunk id
  image.start = start;
  image.writePosition = start + WaveHeaderSize;
  image.end = start + WaveImageCapacity;
}

void setSampleRate(WaveImage& image, int rate) {
  if (image.start == nullptr) return;
  putLittleEndian(image.start + 24, static_cast<uint32_t>(rate), 4);  // samples per second
  putLittleEndian(image.start + 28, static_cast<uint32_t>(rate), 4);  // bytes per second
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
  // An image past 4 GiB keeps its samples; its size fields then say the most they can.
  constexpr size_t Largest = 0xFFFFFFFF;
  const size_t n = imageLength(image) < Largest ? imageLength(image) : Largest;
  putLittleEndian(image.start + 4, static_cast<uint32_t>(n - 8), 4);    // RIFF chunk size
  putLittleEndian(image.start + 40, static_cast<uint32_t>(n - 44), 4);  // data chunk size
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
