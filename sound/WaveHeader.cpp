// The RIFF/WAVE header of mono PCM samples.
#include "sound/WaveHeader.h"

#include <cstring>

namespace lofivox {

namespace {

void putLittleEndian(uint8_t* at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

void writeWaveHeader(uint8_t* at, uint32_t dataBytes, int bits, int rate) {
  constexpr uint32_t HeaderBytesCounted = 36;  // the RIFF size counts the header from "WAVE" on
  const uint32_t riffSize =
      dataBytes > UINT32_MAX - HeaderBytesCounted ? UINT32_MAX : dataBytes + HeaderBytesCounted;
  const uint32_t bytesPerSample = static_cast<uint32_t>(bits / 8);
  std::memcpy(at + 0, "RIFF", 4);                                             // chunk id
  putLittleEndian(at + 4, riffSize, 4);                                       // RIFF chunk size
  std::memcpy(at + 8, "WAVE", 4);                                             // form type
  std::memcpy(at + 12, "fmt ", 4);                                            // format chunk id
  putLittleEndian(at + 16, 16, 4);                                            // format chunk size
  putLittleEndian(at + 20, 1, 2);                                             // format tag: PCM
  putLittleEndian(at + 22, 1, 2);                                             // channels
  putLittleEndian(at + 24, static_cast<uint32_t>(rate), 4);                   // samples per second
  putLittleEndian(at + 28, static_cast<uint32_t>(rate) * bytesPerSample, 4);  // bytes per second
  putLittleEndian(at + 32, bytesPerSample, 2);                                // block align
  putLittleEndian(at + 34, static_cast<uint32_t>(bits), 2);                   // bits per sample
  std::memcpy(at + 36, "data", 4);                                            // data chunk id
  putLittleEndian(at + 40, dataBytes, 4);                                     // data chunk size
}

}  // namespace lofivox
