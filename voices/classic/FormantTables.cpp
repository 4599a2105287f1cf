// The initial per-phoneme formant tables and the constant bases of the voice-scaled rows.
// Tested by tests/VoiceSettings_test.cpp.
#include <cstddef>
#include <iterator>

#include "voices/classic/VoiceSettings.h"

namespace lofivox {

namespace {

struct FormantRow {
  uint8_t f1, f2, f3;
};

// Rows marked * are rewritten by every scaleFormants; the values stored are those of the default
// voice. Rows 0, 46, 47, 78 and 79 are never rendered and hold 0.
// clang-format off
constexpr FormantRow InitialFormantRows[] = {
  //  f1   f2   f3
  {    0,   0,   0 },  //  0 (space)
  {   19,  67,  91 },  //  1 .
  {   19,  67,  91 },  //  2 ?
  {   19,  67,  91 },  //  3 ,
  {   19,  67,  91 },  //  4 -
  {   10,  84, 110 },  //  5 IY *
  {   14,  72,  93 },  //  6 IH *
  {   18,  66,  91 },  //  7 EH *
  {   24,  62,  88 },  //  8 AE *
  {   26,  40,  89 },  //  9 AA *
  {   22,  44,  87 },  // 10 AH *
  {   20,  30,  88 },  // 11 AO *
  {   16,  36,  82 },  // 12 UH *
  {   20,  44,  89 },  // 13 AX *
  {   14,  72,  93 },  // 14 IX *
  {   18,  48,  62 },  // 15 ER *
  {   14,  36,  82 },  // 16 UX *
  {   18,  30,  88 },  // 17 OH *
  {   18,  50,  62 },  // 18 RX *
  {   16,  36, 110 },  // 19 LX *
  {   12,  28,  80 },  // 20 WX *
  {   14,  68,  93 },  // 21 YX *
  {   10,  24,  90 },  // 22 WH *
  {   18,  50,  60 },  // 23 R *
  {   14,  30, 110 },  // 24 L *
  {   10,  24,  90 },  // 25 W *
  {    8,  82, 110 },  // 26 Y *
  {    6,  46,  81 },  // 27 M *
  {    6,  54, 121 },  // 28 N *
  {    6,  86, 101 },  // 29 NX *
  {    6,  54, 121 },  // 30 DX
  {   17,  67,  91 },  // 31 Q
  {    6,  73,  99 },  // 32 S
  {    6,  79, 106 },  // 33 SH
  {    6,  26,  81 },  // 34 F
  {    6,  66, 121 },  // 35 TH
  {   14,  73,  93 },  // 36 /H
  {   16,  37,  82 },  // 37 /X
  {    9,  51,  93 },  // 38 Z
  {   10,  66, 103 },  // 39 ZH
  {    8,  40,  76 },  // 40 V
  {   10,  47,  93 },  // 41 DH
  {    6,  79, 101 },  // 42 CH
  {    6,  79, 101 },  // 43 (second part of CH)
  {    6,  66, 121 },  // 44 J
  {    5,  79, 101 },  // 45 (second part of J)
  {    0,   0,   0 },  // 46 (none)
  {    0,   0,   0 },  // 47 (none)
  {   18,  72,  90 },  // 48 EY *
  {   26,  38,  88 },  // 49 AY *
  {   20,  30,  88 },  // 50 OY *
  {   26,  42,  88 },  // 51 AW *
  {   18,  30,  88 },  // 52 OW *
  {   12,  34,  82 },  // 53 UW *
  {    6,  26,  81 },  // 54 B
  {    6,  26,  81 },  // 55 (part of B)
  {    6,  26,  81 },  // 56 (part of B)
  {    6,  66, 121 },  // 57 D
  {    6,  66, 121 },  // 58 (part of D)
  {    6,  66, 121 },  // 59 (part of D)
  {    6, 110, 112 },  // 60 G
  {    6, 110, 110 },  // 61 (part of G)
  {    6, 110, 110 },  // 62 (part of G)
  {    6,  84,  94 },  // 63 GX
  {    6,  84,  94 },  // 64 (part of GX)
  {    6,  84,  94 },  // 65 (part of GX)
  {    6,  26,  81 },  // 66 P
  {    6,  26,  81 },  // 67 (part of P)
  {    6,  26,  81 },  // 68 (part of P)
  {    6,  66, 121 },  // 69 T
  {    6,  66, 121 },  // 70 (part of T)
  {    6,  66, 121 },  // 71 (part of T)
  {    6, 109, 101 },  // 72 K
  {   10,  86, 101 },  // 73 (part of K)
  {   10, 109, 112 },  // 74 (part of K)
  {    6,  84,  94 },  // 75 KX
  {    6,  84,  94 },  // 76 (part of KX)
  {    6,  84,  94 },  // 77 (part of KX)
  {    0,   0,   0 },  // 78 UL
  {    0,   0,   0 },  // 79 UM
};
// clang-format on
static_assert(std::size(InitialFormantRows) == FormantRows, "one row per phoneme 0..79");

// The engine keeps the formants as three columns, which is how the frame builder reads them.
constexpr PhonemeFormants columnsOf(const FormantRow (&rows)[FormantRows]) {
  PhonemeFormants tables{};
  for (int p = 0; p < FormantRows; ++p) {
    tables.f1[p] = rows[p].f1;
    tables.f2[p] = rows[p].f2;
    tables.f3[p] = rows[p].f3;
  }
  return tables;
}

}  // namespace

constexpr PhonemeFormants InitialColumns = columnsOf(InitialFormantRows);
const PhonemeFormants InitialPhonemeFormants = InitialColumns;

// Bases of the sonorants IY (5) to NX (29).
// clang-format off
const uint8_t MouthBase[] = {
  // IY IH  EH  AE  AA  AH  AO  UH  AX  IX  ER  UX  OH  RX  LX  WX  YX  WH  R   L   W   Y   M  N  NX
     10, 14, 19, 24, 27, 23, 21, 16, 20, 14, 18, 14, 18, 18, 16, 13, 15, 11, 18, 14, 11, 9, 6, 6, 6,
};
const uint8_t ThroatBase[] = {
  // IY IH  EH  AE  AA  AH  AO  UH  AX  IX  ER  UX  OH  RX  LX  WX  YX  WH  R   L   W   Y   M   N   NX
     84, 73, 67, 63, 40, 44, 31, 37, 45, 73, 49, 36, 30, 51, 37, 29, 69, 24, 50, 30, 24, 83, 46, 54, 86,
};

// Bases of the diphthongs EY (48) to UW (53).
const uint8_t MouthDiphthongBase[] = {
  // EY AY  OY  AW  OW  UW
     19, 27, 21, 27, 18, 13,
};
const uint8_t ThroatDiphthongBase[] = {
  // EY AY  OY  AW  OW  UW
     72, 39, 31, 43, 30, 34,
};
// clang-format on
static_assert(std::size(MouthBase) == ScaledPhonemes && std::size(ThroatBase) == ScaledPhonemes,
              "one base per sonorant 5..29");
static_assert(std::size(MouthDiphthongBase) == ScaledDiphthongs &&
                  std::size(ThroatDiphthongBase) == ScaledDiphthongs,
              "one base per diphthong 48..53");

}  // namespace lofivox
