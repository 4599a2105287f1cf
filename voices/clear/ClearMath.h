// Cosine, decaying exponential and decibel gain from generated tables, so that the clear voice
// gives the same bits on every machine and in WebAssembly. Tested by tests/ClearVoice_test.cpp.
#pragma once

namespace lofivox::clear {

constexpr int CosSteps = 512;  // table steps over half a turn
constexpr int ExpSteps = 64;   // table steps per unit of the exponent
constexpr int ExpRange = 8;    // exponents 0..8 are tabled; beyond it the value is ~0
constexpr int DecibelMax = 120;

extern const double CosTable[CosSteps + 1];
extern const double ExpTable[ExpSteps * ExpRange + 1];
extern const double DecibelTable[DecibelMax + 1];

// Linear interpolation in a table; `x` in steps, 0 <= x <= last.
inline double interpolate(const double* table, double x, int last) {
  if (x <= 0) return table[0];
  if (x >= last) return table[last];
  const int i = static_cast<int>(x);
  const double t = x - i;
  return table[i] + (table[i + 1] - table[i]) * t;
}

// cos(pi * halfTurns) for any halfTurns: folded into 0..1 first.
inline double cosHalfTurns(double halfTurns) {
  double x = halfTurns < 0 ? -halfTurns : halfTurns;
  x -= 2.0 * static_cast<double>(static_cast<long long>(x * 0.5));  // now 0 <= x < 2
  if (x > 1.0) x = 2.0 - x;
  return interpolate(CosTable, x * CosSteps, CosSteps);
}

// sin(pi * halfTurns) for 0 <= halfTurns <= 1.
inline double sinHalfTurns(double halfTurns) {
  const double d = halfTurns - 0.5;
  return cosHalfTurns(d < 0 ? -d : d);
}

// exp(-x) for x >= 0.
inline double expNegative(double x) {
  if (x >= ExpRange) return 0.0;
  return interpolate(ExpTable, x * ExpSteps, ExpSteps * ExpRange);
}

// The gain of a level in dB (60 dB is 1); 0 dB and below is silence.
inline double decibelGain(double db) {
  if (db <= 0) return 0.0;
  return interpolate(DecibelTable, db, DecibelMax);
}

}  // namespace lofivox::clear
