// Helpers shared by the render tests: making a render chunk, an open image whose samples can
// be read back, and replaying a list of handovers through a fresh sample output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "phonemes/Chunk.h"
#include "phonemes/PhonemeList.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/SampleOutput.h"
#include "voices/classic/WaveImage.h"

namespace lofivox::test {

struct Entry {
  uint8_t phoneme, stress, length;
};

// A chunk of exactly these entries (each its own source, all of stretch 0) and the EndMarker,
// its count, first frames and frames filled in as nextChunk fills them.
inline RenderChunk chunkOf(std::initializer_list<Entry> entries) {
  RenderChunk chunk{};
  int c = 0;
  for (const Entry& e : entries) {
    chunk.phoneme[c] = chunk.source[c] = e.phoneme;
    chunk.stress[c] = e.stress;
    chunk.length[c] = e.length;
    chunk.firstFrame[c] = static_cast<uint8_t>(chunk.frames);
    chunk.frames += e.length;
    ++c;
  }
  chunk.phoneme[c] = EndMarker;
  chunk.count = c;
  chunk.endsPhrase = true;
  return chunk;
}

// The samples appended to the image so far.
inline std::vector<uint8_t> imageSamples(const WaveImage& image) {
  if (image.start == nullptr) return {};
  return std::vector<uint8_t>(image.start + WaveHeaderSize, image.writePosition);
}

// One handover of five equal values.
struct Handover {
  uint8_t kind, value;
};

inline void appendHandovers(std::vector<Handover>& list, int times, Handover h) {
  list.insert(list.end(), times, h);
}

// The bits of `count` pattern bytes from `first` on, as the handovers of the given kinds.
inline void appendPatternBits(std::vector<Handover>& list, const uint8_t* row, int first, int count,
                              Handover clear, Handover set) {
  for (int i = 0; i < count; ++i) {
    const uint8_t byte = row[(first + i) & 255];
    for (int bit = 7; bit >= 0; --bit) list.push_back(((byte >> bit) & 1) ? set : clear);
  }
}

// What the sample output leaves after a run: the samples written, and what is still pending.
struct OutputResult {
  std::vector<uint8_t> samples;
  int32_t position;
  std::vector<uint8_t> pending;
  uint8_t previousKind;
  bool operator==(const OutputResult&) const = default;
};

// Short enough to read in a failure: counts, clock, pending values and the first samples.
inline void PrintTo(const OutputResult& r, std::ostream* os) {
  *os << r.samples.size() << " samples [";
  for (size_t i = 0; i < r.samples.size() && i < 24; ++i)
    *os << (i ? " " : "") << int(r.samples[i]);
  *os << (r.samples.size() > 24 ? " ...]" : "]") << ", position " << r.position << ", pending";
  for (uint8_t v : r.pending) *os << " " << int(v);
  *os << ", previous kind " << int(r.previousKind);
}

inline OutputResult currentOutput(const SampleOutput& out) {
  return {imageSamples(out.image), out.position,
          std::vector<uint8_t>(out.pendingSamples, out.pendingSamples + HandoverValues),
          out.previousKind};
}

// The output that the handovers give from program start, in a fresh image.
inline OutputResult replay(const std::vector<Handover>& handovers) {
  SampleOutput out;
  beginImage(out.image);
  for (const Handover& h : handovers) emitSample(out, h.kind, h.value);
  return currentOutput(out);
}

// Each test starts from a classic voice at program start with an image open.
class ImageFixture : public ::testing::Test {
 protected:
  void SetUp() override { beginImage(s.output.image); }

  // A fresh state at program start, again with an image open.
  void restart() {
    s = ClassicState{};
    beginImage(s.output.image);
  }

  ClassicState s;
};

}  // namespace lofivox::test
