// The silent back-end: accepts every sample at once and plays nothing.
#include "sound/SoundDevice.h"

namespace lofivox {

// Open or closed all the same, as a real stream is.
bool SoundStream::open(const std::string&, int, int bits, std::string&) {
  handle_ = this;
  bytesPerSample_ = bits == 16 ? 2 : 1;
  return true;
}

bool SoundStream::write(const uint8_t*, size_t, std::string&) {
  return true;
}

bool SoundStream::drain(std::string&) {
  handle_ = nullptr;
  return true;
}

void SoundStream::stop() {
  handle_ = nullptr;
}

bool playWaveImage(const uint8_t*, size_t, const std::string&, std::string&) {
  return true;
}

std::vector<std::string> listSoundDevices() {
  return {"null\tDiscards all samples"};
}

}  // namespace lofivox
