// The renderer's entry: a render chunk becomes frames with pitch, formants, amplitudes and
// noise, blended across phoneme boundaries. Tested by tests/FrameBuilder_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

constexpr int FrameCount = 256;  // frame numbers are 8-bit

struct FrameTables {
  uint8_t pitch[FrameCount];  // glottal period, generator steps
  uint8_t f1[FrameCount];     // formant phase steps, 1/256 period
  uint8_t f2[FrameCount];
  uint8_t f3[FrameCount];
  uint8_t a1[FrameCount];  // levels 0..15, output weights after the amplitude curve
  uint8_t a2[FrameCount];
  uint8_t a3[FrameCount];
  uint8_t noise[FrameCount];  // NoiseFlags byte of the frame's phoneme
};

extern FrameTables frameTables;  // engine state; never cleared between chunks

// Glottal periods that the generator counts as they are written: 1..255 steps. The pitch
// column is 8-bit, and for the default voice its sums (voice pitch plus stress offset, the
// contour ramp, the pitch walk between entries, the lowering by half of f1) never leave that
// range. For voices near the ends of the byte range they would wrap round, a sum of -4 steps
// becoming 252 (a high voice turned into the lowest) and one of 256 becoming 0, which the
// generator counts as 256 steps. Those sums are made in int and held at the nearest end
// instead, so that a larger voice pitch never gives a shorter period; every sum inside the
// range is unchanged.
constexpr int ShortestPeriod = 1;
constexpr int LongestPeriod = 255;
inline uint8_t periodInRange(int steps) {
  return static_cast<uint8_t>(steps < ShortestPeriod  ? ShortestPeriod
                              : steps > LongestPeriod ? LongestPeriod
                                                      : steps);
}

// Codes by which the transitions name the seven interpolated columns.
enum FrameField : uint8_t {
  FieldPitch = 168,
  FieldF1 = 169,
  FieldF2 = 170,
  FieldF3 = 171,
  FieldA1 = 172,
  FieldA2 = 173,
  FieldA3 = 174,
};

uint8_t getFrameValue(uint8_t field, uint8_t frame);              // other codes read 0
void setFrameValue(uint8_t field, uint8_t frame, uint8_t value);  // other codes write nothing

// Renders currentChunk through the frame stages and the generator into the sample output.
void renderChunk();

// The stages of renderChunk, exposed for tests. buildFrames returns the frame count.
uint8_t buildFrames();
void blendTransitions();
void lowerPitch();
void applyAmplitudeCurve();

// Number of frames of the last rendered chunk (the sum of its lengths).
uint8_t lastFrameCount();

// Program-start state: all frame tables, frame starts and the voiced noise position zero.
void resetFrameTables();

}  // namespace lofivox
