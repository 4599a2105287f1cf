// Scaling 8-bit samples for the amplitude option.
#include "api/SampleLevel.h"

namespace lofivox {

int64_t scaleLevel(const uint8_t* in, uint8_t* out, size_t count, int amplitude) {
  int64_t clipped = 0;
  for (size_t i = 0; i < count; ++i) {
    const int deviation = (in[i] - 128) * amplitude;
    // Rounded to the nearest, halves away from silence, so that the level is symmetric.
    const int scaled = deviation >= 0 ? (deviation + 50) / 100 : -((-deviation + 50) / 100);
    int value = 128 + scaled;
    if (value < 0 || value > 255) {
      value = value < 0 ? 0 : 255;
      ++clipped;
    }
    out[i] = static_cast<uint8_t>(value);
  }
  return clipped;
}

}  // namespace lofivox
