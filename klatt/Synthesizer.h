// The clear voice's synthesizer: glottal source with spectral tilt, seeded noise, a cascade
// branch for voicing and aspiration and a parallel branch for frication and bursts. It sounds
// one frame after another, gliding every value between them sample by sample.
// Tested by tests/Klatt_test.cpp.
#pragma once

#include <cstdint>

#include "klatt/KlattFrame.h"
#include "klatt/Resonator.h"

namespace lofivox::klatt {

// Noise from a 32-bit linear congruential generator with a fixed seed: the same sequence on
// every machine. Sum of four uniform values, near Gaussian, zero mean, unit variance.
class NoiseSource {
 public:
  double next();

 private:
  uint32_t state_ = 2463534242u;
};

// A flow-derivative pulse per period (the KLGLOTT88 shape 2t - 3t^2 over the open phase, the
// lip radiation folded in), its closing step band-limited, the period running in fractions of
// a sample so that slow pitch glides stay smooth.
class GlottalSource {
 public:
  // One sample at the given fundamental (Hz) and open quotient.
  double next(double f0, double openQuotient);
  bool inSecondHalf() const { return phase_ >= 0.5; }

 private:
  double phase_ = 0;    // 0..1 within the period
  double pending_ = 0;  // the previous sample, still open to the step's correction
};

// A glide of one linear value (an amplitude) from update to update.
class Ramp {
 public:
  void jump(double to) { value_ = target_ = to, step_ = 0; }
  void start(double to, int samples) {
    value_ = target_;
    target_ = to;
    step_ = samples > 0 ? (to - value_) / samples : 0;
    if (samples <= 0) value_ = to;
  }
  double next() {
    const double v = value_;
    value_ += step_;
    return v;
  }
  double value() const { return value_; }
  double target() const { return target_; }

 private:
  double value_ = 0, target_ = 0, step_ = 0;
};

class Synthesizer {
 public:
  // `gain` scales the whole output (1: the voice's normal level).
  explicit Synthesizer(double gain);
  // Takes the frame's values at once: the start of an utterance.
  void begin(const KlattFrame& frame);
  // Glides from the current values to `frame` over `samples` samples, written to `out`.
  void render(const KlattFrame& frame, int samples, int16_t* out);

 private:
  void setTargets(const KlattFrame& frame, int samples);

  double gain_;
  NoiseSource noise_;
  GlottalSource source_;
  Resonator tilt_;        // one-pole low-pass as a resonator with c = 0
  Resonator sinusoidal_;  // low-pass at 0 Hz for quasi-sinusoidal voicing
  Resonator cascade_[CascadeFormants];
  Resonator high_[2];  // fixed poles above F6 that keep the band up to 8 kHz alive
  Antiresonator nasalZero_;
  Resonator nasalPole_;
  Resonator parallel_[CascadeFormants];  // F2..F6 in 1..5
  Ramp f0_, openQuotient_;
  Ramp av_, avs_, ah_, af_, ab_;
  Ramp parallelGain_[CascadeFormants];
  bool parallelOn_ = false;  // the parallel branch runs only while it can sound
};

}  // namespace lofivox::klatt
