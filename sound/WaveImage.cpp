// The RIFF/WAVE image of one utterance and the scope that plays it.
#include "sound/WaveImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "sound/SoundDevice.h"

namespace lofivox {

WaveImage waveImage = {nullptr, nullptr, nullptr};
static std::string playbackError;  // reason of the last failed playback, empty after success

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

void beginImage() {
  freeImage();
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
  waveImage = {start, start + WaveHeaderSize, start + WaveImageCapacity};
}

void setSampleRate(int rate) {
  if (waveImage.start == nullptr) return;
  putLittleEndian(waveImage.start + 24, static_cast<uint32_t>(rate), 4);  // samples per second
  putLittleEndian(waveImage.start + 28, static_cast<uint32_t>(rate), 4);  // bytes per second
}

// Doubling keeps appending amortised at one store and one increment per sample.
void growImage() {
  if (waveImage.start == nullptr) return;  // no image open: the sample has nowhere to go
  const size_t capacity = static_cast<size_t>(waveImage.end - waveImage.start);
  if (uint64_t{capacity} >= MaxWaveImageSize) return;  // full: the size fields could not count more
  const size_t used = imageLength();
  const size_t size =
      static_cast<size_t>(std::min<uint64_t>(2 * uint64_t{capacity}, MaxWaveImageSize));
  uint8_t* start = allocateBlock(size, waveImage.start);
  waveImage = {start, start + used, start + size};
}

size_t imageLength() {
  return waveImage.start ? static_cast<size_t>(waveImage.writePosition - waveImage.start) : 0;
}

size_t sampleCount() {
  return waveImage.start ? imageLength() - WaveHeaderSize : 0;
}

void finishImage() {
  if (waveImage.start == nullptr) return;
  // An image past 4 GiB keeps its samples; its size fields then say the most they can.
  constexpr size_t Largest = 0xFFFFFFFF;
  const size_t n = imageLength() < Largest ? imageLength() : Largest;
  putLittleEndian(waveImage.start + 4, static_cast<uint32_t>(n - 8), 4);    // RIFF chunk size
  putLittleEndian(waveImage.start + 40, static_cast<uint32_t>(n - 44), 4);  // data chunk size
}

void freeImage() {
  std::free(waveImage.start);
  waveImage = {nullptr, nullptr, nullptr};
}

void dropSamples() {
  if (waveImage.start != nullptr) waveImage.writePosition = waveImage.start + WaveHeaderSize;
}

uint8_t* takeImage() {
  uint8_t* const start = waveImage.start;
  waveImage = {nullptr, nullptr, nullptr};
  return start;
}

bool finishAndPlay() {
  finishImage();
  playbackError.clear();
  const bool played = playWaveImage(waveImage.start, imageLength(), "", playbackError);
  freeImage();
  return played;
}

const std::string& lastPlaybackError() {
  return playbackError;
}

SoundScope::SoundScope(int rate) {
  beginImage();
  setSampleRate(rate);
}

SoundScope::~SoundScope() {
  finishAndPlay();
}

}  // namespace lofivox
