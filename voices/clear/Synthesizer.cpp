// The synthesizer: sources, cascade and parallel branch, sample by sample.
// Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/Synthesizer.h"

#include <cmath>
#include <initializer_list>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "voices/clear/ClearMath.h"

// The page's build (WebAssembly) has one loop that asks at each segment which branches run:
// its script has a size budget, and a loop for each set of them would take 100 kB of it.
#if defined(__EMSCRIPTEN__)
#define LOFIVOX_ONE_LOOP 1
#else
#define LOFIVOX_ONE_LOOP 0
#endif

// Where the processor has AVX2, the same loops compiled for it: the same IEEE operations in
// the same order (no fused multiply-adds: AVX2 does not bring them, and -ffp-contract=off
// forbids them), three-operand instructions with fewer register copies.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define LOFIVOX_WIDE_VECTORS 1
#else
#define LOFIVOX_WIDE_VECTORS 0
#endif

namespace lofivox::clear {

namespace {

// Four single-precision lanes (an SSE register, a WebAssembly vector, or plain floats) and two
// double-precision ones.
typedef float Lanes __attribute__((vector_size(16)));
typedef double Pair __attribute__((vector_size(16)));
// The noise generator's four lanes, and their values as doubles.
typedef uint32_t Words __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));

constexpr uint32_t LcgMultiplier = 1664525u, LcgIncrement = 1013904223u;

// The sum of two uniform values in -32768..32767 to unit variance: sqrt(6) / 65536.
constexpr double NoiseScale = 2.449489742783178 / 65536.0;
// cos of 3 kHz at 22050 Hz, the frequency at which the tilt is stated.
constexpr double TiltHalfTurns = 3000.0 / (SampleRateHz / 2.0);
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
// The aspiration is the noise less 0.7 of its sample before: about 11 dB less at 500 Hz than
// at 5 kHz, as breath through an open glottis sounds. White, it filled the first formant, and
// a voiceless stop's release was heard as voiced (bench/listen.sh, rhyme test).
constexpr double BreathEmphasis = 0.7;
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

// Samples past the knee bend towards full scale and never reach it: the rare peak that the
// voice's level leaves (an abrupt onset of breath, a child's high first formant) is rounded
// off, not clipped. Below the knee a sample is kept exactly.
constexpr double KneeLevel = 24576.0;  // 0.75 of full scale, -2.5 dBFS
constexpr double KneeRoom = 32767.0 - KneeLevel;

double softLimited(double x) {
  const double a = x < 0 ? -x : x;
  const double over = a > KneeLevel ? a - KneeLevel : 0.0;
  const double kept = a < KneeLevel ? a : KneeLevel;
  const double y = kept + over / (1.0 + over / KneeRoom);
  return x < 0 ? -y : y;
}

int16_t toSample(double value) {
  const double x = softLimited(value);
  // Clipped, then rounded half up without a branch on the sign (audio changes sign too often
  // for a branch to be guessed): shifted positive, truncated, shifted back.
  // (Written as a minimum, then a maximum: one instruction each on most processors.)
  const double below = x < 32767.0 ? x : 32767.0;
  const double clipped = below > -32767.0 ? below : -32767.0;
  return static_cast<int16_t>(static_cast<int32_t>(clipped + 32768.5) - 32768);
}

// A block's sums to samples, scaled: toSample(sums[n] * scale) for each, four at a time
// where the processor has the vectors for it (the same operations, lane by lane).
inline __attribute__((always_inline)) void toSamples(const double* sums, int count, double scale,
                                                     int16_t* out) {
  int n = 0;
#if defined(__SSE2__)
  const __m128d by = _mm_set1_pd(scale), high = _mm_set1_pd(32767.0);
  const __m128d low = _mm_set1_pd(-32767.0), shift = _mm_set1_pd(32768.5);
  const __m128i back = _mm_set1_epi32(32768);
  const __m128d sign = _mm_set1_pd(-0.0), knee = _mm_set1_pd(KneeLevel);
  const __m128d room = _mm_set1_pd(KneeRoom), one = _mm_set1_pd(1.0), zero = _mm_setzero_pd();
  // softLimited, lane by lane: the same operations in the same order.
  const auto limited = [&](__m128d x) {
    const __m128d a = _mm_andnot_pd(sign, x);
    const __m128d over = _mm_max_pd(_mm_sub_pd(a, knee), zero);
    const __m128d kept = _mm_min_pd(a, knee);
    const __m128d y = _mm_add_pd(kept, _mm_div_pd(over, _mm_add_pd(one, _mm_div_pd(over, room))));
    return _mm_or_pd(y, _mm_and_pd(x, sign));
  };
  for (; n + 4 <= count; n += 4) {
    // min and max take their first operand where it compares true, as toSample's choices.
    const __m128d a =
        _mm_max_pd(_mm_min_pd(limited(_mm_mul_pd(_mm_loadu_pd(sums + n), by)), high), low);
    const __m128d b =
        _mm_max_pd(_mm_min_pd(limited(_mm_mul_pd(_mm_loadu_pd(sums + n + 2), by)), high), low);
    const __m128i ia = _mm_cvttpd_epi32(_mm_add_pd(a, shift));
    const __m128i ib = _mm_cvttpd_epi32(_mm_add_pd(b, shift));
    // -32767..32767: packing to 16 bits saturates nothing.
    const __m128i i = _mm_sub_epi32(_mm_unpacklo_epi64(ia, ib), back);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n), _mm_packs_epi32(i, i));
  }
#endif
  for (; n < count; ++n) out[n] = toSample(sums[n] * scale);
}

double clampOpenQuotient(double q) {
  return q < 0.3 ? 0.3 : (q > 0.9 ? 0.9 : q);
}

}  // namespace

double NoiseSource::next() {
  state_ = state_ * LcgMultiplier + LcgIncrement;
  // Two 16-bit uniform values from the two halves of the state (the low half's lowest bits
  // repeat with short periods, so it is taken from bit 4 up).
  const int32_t high = static_cast<int32_t>(state_ >> 16) - 32768;
  const int32_t low = static_cast<int32_t>((state_ >> 4) & 0xFFFF) - 32768;
  return static_cast<double>(high + low) * NoiseScale;
}

static_assert(GlideBlock % 4 == 0, "a block's noise is drawn four values at a time");

void NoiseSource::fill(double* out, int count) {
  // Four generators side by side, each four steps at a time: a step of four is again a step
  // of the same kind, with the multiplier and increment composed (all modulo 2^32).
  constexpr uint32_t M = LcgMultiplier, C = LcgIncrement;
  constexpr uint32_t M4 = M * M * M * M, C4 = C * (M * M * M + M * M + M + 1u);
  const uint32_t s1 = state_ * M + C, s2 = s1 * M + C, s3 = s2 * M + C;
  Words s{s1, s2, s3, s3 * M + C};
  uint32_t states[GlideBlock + 3];
  for (int n = 0; n < count; n += 4) {
    // Both halves are below 2^16: as signed values they are the same numbers.
    const Ints high = __builtin_convertvector(s >> 16, Ints) - 32768;
    const Ints low = __builtin_convertvector((s >> 4) & 0xFFFFu, Ints) - 32768;
    const Quad v = __builtin_convertvector(high + low, Quad) * NoiseScale;
    __builtin_memcpy(out + n, &v, sizeof v);
    __builtin_memcpy(states + n, &s, sizeof s);
    s = s * M4 + C4;
  }
  if (count > 0) state_ = states[count - 1];
}

Synthesizer::Synthesizer(double gain) : gain_(gain) {
  sinusoidalK_ = resonatorCoefficients(0, SinusoidalBandwidth);
  cascadeGlides_.hold(0, resonatorCoefficients(HighPoles[1][0], HighPoles[1][1]));
  cascadeGlides_.hold(1, resonatorCoefficients(HighPoles[0][0], HighPoles[0][1]));
}

void Synthesizer::setTargets(const ClearFrame& frame, int samples) {
  const double inverse = samples > 0 ? 1.0 / samples : 0.0;
  f0_.start(frame.f0, inverse);
  openQuotient_.start(frame.openQuotient, inverse);
  av_.start(decibelGain(frame.av), inverse);
  avs_.start(decibelGain(frame.avs), inverse);
  ah_.start(decibelGain(frame.ah), inverse);
  af_.start(decibelGain(frame.af), inverse);
  ab_.start(decibelGain(frame.ab), inverse);
  if (frame.tilt != tiltAt_.frequency) tiltAt_ = {frame.tilt, 0, tiltCoefficients(frame.tilt)};
  tiltGlide_.start(tiltAt_.coefficients, inverse);
  for (int k = 0; k < CascadeFormants; ++k) {
    // A formant that holds still keeps its coefficients.
    if (frame.f[k] != cascadeAt_[k].frequency || frame.b[k] != cascadeAt_[k].bandwidth) {
      cascadeAt_[k] = {frame.f[k], frame.b[k], resonatorCoefficients(frame.f[k], frame.b[k])};
    }
    cascadeGlides_.start(CascadeFormants + 1 - k, cascadeAt_[k].coefficients, inverse);
    parallelGain_[k].start(k == 0 ? 0.0 : decibelGain(frame.a[k]), inverse);
  }
  if (frame.fnp != poleAt_.frequency || frame.bnp != poleAt_.bandwidth) {
    poleAt_ = {frame.fnp, frame.bnp, resonatorCoefficients(frame.fnp, frame.bnp)};
  }
  poleGlide_.start(poleAt_.coefficients, inverse);
  if (frame.fnz != zeroAt_.frequency || frame.bnz != zeroAt_.bandwidth) {
    zeroAt_ = {frame.fnz, frame.bnz, antiresonatorCoefficients(frame.fnz, frame.bnz)};
  }
  zeroGlide_.start(zeroAt_.coefficients, inverse);

  // The parallel branch runs while frication sounds or its resonators still ring; its
  // coefficients are worked out only then, and taken at once when it starts.
  bool on = af_.value() > 0 || af_.target() > 0 || ab_.value() > 0 || ab_.target() > 0;
  for (int k = 1; k < CascadeFormants && !on && parallelOn_; ++k) on = !parallel_[k].quiet();
  if (on) {
    for (int k = 1; k < CascadeFormants; ++k) {
      // Fed with the noise's first difference (which keeps frication's energy off the low
      // frequencies, as in speech), each formant is set back to unit gain at its peak.
      Held& held = parallelAt_[k];
      if (frame.f[k] != held.frequency || frame.b[k] != held.bandwidth) {
        Coefficients c = peakResonatorCoefficients(frame.f[k], frame.b[k]);
        c.a /= 2.0 * sinHalfTurns(frame.f[k] / SampleRateHz);
        held = {frame.f[k], frame.b[k], c};
      }
      if (parallelOn_) {
        parallelGlide_[k].start(held.coefficients, inverse);
      } else {
        parallelGlide_[k].jump(held.coefficients);
      }
    }
  } else if (parallelOn_) {
    for (Resonator& r : parallel_) r.clear();
  }
  parallelOn_ = on;
}

void Synthesizer::begin(const ClearFrame& frame) {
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

void Synthesizer::render(const ClearFrame& frame, int samples, int16_t* out) {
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
#if LOFIVOX_ONE_LOOP
  segmentBody(Branches{cascade, nasal && cascade, noisy, sinusoidal, parallelOn_}, samples, out);
#else
  (this->*segmentFor(cascade, nasal && cascade, noisy, sinusoidal, parallelOn_))(samples, out);
#endif
}

bool Synthesizer::wideVectorsAvailable() {
#if LOFIVOX_WIDE_VECTORS
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

#if !LOFIVOX_ONE_LOOP
template <bool Cascade, bool Nasal, bool Noisy, bool Sinusoidal, bool Parallel>
void Synthesizer::renderSegment(int samples, int16_t* out) {
  segmentBody(FixedBranches<Cascade, Nasal, Noisy, Sinusoidal, Parallel>{}, samples, out);
}

#if LOFIVOX_WIDE_VECTORS
template <bool Cascade, bool Nasal, bool Noisy, bool Sinusoidal, bool Parallel>
__attribute__((target("avx2"))) void Synthesizer::renderSegmentWide(int samples, int16_t* out) {
  segmentBody(FixedBranches<Cascade, Nasal, Noisy, Sinusoidal, Parallel>{}, samples, out);
}
#endif

// Table entry `index`: ((wide * 3 + cascade) * 3 + noise) * 2 + sinusoidal, with cascade 0 off,
// 1 on, 2 on with the nasal pair, and noise 0 none, 1 through the cascade, 2 through both
// branches (the nasal pair runs only in the cascade, the parallel branch only on noise).
template <int Index>
constexpr Synthesizer::Segment Synthesizer::segmentAt() {
  constexpr int cascade = Index / 6 % 3, noise = Index / 2 % 3;
  constexpr bool c = cascade > 0, n = cascade == 2, z = noise > 0, p = noise == 2;
  constexpr bool s = Index % 2 == 1;
#if LOFIVOX_WIDE_VECTORS
  if constexpr (Index >= 18) return &Synthesizer::renderSegmentWide<c, n, z, s, p>;
#endif
  return &Synthesizer::renderSegment<c, n, z, s, p>;
}

template <int... Index>
constexpr std::array<Synthesizer::Segment, sizeof...(Index)> Synthesizer::segmentTable(
    std::integer_sequence<int, Index...>) {
  return {segmentAt<Index>()...};
}

Synthesizer::Segment Synthesizer::segmentFor(bool cascade, bool nasal, bool noisy, bool sinusoidal,
                                             bool parallel) const {
  static constexpr std::array<Segment, 36> Segments =
      segmentTable(std::make_integer_sequence<int, 36>());
  const int index =
      ((wide_ ? 3 : 0) + (cascade ? (nasal ? 2 : 1) : 0)) * 3 + (noisy ? (parallel ? 2 : 1) : 0);
  return Segments[index * 2 + (sinusoidal ? 1 : 0)];
}

#endif

template <class B>
inline __attribute__((always_inline)) void Synthesizer::segmentBody(const B& branches, int samples,
                                                                    int16_t* out) {
  // Every running value held in locals over the whole segment. The resonators of both
  // branches run in single precision, as lanes of vectors: the cascade's even and odd stages
  // in a vector each, F2..F5 of the parallel branch in one and F6 beside it.
  Lanes even1{}, even2{}, odd1{}, odd2{};
  if (branches.cascade) {
    for (int h = 0; h < 4; ++h) {
      even1[h] = y1_[h], even2[h] = y2_[h];
      odd1[h] = y1_[4 + h], odd2[h] = y2_[4 + h];
    }
  }
  // The tilt and the sinusoidal voicing's low-pass side by side, in two double lanes.
  Pair source1{tilt_.y1, sinusoidal_.y1}, source2{tilt_.y2, sinusoidal_.y2};
  double zeroX1 = nasalZero_.x1, zeroX2 = nasalZero_.x2;
  double poleY1 = nasalPole_.y1, poleY2 = nasalPole_.y2;
  Lanes q1{}, q2{};
  float six1 = 0, six2 = 0;
  if (branches.parallel) {
    for (int k = 1; k < 5; ++k) {
      q1[k - 1] = static_cast<float>(parallel_[k].y1);
      q2[k - 1] = static_cast<float>(parallel_[k].y2);
    }
    six1 = static_cast<float>(parallel_[5].y1), six2 = static_cast<float>(parallel_[5].y2);
  }
  GlottalSource source = source_;
  NoiseSource noiseSource = noise_;
  double lastFrication = lastFrication_;
  double lastBreath = lastBreath_;
  double lastPulse = lastPulse_;
  double f0 = f0_.value(), av = av_.value(), avs = avs_.value(), ah = ah_.value();
  double af = af_.value(), ab = ab_.value();
  const double df0 = f0_.step(), dav = av_.step(), davs = avs_.step(), dah = ah_.step();
  const double daf = af_.step(), dab = ab_.step();
  constexpr double SamplePeriod = 1.0 / SampleRateHz;
  const double scale = OutputScale * gain_;
  for (int start = 0; start < samples; start += GlideBlock) {
    const int end = samples - start < GlideBlock ? samples : start + GlideBlock;
    // The coefficients of this block: worked out in double precision, rounded once.
    Lanes evenA{}, evenB{}, evenC{}, oddA{}, oddB{}, oddC{};
    if (branches.cascade) {
      const auto lanes = [](const double* now) {
        Quad v;
        __builtin_memcpy(&v, now, sizeof v);
        return __builtin_convertvector(v, Lanes);
      };
      const CascadeGlides& k = cascadeGlides_;
      evenA = lanes(k.now[0]), evenB = lanes(k.now[1]), evenC = lanes(k.now[2]);
      oddA = lanes(k.now[0] + 4), oddB = lanes(k.now[1] + 4), oddC = lanes(k.now[2] + 4);
    }
    const Coefficients tk = tiltGlide_.now();
    const Coefficients zk = zeroGlide_.now(), pk = poleGlide_.now();
    const Pair sourceA{tk.a, sinusoidalK_.a}, sourceB{tk.b, sinusoidalK_.b};
    const Pair sourceC{tk.c, sinusoidalK_.c};
    // The parallel formants with their gains, the alternating signs folded in.
    Lanes qa{}, qb{}, qc{}, g{}, dg{};
    float sixA = 0, sixB = 0, sixC = 0, sixG = 0, sixDg = 0;
    if (branches.parallel) {
      for (int k = 1; k < CascadeFormants; ++k) {
        const Coefficients c = parallelGlide_[k].now();
        const double sign = k % 2 == 1 ? 1.0 : -1.0;
        const float ca = static_cast<float>(c.a), cb = static_cast<float>(c.b);
        const float cc = static_cast<float>(c.c);
        const float gain = static_cast<float>(sign * parallelGain_[k].value());
        const float step = static_cast<float>(sign * parallelGain_[k].step());
        if (k < 5) {
          qa[k - 1] = ca, qb[k - 1] = cb, qc[k - 1] = cc, g[k - 1] = gain, dg[k - 1] = step;
        } else {
          sixA = ca, sixB = cb, sixC = cc, sixG = gain, sixDg = step;
        }
      }
    }
    const double openShare = clampOpenQuotient(openQuotient_.value());
    const double inverseOpenShare = 1.0 / openShare;
    double noises[GlideBlock], sums[GlideBlock], shares[GlideBlock];
    // Whether the voicing sounds: a ramp that starts above 0 and does not fall stays above
    // it (each step rounds to no less than the value before), one at or below 0 that does not
    // rise stays there; only a block between the two asks at each sample.
    enum class Voicing : uint8_t { Throughout, Never, Changing };
    const Voicing voicing = (av > 0 && dav >= 0) || (avs > 0 && davs >= 0) ? Voicing::Throughout
                            : av <= 0 && dav <= 0 && avs <= 0 && davs <= 0 ? Voicing::Never
                                                                           : Voicing::Changing;
    if (branches.noisy) noiseSource.fill(noises, end - start);
    for (int n = start; n < end; ++n) {
      const double pulse = source.next(f0 * SamplePeriod, openShare, inverseOpenShare);
      double noise = 0, noiseShare = 1;
      if (branches.noisy) {
        noise = noises[n - start];
        // Noise is halved in the second half of each voiced period, as the glottis closes.
        const bool voiced = voicing == Voicing::Throughout ||
                            (voicing == Voicing::Changing && ((av > 0) | (avs > 0)));
        noiseShare = (voiced & source.inSecondHalf()) ? 0.5 : 1.0;
      }
      // The pulse's lowest harmonics are set back (a zero near 300 Hz, unit gain near 1 kHz),
      // so that the voice's energy lies where a speaking voice has it, not in the fundamental.
      const double lifted = (pulse - LiftZero * lastPulse) * LiftGain;
      lastPulse = pulse;
      double tilted, rounded = 0;
      if (branches.sinusoidal) {
        const Pair y = sourceA * Pair{lifted, pulse} + sourceB * source1 + sourceC * source2;
        source2 = source1;
        source1 = y;
        tilted = y[0], rounded = y[1];
      } else {
        tilted = tk.a * lifted + tk.b * source1[0] + tk.c * source2[0];
        source2[0] = source1[0];
        source1[0] = tilted;
      }
      // Without noise the aspiration's term is a zero: leaving it out changes no sample.
      double x = av * tilted;
      if (branches.noisy) {
        const double breath = noise * noiseShare;
        x += ah * AspirationGain * (breath - BreathEmphasis * lastBreath);
        lastBreath = breath;
      }
      if (branches.sinusoidal) x += avs * SinusoidalGain * rounded;
      // The pipeline: stage i takes stage i - 1's output of the sample before (the first
      // takes the source), all stages at once.
      double sum = 0;
      if (branches.cascade) {
        Lanes in = __builtin_shufflevector(odd1, odd1, 0, 0, 1, 2);
        in[0] = static_cast<float>(x);
        const Lanes even = evenA * in + evenB * even1 + evenC * even2;
        const Lanes odd = oddA * even1 + oddB * odd1 + oddC * odd2;
        even2 = even1, even1 = even;
        odd2 = odd1, odd1 = odd;
        // The nasal pair after F1, passed by while it cancels (its histories kept as running
        // it would leave them).
        sum = odd[3];
        if (branches.nasal) {
          const double zeroed = zk.a * sum + zk.b * zeroX1 + zk.c * zeroX2;
          zeroX2 = zeroX1, zeroX1 = sum;
          sum = pk.a * zeroed + pk.b * poleY1 + pk.c * poleY2;
          poleY2 = poleY1, poleY1 = sum;
        }
      }
      if (branches.parallel) shares[n - start] = noiseShare;
      sums[n - start] = sum;
      f0 += df0, av += dav, avs += davs;
      if (branches.noisy) ah += dah;
    }
    const int m = end - start;
    if (branches.cascade && !branches.nasal) {
      // The pair passed by: both histories hold the cascade's last two outputs, as running
      // the pair would have left them.
      zeroX2 = m > 1 ? sums[m - 2] : zeroX1, zeroX1 = sums[m - 1];
      poleY2 = m > 1 ? sums[m - 2] : poleY1, poleY1 = sums[m - 1];
    }
    // The parallel branch in a loop of its own over the block: fewer values at a time than
    // there are registers for them.
    if (branches.parallel) {
      for (int n = 0; n < m; ++n) {
        const double frication = af * noises[n] * shares[n];
        const float rising = static_cast<float>(frication - lastFrication);
        lastFrication = frication;
        const Lanes q = qa * rising + qb * q1 + qc * q2;
        q2 = q1, q1 = q;
        const float six = sixA * rising + sixB * six1 + sixC * six2;
        six2 = six1, six1 = six;
        const Lanes formants = q * g;
        const float sixOut = six * sixG;
        g += dg, sixG += sixDg;
        double p =
            static_cast<double>(formants[0]) + formants[1] + formants[2] + formants[3] + sixOut;
        p -= ab * frication;
        sums[n] += FricationGain * p;
        af += daf, ab += dab;
      }
    }
    toSamples(sums, m, scale, out + start);
    openQuotient_.set(openQuotient_.value() + openQuotient_.step() * m);
    // What no branch of this segment reads is not stepped: the next segment starts it afresh
    // from its target.
    if (branches.cascade) cascadeGlides_.advance(m);
    tiltGlide_.advance(m);
    if (branches.nasal) zeroGlide_.advance(m), poleGlide_.advance(m);
    if (branches.parallel) {
      for (int k = 1; k < CascadeFormants; ++k) {
        parallelGain_[k].set(parallelGain_[k].value() + parallelGain_[k].step() * m);
      }
      for (Glide& gl : parallelGlide_) gl.advance(m);
    }
  }
  if (branches.cascade) {
    for (int h = 0; h < 4; ++h) {
      y1_[h] = even1[h], y2_[h] = even2[h];
      y1_[4 + h] = odd1[h], y2_[4 + h] = odd2[h];
    }
    nasalZero_.x1 = zeroX1, nasalZero_.x2 = zeroX2;
    nasalPole_.y1 = poleY1, nasalPole_.y2 = poleY2;
  }
  tilt_.y1 = source1[0], tilt_.y2 = source2[0];
  if (branches.sinusoidal) sinusoidal_.y1 = source1[1], sinusoidal_.y2 = source2[1];
  if (branches.parallel) {
    for (int k = 1; k < 5; ++k) parallel_[k].y1 = q1[k - 1], parallel_[k].y2 = q2[k - 1];
    parallel_[5].y1 = six1, parallel_[5].y2 = six2;
  }
  source_ = source;
  noise_ = noiseSource;
  lastFrication_ = lastFrication;
  lastBreath_ = lastBreath;
  lastPulse_ = lastPulse;
  f0_.set(f0), av_.set(av), avs_.set(avs), ah_.set(ah), af_.set(af), ab_.set(ab);
}

}  // namespace lofivox::clear
