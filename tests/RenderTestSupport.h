// Helpers shared by the render tests: filling the render chunk, an open image whose samples can
// be read back, and replaying a list of handovers through the sample output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "render/SampleOutput.h"
#include "sound/WaveImage.h"

namespace lofivox::test {

struct Entry {
  uint8_t phoneme, stress, length;
};

inline void setChunk(std::initializer_list<Entry> entries) {
  int c = 0;
  for (const Entry& e : entries) {
    currentChunk.phoneme[c] = e.phoneme;
    currentChunk.stress[c] = e.stress;
    currentChunk.length[c] = e.length;
    ++c;
  }
  currentChunk.phoneme[c] = EndMarker;
}

// The samples appended to the open image so far.
inline std::vector<uint8_t> imageSamples() {
  if (waveImage.start == nullptr) return {};
  return std::vector<uint8_t>(waveImage.start + WaveHeaderSize, waveImage.writePosition);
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

// Take it before replay(), which starts again from program start.
inline OutputResult currentOutput() {
  return {imageSamples(), sampleOutput.position,
          std::vector<uint8_t>(sampleOutput.pendingSamples, sampleOutput.pendingSamples + 5),
          sampleOutput.previousKind};
}

// The output that the handovers give from program start, in a fresh image.
inline OutputResult replay(const std::vector<Handover>& handovers) {
  resetToProgramStart();
  beginImage();
  for (const Handover& h : handovers) emitSample(h.kind, h.value);
  OutputResult result = currentOutput();
  freeImage();
  return result;
}

// Each test starts at program start with an image open.
class ImageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetToProgramStart();
    beginImage();
  }
  void TearDown() override {
    freeImage();
    resetToProgramStart();
  }
};

}  // namespace lofivox::test
