// The sentence pitch contour and the waveform generator: two sines and a rectangle wave at the
// frame's formant steps, restarted at every glottal period. Tested by tests/Waveform_test.cpp.
#include "voices/classic/Waveform.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "voices/classic/FrameBuilder.h"
#include "voices/classic/Noise.h"
#include "voices/classic/RenderTables.h"
#include "voices/classic/SampleOutput.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

// Entry i is the integer nearest to 127 * sin(2 pi i / 256).
// clang-format off
constexpr int8_t SineTable[PhaseSteps] = {
     0,    3,    6,    9,   12,   16,   19,   22,   25,   28,   31,   34,   37,   40,   43,   46,  // 0..15
    49,   51,   54,   57,   60,   63,   65,   68,   71,   73,   76,   78,   81,   83,   85,   88,  // 16..31
    90,   92,   94,   96,   98,  100,  102,  104,  106,  107,  109,  111,  112,  113,  115,  116,  // 32..47
   117,  118,  120,  121,  122,  122,  123,  124,  125,  125,  126,  126,  126,  127,  127,  127,  // 48..63
   127,  127,  127,  127,  126,  126,  126,  125,  125,  124,  123,  122,  122,  121,  120,  118,  // 64..79
   117,  116,  115,  113,  112,  111,  109,  107,  106,  104,  102,  100,   98,   96,   94,   92,  // 80..95
    90,   88,   85,   83,   81,   78,   76,   73,   71,   68,   65,   63,   60,   57,   54,   51,  // 96..111
    49,   46,   43,   40,   37,   34,   31,   28,   25,   22,   19,   16,   12,    9,    6,    3,  // 112..127
     0,   -3,   -6,   -9,  -12,  -16,  -19,  -22,  -25,  -28,  -31,  -34,  -37,  -40,  -43,  -46,  // 128..143
   -49,  -51,  -54,  -57,  -60,  -63,  -65,  -68,  -71,  -73,  -76,  -78,  -81,  -83,  -85,  -88,  // 144..159
   -90,  -92,  -94,  -96,  -98, -100, -102, -104, -106, -107, -109, -111, -112, -113, -115, -116,  // 160..175
  -117, -118, -120, -121, -122, -122, -123, -124, -125, -125, -126, -126, -126, -127, -127, -127,  // 176..191
  -127, -127, -127, -127, -126, -126, -126, -125, -125, -124, -123, -122, -122, -121, -120, -118,  // 192..207
  -117, -116, -115, -113, -112, -111, -109, -107, -106, -104, -102, -100,  -98,  -96,  -94,  -92,  // 208..223
   -90,  -88,  -85,  -83,  -81,  -78,  -76,  -73,  -71,  -68,  -65,  -63,  -60,  -57,  -54,  -51,  // 224..239
   -49,  -46,  -43,  -40,  -37,  -34,  -31,  -28,  -25,  -22,  -19,  -16,  -12,   -9,   -6,   -3,  // 240..255
};

// The third formant's wave: low for the first half of the period, high for the second.
constexpr int8_t RectangleTable[PhaseSteps] = {
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 0..15
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 16..31
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 32..47
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 48..63
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 64..79
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 80..95
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 96..111
  -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112, -112,  // 112..127
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 128..143
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 144..159
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 160..175
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 176..191
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 192..207
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 208..223
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 224..239
   112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  112,  // 240..255
};
// clang-format on

namespace {

constexpr uint8_t ContourWindow = 30;  // frames before the punctuation that the ramp reshapes
constexpr uint8_t HeldPitch = 127;     // frames at the window start holding it keep their pitch
constexpr uint8_t PassedPitch = 255;   // ramp frames holding it keep it and do not move the ramp
constexpr int SilenceLevel = 128;

// One mixed value: each oscillator at its index, weighted, summed, scaled to 8 bits. The
// loudest sum reaches 256 here; it stays at 255 instead of wrapping to silence's far side.
inline uint8_t mixedValue(uint8_t i1, uint8_t i2, uint8_t i3, int w1, int w2, int w3) {
  const int s = SineTable[i1] * w1 + SineTable[i2] * w2 + RectangleTable[i3] * w3;
  const int v = s / 32 + SilenceLevel;
  return v > 255 ? uint8_t{255} : static_cast<uint8_t>(v);
}

// The weights that the amplitude curve gives (0..15) take the fast path: the products of wave
// and weight, and the scaling of their sum, are read from tables built by the compiler. Each
// product carries a bias that makes it unsigned, and the three biases add up to the loudest
// sum, so the sum of three products indexes the scaling table directly. Frames with larger
// weights (never made by the frame builder) are mixed directly.
constexpr int FastWeights = 16;
constexpr int SineBias = 127 * (FastWeights - 1);
constexpr int RectangleBias = 112 * (FastWeights - 1);
constexpr int LoudestSum = 2 * SineBias + RectangleBias;

struct WaveProducts {
  uint16_t sine[FastWeights][PhaseSteps];       // SineTable[i] * weight + SineBias
  uint16_t rectangle[FastWeights][PhaseSteps];  // RectangleTable[i] * weight + RectangleBias
};

constexpr WaveProducts buildWaveProducts() {
  WaveProducts p{};
  for (int w = 0; w < FastWeights; ++w) {
    for (int i = 0; i < PhaseSteps; ++i) {
      p.sine[w][i] = static_cast<uint16_t>(SineTable[i] * w + SineBias);
      p.rectangle[w][i] = static_cast<uint16_t>(RectangleTable[i] * w + RectangleBias);
    }
  }
  return p;
}
constexpr WaveProducts Products = buildWaveProducts();

// Entry LoudestSum + s is the output value of the sum s, as mixedValue scales it.
constexpr std::array<uint8_t, 2 * LoudestSum + 1> buildSumLevels() {
  std::array<uint8_t, 2 * LoudestSum + 1> levels{};
  for (int s = -LoudestSum; s <= LoudestSum; ++s) {
    const int v = s / 32 + SilenceLevel;
    levels[static_cast<size_t>(s + LoudestSum)] = v > 255 ? uint8_t{255} : static_cast<uint8_t>(v);
  }
  return levels;
}
constexpr std::array<uint8_t, 2 * LoudestSum + 1> SumLevels = buildSumLevels();

// The oscillator indices of values 0..3 of one step, as 8-bit lanes of one vector:
//
//   lane   0  1  2  3 | 4  5  6  7 | 8  9 10 11 | 12..15
//          phase1 + offset1[k] | phase2 + offset2[k] | phase3 + offset3[k] | unused
//
// One vector addition of the frame's phase steps moves all twelve to the next step, and each
// lane wraps at 256 as the phase it follows does.
typedef uint8_t PhaseLanes __attribute__((vector_size(16)));
constexpr int LanesPerOscillator = 4;

// What mixing needs of one frame: its phase steps, the offsets of the five values from the
// step's phase (a quarter, a half, three quarters and a full phase step further), and the
// product rows of its weights.
struct FrameVoice {
  PhaseLanes offsets;     // offsetN[k] in lane 4 (N - 1) + k
  PhaseLanes phaseSteps;  // fN in lanes 4 (N - 1) to 4 (N - 1) + 3
  uint8_t f1, f2, f3;
  uint8_t w1, w2, w3;
  bool fast;  // all three weights below FastWeights
  uint8_t offset1[5], offset2[5], offset3[5];
  const uint16_t* sine1;
  const uint16_t* sine2;
  const uint16_t* rectangle3;
};

void loadFrameVoice(const FrameTables& t, uint8_t y, FrameVoice& v) {
  v.f1 = t.f1[y], v.f2 = t.f2[y], v.f3 = t.f3[y];
  v.w1 = t.a1[y], v.w2 = t.a2[y], v.w3 = t.a3[y];
  v.offsets = PhaseLanes{};
  v.phaseSteps = PhaseLanes{};
  for (int k = 0; k < 5; ++k) {
    v.offset1[k] = static_cast<uint8_t>((k * v.f1) >> 2);
    v.offset2[k] = static_cast<uint8_t>((k * v.f2) >> 2);
    v.offset3[k] = static_cast<uint8_t>((k * v.f3) >> 2);
    if (k < LanesPerOscillator) {
      v.offsets[k] = v.offset1[k], v.phaseSteps[k] = v.f1;
      v.offsets[4 + k] = v.offset2[k], v.phaseSteps[4 + k] = v.f2;
      v.offsets[8 + k] = v.offset3[k], v.phaseSteps[8 + k] = v.f3;
    }
  }
  v.fast = v.w1 < FastWeights && v.w2 < FastWeights && v.w3 < FastWeights;
  v.sine1 = Products.sine[v.fast ? v.w1 : 0];
  v.sine2 = Products.sine[v.fast ? v.w2 : 0];
  v.rectangle3 = Products.rectangle[v.fast ? v.w3 : 0];
}

// Value k (0..4) of the step at the given phases.
inline uint8_t stepValue(const FrameVoice& v, uint8_t phase1, uint8_t phase2, uint8_t phase3,
                         int k) {
  const uint8_t i1 = static_cast<uint8_t>(phase1 + v.offset1[k]);
  const uint8_t i2 = static_cast<uint8_t>(phase2 + v.offset2[k]);
  const uint8_t i3 = static_cast<uint8_t>(phase3 + v.offset3[k]);
  if (v.fast) return SumLevels[v.sine1[i1] + v.sine2[i2] + v.rectangle3[i3]];
  return mixedValue(i1, i2, i3, v.w1, v.w2, v.w3);
}

// The lanes of a step at the given phases.
inline PhaseLanes stepLanes(const FrameVoice& v, uint8_t phase1, uint8_t phase2, uint8_t phase3) {
  const PhaseLanes phases = {phase1, phase1, phase1, phase1, phase2, phase2, phase2, phase2,
                             phase3, phase3, phase3, phase3, 0,      0,      0,      0};
  return phases + v.offsets;
}

// Values 0..3 of a step of a fast frame, from its lanes (as bytes) and the frame's product rows.
// Without the rectangle (weight 0, about a third of the voiced frames) its products are all
// RectangleBias, and its lanes are not read.
template <bool WithRectangle = true>
inline void mixFour(const uint16_t* sine1, const uint16_t* sine2, const uint16_t* rectangle3,
                    const uint8_t* i, uint8_t* out) {
  const uint8_t* const levels = SumLevels.data();
  const auto third = [&](int k) -> size_t {
    return WithRectangle ? rectangle3[i[8 + k]] : RectangleBias;
  };
  // Sums in the width of an index, so that none needs widening before the lookup.
  const size_t a0 = size_t{sine1[i[0]]} + sine2[i[4]] + third(0);
  const size_t a1 = size_t{sine1[i[1]]} + sine2[i[5]] + third(1);
  const size_t a2 = size_t{sine1[i[2]]} + sine2[i[6]] + third(2);
  const size_t a3 = size_t{sine1[i[3]]} + sine2[i[7]] + third(3);
  out[0] = levels[a0], out[1] = levels[a1], out[2] = levels[a2], out[3] = levels[a3];
}

// A voiced step handed over but not yet written: which frame voice mixed it, and its phases.
// Only the values that the next handover writes are ever mixed (the output drops the rest),
// and the step's five values are made whole before anyone else looks at the pending samples.
struct PendingStep {
  const FrameVoice* voice;  // null: the pending samples are plain values in the output
  uint8_t phase1, phase2, phase3;
};

void settlePending(SampleOutput& out, PendingStep& pending) {
  if (pending.voice == nullptr) return;
  for (int k = 0; k < HandoverValues; ++k) {
    out.pendingSamples[k] =
        stepValue(*pending.voice, pending.phase1, pending.phase2, pending.phase3, k);
  }
  pending.voice = nullptr;
}

// Values 0..3 of the step. After a voiced step the clock moves 162 units, which writes three
// or four of its values; all four are mixed every time, without a branch on which.
inline void firstFourValues(const FrameVoice& v, uint8_t phase1, uint8_t phase2, uint8_t phase3,
                            uint8_t* out) {
  if (!v.fast) {
    for (int k = 0; k < 4; ++k) out[k] = stepValue(v, phase1, phase2, phase3, k);
    return;
  }
  const PhaseLanes lanes = stepLanes(v, phase1, phase2, phase3);
  uint8_t i[sizeof lanes];
  std::memcpy(i, &lanes, sizeof i);
  mixFour(v.sine1, v.sine2, v.rectangle3, i, out);
}

// The output clock and the image's write position, held in locals while the generator runs:
// stores into the image could otherwise alias them (and the rest of the state around them)
// and force a reload at every step. They go back to the output before anything else reads or
// moves them.
struct OutputCursor {
  int32_t position;       // SampleOutput::position
  int32_t samplesPassed;  // position / TimeUnitsPerSample, so that each step divides once
  uint8_t previousKind;   // SampleOutput::previousKind
  uint8_t* at;            // the image's writePosition
};

inline void loadCursor(const SampleOutput& out, OutputCursor& c) {
  c.position = out.position;
  c.samplesPassed = c.position / TimeUnitsPerSample;
  c.previousKind = out.previousKind;
  c.at = out.image.writePosition;
}

inline void storeCursor(SampleOutput& out, const OutputCursor& c) {
  out.position = c.position;
  out.previousKind = c.previousKind;
  out.image.writePosition = c.at;
}

// The generator's own handover of kind FrameSamples: emitSamples with the values of the
// pending step mixed as they are written, and putSamples with the write position in `c`.
inline void handOverStep(SampleOutput& out, OutputCursor& c, PendingStep& pending,
                         const FrameVoice& voice, uint8_t phase1, uint8_t phase2, uint8_t phase3) {
  const uint8_t previous = c.previousKind;
  const uint8_t step =
      TimeTable[previous < OutputKinds ? previous : previous % OutputKinds][FrameSamples];
  const int32_t newPosition = static_cast<int32_t>(static_cast<uint32_t>(c.position) + step);
  const int32_t newSamplesPassed = newPosition / TimeUnitsPerSample;
  int count = newSamplesPassed - c.samplesPassed;
  if (count > HandoverValues) count = HandoverValues;
  if (count > 0) {
    uint8_t values[HandoverValues] = {};
    if (pending.voice != nullptr) {
      const FrameVoice& v = *pending.voice;
      firstFourValues(v, pending.phase1, pending.phase2, pending.phase3, values);
      // Never taken while the clock only grows: after a voiced step it writes at most four.
      if (count == HandoverValues) {
        values[4] = stepValue(v, pending.phase1, pending.phase2, pending.phase3, 4);
      }
    } else {
      std::memcpy(values, out.pendingSamples, HandoverValues);
    }
    WaveImage& image = out.image;
    if (image.end - c.at >= PutSamplesMax) {
      std::memcpy(c.at, values, PutSamplesMax);  // as putSamples does
      c.at += count;
    } else {
      image.writePosition = c.at;
      putSamples(image, values, count);  // grows the image, or drops the values with none open
      c.at = image.writePosition;
    }
  }
  pending = {&voice, phase1, phase2, phase3};
  c.position = newPosition;
  c.samplesPassed = newSamplesPassed;
  c.previousKind = FrameSamples;
}

// The generator's fast path. Between two events (the end of a frame, the end of a glottal
// period, the voiced-noise cut) every step is the same plain step: hand over, advance the
// phases by the frame's steps. Such a stretch, up to and including the step that meets the
// next event, runs here with all its state in locals and without the checks that cannot fire
// inside it; the generator's step by step bookkeeping then handles the event as if it had
// handed over that last step itself. Each handover follows a voiced step, so the clock
// moves 162 units = 3 samples and 12 units: the count comes from the running remainder, 3 or
// 4, and four values are always mixed and written (the rest of them is scratch until the
// next handover overwrites it).
constexpr uint8_t VoicedStepUnits = 162;
constexpr int StretchValues = 4;   // values written per handover, of which 3 or 4 count
constexpr int CounterSteps = 256;  // an 8-bit counter at 0 runs this many before it is 0 again
constexpr int MaxStretch = CounterSteps;  // steps up to an event: every counter runs out by then

// Indexed by the clock's units past its last sample (0..49): the samples that a voiced step
// after a voiced step writes, and the units past the last sample afterwards.
struct VoicedClock {
  uint8_t samples[TimeUnitsPerSample];
  uint8_t rest[TimeUnitsPerSample];
};

constexpr VoicedClock buildVoicedClock() {
  VoicedClock clock{};
  for (int r = 0; r < TimeUnitsPerSample; ++r) {
    clock.samples[r] = static_cast<uint8_t>((r + VoicedStepUnits) / TimeUnitsPerSample);
    clock.rest[r] = static_cast<uint8_t>((r + VoicedStepUnits) % TimeUnitsPerSample);
  }
  return clock;
}
constexpr VoicedClock StretchClock = buildVoicedClock();
static_assert(StretchClock.samples[0] == 3 && StretchClock.samples[TimeUnitsPerSample - 1] == 4,
              "a voiced step after a voiced step writes 3 or 4 samples, never 5");

// Steps from now on up to and including the first that one of the three counters (steps,
// period, cut) ends. An 8-bit counter at 0 runs CounterSteps: it wraps before it reaches 0 again.
// The cut counts only when the frame has voiced noise.
inline int stepsToEvent(uint8_t stepCounter, uint8_t periodCounter, uint8_t cutCounter,
                        uint8_t noise) {
  const auto stepsLeft = [](uint8_t counter) { return counter == 0 ? CounterSteps : int{counter}; };
  int steps = std::min(stepsLeft(stepCounter), stepsLeft(periodCounter));
  if (noise != 0) steps = std::min(steps, stepsLeft(cutCounter));
  return steps;
}

// Whether a stretch of `steps` steps can take the fast path: the pending step is this frame's, the
// clock cannot overflow, and the image has room for four values per handover (grown first).
bool stretchFits(WaveImage& image, OutputCursor& c, const PendingStep& pending,
                 const FrameVoice& voice, int steps) {
  if (!voice.fast || pending.voice != &voice || c.previousKind != FrameSamples) return false;
  if (c.position < 0 || c.position > INT32_MAX - VoicedStepUnits * steps) return false;
  if (image.start == nullptr) return false;
  while (image.end - c.at < StretchValues * steps) {
    image.writePosition = c.at;
    growImage(image);
    c.at = image.writePosition;
  }
  return true;
}

// The handovers of a stretch, mixed from the lanes of the steps whose values they write.
template <bool WithRectangle>
uint8_t* mixStretch(const FrameVoice& v, const uint8_t (*lanes)[sizeof(PhaseLanes)], int steps,
                    unsigned rest, uint8_t* at) {
  // Locals only: a store through the byte pointer `at` makes the compiler reload anything
  // that it cannot prove is elsewhere.
  const uint16_t* const sine1 = v.sine1;
  const uint16_t* const sine2 = v.sine2;
  const uint16_t* const rectangle3 = v.rectangle3;
  for (int step = 0; step < steps; ++step) {
    mixFour<WithRectangle>(sine1, sine2, rectangle3, lanes[step], at);
    at += StretchClock.samples[rest];
    rest = StretchClock.rest[rest];
  }
  return at;
}

// `steps` steps of one frame from the current phases, which advance between the steps but not
// after the last: that one meets the event, and the generator's own bookkeeping follows it.
// Each handover writes the step before it: the first the pending step, the others the
// stretch's own steps; the last step is left pending.
void runStretch(OutputCursor& c, PendingStep& pending, const FrameVoice& v, uint8_t& phase1,
                uint8_t& phase2, uint8_t& phase3, int steps) {
  const int32_t position = c.position + VoicedStepUnits * steps;
  const int32_t samplesPassed = position / TimeUnitsPerSample;
  uint8_t last1, last2, last3;  // phases of the stretch's last step
  if (v.w1 == 0 && v.w2 == 0 && v.w3 == 0) {
    // A silent frame (a pause or a closure, a seventh of the voiced frames): every value is
    // silence, so the stretch writes silence for every sample it passes.
    const int32_t samples = samplesPassed - c.samplesPassed;
    std::memset(c.at, SumLevels[LoudestSum], static_cast<size_t>(samples));
    c.at += samples;
    last1 = static_cast<uint8_t>(phase1 + (steps - 1) * v.f1);
    last2 = static_cast<uint8_t>(phase2 + (steps - 1) * v.f2);
    last3 = static_cast<uint8_t>(phase3 + (steps - 1) * v.f3);
  } else {
    // First the lanes of every value that the stretch writes, then the mixing: the mixing loop
    // reads bytes stored long before, not bytes of the vector it has just stored.
    uint8_t lanes[MaxStretch + 1][sizeof(PhaseLanes)];
    PhaseLanes next = stepLanes(v, pending.phase1, pending.phase2, pending.phase3);
    std::memcpy(lanes[0], &next, sizeof next);
    next = stepLanes(v, phase1, phase2, phase3);
    for (int step = 1; step < steps; ++step) {
      std::memcpy(lanes[step], &next, sizeof next);
      next += v.phaseSteps;
    }
    std::memcpy(lanes[steps], &next, sizeof next);
    const unsigned rest =
        static_cast<unsigned>(c.position - c.samplesPassed * TimeUnitsPerSample);  // 0..49
    c.at = v.w3 != 0 ? mixStretch<true>(v, lanes, steps, rest, c.at)
                     : mixStretch<false>(v, lanes, steps, rest, c.at);
    // Lanes 0, 4 and 8 carry offset 0: the phases themselves.
    last1 = lanes[steps][0], last2 = lanes[steps][4], last3 = lanes[steps][8];
  }
  pending = {&v, last1, last2, last3};
  phase1 = last1, phase2 = last2, phase3 = last3;
  c.position = position;
  c.samplesPassed = samplesPassed;
}

// Before noise or the end: the pending step made whole and the cursor handed back.
inline void settleOutput(SampleOutput& out, const OutputCursor& c, PendingStep& pending) {
  settlePending(out, pending);
  storeCursor(out, c);
}

}  // namespace

void applyPitchContour(FrameTables& t, uint8_t delta, uint8_t framesBuilt) {
  const uint8_t x = framesBuilt;
  if (x == 0) return;
  uint8_t* pitch = t.pitch;
  uint8_t f = x > ContourWindow ? static_cast<uint8_t>(x - ContourWindow) : uint8_t{0};
  while (pitch[f] == HeldPitch) {
    if (++f == x) return;  // the whole window is held: no ramp
  }
  // The ramp moves one step per frame from the window's first value and stops at the ends
  // of the period range rather than wrapping past them.
  const int step = static_cast<int8_t>(delta);
  uint8_t v = pitch[f];
  for (;;) {
    v = periodInRange(v + step);
    pitch[f] = v;
    do {
      if (++f == x) return;
    } while (pitch[f] == PassedPitch);
  }
}

void generateSamples(ClassicState& s, uint8_t frameCount) {
  if (frameCount == 0) return;
  const FrameTables& t = s.frames;
  SampleOutput& out = s.output;
  const uint8_t speed = s.voice.speed;
  uint8_t y = 0;
  uint8_t framesLeft = frameCount;
  uint8_t stepCounter = speed;
  uint8_t periodCounter = 0, cutCounter = 0;
  uint8_t phase1 = 0, phase2 = 0, phase3 = 0;
  // Two voices in turn: the pending step may still need the frame before the current one.
  FrameVoice voices[2];
  int current = 0;
  loadFrameVoice(t, y, voices[current]);
  PendingStep pending{nullptr, 0, 0, 0};
  OutputCursor cursor;
  loadCursor(out, cursor);
  for (;;) {
    // A new glottal period restarts the oscillators.
    periodCounter = t.pitch[y];
    cutCounter = static_cast<uint8_t>(periodCounter - (periodCounter >> 2));
    phase1 = phase2 = phase3 = 0;
    for (;;) {
      const uint8_t n = t.noise[y];
      if ((n & UnvoicedNoiseMask) != 0) {
        // The pattern replaces the formant sound of two frames and sets their start itself.
        settleOutput(out, cursor, pending);
        playNoise(s, y, n);
        loadCursor(out, cursor);
        y = static_cast<uint8_t>(y + 2);
        if (framesLeft <= 2) return;  // a single frame left ends the run as well
        framesLeft = static_cast<uint8_t>(framesLeft - 2);
        stepCounter = speed;
        current ^= 1;
        loadFrameVoice(t, y, voices[current]);
        break;
      }
      const bool frameStarts = stepCounter == speed;
      // The steps up to the next event as one stretch, or this step alone; then the
      // bookkeeping of the step handed over last.
      const int steps = frameStarts ? 1 : stepsToEvent(stepCounter, periodCounter, cutCounter, n);
      if (steps > 1 && stretchFits(out.image, cursor, pending, voices[current], steps)) {
        runStretch(cursor, pending, voices[current], phase1, phase2, phase3, steps);
        stepCounter = static_cast<uint8_t>(stepCounter - (steps - 1));
        periodCounter = static_cast<uint8_t>(periodCounter - (steps - 1));
        cutCounter = static_cast<uint8_t>(cutCounter - (steps - 1));
      } else {
        handOverStep(out, cursor, pending, voices[current], phase1, phase2, phase3);
      }
      if (frameStarts) {
        // sampleCount() of the image as the cursor leaves it.
        s.frameStartSample[y] =
            out.image.start != nullptr
                ? static_cast<int32_t>((cursor.at - out.image.start) - WaveHeaderSize)
                : 0;
      }
      if (--stepCounter == 0) {
        ++y;
        if (--framesLeft == 0) {
          settleOutput(out, cursor, pending);
          return;
        }
        stepCounter = speed;
        current ^= 1;
        loadFrameVoice(t, y, voices[current]);
      }
      if (--periodCounter == 0) break;
      if (--cutCounter == 0 && n != 0) {
        // Voiced noise takes the place of the period's last quarter.
        settleOutput(out, cursor, pending);
        playNoise(s, y, n);
        loadCursor(out, cursor);
        break;
      }
      const FrameVoice& v = voices[current];
      phase1 = static_cast<uint8_t>(phase1 + v.f1);
      phase2 = static_cast<uint8_t>(phase2 + v.f2);
      phase3 = static_cast<uint8_t>(phase3 + v.f3);
    }
  }
}

// The generator's walk through periods, steps and noise, as above, on the clock alone: each
// voiced step is one handover of kind FrameSamples, each noise bit one of its kind. Between
// two events the steps only move the clock, so a stretch of them is counted at once.
void countSamples(ClassicState& s, uint8_t frameCount) {
  if (frameCount == 0) return;
  const FrameTables& t = s.frames;
  SampleOutput& out = s.output;
  const uint8_t speed = s.voice.speed;
  uint32_t position = static_cast<uint32_t>(out.position);  // wraps as the generator's clock does
  const auto handOverSteps = [&](int steps) {
    position += TimeTable[out.previousKind % OutputKinds][FrameSamples];
    position += static_cast<uint32_t>(steps - 1) * TimeTable[FrameSamples][FrameSamples];
    out.previousKind = FrameSamples;
  };
  const auto settle = [&] { out.position = static_cast<int32_t>(position); };
  uint8_t y = 0;
  uint8_t framesLeft = frameCount;
  uint8_t stepCounter = speed;
  for (;;) {
    uint8_t periodCounter = t.pitch[y];
    uint8_t cutCounter = static_cast<uint8_t>(periodCounter - (periodCounter >> 2));
    for (;;) {
      const uint8_t n = t.noise[y];
      if ((n & UnvoicedNoiseMask) != 0) {
        settle();
        countNoise(s, y, n);
        position = static_cast<uint32_t>(out.position);
        y = static_cast<uint8_t>(y + 2);
        if (framesLeft <= 2) return;
        framesLeft = static_cast<uint8_t>(framesLeft - 2);
        stepCounter = speed;
        break;
      }
      const bool frameStarts = stepCounter == speed;
      // The steps up to the next event, the last of them with the bookkeeping below.
      const int steps = frameStarts ? 1 : stepsToEvent(stepCounter, periodCounter, cutCounter, n);
      handOverSteps(steps);
      stepCounter = static_cast<uint8_t>(stepCounter - (steps - 1));
      periodCounter = static_cast<uint8_t>(periodCounter - (steps - 1));
      cutCounter = static_cast<uint8_t>(cutCounter - (steps - 1));
      if (frameStarts) {
        s.frameStartSample[y] = static_cast<int32_t>(position) / TimeUnitsPerSample;
      }
      if (--stepCounter == 0) {
        ++y;
        if (--framesLeft == 0) {
          settle();
          return;
        }
        stepCounter = speed;
      }
      if (--periodCounter == 0) break;
      if (--cutCounter == 0 && n != 0) {
        settle();
        countNoise(s, y, n);
        position = static_cast<uint32_t>(out.position);
        break;
      }
    }
  }
}

}  // namespace lofivox
