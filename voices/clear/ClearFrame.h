// The clear voice's parameter frame: the contract between the tracks, which draw one frame per
// update, and the synthesizer, which sounds them. Every field with its unit and range; the
// ranges are checked by tests/ClearVoice_test.cpp.
#pragma once

#include "lofivox/lofivox.h"  // SampleRateHz, the rate of every voice of lofivox

namespace lofivox::clear {

constexpr int UpdateSamples = 96;   // samples between two frames: 4.4 ms
constexpr int CascadeFormants = 6;  // F1..F6 in the cascade; F2..F6 also in the parallel branch

// Limits that keep every resonator well inside the band.
constexpr double LowestFormant = 150;             // Hz
constexpr double HighestFormant = 9900;           // Hz, 0.45 of the sample rate
constexpr double NarrowestBandwidth = 30;         // Hz
constexpr double WidestBandwidth = 4000;          // Hz
constexpr double LoudestLevel = 80;               // dB; 60 dB is the reference level of a vowel
constexpr double LowestF0 = 40, HighestF0 = 500;  // Hz

// Amplitudes are levels in dB on one scale: 60 is a vowel's voicing, 0 is silence.
struct ClearFrame {
  double f0;                  // Hz, 40..500: rate of the glottal pulses
  double av;                  // dB, 0..80: voicing through the cascade
  double avs;                 // dB, 0..80: quasi-sinusoidal voicing (voice bars, voiced fricatives)
  double ah;                  // dB, 0..80: aspiration noise through the cascade
  double af;                  // dB, 0..80: frication noise through the parallel branch
  double tilt;                // dB, 0..40: how far the voicing falls by 3 kHz
  double openQuotient;        // 0.3..0.9: open share of each glottal period
  double f[CascadeFormants];  // Hz, LowestFormant..HighestFormant, each >= 200 above the one below
                              // for F1..F3
  double b[CascadeFormants];  // Hz, NarrowestBandwidth..WidestBandwidth
  double fnp, bnp;            // Hz: the nasal pole and its bandwidth
  double fnz, bnz;            // Hz: the nasal zero and its bandwidth; fnz = fnp cancels both
  double a[CascadeFormants];  // dB, 0..80: parallel amplitudes of F2..F6 in a[1]..a[5]; a[0]
                              // unused (F1 takes no frication)
  double ab;                  // dB, 0..80: the parallel branch's bypass (flat frication)
};

}  // namespace lofivox::clear
