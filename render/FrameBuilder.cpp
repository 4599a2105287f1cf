// The renderer's entry: the chunk's entries become frames, blended across phoneme boundaries,
// lowered in pitch and mapped to output weights, then handed to the generator.
// Tested by tests/FrameBuilder_test.cpp.
#include "render/FrameBuilder.h"

#include <cstdlib>
#include <cstring>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"
#include "render/Noise.h"
#include "render/RenderTables.h"
#include "render/VoiceSettings.h"
#include "render/Waveform.h"

namespace lofivox {

FrameTables frameTables;

namespace {

uint8_t chunkFrameCount = 0;  // frames of the last rendered chunk, 0..255

constexpr uint8_t QuestionDelta = 255;  // -1 in 8 bits: the voice rises
constexpr uint8_t PeriodDelta = 1;      // the voice falls

uint8_t* frameColumn(uint8_t field) {
  switch (field) {
    case FieldPitch:
      return frameTables.pitch;
    case FieldF1:
      return frameTables.f1;
    case FieldF2:
      return frameTables.f2;
    case FieldF3:
      return frameTables.f3;
    case FieldA1:
      return frameTables.a1;
    case FieldA2:
      return frameTables.a2;
    case FieldA3:
      return frameTables.a3;
    default:
      return nullptr;
  }
}

// Moves a field linearly from frame s to frame s + width, writing the frames between: each
// frame is the previous one plus the truncated slope, and an error sum adds the remainder one
// unit at a time. Rising walks never lift a 0, so a level that starts silent stays silent.
// The walk starts from frame s but moves by the difference it is given, so it can overshoot
// that difference's far end; the 8-bit columns wrap there as they always have, and the pitch
// column is held in the period range instead (periodInRange).
void walk(uint8_t field, uint8_t s, uint8_t width, uint8_t difference) {
  if (width == 0) return;  // nothing lies between the ends
  const int d = static_cast<int8_t>(difference);
  const int slope = d / width;
  const uint8_t remainder = static_cast<uint8_t>(std::abs(d) % width);
  uint8_t error = 0;  // wraps at 256, as the error sum always has
  for (int i = 1; i < width; ++i) {
    int v = getFrameValue(field, static_cast<uint8_t>(s + i - 1)) + slope;
    error = static_cast<uint8_t>(error + remainder);
    if (error >= width) {
      error = static_cast<uint8_t>(error - width);
      if (d >= 0) {
        if (static_cast<uint8_t>(v) != 0) ++v;
      } else {
        --v;
      }
    }
    setFrameValue(field, static_cast<uint8_t>(s + i),
                  field == FieldPitch ? periodInRange(v) : static_cast<uint8_t>(v));
  }
}

bool isChunkEnd(int k) {
  return k >= RenderChunkSize || currentChunk.phoneme[k] == EndMarker;
}

}  // namespace

uint8_t getFrameValue(uint8_t field, uint8_t frame) {
  const uint8_t* column = frameColumn(field);
  return column != nullptr ? column[frame] : 0;
}

void setFrameValue(uint8_t field, uint8_t frame, uint8_t value) {
  uint8_t* column = frameColumn(field);
  if (column != nullptr) column[frame] = value;
}

uint8_t buildFrames() {
  uint8_t x = 0;  // frame cursor, wraps at 256
  for (int k = 0; !isChunkEnd(k); ++k) {
    const uint8_t p = currentChunk.phoneme[k];
    if (p == ph::Period) applyPitchContour(PeriodDelta, x);
    if (p == ph::Question) applyPitchContour(QuestionDelta, x);
    const uint8_t row = renderRow(p);
    const uint8_t stress = currentChunk.stress[k];
    const int offset = stress < std::size(StressPitch) ? StressPitch[stress] : 0;
    const uint8_t pitch = periodInRange(voiceSettings.pitch + offset);
    const uint8_t n = currentChunk.length[k];
    for (uint8_t i = 0; i < n; ++i, ++x) {
      frameTables.pitch[x] = pitch;
      frameTables.f1[x] = phonemeFormants.f1[row];
      frameTables.f2[x] = phonemeFormants.f2[row];
      frameTables.f3[x] = phonemeFormants.f3[row];
      frameTables.a1[x] = PhonemeAmplitudeA1[row];
      frameTables.a2[x] = PhonemeAmplitudeA2[row];
      frameTables.a3[x] = PhonemeAmplitudeA3[row];
      frameTables.noise[x] = NoiseFlags[row];
    }
  }
  return x;
}

void blendTransitions() {
  uint8_t b = 0;  // first frame of entry k + 1
  for (int k = 0; !isChunkEnd(k) && !isChunkEnd(k + 1); ++k) {
    const uint8_t c = renderRow(currentChunk.phoneme[k]);
    const uint8_t d = renderRow(currentChunk.phoneme[k + 1]);
    const uint8_t lengthC = currentChunk.length[k];
    const uint8_t lengthD = currentChunk.length[k + 1];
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
    walk(FieldPitch, start, static_cast<uint8_t>(hc + hn),
         static_cast<uint8_t>(getFrameValue(FieldPitch, static_cast<uint8_t>(b + hn)) -
                              getFrameValue(FieldPitch, static_cast<uint8_t>(b - hc))));
    for (uint8_t field = FieldF1; field <= FieldA3; ++field) {
      walk(field, start, width,
           static_cast<uint8_t>(getFrameValue(field, end) - getFrameValue(field, start)));
    }
  }
}

// Applied to all 256 frames, stale ones included, at every chunk; a period shorter than half
// of f1 stays at the shortest instead of wrapping to a long one.
void lowerPitch() {
  for (int y = 0; y < FrameCount; ++y) {
    frameTables.pitch[y] = periodInRange(frameTables.pitch[y] - (frameTables.f1[y] >> 1));
  }
}

// Applied to all 256 frames, stale ones included, at every chunk.
void applyAmplitudeCurve() {
  for (int y = 0; y < FrameCount; ++y) {
    frameTables.a1[y] = AmplitudeCurve[frameTables.a1[y] & 15];
    frameTables.a2[y] = AmplitudeCurve[frameTables.a2[y] & 15];
    frameTables.a3[y] = AmplitudeCurve[frameTables.a3[y] & 15];
  }
}

void renderChunk() {
  if (currentChunk.phoneme[0] == EndMarker) {
    chunkFrameCount = 0;
    return;
  }
  voicedNoisePosition = 0;
  const uint8_t count = buildFrames();
  blendTransitions();
  lowerPitch();
  applyAmplitudeCurve();
  chunkFrameCount = count;
  generateSamples(count);
}

uint8_t lastFrameCount() {
  return chunkFrameCount;
}

void resetFrameTables() {
  std::memset(&frameTables, 0, sizeof frameTables);
  std::memset(frameStartSample, 0, sizeof frameStartSample);
  chunkFrameCount = 0;
  voicedNoisePosition = 0;
}

}  // namespace lofivox
