// Two-pole resonators and two-zero antiresonators (difference equations of Klatt 1980) whose
// coefficients glide linearly, sample by sample, from one update to the next. Tested by
// tests/ClearVoice_test.cpp (impulse responses against the analytic peak and bandwidth).
#pragma once

namespace lofivox::clear {

// y[n] = a x[n] + b y[n-1] + c y[n-2] for a resonator; y[n] = a x[n] + b x[n-1] + c x[n-2]
// for an antiresonator.
struct Coefficients {
  double a, b, c;
};

// Unit gain at 0 Hz (the cascade passes the airflow's slow part unchanged).
Coefficients resonatorCoefficients(double frequency, double bandwidth);
// Unit gain at the peak frequency: a parallel formant's amplitude is its level at the peak.
Coefficients peakResonatorCoefficients(double frequency, double bandwidth);
// The inverse of resonatorCoefficients: a zero pair, unit gain at 0 Hz.
Coefficients antiresonatorCoefficients(double frequency, double bandwidth);

// Coefficients move from their value at one update to the next in even steps, one every
// GlideBlock samples, so a formant glides without a step. Lines between two sets of stable pole
// coefficients stay stable: the stable (b, c) region of a two-pole filter is a triangle.
constexpr int GlideBlock = 32;  // samples of one step: 1.45 ms

class Glide {
 public:
  void jump(const Coefficients& to) {
    now_ = to;
    da_ = db_ = dc_ = 0;
    target_ = to;
  }
  // `inverseSamples` is 1 / the samples of the glide (one division per update for all glides);
  // 0 takes the new values at once.
  void start(const Coefficients& to, double inverseSamples) {
    // Each glide starts from the exact end of the one before, so rounding never accumulates.
    now_ = target_;
    target_ = to;
    if (inverseSamples <= 0) {
      jump(to);
      return;
    }
    const double r = inverseSamples;
    da_ = (to.a - now_.a) * r, db_ = (to.b - now_.b) * r, dc_ = (to.c - now_.c) * r;
  }
  // The coefficients `samples` samples further on.
  void advance(int samples) {
    const double n = samples;
    now_.a += da_ * n, now_.b += db_ * n, now_.c += dc_ * n;
  }
  const Coefficients& now() const { return now_; }
  bool still() const { return da_ == 0 && db_ == 0 && dc_ == 0; }

 private:
  Coefficients now_{1, 0, 0};
  double da_ = 0, db_ = 0, dc_ = 0;
  Coefficients target_{1, 0, 0};
};

// y[n] = a x[n] + b y[n-1] + c y[n-2] with coefficients held by the caller for a block.
struct Resonator {
  double y1 = 0, y2 = 0;
  double step(const Coefficients& k, double x) {
    const double y = k.a * x + k.b * y1 + k.c * y2;
    y2 = y1;
    y1 = y;
    return y;
  }
  void clear() { y1 = y2 = 0; }
  bool quiet() const { return (y1 < 0 ? -y1 : y1) + (y2 < 0 ? -y2 : y2) < 1e-6; }
};

// y[n] = a x[n] + b x[n-1] + c x[n-2].
struct Antiresonator {
  double x1 = 0, x2 = 0;
  double step(const Coefficients& k, double x) {
    const double y = k.a * x + k.b * x1 + k.c * x2;
    x2 = x1;
    x1 = x;
    return y;
  }
};

}  // namespace lofivox::clear
