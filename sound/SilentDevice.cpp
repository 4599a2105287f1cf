// The silent back-end: accepts every sample at once and plays nothing.
#include "sound/SoundDevice.h"

namespace lofivox {

bool playWaveImage(const uint8_t*, size_t, const std::string&, std::string&) {
  return true;
}
bool openSoundStream(const std::string&, int, std::string&, int) {
  return true;
}
bool writeSoundStream(const uint8_t*, size_t, std::string&) {
  return true;
}
bool closeSoundStream(std::string&) {
  return true;
}
void abortSoundStream() {}
std::vector<std::string> listSoundDevices() {
  return {"null\tDiscards all samples"};
}

}  // namespace lofivox
