// The sound back-end. One file per back-end implements these (AlsaDevice.cpp,
// SilentDevice.cpp), chosen by the build; nothing else knows which one is in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lofivox {

// A playback stream for samples that arrive piece by piece: opened once, written as often as
// needed without gaps, then drained (heard to the end) or stopped (dropped at once). Each
// playback has a stream of its own; one left open is stopped when it is destroyed.
class SoundStream {
 public:
  SoundStream() = default;
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;
  ~SoundStream() { stop(); }

  // Opens `device` ("default" when empty) for mono samples at `rate`: `bits` 8 (unsigned) or
  // 16 (signed little-endian). False with the reason in `error`.
  bool open(const std::string& device, int rate, int bits, std::string& error);
  // `count` is in bytes, a whole number of samples; blocks while the device's buffer is full.
  bool write(const uint8_t* samples, size_t count, std::string& error);
  // Waits until everything written has been heard, then closes.
  bool drain(std::string& error);
  // Closes at once: what has not been heard yet is dropped.
  void stop();

 private:
  void* handle_ = nullptr;  // the back-end's own stream; null while closed
  int bytesPerSample_ = 1;  // 1 or 2
};

// Plays the 8-bit mono samples of a WAV image (rate from its header) on `device` ("default"
// when empty) and returns when they have been heard. False with the reason in `error`.
bool playWaveImage(const uint8_t* image, size_t length, const std::string& device,
                   std::string& error);

// "name<TAB>description" of each playback device the back-end knows.
std::vector<std::string> listSoundDevices();

}  // namespace lofivox
