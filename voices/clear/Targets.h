// The clear voice's acoustic targets: one row per phoneme of the inventory, in PhonemeTable
// order. Rows checked against the frame's field ranges by tests/ClearVoice_test.cpp.
#pragma once

#include <cstdint>

#include "phonemes/PhonemeTable.h"

namespace lofivox::clear {

// What kind of sound a row is, for the transition rules.
enum TargetFlags : uint8_t {
  Sonorant = 0x01,   // a vowel, glide, liquid or nasal: mouth and throat scale its F1 and F2
  Silent = 0x02,     // a pause or closure without sound of its own: neighbours keep their formants
  NasalRow = 0x04,   // M N NX and the syllabic nasals: the nasal zero moves to fnz
  CopyNext = 0x08,   // /H: takes F1..F3 of the entry after it
  Release = 0x10,    // a stop's burst: its amplitudes switch on at once
  VowelRow = 0x20,   // carries the stress accent of the pitch
  Aspirated = 0x40,  // a voiceless stop's aspiration: it runs on into a voiced entry after it
  Velar = 0x80,      // K G and their parts: F2 and F3 loci follow the neighbouring vowel
};

// Levels in dB on the frame's scale (60: a vowel's voicing; 0: off); frequencies in Hz;
// transition times in ms.
struct TargetRow {
  uint8_t flags;  // TargetFlags
  uint8_t rank;   // at a boundary the row of higher rank draws the transition
  uint8_t blend;  // per cent of the way from its own formants to the neighbour's at the boundary
  uint8_t inMs;   // length of the transition inside the drawing row
  uint8_t outMs;  // how far it reaches into the neighbour
  uint16_t f1, f2, f3;
  uint16_t b1, b2, b3;
  uint16_t f6;  // the top formant, which places the sibilants' noise
  uint8_t av, avs, ah, af;
  uint8_t a2, a3, a4, a5, a6, ab;  // parallel branch: frication amplitudes of F2..F6, bypass
  uint16_t fnz;                    // nasal zero (the mouth's side branch: set by the place of
                                   // M and N); 0 for a non-nasal row (it cancels the pole)
};

extern const TargetRow Targets[PhonemeCount];

// A glottal stop after a voiced sound: not a silence, which would be heard as a stop's
// closure, but a dip of the voicing (or, with nothing voiced after it, the voice trailing off);
// its formants are taken from its neighbours.
extern const TargetRow GlottalDip;
constexpr double GlottalDipPitch = 0.85;  // the voice creaks lower through the dip

// /h/ between voiced sounds (ahead, perhaps, say who): breathy voicing rather than a voiceless
// gap, which was heard as a stop's closure and release.
extern const TargetRow VoicedH;

// T and D before R, which the phoneme stages write as CH and J (as American speakers say them):
// the tongue is already curled for the R, so the release is an alveolar burst into a short
// frication coloured by the R (F3 low), not the palatal hiss of "church". [0] voiceless, [1]
// voiced; the closures before them are T's and D's.
extern const TargetRow ReleaseBeforeR[2];

// Fixed values of the whole voice (an adult male vocal tract).
constexpr double FixedF4 = 3300, FixedB4 = 250;
constexpr double FixedF5 = 3850, FixedB5 = 300;
constexpr double FixedB6 = 1000;
constexpr double NasalPole = 270, NasalBandwidth = 100;

}  // namespace lofivox::clear
