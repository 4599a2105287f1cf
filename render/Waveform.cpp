// The sentence pitch contour and the waveform generator: two sines and a rectangle wave at the
// frame's formant steps, restarted at every glottal period. Tested by tests/Waveform_test.cpp.
#include "render/Waveform.h"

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
const int8_t SineTable[256] = {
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
const int8_t RectangleTable[256] = {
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
constexpr uint8_t SilenceLevel = 128;

// Five values of one generator step: each oscillator at its phase and at a quarter, a half,
// three quarters and a full phase step further.
inline void mixStep(uint8_t y, uint8_t phase1, uint8_t phase2, uint8_t phase3, uint8_t* out) {
  const FrameTables& t = frameTables;
  const uint8_t f1 = t.f1[y], f2 = t.f2[y], f3 = t.f3[y];
  const int w1 = t.a1[y], w2 = t.a2[y], w3 = t.a3[y];
  for (int k = 0; k < 5; ++k) {
    const uint8_t i1 = static_cast<uint8_t>(phase1 + ((k * f1) >> 2));
    const uint8_t i2 = static_cast<uint8_t>(phase2 + ((k * f2) >> 2));
    const uint8_t i3 = static_cast<uint8_t>(phase3 + ((k * f3) >> 2));
    const int s = SineTable[i1] * w1 + SineTable[i2] * w2 + RectangleTable[i3] * w3;
    // The loudest sum reaches 256 here; it stays at 255 instead of wrapping to silence's far side.
    const int v = s / 32 + SilenceLevel;
    out[k] = v > 255 ? uint8_t{255} : static_cast<uint8_t>(v);
  }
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
  uint8_t out[5];
  for (;;) {
    // A new glottal period restarts the oscillators.
    periodCounter = t.pitch[y];
    cutCounter = static_cast<uint8_t>(periodCounter - (periodCounter >> 2));
    phase1 = phase2 = phase3 = 0;
    for (;;) {
      const uint8_t n = t.noise[y];
      if ((n & UnvoicedNoiseMask) != 0) {
        // The pattern replaces the formant sound of two frames and sets their start itself.
        playNoise(y, n);
        y = static_cast<uint8_t>(y + 2);
        if (framesLeft <= 2) return;  // a single frame left ends the run as well
        framesLeft = static_cast<uint8_t>(framesLeft - 2);
        stepCounter = speed;
        break;
      }
      const bool frameStarts = stepCounter == speed;
      mixStep(y, phase1, phase2, phase3, out);
      emitSamples(FrameSamples, out);
      if (frameStarts) frameStartSample[y] = static_cast<int32_t>(sampleCount());
      if (--stepCounter == 0) {
        ++y;
        if (--framesLeft == 0) return;
        stepCounter = speed;
      }
      if (--periodCounter == 0) break;
      if (--cutCounter == 0 && n != 0) {
        // Voiced noise takes the place of the period's last quarter.
        playNoise(y, n);
        break;
      }
      phase1 = static_cast<uint8_t>(phase1 + t.f1[y]);
      phase2 = static_cast<uint8_t>(phase2 + t.f2[y]);
      phase3 = static_cast<uint8_t>(phase3 + t.f3[y]);
    }
  }
}

}  // namespace lofivox
