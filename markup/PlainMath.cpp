// Powers of two and ten: the exponent split into whole octaves, table steps of 1/64 and a
// small rest, whose power comes from a short series. Tested by tests/Ssml_test.cpp.
#include "markup/PlainMath.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace lofivox {

namespace {

constexpr double Ln2 = 0.6931471805599453;  // ln 2, the nearest double
constexpr double Log2Of10 = 3.321928094887362, Log2Of10Rest = 1.661617516973592e-16;
constexpr double Split = 134217729;  // 2^27 + 1: cuts a double into two halves of 26 bits

// a * b as the rounded product and its exact error (Dekker's product: this file is compiled
// without fused multiply-adds, which would round the halves differently).
void exactProduct(double a, double b, double& product, double& error) {
  product = a * b;
  const double ca = Split * a, cb = Split * b;
  const double ah = ca - (ca - a), al = a - ah;
  const double bh = cb - (cb - b), bl = b - bh;
  error = ((ah * bh - product) + ah * bl + al * bh) + al * bl;
}

// 2^n for -1022 <= n <= 1023: the exponent field alone.
// (Copied through memory: the page's compiler has no std::bit_cast.)
double wholePower(int n) {
  const uint64_t bits = static_cast<uint64_t>(n + 1023) << 52;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// 2^(x + rest), with rest tiny beside 1/128 (what the rounding of x left out).
double powerOfTwo(double x, double rest) {
  if (!(x < 1024)) return std::numeric_limits<double>::infinity();
  if (x < -1080) return 0;
  // x = (PowerSteps * n + k) / PowerSteps + s, 0 <= k < PowerSteps, |s| <= 1/128; all exact.
  const double scaled = x * PowerSteps;
  double steps = static_cast<double>(static_cast<int64_t>(scaled + 0.5));
  if (steps > scaled + 0.5) steps -= 1;  // rounded down below zero as well
  const double s = (scaled - steps) / PowerSteps;
  const int64_t whole = static_cast<int64_t>(steps);
  const int n = static_cast<int>(whole >> 6);  // PowerSteps is 2^6
  const double* step = PowersOfTwo[whole & (PowerSteps - 1)];
  // 2^s - 1 = e^u - 1, |u| < 0.0055: the series to u^6 leaves out less than 1e-18.
  const double u = (s + rest) * Ln2;
  const double p =
      u * (1 + u * (1.0 / 2 + u * (1.0 / 6 + u * (1.0 / 24 + u * (1.0 / 120 + u / 720)))));
  const double r = step[0] + (step[1] + step[0] * p);
  if (n >= -1022) return r * wholePower(n);
  return r * wholePower(n + 64) * wholePower(-64);  // into the smallest doubles
}

}  // namespace

static_assert(PowerSteps == 64, "the octave's steps are the low six bits of the step count");

double powerOfTwo(double x) {
  return powerOfTwo(x, 0);
}

double powerOfTen(double x) {
  double product = 0, error = 0;
  exactProduct(x, Log2Of10, product, error);
  return powerOfTwo(product, error + x * Log2Of10Rest);
}

}  // namespace lofivox
