// The amplitude of the classic voice's 8-bit samples: scaled around the silence level 128,
// held at 0 and 255. Tested by tests/Voices_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lofivox {

constexpr int NormalAmplitude = 100;  // the samples as rendered, byte for byte
constexpr int LargestAmplitude = 200;

// out[i] = 128 + (in[i] - 128) * amplitude / 100, rounded to the nearest; returns how many were
// held at 0 or 255. `in` and `out` may be the same.
int64_t scaleLevel(const uint8_t* in, uint8_t* out, size_t count, int amplitude);

}  // namespace lofivox
