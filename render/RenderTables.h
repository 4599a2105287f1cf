// Constant per-phoneme rendering tables: blend ranks and stretches, noise flags, amplitudes,
// the stress pitch offsets and the amplitude curve.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr int RenderRows = 80;  // phonemes 0..79

extern const uint8_t BlendRank[RenderRows];
extern const uint8_t BlendOwnFrames[RenderRows];
extern const uint8_t BlendNeighbourFrames[RenderRows];
extern const uint8_t NoiseFlags[RenderRows];
extern const uint8_t PhonemeAmplitudeA1[RenderRows];
extern const uint8_t PhonemeAmplitudeA2[RenderRows];
extern const uint8_t PhonemeAmplitudeA3[RenderRows];
extern const int8_t StressPitch[10];  // indexed by stress 0..9
extern const uint8_t AmplitudeCurve[16];

}  // namespace lofivox
