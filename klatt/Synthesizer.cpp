// The synthesizer: sources, cascade and parallel branch, sample by sample.
// Tested by tests/Klatt_test.cpp.
#include "klatt/Synthesizer.h"

#include <cmath>

#include "klatt/KlattMath.h"

namespace lofivox::klatt {

namespace {

constexpr double Sqrt3 = 1.7320508075688772;
// cos of 3 kHz at 22050 Hz, the frequency at which the tilt is stated.
constexpr double TiltHalfTurns = 3000.0 / (ClearSampleRate / 2.0);
constexpr double OutputScale = 5000.0;       // a vowel at 60 dB peaks near -6 dBFS
constexpr double SinusoidalBandwidth = 200;  // Hz, of the low-pass that rounds the pulses
// The sources' levels against the voicing, so that one dB scale serves every amplitude: set so
// that fricatives, voice bars and aspiration sit where they do in speech against the vowels
// (sibilants about -10 dB, /f th/ about -17 dB; bench/listen.sh measures the effect).
// Hz and bandwidth of the two fixed top poles of the cascade (a male tract at 22050 Hz).
constexpr double HighPoles[2][2] = {{6500, 500}, {7500, 600}};
constexpr double SinusoidalGain = 1.5;
constexpr double AspirationGain = 0.25;
constexpr double FricationGain = 1.0;

// The one-pole low-pass whose gain at 3 kHz is -tilt dB: y = (1 - d) x + d y[n-1].
Coefficients tiltCoefficients(double tiltDb) {
  if (tiltDb <= 0.01) return {1, 0, 0};
  const double g = decibelGain(60.0 - tiltDb);
  const double g2 = g * g;
  const double cw = cosHalfTurns(TiltHalfTurns);
  const double q = (1.0 - g2 * cw) / (1.0 - g2);
  const double d = q - std::sqrt(q * q - 1.0);
  return {1.0 - d, d, 0};
}

int16_t toSample(double x) {
  const double v = x >= 0 ? x + 0.5 : x - 0.5;
  if (v >= 32767) return 32767;
  if (v <= -32767) return -32767;
  return static_cast<int16_t>(v);  // truncation toward zero of the rounded value
}

double clampOpenQuotient(double q) {
  return q < 0.3 ? 0.3 : (q > 0.9 ? 0.9 : q);
}

}  // namespace

double NoiseSource::next() {
  double sum = 0;
  for (int i = 0; i < 2; ++i) {
    state_ = state_ * 1664525u + 1013904223u;
    // Two 16-bit uniform values from the upper and lower halves of the state.
    sum += static_cast<double>(state_ >> 16) / 65536.0 - 0.5;
    sum += static_cast<double>((state_ >> 4) & 0xFFFF) / 65536.0 - 0.5;
  }
  return sum * Sqrt3;
}

double GlottalSource::next(double f0, double openQuotient) {
  const double q = clampOpenQuotient(openQuotient);
  const double increment = f0 / ClearSampleRate;
  double previous = pending_;
  phase_ += increment;
  if (phase_ >= 1.0) phase_ -= 1.0;
  double value = 0;
  if (phase_ < q) {
    const double t = phase_ / q;
    value = (2.0 * t - 3.0 * t * t) * 1.5;  // peak of the closing phase at -1.5
  }
  // At closure the derivative steps from -1.5 back to 0. When that step fell between the
  // previous sample and this one, both get the band-limited step's residue (a two-sample
  // polynomial step), which keeps most of its energy out of the folded band.
  const double sinceClosure = phase_ - q;
  if (sinceClosure >= 0 && sinceClosure < increment) {
    const double d = sinceClosure / increment;  // 0..1: how far past the step this sample is
    constexpr double Height = 1.5;
    value -= Height * (1.0 - d) * (1.0 - d) * 0.5;
    previous += Height * d * d * 0.5;
  }
  pending_ = value;
  return previous;
}

Synthesizer::Synthesizer(double gain) : gain_(gain) {
  sinusoidal_.jump(resonatorCoefficients(0, SinusoidalBandwidth));
  high_[0].jump(resonatorCoefficients(HighPoles[0][0], HighPoles[0][1]));
  high_[1].jump(resonatorCoefficients(HighPoles[1][0], HighPoles[1][1]));
}

void Synthesizer::setTargets(const KlattFrame& frame, int samples) {
  f0_.start(frame.f0, samples);
  openQuotient_.start(frame.openQuotient, samples);
  av_.start(decibelGain(frame.av), samples);
  avs_.start(decibelGain(frame.avs), samples);
  ah_.start(decibelGain(frame.ah), samples);
  af_.start(decibelGain(frame.af), samples);
  ab_.start(decibelGain(frame.ab), samples);
  tilt_.start(tiltCoefficients(frame.tilt), samples);
  for (int k = 0; k < CascadeFormants; ++k) {
    cascade_[k].start(resonatorCoefficients(frame.f[k], frame.b[k]), samples);
    parallelGain_[k].start(k == 0 ? 0.0 : decibelGain(frame.a[k]), samples);
    // The parallel formants are wider than the cascade's: frication excites a broad band.
    parallel_[k].start(peakResonatorCoefficients(frame.f[k], frame.b[k]), samples);
  }
  nasalPole_.start(resonatorCoefficients(frame.fnp, frame.bnp), samples);
  nasalZero_.start(antiresonatorCoefficients(frame.fnz, frame.bnz), samples);
}

void Synthesizer::begin(const KlattFrame& frame) {
  setTargets(frame, 0);
}

void Synthesizer::render(const KlattFrame& frame, int samples, int16_t* out) {
  if (samples <= 0) return;
  setTargets(frame, samples);
  // The parallel branch runs while frication sounds or its resonators still ring.
  bool parallelSounds = af_.value() > 0 || af_.target() > 0 || ab_.value() > 0 || ab_.target() > 0;
  if (!parallelSounds && parallelOn_) {
    bool ringing = false;
    for (int k = 1; k < CascadeFormants; ++k) ringing = ringing || !parallel_[k].quiet();
    parallelSounds = ringing;
  }
  if (!parallelSounds && parallelOn_) {
    for (Resonator& r : parallel_) r.clear();
  }
  parallelOn_ = parallelSounds;

  for (int n = 0; n < samples; ++n) {
    const double pulse = source_.next(f0_.next(), openQuotient_.next());
    const double noise = noise_.next();
    const double av = av_.next(), avs = avs_.next(), ah = ah_.next(), af = af_.next();
    const double ab = ab_.next();
    // Noise is halved in the second half of each voiced period, as the glottis closes.
    const double noiseShare = (av > 0 || avs > 0) && source_.inSecondHalf() ? 0.5 : 1.0;
    double x = av * tilt_.step(pulse) + avs * SinusoidalGain * sinusoidal_.step(pulse) +
               ah * AspirationGain * noise * noiseShare;
    x = high_[1].step(high_[0].step(x));
    for (int k = CascadeFormants - 1; k >= 0; --k) x = cascade_[k].step(x);
    x = nasalZero_.step(x);
    x = nasalPole_.step(x);
    double sum = x;
    if (parallelOn_) {
      const double frication = af * noise * noiseShare;
      double p = 0;
      double sign = 1;
      for (int k = 1; k < CascadeFormants; ++k) {
        p += sign * parallelGain_[k].next() * parallel_[k].step(frication);
        sign = -sign;
      }
      p -= ab * frication;
      sum += FricationGain * p;
    } else {
      for (int k = 1; k < CascadeFormants; ++k) parallelGain_[k].next();
    }
    out[n] = toSample(sum * OutputScale * gain_);
  }
}

}  // namespace lofivox::klatt
