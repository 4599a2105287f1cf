// The clear voice's synthesizer: glottal source with spectral tilt, seeded noise, a cascade
// branch for voicing and aspiration and a parallel branch for frication and bursts. It sounds
// one frame after another, gliding every value between them sample by sample.
// Tested by tests/ClearVoice_test.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "voices/clear/ClearFrame.h"
#include "voices/clear/Resonator.h"

namespace lofivox::clear {

// Noise from a 32-bit linear congruential generator with a fixed seed: the same sequence on
// every machine. Sum of two uniform values (a triangular distribution), zero mean, unit
// variance.
class NoiseSource {
 public:
  double next();
  // The next `count` values (at most GlideBlock) at once, four at a time: the same as `count`
  // calls of next(). `out` has room for `count` rounded up to a multiple of four.
  void fill(double* out, int count);

 private:
  uint32_t state_ = 2463534242u;
};

// A flow-derivative pulse per period (the KLGLOTT88 shape 2t - 3t^2 over the open phase, the
// lip radiation folded in), its closing step band-limited, the period running in fractions of
// a sample so that slow pitch glides stay smooth.
class GlottalSource {
 public:
  // One sample; `increment` is F0 over the sample rate, `openShare` the open quotient and
  // `inverseOpenShare` its inverse.
  double next(double increment, double openShare, double inverseOpenShare) {
    double previous = pending_;
    phase_ += increment;
    if (phase_ >= 1.0) phase_ -= 1.0;
    double value = 0;
    if (phase_ < openShare) {
      const double t = phase_ * inverseOpenShare;
      value = (2.0 * t - 3.0 * t * t) * PulseHeight;
    } else if (phase_ - openShare < increment) {
      // The step back to 0 at closure fell between the previous sample and this one: both get
      // the band-limited step's residue (a two-sample polynomial step), which keeps most of
      // its energy out of the folded band.
      const double d = (phase_ - openShare) / increment;  // how far past the step this sample is
      value = -PulseHeight * (1.0 - d) * (1.0 - d) * 0.5;
      previous += PulseHeight * d * d * 0.5;
    }
    pending_ = value;
    return previous;
  }
  bool inSecondHalf() const { return phase_ >= 0.5; }

 private:
  static constexpr double PulseHeight = 1.5;  // the derivative just before closure is -1.5
  double phase_ = 0;                          // 0..1 within the period
  double pending_ = 0;  // the previous sample, still open to the step's correction
};

// A glide of one linear value (an amplitude) from update to update.
class Ramp {
 public:
  void jump(double to) { value_ = target_ = to, step_ = 0; }
  // `inverseSamples` as for Glide::start.
  void start(double to, double inverseSamples) {
    value_ = target_;
    target_ = to;
    step_ = inverseSamples > 0 ? (to - value_) * inverseSamples : 0;
    if (inverseSamples <= 0) value_ = to;
  }
  double next() {
    const double v = value_;
    value_ += step_;
    return v;
  }
  double value() const { return value_; }
  double target() const { return target_; }
  double step() const { return step_; }
  void set(double value) { value_ = value; }
  bool off() const { return value_ <= 0 && target_ <= 0; }

 private:
  double value_ = 0, target_ = 0, step_ = 0;
};

// The cascade's coefficients, stage by stage, each gliding as a Glide does; held lane by lane
// in the order the synthesizer steps its stages (the even ones, then the odd ones), so that a
// block's coefficients advance and round to single precision as whole vectors.
struct CascadeGlides {
  static constexpr int Stages = 8;
  static constexpr int laneOf(int stage) { return stage % 2 == 0 ? stage / 2 : 4 + stage / 2; }
  // a, b and c of every lane: now, their steps per sample, and where they glide to.
  double now[3][Stages] = {{1, 1, 1, 1, 1, 1, 1, 1}};
  double step[3][Stages] = {};
  double target[3][Stages] = {{1, 1, 1, 1, 1, 1, 1, 1}};

  void hold(int stage, const Coefficients& k) {
    const int i = laneOf(stage);
    now[0][i] = target[0][i] = k.a, now[1][i] = target[1][i] = k.b;
    now[2][i] = target[2][i] = k.c;
    step[0][i] = step[1][i] = step[2][i] = 0;
  }
  // As Glide::start.
  void start(int stage, const Coefficients& to, double inverseSamples) {
    const int i = laneOf(stage);
    const double v[3] = {to.a, to.b, to.c};
    for (int j = 0; j < 3; ++j) {
      now[j][i] = target[j][i];
      target[j][i] = v[j];
      if (inverseSamples <= 0) {
        now[j][i] = v[j], step[j][i] = 0;
      } else {
        step[j][i] = (v[j] - now[j][i]) * inverseSamples;
      }
    }
  }
  // As Glide::advance; a held lane's step is 0 and leaves it as it is.
  void advance(int samples) {
    const double n = samples;
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < Stages; ++i) now[j][i] += step[j][i] * n;
    }
  }
};

class Synthesizer {
 public:
  // `gain` scales the whole output (1: the voice's normal level).
  explicit Synthesizer(double gain);
  // Takes the frame's values at once: the start of an utterance.
  void begin(const ClearFrame& frame);
  // Glides from the current values to `frame` over `samples` samples, written to `out`.
  void render(const ClearFrame& frame, int samples, int16_t* out);

  // Whether this processor runs the loops compiled for AVX2, and the choice of them (on by
  // default where available; off runs the plain ones, which give the same bytes).
  static bool wideVectorsAvailable();
  void useWideVectors(bool on) { wide_ = on && wideVectorsAvailable(); }

 private:
  void setTargets(const ClearFrame& frame, int samples);
  bool sounds() const;
  // The samples up to the next frame, its coefficients stepped every GlideBlock samples; a
  // loop of its own for each set of branches that run, so that no sample asks which do.
  // Which branches run: fixed in the loop made for each set of them, or asked as it runs.
  struct Branches {
    bool cascade, nasal, noisy, sinusoidal, parallel;
  };
  template <bool C, bool N, bool Z, bool S, bool P>
  struct FixedBranches {
    static constexpr bool cascade = C, nasal = N, noisy = Z, sinusoidal = S, parallel = P;
  };
  template <class B>
  void segmentBody(const B& branches, int samples, int16_t* out);
  template <bool Cascade, bool Nasal, bool Noisy, bool Sinusoidal, bool Parallel>
  void renderSegment(int samples, int16_t* out);
  template <bool Cascade, bool Nasal, bool Noisy, bool Sinusoidal, bool Parallel>
  void renderSegmentWide(int samples, int16_t* out);  // the same, compiled for AVX2
  using Segment = void (Synthesizer::*)(int samples, int16_t* out);
  template <int Index>
  static constexpr Segment segmentAt();
  template <int... Index>
  static constexpr std::array<Segment, sizeof...(Index)> segmentTable(
      std::integer_sequence<int, Index...>);
  Segment segmentFor(bool cascade, bool nasal, bool noisy, bool sinusoidal, bool parallel) const;

  double gain_;
  bool wide_ = wideVectorsAvailable();
  NoiseSource noise_;
  GlottalSource source_;
  Glide tiltGlide_;
  Resonator tilt_;  // one-pole low-pass: a resonator with c = 0
  Coefficients sinusoidalK_;
  Resonator sinusoidal_;  // low-pass at 0 Hz for quasi-sinusoidal voicing
  // Stages 0 and 1: fixed poles above F6 that keep the band up to 8 kHz alive; then F6 .. F1.
  CascadeGlides cascadeGlides_;
  // Coefficients kept with the values they were worked out for: most updates move only some
  // of them, and the same values give the same coefficients.
  struct Held {
    double frequency = NotYet, bandwidth = NotYet;  // NaN at first: equal to no value
    Coefficients coefficients{1, 0, 0};
  };
  static constexpr double NotYet = std::numeric_limits<double>::quiet_NaN();
  Held cascadeAt_[CascadeFormants];
  Held parallelAt_[CascadeFormants];  // F2..F6 in 1..5, as parallel_
  Held poleAt_, zeroAt_;
  Held tiltAt_;  // its frequency field holds the tilt in dB
  Glide zeroGlide_, poleGlide_;
  Antiresonator nasalZero_;
  Resonator nasalPole_;
  double lastFnz_ = 0;  // the nasal zero of the frame before: the pair cancels while fnz = fnp
  // The cascade's resonators run as a pipeline: each stage takes what the stage before gave one
  // sample earlier, so the stages of a sample do not wait for each other and run as vector
  // operations. Stages: the two fixed poles, then F6 .. F1; their last two outputs, the even
  // stages (0 2 4 6) first, then the odd ones (1 3 5 7): each half is one vector of four, the
  // odd half takes the even half's outputs as they are and the even half the odd half's moved
  // up one lane. The cascade's sound comes out CascadeStages - 1 samples late (0.3 ms), the
  // same for every sound.
  static constexpr int CascadeStages = 2 + CascadeFormants;
  float y1_[CascadeStages] = {}, y2_[CascadeStages] = {};
  Glide parallelGlide_[CascadeFormants];
  Resonator parallel_[CascadeFormants];  // F2..F6 in 1..5
  Ramp f0_, openQuotient_;
  Ramp av_, avs_, ah_, af_, ab_;
  Ramp parallelGain_[CascadeFormants];
  bool parallelOn_ = false;   // the parallel branch runs only while it can sound
  double lastBreath_ = 0;     // the aspiration's noise of the sample before
  double lastFrication_ = 0;  // the frication of the sample before, for its first difference
  double lastPulse_ = 0;      // the glottal pulse of the sample before
};

}  // namespace lofivox::clear
