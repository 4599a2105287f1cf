// Tests of the engine driver: input copying, refusal and the phrase chunking.
#include "phonemes/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {
namespace {

std::vector<std::string> chunks;  // what renderChunks handed over, one dump per chunk
std::vector<size_t> chunkSizes;   // entries of each chunk

void recordChunk() {
  std::string out;
  size_t c = 0;
  for (; c < RenderChunkSize && currentChunk.phoneme[c] != EndMarker; ++c) {
    if (!out.empty()) out += ' ';
    out += phonemeName(currentChunk.phoneme[c]);
  }
  chunks.push_back(out);
  chunkSizes.push_back(c);
}

class ChunkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetToProgramStart();
    chunks.clear();
    setChunkObserver(recordChunk);
  }
  void TearDown() override { setChunkObserver(nullptr); }

  // Fills the list directly: phoneme numbers, all with the same length.
  static void setList(const std::vector<uint8_t>& phonemes, uint8_t length = 5) {
    size_t k = 0;
    for (; k < phonemes.size(); ++k) {
      phonemeList.phoneme[k] = phonemes[k];
      phonemeList.length[k] = phonemes[k] == 0 ? 0 : length;
    }
    phonemeList.phoneme[k] = EndMarker;
  }
};

TEST_F(ChunkingTest, WordGapsNeverReachAChunk) {
  setList({ph::AA, ph::Space, ph::AA});
  renderChunks();
  EXPECT_EQ(chunks, (std::vector<std::string>{"AA AA"}));
}

TEST_F(ChunkingTest, PhraseMarkersEndChunksAndTheLastMayBeEmpty) {
  struct Case {
    std::vector<uint8_t> list;
    std::vector<std::string> chunks;
  };
  const Case cases[] = {
      {{}, {""}},
      {{ph::AA, ph::Comma, PhraseMarker, ph::Space, ph::AA, ph::Period, PhraseMarker},
       {"AA ,", "AA .", ""}},
      {{ph::AA, PhraseMarker, ph::Space, ph::Space}, {"AA", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.size());
    chunks.clear();
    setList(c.list);
    renderChunks();
    EXPECT_EQ(chunks, c.chunks);
  }
}

// A phrase longer than a chunk goes out as several chunks in a row, none of its entries lost.
TEST_F(ChunkingTest, LongPhrasesAreCutWithinBothLimits) {
  struct Case {
    int entries;
    uint8_t length;
    std::vector<size_t> sizes;
  };
  const Case cases[] = {
      {59, 1, {59}},     // exactly one full chunk
      {60, 1, {59, 1}},  // one entry too many
      {130, 1, {59, 59, 12}},
      {51, 5, {51}},     // 255 frames: still one chunk
      {52, 5, {51, 1}},  // 260 frames: cut before the entry that passes 255
      {20, 255, std::vector<size_t>(20, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    chunkSizes.clear();
    setList(std::vector<uint8_t>(c.entries, ph::AA), c.length);
    renderChunks();
    EXPECT_EQ(chunkSizes, c.sizes);
  }
}

TEST_F(ChunkingTest, RefusedTextStopsBeforeAnyStage) {
  const uint8_t text[] = {'A', 'R', TextEnd};
  setInput(text);
  EXPECT_FALSE(synthesize());
  EXPECT_TRUE(chunks.empty());
  EXPECT_EQ(outputPosition(), 0);
}

TEST_F(ChunkingTest, EmptyTextRendersOneEmptyChunk) {
  const uint8_t text[] = {TextEnd};
  setInput(text);
  EXPECT_TRUE(synthesize());
  EXPECT_EQ(chunks, (std::vector<std::string>{""}));
}

TEST(SetInputTest, CopiesThroughTheFirstTextEndOnly) {
  resetToProgramStart();
  const uint8_t text[] = {'A', 'A', TextEnd, 'X', 'Y', TextEnd};
  setInput(text);
  EXPECT_EQ(phonemeText[2], TextEnd);
  EXPECT_EQ(phonemeText[3], 0);
}

TEST(SetInputTest, ResetClearsLengthsAndStressesButNotPhonemes) {
  resetToProgramStart();
  phonemeList.phoneme[10] = ph::AA;
  phonemeList.length[10] = 9;
  phonemeList.stress[10] = 4;
  resetEngine();
  EXPECT_EQ(phonemeList.phoneme[10], ph::AA);
  EXPECT_EQ(phonemeList.length[10], 0);
  EXPECT_EQ(phonemeList.stress[10], 0);
  EXPECT_EQ(outputPosition(), 0);
}

}  // namespace
}  // namespace lofivox
