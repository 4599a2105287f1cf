// The classic voice's entry: a render chunk becomes frames with pitch, formants, amplitudes
// and noise, blended across phoneme boundaries, then samples. Tested by
// tests/FrameBuilder_test.cpp.
#pragma once

#include <cstdint>

#include "phonemes/Chunk.h"
#include "voices/classic/ClassicState.h"

namespace lofivox {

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

uint8_t getFrameValue(const FrameTables& t, uint8_t field, uint8_t frame);        // others read 0
void setFrameValue(FrameTables& t, uint8_t field, uint8_t frame, uint8_t value);  // others: none

// Starts a passage: the formants scaled for the voice bytes, the output clock back at 0.
void beginPassage(ClassicState& s);

// Renders the chunk through the frame stages and the generator into the sample output;
// s.frameCount and s.frameStartSample then tell where its frames sound.
void renderChunk(ClassicState& s, const RenderChunk& chunk);

// The same frame stages and the same clock, without a sample: s.frameCount,
// s.frameStartSample and the output clock end as renderChunk leaves them (samples counted
// from the passage's start), the image and pending values untouched.
void timeChunk(ClassicState& s, const RenderChunk& chunk);

// The stages of renderChunk, exposed for tests. buildFrames returns the frame count.
uint8_t buildFrames(ClassicState& s, const RenderChunk& chunk);
void blendTransitions(FrameTables& t, const RenderChunk& chunk);
void lowerPitch(FrameTables& t);
void applyAmplitudeCurve(FrameTables& t);

}  // namespace lofivox
