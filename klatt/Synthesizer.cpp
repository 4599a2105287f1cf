// The synthesizer: sources, cascade and parallel branch, sample by sample.
// Tested by tests/Klatt_test.cpp.
#include "klatt/Synthesizer.h"

#include <cmath>
#include <initializer_list>

#include "klatt/KlattMath.h"

namespace lofivox::klatt {

namespace {

// Eight single-precision lanes: two SSE registers, one AVX register, or plain floats.
typedef float Lanes __attribute__((vector_size(32)));

// The sum of two uniform values in -32768..32767 to unit variance: sqrt(6) / 65536.
constexpr double NoiseScale = 2.449489742783178 / 65536.0;
// cos of 3 kHz at 22050 Hz, the frequency at which the tilt is stated.
constexpr double TiltHalfTurns = 3000.0 / (ClearSampleRate / 2.0);
constexpr double OutputScale = 5000.0;       // a vowel at 60 dB peaks near -6 dBFS
constexpr double SinusoidalBandwidth = 200;  // Hz, of the low-pass that rounds the pulses
// The sources' levels against the voicing, so that one dB scale serves every amplitude: set so
// that fricatives, voice bars and aspiration sit where they do in speech against the vowels
// (sibilants about -10 dB, /f th/ about -17 dB; bench/listen.sh measures the effect).
// Hz and bandwidth of the two fixed top poles of the cascade (a male tract at 22050 Hz).
constexpr double HighPoles[2][2] = {{6500, 500}, {7500, 600}};
// The zero that sets back the fundamental: 1 - 2 pi 300 / 22050, and the gain that makes the
// vowels as loud as they were without it.
constexpr double LiftZero = 0.9145;
constexpr double LiftGain = 6.0;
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
  // Clipped, then rounded half up without a branch on the sign (audio changes sign too often
  // for a branch to be guessed): shifted positive, truncated, shifted back.
  const double clipped = x < -32767.0 ? -32767.0 : (x > 32767.0 ? 32767.0 : x);
  return static_cast<int16_t>(static_cast<int32_t>(clipped + 32768.5) - 32768);
}

double clampOpenQuotient(double q) {
  return q < 0.3 ? 0.3 : (q > 0.9 ? 0.9 : q);
}

}  // namespace

double NoiseSource::next() {
  state_ = state_ * 1664525u + 1013904223u;
  // Two 16-bit uniform values from the two halves of the state (the low half's lowest bits
  // repeat with short periods, so it is taken from bit 4 up).
  const int32_t high = static_cast<int32_t>(state_ >> 16) - 32768;
  const int32_t low = static_cast<int32_t>((state_ >> 4) & 0xFFFF) - 32768;
  return static_cast<double>(high + low) * NoiseScale;
}

Synthesizer::Synthesizer(double gain) : gain_(gain) {
  sinusoidalK_ = resonatorCoefficients(0, SinusoidalBandwidth);
  highK_[0] = resonatorCoefficients(HighPoles[1][0], HighPoles[1][1]);
  highK_[1] = resonatorCoefficients(HighPoles[0][0], HighPoles[0][1]);
}

void Synthesizer::setTargets(const KlattFrame& frame, int samples) {
  const double inverse = samples > 0 ? 1.0 / samples : 0.0;
  f0_.start(frame.f0, inverse);
  openQuotient_.start(frame.openQuotient, inverse);
  av_.start(decibelGain(frame.av), inverse);
  avs_.start(decibelGain(frame.avs), inverse);
  ah_.start(decibelGain(frame.ah), inverse);
  af_.start(decibelGain(frame.af), inverse);
  ab_.start(decibelGain(frame.ab), inverse);
  tiltGlide_.start(tiltCoefficients(frame.tilt), inverse);
  for (int k = 0; k < CascadeFormants; ++k) {
    // A formant that holds still keeps its coefficients: most updates move only some of them.
    if (frame.f[k] != cascadeAt_[k].frequency || frame.b[k] != cascadeAt_[k].bandwidth) {
      cascadeAt_[k] = {frame.f[k], frame.b[k], resonatorCoefficients(frame.f[k], frame.b[k])};
    }
    cascadeGlide_[k].start(cascadeAt_[k].coefficients, inverse);
    parallelGain_[k].start(k == 0 ? 0.0 : decibelGain(frame.a[k]), inverse);
  }
  poleGlide_.start(resonatorCoefficients(frame.fnp, frame.bnp), inverse);
  zeroGlide_.start(antiresonatorCoefficients(frame.fnz, frame.bnz), inverse);

  // The parallel branch runs while frication sounds or its resonators still ring; its
  // coefficients are worked out only then, and taken at once when it starts.
  bool on = af_.value() > 0 || af_.target() > 0 || ab_.value() > 0 || ab_.target() > 0;
  for (int k = 1; k < CascadeFormants && !on && parallelOn_; ++k) on = !parallel_[k].quiet();
  if (on) {
    for (int k = 1; k < CascadeFormants; ++k) {
      // Fed with the noise's first difference (which keeps frication's energy off the low
      // frequencies, as in speech), each formant is set back to unit gain at its peak.
      Coefficients c = peakResonatorCoefficients(frame.f[k], frame.b[k]);
      c.a /= 2.0 * sinHalfTurns(frame.f[k] / ClearSampleRate);
      if (parallelOn_) {
        parallelGlide_[k].start(c, inverse);
      } else {
        parallelGlide_[k].jump(c);
      }
    }
  } else if (parallelOn_) {
    for (Resonator& r : parallel_) r.clear();
  }
  parallelOn_ = on;
}

void Synthesizer::begin(const KlattFrame& frame) {
  setTargets(frame, 0);
  lastFnz_ = frame.fnz;
}

// Whether anything can be heard in the coming segment: a source on, or the cascade ringing.
bool Synthesizer::sounds() const {
  if (av_.value() > 0 || av_.target() > 0 || avs_.value() > 0 || avs_.target() > 0 ||
      ah_.value() > 0 || ah_.target() > 0 || parallelOn_) {
    return true;
  }
  for (int i = 0; i < CascadeStages; ++i) {
    if ((y1_[i] < 0 ? -y1_[i] : y1_[i]) + (y2_[i] < 0 ? -y2_[i] : y2_[i]) > 1e-6) return true;
  }
  return !nasalPole_.quiet() || !sinusoidal_.quiet() || !tilt_.quiet();
}

void Synthesizer::render(const KlattFrame& frame, int samples, int16_t* out) {
  if (samples <= 0) return;
  const double fnz = lastFnz_;
  setTargets(frame, samples);
  lastFnz_ = frame.fnz;
  if (!sounds()) {
    // Silence: nothing to filter. The states are at rest and stay so.
    // Clearing them keeps decaying values from running into subnormal numbers, which are
    // slow on most processors.
    for (int n = 0; n < samples; ++n) out[n] = 0;
    for (int i = 0; i < CascadeStages; ++i) y1_[i] = y2_[i] = 0;
    for (Resonator* r : {&tilt_, &sinusoidal_, &nasalPole_}) r->clear();
    nasalZero_.x1 = nasalZero_.x2 = 0;
    return;
  }
  // With the nasal zero on the pole (fnz = fnp at both ends) the pair cancels: it is passed
  // by, its histories kept as running it would leave them.
  const bool nasal = fnz != frame.fnp || frame.fnz != frame.fnp;
  // Noise is drawn only while some branch takes it; the sinusoidal voicing only while it is on.
  const bool noisy = parallelOn_ || !ah_.off();
  const bool sinusoidal = !avs_.off() || !sinusoidal_.quiet();
  if (!sinusoidal) sinusoidal_.clear();
  // The cascade runs while a source feeds it or it still rings. Left to ring down for long,
  // its values would reach subnormal numbers, which are slow on most processors.
  bool cascade = !av_.off() || !avs_.off() || !ah_.off();
  for (int i = 0; i < CascadeStages && !cascade; ++i) {
    cascade = (y1_[i] < 0 ? -y1_[i] : y1_[i]) + (y2_[i] < 0 ? -y2_[i] : y2_[i]) > 1e-6f;
  }
  if (!cascade) {
    for (int i = 0; i < CascadeStages; ++i) y1_[i] = y2_[i] = 0;
    nasalPole_.clear();
    nasalZero_.x1 = nasalZero_.x2 = 0;
  }
  for (int n = 0; n < samples; n += GlideBlock) {
    const int m = samples - n < GlideBlock ? samples - n : GlideBlock;
    renderBlock(m, nasal && cascade, noisy, sinusoidal, cascade, out + n);
  }
}

void Synthesizer::renderBlock(int samples, bool nasal, bool noisy, bool sinusoidal, bool cascade,
                              int16_t* out) {
  // The coefficients of this block, and every running value, held in locals.
  // The resonators of both branches run in single precision, as lanes of vectors (eight
  // cascade stages, the parallel formants in lanes 1..5): one vector operation steps them all.
  // Coefficients are worked out in double precision and rounded once per block.
  Lanes ka{}, kb{}, kc{}, y1{}, y2{};
  for (int i = 0; i < CascadeStages; ++i) {
    const Coefficients k = i < 2 ? highK_[i] : cascadeGlide_[CascadeFormants + 1 - i].now();
    ka[i] = static_cast<float>(k.a), kb[i] = static_cast<float>(k.b);
    kc[i] = static_cast<float>(k.c);
    y1[i] = y1_[i], y2[i] = y2_[i];
  }
  const Coefficients tk = tiltGlide_.now();
  const Coefficients zk = zeroGlide_.now(), pk = poleGlide_.now();
  const Coefficients sk = sinusoidalK_;
  Resonator tilt = tilt_, sine = sinusoidal_;
  Resonator pole = nasalPole_;
  Antiresonator zero = nasalZero_;
  // The parallel branch: F2..F6 in lanes 1..5 (the others stay silent), each with its gain,
  // the alternating signs folded in.
  Lanes qa{}, qb{}, qc{}, q1{}, q2{}, g{}, dg{};
  if (parallelOn_) {
    for (int k = 1; k < CascadeFormants; ++k) {
      const Coefficients c = parallelGlide_[k].now();
      const double sign = k % 2 == 1 ? 1.0 : -1.0;
      qa[k] = static_cast<float>(c.a), qb[k] = static_cast<float>(c.b);
      qc[k] = static_cast<float>(c.c);
      q1[k] = static_cast<float>(parallel_[k].y1), q2[k] = static_cast<float>(parallel_[k].y2);
      g[k] = static_cast<float>(sign * parallelGain_[k].value());
      dg[k] = static_cast<float>(sign * parallelGain_[k].step());
    }
  }
  GlottalSource source = source_;
  NoiseSource noiseSource = noise_;
  double lastFrication = lastFrication_;
  double lastPulse = lastPulse_;
  double f0 = f0_.value(), av = av_.value(), avs = avs_.value(), ah = ah_.value();
  double af = af_.value(), ab = ab_.value();
  const double df0 = f0_.step(), dav = av_.step(), davs = avs_.step(), dah = ah_.step();
  const double daf = af_.step(), dab = ab_.step();
  const double openShare = clampOpenQuotient(openQuotient_.value());
  const double inverseOpenShare = 1.0 / openShare;
  constexpr double SamplePeriod = 1.0 / ClearSampleRate;
  const double scale = OutputScale * gain_;
  for (int n = 0; n < samples; ++n) {
    const double pulse = source.next(f0 * SamplePeriod, openShare, inverseOpenShare);
    const double noise = noisy ? noiseSource.next() : 0.0;
    // Noise is halved in the second half of each voiced period, as the glottis closes.
    const double noiseShare = (av > 0 || avs > 0) && source.inSecondHalf() ? 0.5 : 1.0;
    // The pulse's lowest harmonics are set back (a zero near 300 Hz, unit gain near 1 kHz),
    // so that the voice's energy lies where a speaking voice has it, not in the fundamental.
    const double lifted = (pulse - LiftZero * lastPulse) * LiftGain;
    lastPulse = pulse;
    double x = av * tilt.step(tk, lifted) + ah * AspirationGain * noise * noiseShare;
    if (sinusoidal) x += avs * SinusoidalGain * sine.step(sk, pulse);
    // The pipeline: stage i takes stage i - 1's output of the sample before (the first takes
    // the source), all stages at once.
    double sum = 0;
    if (cascade) {
      const Lanes input{static_cast<float>(x)};
      const Lanes in = __builtin_shufflevector(y1, input, 8, 0, 1, 2, 3, 4, 5, 6);
      const Lanes y = ka * in + kb * y1 + kc * y2;
      y2 = y1;
      y1 = y;
      // The nasal pair after F1, passed by while it cancels (its histories kept as running it
      // would leave them).
      sum = y1[CascadeStages - 1];
      if (nasal) {
        sum = pole.step(pk, zero.step(zk, sum));
      } else {
        zero.x2 = zero.x1, zero.x1 = sum;
        pole.y2 = pole.y1, pole.y1 = sum;
      }
    }
    if (parallelOn_) {
      const double frication = af * noise * noiseShare;
      const float rising = static_cast<float>(frication - lastFrication);
      lastFrication = frication;
      const Lanes q = qa * rising + qb * q1 + qc * q2;
      q2 = q1;
      q1 = q;
      const Lanes out = q * g;
      g += dg;
      double p = static_cast<double>(out[1]) + out[2] + out[3] + out[4] + out[5];
      p -= ab * frication;
      sum += FricationGain * p;
    }
    out[n] = toSample(sum * scale);
    f0 += df0, av += dav, avs += davs, ah += dah, af += daf, ab += dab;
  }
  for (int i = 0; i < CascadeStages; ++i) y1_[i] = y1[i], y2_[i] = y2[i];
  tilt_ = tilt, sinusoidal_ = sine;
  nasalPole_ = pole, nasalZero_ = zero;
  source_ = source;
  noise_ = noiseSource;
  lastFrication_ = lastFrication;
  lastPulse_ = lastPulse;
  f0_.set(f0), av_.set(av), avs_.set(avs), ah_.set(ah), af_.set(af), ab_.set(ab);
  openQuotient_.set(openQuotient_.value() + openQuotient_.step() * samples);
  for (Glide& g : cascadeGlide_) g.advance(samples);
  tiltGlide_.advance(samples);
  zeroGlide_.advance(samples);
  poleGlide_.advance(samples);
  for (int k = 1; k < CascadeFormants; ++k) {
    parallelGain_[k].set(parallelGain_[k].value() + parallelGain_[k].step() * samples);
  }
  if (parallelOn_) {
    for (int k = 1; k < CascadeFormants; ++k) parallel_[k].y1 = q1[k], parallel_[k].y2 = q2[k];
    for (Glide& gl : parallelGlide_) gl.advance(samples);
  }
}

}  // namespace lofivox::klatt
