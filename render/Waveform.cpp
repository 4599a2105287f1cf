// The sentence pitch contour and the waveform generator: two sines and a rectangle wave at the
// frame's formant steps, restarted at every glottal period. Tested by tests/Waveform_test.cpp.
#include "render/Waveform.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "render/FrameBuilder.h"
#include "render/Noise.h"
#include "render/RenderTables.h"
#include "render/SampleOutput.h"
#include "render/VoiceSettings.h"
#include "sound/WaveImage.h"

namespace lofivox {

int32_t frameStartSample[256];

// Entry i is the integer nearest to 127 * sin(2 pi i / 256).
// clang-format off
constexpr int8_t SineTable[256] = {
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
constexpr int8_t RectangleTable[256] = {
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
// and weight, and the scaling of their sum, are read from tables built by the compiler. The
// tables hold every oscillator index twice over, so that phase + offset (at most 510) needs
// no wrap. Frames with larger weights (never made by the frame builder) are mixed directly.
constexpr int FastWeights = 16;
constexpr int WaveSpan = 512;
constexpr int LoudestSum = 127 * (FastWeights - 1) * 2 + 112 * (FastWeights - 1);

struct WaveProducts {
  int16_t sine[FastWeights][WaveSpan];       // SineTable[i mod 256] * weight
  int16_t rectangle[FastWeights][WaveSpan];  // RectangleTable[i mod 256] * weight
};

constexpr WaveProducts buildWaveProducts() {
  WaveProducts p{};
  for (int w = 0; w < FastWeights; ++w) {
    for (int i = 0; i < WaveSpan; ++i) {
      p.sine[w][i] = static_cast<int16_t>(SineTable[i % 256] * w);
      p.rectangle[w][i] = static_cast<int16_t>(RectangleTable[i % 256] * w);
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

// What mixing needs of one frame: its phase steps, the offsets of the five values from the
// step's phase (a quarter, a half, three quarters and a full phase step further), and the
// product rows of its weights.
struct FrameVoice {
  uint8_t f1, f2, f3;
  uint8_t w1, w2, w3;
  bool fast;  // all three weights below FastWeights
  uint8_t offset1[5], offset2[5], offset3[5];
  const int16_t* sine1;
  const int16_t* sine2;
  const int16_t* rectangle3;
};

void loadFrameVoice(uint8_t y, FrameVoice& v) {
  const FrameTables& t = frameTables;
  v.f1 = t.f1[y], v.f2 = t.f2[y], v.f3 = t.f3[y];
  v.w1 = t.a1[y], v.w2 = t.a2[y], v.w3 = t.a3[y];
  for (int k = 0; k < 5; ++k) {
    v.offset1[k] = static_cast<uint8_t>((k * v.f1) >> 2);
    v.offset2[k] = static_cast<uint8_t>((k * v.f2) >> 2);
    v.offset3[k] = static_cast<uint8_t>((k * v.f3) >> 2);
  }
  v.fast = v.w1 < FastWeights && v.w2 < FastWeights && v.w3 < FastWeights;
  v.sine1 = Products.sine[v.fast ? v.w1 : 0];
  v.sine2 = Products.sine[v.fast ? v.w2 : 0];
  v.rectangle3 = Products.rectangle[v.fast ? v.w3 : 0];
}

// Value k (0..4) of the step at the given phases.
inline uint8_t stepValue(const FrameVoice& v, uint8_t phase1, uint8_t phase2, uint8_t phase3,
                         int k) {
  if (v.fast) {
    const int s = v.sine1[phase1 + v.offset1[k]] + v.sine2[phase2 + v.offset2[k]] +
                  v.rectangle3[phase3 + v.offset3[k]];
    return SumLevels[static_cast<size_t>(s + LoudestSum)];
  }
  return mixedValue(static_cast<uint8_t>(phase1 + v.offset1[k]),
                    static_cast<uint8_t>(phase2 + v.offset2[k]),
                    static_cast<uint8_t>(phase3 + v.offset3[k]), v.w1, v.w2, v.w3);
}

// A voiced step handed over but not yet written: which frame voice mixed it, and its phases.
// Only the values that the next handover writes are ever mixed (the output drops the rest),
// and the step's five values are made whole before anyone else looks at the pending samples.
struct PendingStep {
  const FrameVoice* voice;  // null: the pending samples are plain values in sampleOutput
  uint8_t phase1, phase2, phase3;
};

void settlePending(PendingStep& pending) {
  if (pending.voice == nullptr) return;
  for (int k = 0; k < HandoverValues; ++k) {
    sampleOutput.pendingSamples[k] =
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
  // Locals only: a store through a byte pointer makes the compiler reload every field.
  const int16_t* const sine1 = v.sine1;
  const int16_t* const sine2 = v.sine2;
  const int16_t* const rectangle3 = v.rectangle3;
  const uint8_t* const levels = SumLevels.data() + LoudestSum;
  const int a0 = sine1[phase1] + sine2[phase2] + rectangle3[phase3];
  const int a1 = sine1[phase1 + v.offset1[1]] + sine2[phase2 + v.offset2[1]] +
                 rectangle3[phase3 + v.offset3[1]];
  const int a2 = sine1[phase1 + v.offset1[2]] + sine2[phase2 + v.offset2[2]] +
                 rectangle3[phase3 + v.offset3[2]];
  const int a3 = sine1[phase1 + v.offset1[3]] + sine2[phase2 + v.offset2[3]] +
                 rectangle3[phase3 + v.offset3[3]];
  const uint8_t b0 = levels[a0], b1 = levels[a1], b2 = levels[a2], b3 = levels[a3];
  out[0] = b0, out[1] = b1, out[2] = b2, out[3] = b3;
}

// The output clock and the image's write position, held in locals while the generator runs:
// stores into the image could otherwise alias them and force a reload at every step. They
// go back to sampleOutput and waveImage before anything else reads or moves them.
struct OutputCursor {
  int32_t position;       // sampleOutput.position
  int32_t samplesPassed;  // position / TimeUnitsPerSample, so that each step divides once
  uint8_t previousKind;   // sampleOutput.previousKind
  uint8_t* at;            // waveImage.writePosition
};

inline void loadCursor(OutputCursor& c) {
  c.position = sampleOutput.position;
  c.samplesPassed = c.position / TimeUnitsPerSample;
  c.previousKind = sampleOutput.previousKind;
  c.at = waveImage.writePosition;
}

inline void storeCursor(const OutputCursor& c) {
  sampleOutput.position = c.position;
  sampleOutput.previousKind = c.previousKind;
  waveImage.writePosition = c.at;
}

// The generator's own handover of kind FrameSamples: emitSamples with the values of the
// pending step mixed as they are written, and putSamples with the write position in `c`.
inline void handOverStep(OutputCursor& c, PendingStep& pending, const FrameVoice& voice,
                         uint8_t phase1, uint8_t phase2, uint8_t phase3) {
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
      std::memcpy(values, sampleOutput.pendingSamples, HandoverValues);
    }
    if (waveImage.end - c.at >= PutSamplesMax) {
      std::memcpy(c.at, values, PutSamplesMax);  // as putSamples does
      c.at += count;
    } else {
      waveImage.writePosition = c.at;
      putSamples(values, count);  // grows the image, or drops the values with none open
      c.at = waveImage.writePosition;
    }
  }
  pending = {&voice, phase1, phase2, phase3};
  c.position = newPosition;
  c.samplesPassed = newSamplesPassed;
  c.previousKind = FrameSamples;
}

// The generator's fast path. Between two events (the end of a frame, the end of a glottal
// period, the voiced-noise cut) every step is the same plain step: hand over, advance the
// phases by the frame's steps. Such a stretch runs here with all its state in locals, without
// the checks that cannot fire inside it. Each handover follows a voiced step, so the clock
// moves 162 units = 3 samples and 12 units: the count comes from the running remainder, 3 or
// 4, and four values are always mixed and written (the rest of them is scratch until the
// next handover overwrites it).
constexpr uint8_t VoicedStepUnits = 162;
constexpr int32_t VoicedStepWhole = VoicedStepUnits / TimeUnitsPerSample;  // 3 samples
constexpr int32_t VoicedStepRest = VoicedStepUnits % TimeUnitsPerSample;   // and 12 units
constexpr int StretchValues = 4;  // values written per handover, of which 3 or 4 count
static_assert(VoicedStepRest + TimeUnitsPerSample - 1 < 2 * TimeUnitsPerSample,
              "a voiced step after a voiced step writes 3 or 4 samples, never 5");

// Steps from now on that none of the three counters (steps, period, cut) ends. An 8-bit
// counter at 0 runs 256 steps: it wraps before it reaches 0 again. The cut counts only when the
// frame has voiced noise.
inline int plainSteps(uint8_t stepCounter, uint8_t periodCounter, uint8_t cutCounter,
                      uint8_t noise) {
  const auto stepsBefore = [](uint8_t counter) { return counter == 0 ? 255 : counter - 1; };
  int steps = std::min(stepsBefore(stepCounter), stepsBefore(periodCounter));
  if (noise != 0) steps = std::min(steps, stepsBefore(cutCounter));
  return steps;
}

// Whether `steps` plain steps can take the fast path: the pending step is this frame's, the
// clock cannot overflow, and the image has room for four values per handover (grown first).
bool stretchFits(OutputCursor& c, const PendingStep& pending, const FrameVoice& voice, int steps) {
  if (!voice.fast || pending.voice != &voice || c.previousKind != FrameSamples) return false;
  if (c.position < 0 || c.position > INT32_MAX - VoicedStepUnits * steps) return false;
  if (waveImage.start == nullptr) return false;
  while (waveImage.end - c.at < StretchValues * steps) {
    waveImage.writePosition = c.at;
    growImage();
    c.at = waveImage.writePosition;
  }
  return true;
}

// Four values of a step at the given phases, written to `at`.
inline void mixFour(const FrameVoice& v, unsigned phase1, unsigned phase2, unsigned phase3,
                    uint8_t* at) {
  const int16_t* const sine1 = v.sine1;
  const int16_t* const sine2 = v.sine2;
  const int16_t* const rectangle3 = v.rectangle3;
  const uint8_t* const levels = SumLevels.data() + LoudestSum;
  const int a0 = sine1[phase1] + sine2[phase2] + rectangle3[phase3];
  const int a1 = sine1[phase1 + v.offset1[1]] + sine2[phase2 + v.offset2[1]] +
                 rectangle3[phase3 + v.offset3[1]];
  const int a2 = sine1[phase1 + v.offset1[2]] + sine2[phase2 + v.offset2[2]] +
                 rectangle3[phase3 + v.offset3[2]];
  const int a3 = sine1[phase1 + v.offset1[3]] + sine2[phase2 + v.offset2[3]] +
                 rectangle3[phase3 + v.offset3[3]];
  const uint8_t b0 = levels[a0], b1 = levels[a1], b2 = levels[a2], b3 = levels[a3];
  at[0] = b0, at[1] = b1, at[2] = b2, at[3] = b3;
}

// `steps` plain steps of one frame. Each handover writes the step before it: the first the
// pending step, the others the stretch's own steps; the last step is left pending.
void runStretch(OutputCursor& c, PendingStep& pending, const FrameVoice& voice, uint8_t& phase1,
                uint8_t& phase2, uint8_t& phase3, int steps) {
  const FrameVoice v = voice;  // a local copy: stores into the image cannot change it
  uint8_t* at = c.at;
  int32_t rest = c.position - c.samplesPassed * TimeUnitsPerSample;  // 0..49
  const auto handOver = [&](unsigned p1, unsigned p2, unsigned p3) {
    mixFour(v, p1, p2, p3, at);
    rest += VoicedStepRest;
    const int32_t extra = rest >= TimeUnitsPerSample ? 1 : 0;
    rest -= extra * TimeUnitsPerSample;
    at += VoicedStepWhole + extra;
  };
  handOver(pending.phase1, pending.phase2, pending.phase3);
  unsigned p1 = phase1, p2 = phase2, p3 = phase3;
  for (int i = 1; i < steps; ++i) {
    handOver(p1, p2, p3);
    p1 = (p1 + v.f1) & 255, p2 = (p2 + v.f2) & 255, p3 = (p3 + v.f3) & 255;
  }
  pending = {&voice, static_cast<uint8_t>(p1), static_cast<uint8_t>(p2), static_cast<uint8_t>(p3)};
  phase1 = static_cast<uint8_t>(p1 + v.f1);
  phase2 = static_cast<uint8_t>(p2 + v.f2);
  phase3 = static_cast<uint8_t>(p3 + v.f3);
  c.at = at;
  c.position += VoicedStepUnits * steps;
  c.samplesPassed = c.position / TimeUnitsPerSample;
}

// Before noise or the end: the pending step made whole and the cursor handed back.
inline void settleOutput(const OutputCursor& c, PendingStep& pending) {
  settlePending(pending);
  storeCursor(c);
}

}  // namespace

void applyPitchContour(uint8_t delta, uint8_t framesBuilt) {
  const uint8_t x = framesBuilt;
  if (x == 0) return;
  uint8_t* pitch = frameTables.pitch;
  uint8_t f = x > ContourWindow ? static_cast<uint8_t>(x - ContourWindow) : uint8_t{0};
  while (pitch[f] == HeldPitch) {
    if (++f == x) return;  // the whole window is held: no ramp
  }
  uint8_t v = pitch[f];
  for (;;) {
    v = static_cast<uint8_t>(v + delta);
    pitch[f] = v;
    do {
      if (++f == x) return;
    } while (pitch[f] == PassedPitch);
  }
}

void generateSamples(uint8_t frameCount) {
  if (frameCount == 0) return;
  const FrameTables& t = frameTables;
  const uint8_t speed = voiceSettings.speed;
  uint8_t y = 0;
  uint8_t framesLeft = frameCount;
  uint8_t stepCounter = speed;
  uint8_t periodCounter = 0, cutCounter = 0;
  uint8_t phase1 = 0, phase2 = 0, phase3 = 0;
  // Two voices in turn: the pending step may still need the frame before the current one.
  FrameVoice voices[2];
  int current = 0;
  loadFrameVoice(y, voices[current]);
  PendingStep pending{nullptr, 0, 0, 0};
  OutputCursor cursor;
  loadCursor(cursor);
  for (;;) {
    // A new glottal period restarts the oscillators.
    periodCounter = t.pitch[y];
    cutCounter = static_cast<uint8_t>(periodCounter - (periodCounter >> 2));
    phase1 = phase2 = phase3 = 0;
    for (;;) {
      const uint8_t n = t.noise[y];
      if ((n & UnvoicedNoiseMask) != 0) {
        // The pattern replaces the formant sound of two frames and sets their start itself.
        settleOutput(cursor, pending);
        playNoise(y, n);
        loadCursor(cursor);
        y = static_cast<uint8_t>(y + 2);
        if (framesLeft <= 2) return;  // a single frame left ends the run as well
        framesLeft = static_cast<uint8_t>(framesLeft - 2);
        stepCounter = speed;
        current ^= 1;
        loadFrameVoice(y, voices[current]);
        break;
      }
      const bool frameStarts = stepCounter == speed;
      if (!frameStarts) {
        const int steps = plainSteps(stepCounter, periodCounter, cutCounter, n);
        if (steps > 0 && stretchFits(cursor, pending, voices[current], steps)) {
          runStretch(cursor, pending, voices[current], phase1, phase2, phase3, steps);
          stepCounter = static_cast<uint8_t>(stepCounter - steps);
          periodCounter = static_cast<uint8_t>(periodCounter - steps);
          cutCounter = static_cast<uint8_t>(cutCounter - steps);
        }
      }
      // The step that meets an event (or any step the fast path does not take), one by one.
      handOverStep(cursor, pending, voices[current], phase1, phase2, phase3);
      if (frameStarts) {
        // sampleCount() of the image as the cursor leaves it.
        frameStartSample[y] =
            waveImage.start != nullptr
                ? static_cast<int32_t>((cursor.at - waveImage.start) - WaveHeaderSize)
                : 0;
      }
      if (--stepCounter == 0) {
        ++y;
        if (--framesLeft == 0) {
          settleOutput(cursor, pending);
          return;
        }
        stepCounter = speed;
        current ^= 1;
        loadFrameVoice(y, voices[current]);
      }
      if (--periodCounter == 0) break;
      if (--cutCounter == 0 && n != 0) {
        // Voiced noise takes the place of the period's last quarter.
        settleOutput(cursor, pending);
        playNoise(y, n);
        loadCursor(cursor);
        break;
      }
      const FrameVoice& v = voices[current];
      phase1 = static_cast<uint8_t>(phase1 + v.f1);
      phase2 = static_cast<uint8_t>(phase2 + v.f2);
      phase3 = static_cast<uint8_t>(phase3 + v.f3);
    }
  }
}

}  // namespace lofivox
