// The phoneme inventory, one row per phoneme in inventory order.
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {
// Short names for the flags so that each row fits on one line.
constexpr uint8_t Vow = Vowel, Con = Consonant, Gly = GlideY, Dip = Diphthong, Clo = Closure,
                  Voi = Voiced, Stp = Stop, Uns = UnvoicedStop;
constexpr uint8_t Fri = Fricative, Liq = Liquid, Nas = Nasal, Alv = Alveolar, Pun = Punctuation;
}  // namespace

// Lengths marked "—" in the inventory (never read) are stored as 0.
// clang-format off
constexpr PhonemeRow PhonemeTable[PhonemeCount] = {
  // name       class flags                     manner flags     stressed unstressed
  {' ', '*', 0,                               0,               0,  0},  //  0 (space)
  {'.', '*', 0,                               Pun,             18, 18}, //  1 .
  {'?', '*', 0,                               Pun,             18, 18}, //  2 ?
  {',', '*', 0,                               Pun,             18, 18}, //  3 ,
  {'-', '*', 0,                               Pun,             8,  8},  //  4 -
  {'I', 'Y', Vow | Gly | Voi,                 0,               11, 8},  //  5 IY
  {'I', 'H', Vow | Gly | Voi,                 0,               9,  8},  //  6 IH
  {'E', 'H', Vow | Gly | Voi,                 0,               11, 8},  //  7 EH
  {'A', 'E', Vow | Gly | Voi,                 0,               14, 8},  //  8 AE
  {'A', 'A', Vow | Gly | Voi,                 0,               15, 11}, //  9 AA
  {'A', 'H', Vow | Gly | Voi,                 0,               11, 6},  // 10 AH
  {'A', 'O', Vow | Voi,                       0,               16, 12}, // 11 AO
  {'U', 'H', Vow | Voi,                       0,               12, 10}, // 12 UH
  {'A', 'X', Vow | Gly | Voi,                 0,               6,  5},  // 13 AX
  {'I', 'X', Vow | Gly | Voi,                 0,               6,  5},  // 14 IX
  {'E', 'R', Vow | Voi,                       0,               14, 11}, // 15 ER
  {'U', 'X', Vow | Voi,                       0,               12, 10}, // 16 UX
  {'O', 'H', Vow | Voi,                       0,               14, 10}, // 17 OH
  {'R', 'X', Vow | Voi,                       0,               12, 10}, // 18 RX
  {'L', 'X', Vow | Voi,                       0,               11, 9},  // 19 LX
  {'W', 'X', Vow | Voi,                       0,               8,  8},  // 20 WX
  {'Y', 'X', Vow | Voi,                       0,               8,  7},  // 21 YX
  {'W', 'H', Con | Voi,                       0,               11, 9},  // 22 WH
  {'R', '*', Con | Voi,                       Liq,             10, 7},  // 23 R
  {'L', '*', Con | Voi,                       Liq,             9,  6},  // 24 L
  {'W', '*', Con | Voi,                       Liq,             8,  8},  // 25 W
  {'Y', '*', Con | Voi,                       Liq,             8,  6},  // 26 Y
  {'M', '*', Con | Clo | Voi,                 Nas,             8,  7},  // 27 M
  {'N', '*', Con | Clo | Voi,                 Nas | Alv,       8,  7},  // 28 N
  {'N', 'X', Con | Clo | Voi,                 Nas,             8,  7},  // 29 NX
  {'D', 'X', Con | Clo,                       Alv,             3,  2},  // 30 DX
  {'Q', '*', Con | Clo | Voi,                 0,               5,  5},  // 31 Q
  {'S', '*', Con,                             Fri | Alv,       2,  2},  // 32 S
  {'S', 'H', Con,                             Fri,             2,  2},  // 33 SH
  {'F', '*', Con,                             Fri,             2,  2},  // 34 F
  {'T', 'H', Con,                             Fri | Alv,       2,  2},  // 35 TH
  {'/', 'H', Con,                             0,               2,  2},  // 36 /H
  {'/', 'X', Con,                             0,               2,  2},  // 37 /X
  {'Z', '*', Con | Voi,                       Fri | Alv,       6,  6},  // 38 Z
  {'Z', 'H', Con | Voi,                       Fri,             6,  6},  // 39 ZH
  {'V', '*', Con | Voi,                       Fri,             8,  7},  // 40 V
  {'D', 'H', Con | Voi,                       Fri | Alv,       6,  6},  // 41 DH
  {'C', 'H', Con | Clo,                       Fri,             6,  6},  // 42 CH
  {'*', '*', Con,                             Fri,             2,  2},  // 43 (second part of CH; "*")
  {'J', '*', Con | Clo | Voi,                 0,               9,  8},  // 44 J
  {'*', '*', Con | Voi,                       Fri,             4,  3},  // 45 (second part of J)
  {'*', '*', 0,                               0,               0,  0},  // 46 (none)
  {'*', '*', 0,                               0,               0,  0},  // 47 (none)
  {'E', 'Y', Vow | Gly | Dip | Voi,           0,               14, 13}, // 48 EY
  {'A', 'Y', Vow | Gly | Dip | Voi,           0,               15, 12}, // 49 AY
  {'O', 'Y', Vow | Gly | Dip | Voi,           0,               15, 12}, // 50 OY
  {'A', 'W', Vow | Dip | Voi,                 0,               15, 12}, // 51 AW
  {'O', 'W', Vow | Dip | Voi,                 0,               14, 14}, // 52 OW
  {'U', 'W', Vow | Dip | Voi,                 0,               14, 9},  // 53 UW
  {'B', '*', Con | Clo | Voi | Stp,           0,               8,  6},  // 54 B
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  1},  // 55 (part of B)
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  2},  // 56 (part of B)
  {'D', '*', Con | Clo | Voi | Stp,           Alv,             7,  5},  // 57 D
  {'*', '*', Con | Clo | Voi | Stp,           Alv,             0,  1},  // 58 (part of D)
  {'*', '*', Con | Clo | Voi | Stp,           Alv,             0,  1},  // 59 (part of D)
  {'G', '*', Con | Clo | Voi | Stp,           0,               7,  6},  // 60 G
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  1},  // 61 (part of G)
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  2},  // 62 (part of G)
  {'G', 'X', Con | Clo | Voi | Stp,           0,               7,  6},  // 63 GX
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  1},  // 64 (part of GX)
  {'*', '*', Con | Clo | Voi | Stp,           0,               0,  2},  // 65 (part of GX)
  {'P', '*', Con | Clo | Stp | Uns,           0,               8,  8},  // 66 P
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  2},  // 67 (part of P)
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  2},  // 68 (part of P)
  {'T', '*', Con | Clo | Stp | Uns,           Alv,             6,  4},  // 69 T
  {'*', '*', Con | Clo | Stp | Uns,           Alv,             0,  2},  // 70 (part of T)
  {'*', '*', Con | Clo | Stp | Uns,           Alv,             0,  2},  // 71 (part of T)
  {'K', '*', Con | Clo | Stp | Uns,           0,               7,  6},  // 72 K
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  1},  // 73 (part of K)
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  4},  // 74 (part of K)
  {'K', 'X', Con | Clo | Stp | Uns,           0,               7,  6},  // 75 KX
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  1},  // 76 (part of KX)
  {'*', '*', Con | Clo | Stp | Uns,           0,               0,  4},  // 77 (part of KX)
  {'U', 'L', Vow,                             0,               0,  0},  // 78 UL
  {'U', 'M', Vow | Con | Uns,                 0,               0,  0},  // 79 UM
  {'U', 'N', Vow | Con | Uns,                 0,               0,  0},  // 80 UN
};
// clang-format on

const char StressDigits[10] = "*12345678";

namespace {

// The names as strings, two characters and a terminator per row, built from the table by the
// compiler.
struct PhonemeNames {
  char text[PhonemeCount][3];
};

constexpr PhonemeNames buildNames() {
  PhonemeNames names{};
  for (int p = 0; p < PhonemeCount; ++p) {
    const PhonemeRow& row = PhonemeTable[p];
    int n = 0;
    if (row.nameChar1 != '*' || row.nameChar2 != '*') {
      names.text[p][n++] = row.nameChar1;
      if (row.nameChar2 != '*') names.text[p][n++] = row.nameChar2;
    }
    names.text[p][n] = '\0';
  }
  return names;
}
constexpr PhonemeNames Names = buildNames();

}  // namespace

const char* phonemeName(uint8_t p) {
  return p < PhonemeCount ? Names.text[p] : "";
}

}  // namespace lofivox
