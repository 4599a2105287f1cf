// Resonator and antiresonator coefficients from frequency and bandwidth, and their glides.
// Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/Resonator.h"

#include <cmath>

#include "voices/clear/ClearFrame.h"
#include "voices/clear/ClearMath.h"

namespace lofivox::clear {

namespace {

constexpr double Nyquist = SampleRateHz / 2.0;
constexpr double Pi = 3.14159265358979323846;

double clampFrequency(double f) {
  return f < 0 ? 0 : (f > HighestFormant ? HighestFormant : f);
}

double clampBandwidth(double bw) {
  return bw < NarrowestBandwidth ? NarrowestBandwidth
                                 : (bw > WidestBandwidth ? WidestBandwidth : bw);
}

// The pole pair at radius exp(-pi bw T) and angle 2 pi f T: b = 2 r cos, c = -r^2.
Coefficients polePair(double frequency, double bandwidth) {
  const double r = expNegative(Pi * clampBandwidth(bandwidth) / SampleRateHz);
  const double cosine = cosHalfTurns(clampFrequency(frequency) / Nyquist);
  const double b = 2.0 * r * cosine;
  const double c = -(r * r);
  return {1.0 - b - c, b, c};
}

}  // namespace

Coefficients resonatorCoefficients(double frequency, double bandwidth) {
  return polePair(frequency, bandwidth);
}

Coefficients peakResonatorCoefficients(double frequency, double bandwidth) {
  Coefficients k = polePair(frequency, bandwidth);
  // |1 - b e^-jw - c e^-2jw| at the formant: the gain there is then exactly 1. sqrt is
  // correctly rounded by IEEE 754, so it gives the same bits everywhere.
  const double w = clampFrequency(frequency) / Nyquist;
  const double cw = cosHalfTurns(w), sw = sinHalfTurns(w);
  const double c2w = 2.0 * cw * cw - 1.0, s2w = 2.0 * sw * cw;
  const double re = 1.0 - k.b * cw - k.c * c2w;
  const double im = k.b * sw + k.c * s2w;
  k.a = std::sqrt(re * re + im * im);
  return k;
}

Coefficients antiresonatorCoefficients(double frequency, double bandwidth) {
  const Coefficients k = polePair(frequency, bandwidth);
  // a is 1 - b - c > 0 for every bandwidth the clamp lets through; the guard keeps a zero
  // pair at 0 Hz from dividing by nothing all the same.
  if (k.a < 1e-12) return {1, 0, 0};
  return {1.0 / k.a, -k.b / k.a, -k.c / k.a};
}

}  // namespace lofivox::clear
