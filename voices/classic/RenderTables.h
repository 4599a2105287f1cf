// Constant per-phoneme rendering tables: blend ranks and stretches, noise flags, amplitudes,
// the stress pitch offsets and the amplitude curve. Tested by tests/FrameBuilder_test.cpp.
#pragma once

#include <array>
#include <cstdint>

namespace lofivox {

constexpr int RenderRows = 80;  // phonemes 0..79

// Phoneme numbers past the tables (UN and anything larger) render as this silent pause row.
constexpr uint8_t SilentRow = 4;  // "-"
inline uint8_t renderRow(uint8_t p) {
  return p < RenderRows ? p : SilentRow;
}

// NoiseFlags layout:  7..3 unvoiced length - 1 (0: voiced noise)   2..0 pattern 1..5 (0: none)
constexpr uint8_t NoisePatternMask = 0x07;
constexpr uint8_t UnvoicedNoiseMask = 0xF8;

using RenderColumn = std::array<uint8_t, RenderRows>;  // one byte per phoneme 0..79

extern const RenderColumn BlendRank;             // the higher rank fixes a transition's length
extern const RenderColumn BlendOwnFrames;        // transition frames inside the deciding phoneme
extern const RenderColumn BlendNeighbourFrames;  // frames it reaches into its neighbour
extern const RenderColumn NoiseFlags;            // see the layout above
extern const RenderColumn PhonemeAmplitudeA1;    // levels 0..15
extern const RenderColumn PhonemeAmplitudeA2;
extern const RenderColumn PhonemeAmplitudeA3;
extern const int8_t StressPitch[10];      // pitch offset, indexed by stress 0..9
extern const uint8_t AmplitudeCurve[16];  // amplitude level -> output weight

}  // namespace lofivox
