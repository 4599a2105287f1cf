// The clear voice's per-phoneme targets, one row per phoneme in inventory order.
//
// Sources: vowel formants are the Peterson & Barney (1952) averages of adult men where the
// vowel is one of their ten, else Hillenbrand et al. (1995) and the synthesis-by-rule targets of
// Allen, Hunnicutt & Klatt (1987, App. C); consonant formants, loci, bandwidths and the
// parallel amplitudes of fricatives and bursts follow Klatt (1980, Table III) and the same
// appendix, with levels re-measured on this voice's own gain structure (bench/listen.sh).
// The bandwidths of vowels and sonorants are those sources' values widened by 40 %: with this
// source and sample rate the narrower ones gave peakier spectra that the recognizer took less
// well (bench/listen.sh: word errors 41.8 -> 40.4 %).
// Some vowel targets lie past those averages, because the transitions of the consonants
// around a vowel still reach into its middle: EH and AH have a higher F1, so that "head" and
// "hud" measure near the averages in their middle (bench/listen.sh, vowels); AE is more open
// and IH laxer (F1 up, F2 down), AX nearer the centre and OW starts more central, because
// with the averages they were heard as EH, EY, OW and AO (phone recognition over everyday
// sentences: phone errors 54.7 -> 43.5 % with all of these).
// Among the consonants, N's F2 sits at the alveolar locus (1600 Hz) and P's burst is weak and
// low (F2 and F3, little bypass), its aspiration without frication: otherwise they were heard
// as M and TH (the same phone test: 43.4 -> 42.4 %).
// UX, the UW that the phoneme stages write after an alveolar, is fronted to 1500 Hz as
// American speakers say it (UW after a palatal or R takes the same F2, voices/clear/Tracks.cpp); UH
// and EY's start follow Hillenbrand et al. rather than the older averages (F2 1050; 450/2100
// Hz); the flap is a deep dip of the voicing. The nasal zero of M and N sits where the mouth's
// side branch puts it for their place (about 1000 and 1800 Hz, after Fujimura's murmur
// measurements), with the murmur's own resonance at 280 Hz (the same test over 240 sentences:
// word errors 24.8 -> 18.7 % with these and the rules in Tracks.cpp).
// The aspiration of P, T and K has a wide F1 (500 Hz): the open glottis damps it. With that and
// the breath noise's rising spectrum (voices/clear/Synthesizer.cpp) these releases are heard as
// voiceless, where before "come", "par" and "tomb" were heard as "gum", "bar" and "doom".
// G's burst is as loud as K's less 2 dB, as velar bursts are (a weak one made "lag" "lab").
// Diphthongs list only their first target: the phoneme stages insert the glide (YX, WX) that
// carries the second.
#include "voices/clear/Targets.h"

#include <iterator>

namespace lofivox::clear {

namespace {
constexpr uint8_t Son = Sonorant, Sil = Silent, Nas = NasalRow, Cpy = CopyNext, Rel = Release,
                  Vow = VowelRow, Asp = Aspirated, Vel = Velar;
}  // namespace

// clang-format off
const TargetRow Targets[PhonemeCount] = {
  // flags      rank  bl  in out   f1   f2   f3   b1  b2  b3    f6  av avs ah af  a2 a3 a4 a5 a6 ab  fnz
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  0 (space)
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  1 .
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  2 ?
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  3 ,
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  4 -
  {Son|Vow,        1, 50, 40, 40, 260,2290,3010,  45,100,250, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  5 IY
  {Son|Vow,        1, 50, 40, 40, 450,1850,2550,  50, 90,140, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  6 IH
  {Son|Vow,        1, 50, 40, 40, 570,1840,2480,  60, 90,200, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  7 EH
  {Son|Vow,        1, 50, 40, 40, 720,1660,2410,  70,130,300, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  8 AE
  {Son|Vow,        1, 50, 40, 40, 730,1090,2440, 130, 70,160, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  //  9 AA
  {Son|Vow,        1, 50, 40, 40, 690,1190,2390, 110, 85,195, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 10 AH
  {Son|Vow,        1, 50, 40, 40, 570, 840,2410, 125,140,110, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 11 AO
  {Son|Vow,        1, 50, 40, 40, 470,1050,2240, 110,140,110, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 12 UH
  {Son|Vow,        1, 50, 40, 40, 500,1400,2470, 110, 85,195, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 13 AX
  {Son|Vow,        1, 50, 40, 40, 420,1680,2520,  70,140,195, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 14 IX
  {Son|Vow,        1, 50, 40, 40, 470,1350,1690, 140, 85,155, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 15 ER
  {Son|Vow,        1, 50, 40, 40, 290,1500,2240,  55,155,195, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 16 UX
  {Son|Vow,        1, 50, 40, 40, 540, 900,2400, 110,100,100, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 17 OH
  {Son|Vow,        2, 50, 50, 50, 460,1260,1560,  85, 85,100, 4900, 58, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 18 RX
  {Son|Vow,        2, 50, 50, 50, 450, 800,2850,  90, 85,110, 4900, 58, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 19 LX
  {Son|Vow,        2, 50, 60, 60, 330, 800,2200,  85,100,140, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 20 WX
  {Son|Vow,        2, 50, 60, 60, 300,2100,2900,  70,210,350, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 21 YX
  {0,              3, 30, 30, 60, 330, 600,2100, 150, 60, 60, 4900,  0, 0,51, 0,  0, 0, 0, 0, 0, 0,   0},  // 22 WH
  {Son,            3, 30, 80, 60, 330,1060,1380, 100,140,170, 4900, 53, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 23 R
  {Son,            3, 30, 30, 60, 330,1050,2800,  70,140,390, 4900, 53, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 24 L
  {Son,            3, 30, 30, 60, 285, 610,2150,  70,110, 85, 4900, 53, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 25 W
  {Son,            3, 30, 30, 60, 240,2070,3020,  55,350,700, 4900, 53, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 26 Y
  {Son|Nas,        4, 40, 10, 50, 280,1050,2100,  55,350,400, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,1000},  // 27 M
  {Son|Nas,        4, 40, 10, 50, 280,1600,2700,  55,200,300, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,1800},  // 28 N
  {Son|Nas,        4, 40, 10, 50, 480,1600,2050, 225,350,400, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0, 450},  // 29 NX
  {0,              6, 40,  0, 70, 300,1600,2600,  60,100,170, 4900, 30, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 30 DX
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 31 Q
  {0,              5, 40, 20, 50, 320,1390,2530, 200, 80,200, 4600,  0, 0, 0,60,  0, 0, 0, 0,58, 0,   0},  // 32 S
  {0,              5, 40, 20, 50, 300,1840,2750, 200,100,300, 4900,  0, 0, 0,60,  0,63,54,54,52, 0,   0},  // 33 SH
  {0,              5, 40, 20, 50, 340,1100,2080, 200,120,150, 4900,  0, 0, 0,60,  0, 0, 0, 0, 0,42,   0},  // 34 F
  {0,              5, 40, 20, 50, 320,1290,2540, 200, 90,200, 4900,  0, 0, 0,60,  0, 0, 0, 0,21,41,   0},  // 35 TH
  {Cpy,            4,  0, 20, 20, 450,1450,2450, 300,160,300, 4900,  0, 0,58, 0,  0, 0, 0, 0, 0, 0,   0},  // 36 /H
  {Cpy,            4,  0, 20, 20, 450,1450,2450, 300,160,300, 4900,  0, 0,58, 0,  0, 0, 0, 0, 0, 0,   0},  // 37 /X
  {Son,            5, 40, 20, 50, 240,1390,2530, 100, 85,250, 4600, 40,50, 0,52,  0, 0, 0, 0,58, 0,   0},  // 38 Z
  {Son,            5, 40, 20, 50, 300,1840,2750, 280,195,350, 4900, 40,50, 0,52,  0,63,54,54,52, 0,   0},  // 39 ZH
  {Son,            5, 40, 20, 50, 220,1100,2080,  85,125,170, 4900, 40,50, 0,52,  0, 0, 0, 0, 0,42,   0},  // 40 V
  {Son,            5, 40, 20, 50, 270,1600,2600,  85,110,240, 4900, 46,40, 0,44,  0, 0, 0,33,41, 0,   0},  // 41 DH
  {0,              6, 30,  0, 70, 350,1800,2820, 200, 90,300, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 42 CH
  {Rel,            6, 30,  0, 70, 350,1800,2820, 200, 90,300, 4900,  0, 0, 0,60,  0,60,58,54,52, 0,   0},  // 43 (second part of CH)
  {0,              6, 30,  0, 70, 260,1800,2820,  60, 80,270, 4900,  0,50, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 44 J
  {Rel,            6, 30,  0, 70, 260,1800,2820,  60, 80,270, 4900, 40,50, 0,55,  0,60,58,54,52, 0,   0},  // 45 (second part of J)
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 46 (none)
  {Sil,            0,  0,  0,  0, 500,1500,2500,  60, 90,150, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 47 (none)
  {Son|Vow,        1, 50, 40, 40, 450,2100,2600, 100,140,280, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 48 EY
  {Son|Vow,        1, 50, 40, 40, 680,1200,2550, 140,125,280, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 49 AY
  {Son|Vow,        1, 50, 40, 40, 550, 900,2400, 110,140,225, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 50 OY
  {Son|Vow,        1, 50, 40, 40, 740,1380,2550, 110,100,155, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 51 AW
  {Son|Vow,        1, 50, 40, 40, 500,1100,2350, 110,100,100, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 52 OW
  {Son|Vow,        1, 50, 40, 40, 290, 870,2240,  55,155,195, 4900, 60, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 53 UW
  {0,              6, 35,  0, 50, 200,1100,2150,  60,110,130, 4900,  0,50, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 54 B
  {Rel,            6, 35,  0, 50, 200,1100,2150,  60,110,130, 4900,  0,50, 0,50,  0, 0, 0, 0, 0,63,   0},  // 55 (part of B)
  {0,              6, 35,  0, 50, 200,1100,2150,  60,110,130, 4900, 54, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 56 (part of B)
  {0,              6, 35,  0, 50, 200,1600,2600,  60,100,170, 5500,  0,50, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 57 D
  {Rel,            6, 35,  0, 50, 200,1600,2600,  60,100,170, 5500,  0,50, 0,46,  0,47,60,62,60, 0,   0},  // 58 (part of D)
  {0,              6, 35,  0, 50, 200,1600,2600,  60,100,170, 5500, 54, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 59 (part of D)
  {Vel,            6, 50,  0, 50, 200,1990,2850,  60,150,280, 4900,  0,50, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 60 G
  {Rel|Vel,        6, 50,  0, 50, 200,1990,2850,  60,150,280, 4900,  0,50, 0,58, 46,56,44,41,36, 0,   0},  // 61 (part of G)
  {Vel,            6, 50,  0, 50, 200,1990,2850,  60,150,280, 4900, 54, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 62 (part of G)
  {Vel,            6, 50,  0, 50, 200,1600,1900,  60,150,280, 4900,  0,50, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 63 GX
  {Rel|Vel,        6, 50,  0, 50, 200,1600,1900,  60,150,280, 4900,  0,50, 0,58, 62,30,30,50,10, 0,   0},  // 64 (part of GX)
  {Vel,            6, 50,  0, 50, 200,1600,1900,  60,150,280, 4900, 54, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 65 (part of GX)
  {0,              6, 35,  0, 50, 400,1100,2150, 300,150,220, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 66 P
  {Rel,            6, 35,  0, 50, 400,1100,2150, 300,150,220, 4900,  0, 0, 0,60, 55,45, 0, 0, 0,40,   0},  // 67 (part of P)
  {Asp,            6, 35, 15, 50, 400,1100,2150, 500,150,220, 4900,  0, 0,56, 0,  0, 0, 0, 0, 0,48,   0},  // 68 (part of P)
  {0,              6, 35,  0, 50, 400,1600,2600, 300,120,250, 5500,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 69 T
  {Rel,            6, 35,  0, 50, 400,1600,2600, 300,120,250, 5500,  0, 0, 0,60,  0,26,41,53,59, 0,   0},  // 70 (part of T)
  {Asp,            6, 35, 15, 50, 400,1600,2600, 500,120,250, 5500,  0, 0,56,52,  0,26,41,53,59, 0,   0},  // 71 (part of T)
  {Vel,            6, 50,  0, 50, 300,1990,2850, 250,160,330, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 72 K
  {Rel|Vel,        6, 50,  0, 50, 300,1990,2850, 250,160,330, 4900,  0, 0, 0,60, 50,60,48,45,40, 0,   0},  // 73 (part of K)
  {Asp|Vel,        6, 50, 15, 50, 300,1990,2850, 500,160,330, 4900,  0, 0,56,52, 50,60,48,45,40, 0,   0},  // 74 (part of K)
  {Vel,            6, 50,  0, 50, 300,1600,1900, 250,160,330, 4900,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 75 KX
  {Rel|Vel,        6, 50,  0, 50, 300,1600,1900, 250,160,330, 4900,  0, 0, 0,60, 66,34,34,54,14, 0,   0},  // 76 (part of KX)
  {Asp|Vel,        6, 50, 15, 50, 300,1600,1900, 500,160,330, 4900,  0, 0,56,52, 66,34,34,54,14, 0,   0},  // 77 (part of KX)
  {Son|Vow,        2, 50, 50, 50, 450, 800,2850,  90, 85,110, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0},  // 78 UL
  {Son|Vow|Nas,    4, 40, 10, 50, 280,1050,2100,  55,350,400, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,1000},  // 79 UM
  {Son|Vow|Nas,    4, 40, 10, 50, 280,1600,2700,  55,200,300, 4900, 57, 0, 0, 0,  0, 0, 0, 0, 0, 0,1800},  // 80 UN
};
// clang-format on

// clang-format off
const TargetRow GlottalDip =
  // flags      rank  bl  in out   f1   f2   f3   b1  b2  b3    f6  av avs ah af  a2 a3 a4 a5 a6 ab  fnz
  {Son,            0, 50, 20, 20, 500,1500,2500, 120,150,250, 4900, 46, 0, 0, 0,  0, 0, 0, 0, 0, 0,   0};
// clang-format on

// clang-format off
const TargetRow ReleaseBeforeR[2] = {
  // flags      rank  bl  in out   f1   f2   f3   b1  b2  b3    f6  av avs ah af  a2 a3 a4 a5 a6 ab  fnz
  {Rel|Asp,        6, 50,  0, 50, 400,1600,2100, 300,120,250, 5500,  0, 0,56,56,  0,36,46,54,58, 0,   0},  // of T (CH)
  {Rel,            6, 50,  0, 50, 260,1600,2100,  60, 80,270, 5500, 40,50, 0,48,  0,40,52,56,56, 0,   0},  // of D (J)
};
// clang-format on

// clang-format off
const TargetRow VoicedH =
  // flags      rank  bl  in out   f1   f2   f3   b1  b2  b3    f6  av avs ah af  a2 a3 a4 a5 a6 ab  fnz
  {Cpy,            4,  0, 20, 20, 450,1450,2450, 300,160,300, 4900, 42, 0,58, 0,  0, 0, 0, 0, 0, 0,   0};
// clang-format on

static_assert(std::size(Targets) == PhonemeCount, "one target row per phoneme of the inventory");

}  // namespace lofivox::clear
