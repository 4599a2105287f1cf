// The closed phoneme inventory: names, the two flag sets and the two default lengths.
// Tested by tests/PhonemeTable_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr int PhonemeCount = 81;  // rows 0..80

// Phoneme numbers, in inventory order. The unnamed parts of CH, J and the stops are named
// after the phoneme they belong to.
namespace ph {
// clang-format off
enum : uint8_t {
  Space, Period, Question, Comma, Dash,                                  // 0..4
  IY, IH, EH, AE, AA, AH, AO, UH, AX, IX, ER, UX, OH, RX, LX, WX, YX,    // 5..21
  WH, R, L, W, Y, M, N, NX, DX, Q,                                       // 22..31
  S, SH, F, TH, SlashH, SlashX, Z, ZH, V, DH,                            // 32..41
  CH, CHPart, J, JPart, Unused46, Unused47,                              // 42..47
  EY, AY, OY, AW, OW, UW,                                                // 48..53
  B, BPart1, BPart2, D, DPart1, DPart2, G, GPart1, GPart2,               // 54..62
  GX, GXPart1, GXPart2, P, PPart1, PPart2, T, TPart1, TPart2,            // 63..71
  K, KPart1, KPart2, KX, KXPart1, KXPart2,                               // 72..77
  UL, UM, UN,                                                            // 78..80
};
// clang-format on
}  // namespace ph

// The class flags (all eight bits used):
//   7 Vowel  6 Consonant  5 GlideY  4 Diphthong  3 Closure  2 Voiced  1 Stop  0 UnvoicedStop
enum ClassFlags : uint8_t {
  Vowel = 0x80,
  Consonant = 0x40,
  GlideY = 0x20,     // takes the glide YX after a diphthong; keeps K and G in their front form
  Diphthong = 0x10,  // gets a glide inserted after it
  Closure = 0x08,    // an unvoiced stop before it keeps its single form
  Voiced = 0x04,
  Stop = 0x02,
  UnvoicedStop = 0x01,
};

// The manner flags, one place and the pause marks among them (bits 7, 6 and 1 unused):
//   5 Fricative  4 Liquid  3 Nasal  2 Alveolar  0 Punctuation
enum MannerFlags : uint8_t {
  Fricative = 0x20,
  Liquid = 0x10,
  Nasal = 0x08,
  Alveolar = 0x04,
  Punctuation = 0x01,
};

// One inventory row. "*" as nameChar2 means the name has one character; "**" means no name.
struct PhonemeRow {
  char nameChar1;
  char nameChar2;
  uint8_t classFlags;
  uint8_t mannerFlags;       // rows 0..79
  uint8_t stressedLength;    // frames, rows 0..79
  uint8_t unstressedLength;  // frames, rows 0..79
};

extern const PhonemeRow PhonemeTable[PhonemeCount];

// Lookups that are safe for any byte: markers and numbers past the inventory have no flags
// and no length, which is what every stage expects of the EndMarker and PhraseMarker.
inline uint8_t classFlags(uint8_t p) {
  return p < PhonemeCount ? PhonemeTable[p].classFlags : 0;
}
inline uint8_t mannerFlags(uint8_t p) {
  return p < PhonemeCount ? PhonemeTable[p].mannerFlags : 0;
}
inline uint8_t stressedLength(uint8_t p) {
  return p < PhonemeCount ? PhonemeTable[p].stressedLength : 0;
}
inline uint8_t unstressedLength(uint8_t p) {
  return p < PhonemeCount ? PhonemeTable[p].unstressedLength : 0;
}

// The characters "*12345678": a stress digit's value is its position (1..8).
extern const char StressDigits[10];

// The phoneme's name as phoneme text writes it ("" for a row without a name of its own,
// " " for the space); used by dumps and traces.
const char* phonemeName(uint8_t p);

}  // namespace lofivox
