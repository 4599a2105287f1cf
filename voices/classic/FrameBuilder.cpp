// The classic voice's entry: the chunk's entries become frames, blended across phoneme
// boundaries, lowered in pitch and mapped to output weights, then handed to the generator.
// Tested by tests/FrameBuilder_test.cpp.
#include "voices/classic/FrameBuilder.h"

#include <cstdlib>
#include <cstring>

#include "phonemes/PhonemeTable.h"
#include "voices/classic/Noise.h"
#include "voices/classic/RenderTables.h"
#include "voices/classic/VoiceSettings.h"
#include "voices/classic/Waveform.h"

namespace lofivox {

namespace {

constexpr uint8_t QuestionDelta = 255;  // -1 in 8 bits: the voice rises
constexpr uint8_t PeriodDelta = 1;      // the voice falls

uint8_t* frameColumn(FrameTables& t, uint8_t field) {
  switch (field) {
    case FieldPitch:
      return t.pitch;
    case FieldF1:
      return t.f1;
    case FieldF2:
      return t.f2;
    case FieldF3:
      return t.f3;
    case FieldA1:
      return t.a1;
    case FieldA2:
      return t.a2;
    case FieldA3:
      return t.a3;
    default:
      return nullptr;
  }
}

const uint8_t* frameColumn(const FrameTables& t, uint8_t field) {
  return frameColumn(const_cast<FrameTables&>(t), field);
}

// Moves a field linearly from frame s to frame s + width, writing the frames between: each
// frame is the previous one plus the truncated slope, and an error sum adds the remainder one
// unit at a time. Rising walks never lift a 0, so a level that starts silent stays silent.
// The walk starts from frame s but moves by the difference it is given, so it can overshoot
// that difference's far end; the 8-bit columns wrap there as they always have, and the pitch
// column is held in the period range instead (periodInRange).
void walk(FrameTables& t, uint8_t field, uint8_t s, uint8_t width, uint8_t difference) {
  if (width == 0) return;  // nothing lies between the ends
  const int d = static_cast<int8_t>(difference);
  const int slope = d / width;
  const uint8_t remainder = static_cast<uint8_t>(std::abs(d) % width);
  uint8_t error = 0;  // wraps at 256, as the error sum always has
  for (int i = 1; i < width; ++i) {
    int v = getFrameValue(t, field, static_cast<uint8_t>(s + i - 1)) + slope;
    error = static_cast<uint8_t>(error + remainder);
    if (error >= width) {
      error = static_cast<uint8_t>(error - width);
      if (d >= 0) {
        if (static_cast<uint8_t>(v) != 0) ++v;
      } else {
        --v;
      }
    }
    setFrameValue(t, field, static_cast<uint8_t>(s + i),
                  field == FieldPitch ? periodInRange(v) : static_cast<uint8_t>(v));
  }
}

bool isChunkEnd(const RenderChunk& chunk, int k) {
  return k >= RenderChunkSize || chunk.phoneme[k] == EndMarker;
}

}  // namespace

uint8_t getFrameValue(const FrameTables& t, uint8_t field, uint8_t frame) {
  const uint8_t* column = frameColumn(t, field);
  return column != nullptr ? column[frame] : 0;
}

void setFrameValue(FrameTables& t, uint8_t field, uint8_t frame, uint8_t value) {
  uint8_t* column = frameColumn(t, field);
  if (column != nullptr) column[frame] = value;
}

uint8_t buildFrames(ClassicState& s, const RenderChunk& chunk) {
  FrameTables& t = s.frames;
  uint8_t x = 0;  // frame cursor, wraps at 256
  for (int k = 0; !isChunkEnd(chunk, k); ++k) {
    const uint8_t p = chunk.phoneme[k];
    if (p == ph::Period) applyPitchContour(t, PeriodDelta, x);
    if (p == ph::Question) applyPitchContour(t, QuestionDelta, x);
    const uint8_t row = renderRow(p);
    const uint8_t stress = chunk.stress[k];
    const int offset = stress < std::size(StressPitch) ? StressPitch[stress] : 0;
    const uint8_t pitch = periodInRange(s.voice.pitch + offset);
    const uint8_t n = chunk.length[k];
    for (uint8_t i = 0; i < n; ++i, ++x) {
      t.pitch[x] = pitch;
      t.f1[x] = s.formants.f1[row];
      t.f2[x] = s.formants.f2[row];
      t.f3[x] = s.formants.f3[row];
      t.a1[x] = PhonemeAmplitudeA1[row];
      t.a2[x] = PhonemeAmplitudeA2[row];
      t.a3[x] = PhonemeAmplitudeA3[row];
      t.noise[x] = NoiseFlags[row];
    }
  }
  return x;
}

void blendTransitions(FrameTables& t, const RenderChunk& chunk) {
  uint8_t b = 0;  // first frame of entry k + 1
  for (int k = 0; !isChunkEnd(chunk, k) && !isChunkEnd(chunk, k + 1); ++k) {
    const uint8_t c = renderRow(chunk.phoneme[k]);
    const uint8_t d = renderRow(chunk.phoneme[k + 1]);
    const uint8_t lengthC = chunk.length[k];
    const uint8_t lengthD = chunk.length[k + 1];
    b = static_cast<uint8_t>(b + lengthC);

    // The phoneme of higher rank decides how far the transition reaches on either side.
    uint8_t before, after;
    if (BlendRank[c] == BlendRank[d]) {
      before = BlendOwnFrames[c];
      after = BlendOwnFrames[d];
    } else if (BlendRank[c] < BlendRank[d]) {
      before = BlendNeighbourFrames[d];
      after = BlendOwnFrames[d];
    } else {
      before = BlendOwnFrames[c];
      after = BlendNeighbourFrames[c];
    }
    const uint8_t start = static_cast<uint8_t>(b - before);
    const uint8_t end = static_cast<uint8_t>(b + after);
    const uint8_t width = static_cast<uint8_t>(before + after);
    if (static_cast<int8_t>(width - 2) < 0) continue;

    // The pitch glides between the middles of the two entries, starting from the transition.
    const uint8_t hc = static_cast<uint8_t>(lengthC >> 1);
    const uint8_t hn = static_cast<uint8_t>(lengthD >> 1);
    walk(t, FieldPitch, start, static_cast<uint8_t>(hc + hn),
         static_cast<uint8_t>(getFrameValue(t, FieldPitch, static_cast<uint8_t>(b + hn)) -
                              getFrameValue(t, FieldPitch, static_cast<uint8_t>(b - hc))));
    for (uint8_t field = FieldF1; field <= FieldA3; ++field) {
      walk(t, field, start, width,
           static_cast<uint8_t>(getFrameValue(t, field, end) - getFrameValue(t, field, start)));
    }
  }
}

// Applied to all 256 frames, stale ones included, at every chunk; a period shorter than half
// of f1 stays at the shortest instead of wrapping to a long one.
void lowerPitch(FrameTables& t) {
  for (int y = 0; y < FrameCount; ++y) {
    t.pitch[y] = periodInRange(t.pitch[y] - (t.f1[y] >> 1));
  }
}

// Applied to all 256 frames, stale ones included, at every chunk.
void applyAmplitudeCurve(FrameTables& t) {
  for (int y = 0; y < FrameCount; ++y) {
    t.a1[y] = AmplitudeCurve[t.a1[y] & 15];
    t.a2[y] = AmplitudeCurve[t.a2[y] & 15];
    t.a3[y] = AmplitudeCurve[t.a3[y] & 15];
  }
}

void beginPassage(ClassicState& s) {
  scaleFormants(s.formants, s.voice.mouth, s.voice.throat);
  s.output.position = 0;
}

namespace {

// The frame stages of a chunk; false for a chunk without entries, which leaves the tables as
// they are.
bool buildChunkFrames(ClassicState& s, const RenderChunk& chunk) {
  if (chunk.phoneme[0] == EndMarker) {
    s.frameCount = 0;
    return false;
  }
  s.voicedNoisePosition = 0;
  const uint8_t count = buildFrames(s, chunk);
  blendTransitions(s.frames, chunk);
  lowerPitch(s.frames);
  applyAmplitudeCurve(s.frames);
  s.frameCount = count;
  return true;
}

}  // namespace

void renderChunk(ClassicState& s, const RenderChunk& chunk) {
  if (buildChunkFrames(s, chunk)) generateSamples(s, s.frameCount);
}

void timeChunk(ClassicState& s, const RenderChunk& chunk) {
  if (buildChunkFrames(s, chunk)) countSamples(s, s.frameCount);
}

}  // namespace lofivox
