// The constant per-phoneme rendering tables, the stress pitch offsets and the amplitude curve.
// Tested by tests/FrameBuilder_test.cpp.
#include "voices/classic/RenderTables.h"

#include <cstddef>
#include <iterator>

namespace lofivox {

namespace {

struct RenderRowValues {
  uint8_t blendRank, blendOwnFrames, blendNeighbourFrames, noiseFlags, a1, a2, a3;
};

// Rows 0, 46, 47, 78 and 79 are never rendered and hold 0.
// clang-format off
constexpr RenderRowValues RenderTable[] = {
  // rank own neighbour noise   a1  a2  a3
  {    0,  0,  0,        0,     0,  0,  0 },  //  0 (space)
  {   31,  2,  2,        0,     0,  0,  0 },  //  1 .
  {   31,  2,  2,        0,     0,  0,  0 },  //  2 ?
  {   31,  2,  2,        0,     0,  0,  0 },  //  3 ,
  {   31,  2,  2,        0,     0,  0,  0 },  //  4 -
  {    2,  4,  4,        0,    13, 10,  8 },  //  5 IY
  {    2,  4,  4,        0,    13, 11,  7 },  //  6 IH
  {    2,  4,  4,        0,    14, 13,  8 },  //  7 EH
  {    2,  4,  4,        0,    15, 14,  8 },  //  8 AE
  {    2,  4,  4,        0,    15, 13,  1 },  //  9 AA
  {    2,  4,  4,        0,    15, 12,  1 },  // 10 AH
  {    2,  4,  4,        0,    15, 12,  0 },  // 11 AO
  {    2,  4,  4,        0,    15, 11,  1 },  // 12 UH
  {    2,  4,  4,        0,    12,  9,  0 },  // 13 AX
  {    5,  4,  4,        0,    13, 11,  7 },  // 14 IX
  {    5,  4,  4,        0,    12, 11,  5 },  // 15 ER
  {    2,  4,  4,        0,    15, 12,  1 },  // 16 UX
  {   10,  4,  4,        0,    15, 12,  0 },  // 17 OH
  {    2,  3,  3,        0,    13, 12,  6 },  // 18 RX
  {    8,  2,  3,        0,    13,  8,  1 },  // 19 LX
  {    5,  4,  4,        0,    13,  8,  0 },  // 20 WX
  {    5,  4,  4,        0,    14, 12,  7 },  // 21 YX
  {   11,  2,  3,        0,    13,  8,  0 },  // 22 WH
  {   10,  2,  3,        0,    12, 10,  5 },  // 23 R
  {    9,  2,  3,        0,    13,  8,  1 },  // 24 L
  {    8,  2,  3,        0,    13,  8,  0 },  // 25 W
  {    8,  2,  3,        0,    13, 10,  8 },  // 26 Y
  {  160,  1,  1,        0,    12,  3,  0 },  // 27 M
  {    8,  1,  2,        0,     9,  9,  0 },  // 28 N
  {    8,  1,  3,        0,     9,  6,  3 },  // 29 NX
  {   23,  1,  2,        0,     0,  0,  0 },  // 30 DX
  {   31,  1,  1,        0,     0,  0,  0 },  // 31 Q
  {   18,  1,  3,     0xF1,     0,  0,  0 },  // 32 S
  {   18,  1,  3,     0xE2,     0,  0,  0 },  // 33 SH
  {   18,  1,  3,     0xD3,     0,  0,  0 },  // 34 F
  {   18,  1,  3,     0xBB,     0,  0,  0 },  // 35 TH
  {   30,  1,  1,     0x7C,     0,  0,  0 },  // 36 /H
  {   30,  1,  1,     0x95,     0,  0,  0 },  // 37 /X
  {   20,  2,  3,     0x01,    11,  3,  0 },  // 38 Z
  {   20,  2,  3,     0x02,    11,  5,  1 },  // 39 ZH
  {   20,  2,  3,     0x03,    11,  3,  0 },  // 40 V
  {   20,  1,  2,     0x03,    11,  4,  0 },  // 41 DH
  {   23,  0,  2,        0,     0,  0,  0 },  // 42 CH
  {   23,  1,  3,     0x72,     0,  0,  0 },  // 43 (second part of CH)
  {   26,  0,  2,        0,     1,  0,  0 },  // 44 J
  {   26,  1,  3,     0x02,    11,  5,  1 },  // 45 (second part of J)
  {    0,  0,  0,        0,     0,  0,  0 },  // 46 (none)
  {    0,  0,  0,        0,     0,  0,  0 },  // 47 (none)
  {    2,  5,  5,        0,    14, 14,  9 },  // 48 EY
  {    2,  5,  5,        0,    15, 13,  1 },  // 49 AY
  {    2,  5,  5,        0,    15, 12,  0 },  // 50 OY
  {    2,  5,  5,        0,    15, 13,  1 },  // 51 AW
  {    2,  4,  4,        0,    15, 12,  0 },  // 52 OW
  {    2,  4,  4,        0,    13,  8,  0 },  // 53 UW
  {   26,  2,  2,        0,     2,  0,  0 },  // 54 B
  {   29,  0,  0,        0,     4,  1,  0 },  // 55 (part of B)
  {   27,  1,  2,        0,     0,  0,  0 },  // 56 (part of B)
  {   26,  2,  2,        0,     2,  0,  0 },  // 57 D
  {   29,  0,  0,        0,     4,  1,  0 },  // 58 (part of D)
  {   27,  1,  3,        0,     0,  0,  0 },  // 59 (part of D)
  {   26,  2,  2,        0,     1,  0,  0 },  // 60 G
  {   29,  0,  0,        0,     4,  1,  0 },  // 61 (part of G)
  {   27,  1,  4,        0,     0,  0,  0 },  // 62 (part of G)
  {   26,  2,  2,        0,     1,  0,  0 },  // 63 GX
  {   29,  0,  0,        0,     4,  1,  0 },  // 64 (part of GX)
  {   27,  1,  3,        0,     0,  0,  0 },  // 65 (part of GX)
  {   23,  2,  2,        0,     0,  0,  0 },  // 66 P
  {   29,  0,  0,     0x1B,     0,  0,  0 },  // 67 (part of P)
  {   23,  2,  2,        0,     0,  0,  0 },  // 68 (part of P)
  {   23,  2,  2,        0,     0,  0,  0 },  // 69 T
  {   29,  0,  0,     0x19,     0,  0,  0 },  // 70 (part of T)
  {   23,  1,  2,        0,     0,  0,  0 },  // 71 (part of T)
  {   23,  3,  3,        0,     0,  0,  0 },  // 72 K
  {   29,  0,  0,        0,    12, 10,  7 },  // 73 (part of K)
  {   23,  2,  3,        0,     0,  0,  0 },  // 74 (part of K)
  {   23,  3,  3,        0,     0,  0,  0 },  // 75 KX
  {   29,  0,  0,        0,     0, 10,  5 },  // 76 (part of KX)
  {   23,  2,  3,        0,     0,  0,  0 },  // 77 (part of KX)
  {    0,  0,  0,        0,     0,  0,  0 },  // 78 UL
  {    0,  0,  0,        0,     0,  0,  0 },  // 79 UM
};
// clang-format on
static_assert(std::size(RenderTable) == RenderRows, "one row per phoneme 0..79");

// The frame builder reads the table by columns.
template <uint8_t RenderRowValues::*field>
constexpr RenderColumn columnOf() {
  RenderColumn column{};
  for (int p = 0; p < RenderRows; ++p) column[p] = RenderTable[p].*field;
  return column;
}

}  // namespace

constexpr RenderColumn BlendRank = columnOf<&RenderRowValues::blendRank>();
constexpr RenderColumn BlendOwnFrames = columnOf<&RenderRowValues::blendOwnFrames>();
constexpr RenderColumn BlendNeighbourFrames = columnOf<&RenderRowValues::blendNeighbourFrames>();
constexpr RenderColumn NoiseFlags = columnOf<&RenderRowValues::noiseFlags>();
constexpr RenderColumn PhonemeAmplitudeA1 = columnOf<&RenderRowValues::a1>();
constexpr RenderColumn PhonemeAmplitudeA2 = columnOf<&RenderRowValues::a2>();
constexpr RenderColumn PhonemeAmplitudeA3 = columnOf<&RenderRowValues::a3>();

// clang-format off
const int8_t StressPitch[] = {
  // 0    1    2    3    4   5  6  7   8  9
     0, -32, -26, -20, -13, -7, 0, 6, 12, 6,
};
const uint8_t AmplitudeCurve[] = {
  // 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15
     0, 1, 2, 2, 2, 3, 3, 4, 4, 5, 6, 8, 9, 11, 13, 15,
};
// clang-format on
static_assert(std::size(StressPitch) == 10, "one offset per stress 0..9");
static_assert(std::size(AmplitudeCurve) == 16, "one weight per level 0..15");

}  // namespace lofivox
