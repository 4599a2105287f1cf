// Two-pole resonators and two-zero antiresonators (difference equations of Klatt 1980) whose
// coefficients glide linearly, sample by sample, from one update to the next. Tested by
// tests/Klatt_test.cpp (impulse responses against the analytic peak and bandwidth).
#pragma once

namespace lofivox::klatt {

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

// Coefficients move from their value at one update to the next over `samples` samples, so a
// formant glides without a step. Lines between two sets of stable pole coefficients stay
// stable: the stable (b, c) region of a two-pole filter is a triangle.
class Glide {
 public:
  void jump(const Coefficients& to);
  void start(const Coefficients& to, int samples);
  void advance() { a_ += da_, b_ += db_, c_ += dc_; }
  double a() const { return a_; }
  double b() const { return b_; }
  double c() const { return c_; }

 private:
  double a_ = 1, b_ = 0, c_ = 0;
  double da_ = 0, db_ = 0, dc_ = 0;
  Coefficients target_{1, 0, 0};
};

class Resonator {
 public:
  void jump(const Coefficients& to) { glide_.jump(to); }
  void start(const Coefficients& to, int samples) { glide_.start(to, samples); }
  double step(double x) {
    const double y = glide_.a() * x + glide_.b() * y1_ + glide_.c() * y2_;
    y2_ = y1_;
    y1_ = y;
    glide_.advance();
    return y;
  }
  void clear() { y1_ = y2_ = 0; }
  bool quiet() const { return (y1_ < 0 ? -y1_ : y1_) + (y2_ < 0 ? -y2_ : y2_) < 1e-9; }

 private:
  Glide glide_;
  double y1_ = 0, y2_ = 0;
};

class Antiresonator {
 public:
  void jump(const Coefficients& to) { glide_.jump(to); }
  void start(const Coefficients& to, int samples) { glide_.start(to, samples); }
  double step(double x) {
    const double y = glide_.a() * x + glide_.b() * x1_ + glide_.c() * x2_;
    x2_ = x1_;
    x1_ = x;
    glide_.advance();
    return y;
  }

 private:
  Glide glide_;
  double x1_ = 0, x2_ = 0;
};

}  // namespace lofivox::klatt
