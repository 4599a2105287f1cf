// Tests of the engine driver: input copying, refusal and the phrase chunking.
#include "phonemes/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phonemes/Chunk.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"

namespace lofivox {
namespace {

// What the chunking of a list handed over: one dump per chunk, and the entries of each.
struct Chunks {
  std::vector<std::string> dumps;
  std::vector<size_t> sizes;
};

std::string dumpChunk(const RenderChunk& chunk) {
  std::string out;
  for (int c = 0; c < RenderChunkSize && chunk.phoneme[c] != EndMarker; ++c) {
    if (!out.empty()) out += ' ';
    out += phonemeName(chunk.phoneme[c]);
  }
  return out;
}

// Every chunk of the list, in order, through nextChunk; also checks that each chunk's count
// and frames agree with its entries.
Chunks chunksOf(const PhonemeList& list) {
  Chunks out;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(list, cursor, chunk)) {
    size_t c = 0;
    int frames = 0;
    for (; c < RenderChunkSize && chunk.phoneme[c] != EndMarker; ++c) {
      EXPECT_EQ(chunk.firstFrame[c], frames) << "entry " << c;
      frames += chunk.length[c];
    }
    EXPECT_EQ(chunk.count, static_cast<int>(c));
    EXPECT_EQ(chunk.frames, frames);
    out.dumps.push_back(dumpChunk(chunk));
    out.sizes.push_back(c);
  }
  return out;
}

// The classic program's request: the voice's passage begun, the text prepared, and each chunk of
// it rendered in turn; false, with nothing rendered, when the parser refuses the text.
bool speakPhonemes(PhonemeEngine& e, ClassicState& s, std::vector<std::string>& chunks) {
  beginPassage(s);
  if (!preparePhonemes(e)) return false;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(e.list, cursor, chunk)) {
    renderChunk(s, chunk);
    chunks.push_back(dumpChunk(chunk));
  }
  return true;
}

// Fills the list directly: phoneme numbers, all with the same length.
PhonemeList listOf(const std::vector<uint8_t>& phonemes, uint8_t length = 5) {
  PhonemeList list{};
  size_t k = 0;
  for (; k < phonemes.size(); ++k) {
    list.phoneme[k] = list.source[k] = phonemes[k];
    list.length[k] = phonemes[k] == 0 ? 0 : length;
  }
  list.phoneme[k] = EndMarker;
  return list;
}

// The same list with the entry at k made from a word gap, as the pause insertion makes a
// breath pause of one.
PhonemeList withGapSource(PhonemeList list, int k) {
  list.source[k] = ph::Space;
  return list;
}

TEST(ChunkingTest, WordGapsNeverReachAChunk) {
  EXPECT_EQ(chunksOf(listOf({ph::AA, ph::Space, ph::AA})).dumps,
            (std::vector<std::string>{"AA AA"}));
}

TEST(ChunkingTest, PhraseMarkersEndChunksAndTheLastMayBeEmpty) {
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
    EXPECT_EQ(chunksOf(listOf(c.list)).dumps, c.chunks);
  }
}

// A phrase longer than a chunk goes out as several chunks in a row, none of its entries lost.
TEST(ChunkingTest, LongPhrasesAreCutWithinBothLimits) {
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
    EXPECT_EQ(chunksOf(listOf(std::vector<uint8_t>(c.entries, ph::AA), c.length)).sizes, c.sizes);
  }
}

// How each chunk's phrase ends, whether the chunk ends it, and which stretch of the passage each
// entry says: word gaps count the stretches, a breath pause ends one, marks belong to none.
TEST(ChunkingTest, PhraseEndsAndStretches) {
  struct Seen {
    bool endsPhrase;
    PhraseEnd phraseEnd;
    std::vector<int> stretches;
  };
  struct Case {
    const char* name;
    PhonemeList list;
    std::vector<Seen> chunks;
  };
  std::vector<uint8_t> longPhrase(60, ph::AA);
  longPhrase.push_back(ph::Period);
  const Case cases[] = {
      {"marks",
       listOf({ph::AA, ph::Space, ph::AA, ph::Comma, PhraseMarker, ph::Space, ph::AA, ph::Question,
               PhraseMarker}),
       {{true, PhraseEnd::Comma, {0, 1, -1}},
        {true, PhraseEnd::Question, {2, -1}},
        {true, PhraseEnd::None, {}}}},
      {"breath pause",
       withGapSource(listOf({ph::AA, ph::Space, ph::AA, ph::Q, PhraseMarker, ph::AA}), 3),
       {{true, PhraseEnd::Breath, {0, 1, -1}}, {true, PhraseEnd::None, {2}}}},
      // Former bugs.
      // A glottal stop that a phrase cut leaves last is part of its word, not a breath pause.
      {"glottal stop before a cut",
       listOf({ph::AA, ph::Space, ph::AA, ph::Q, PhraseMarker, ph::AA}),
       {{true, PhraseEnd::None, {0, 1, 1}}, {true, PhraseEnd::None, {1}}}},
      {"dash without a gap",
       listOf({ph::AA, ph::Dash, PhraseMarker, ph::AA}),
       {{true, PhraseEnd::Dash, {0, -1}}, {true, PhraseEnd::None, {0}}}},
      // A phrase cut for its size tells how it will end in each of its chunks.
      {"long phrase",
       listOf(longPhrase, 1),
       {{false, PhraseEnd::Period, std::vector<int>(59, 0)}, {true, PhraseEnd::Period, {0, -1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Seen> seen;
    ChunkCursor cursor;
    RenderChunk chunk;
    while (nextChunk(c.list, cursor, chunk)) {
      seen.push_back({chunk.endsPhrase, chunk.phraseEnd,
                      std::vector<int>(chunk.stretch, chunk.stretch + chunk.count)});
    }
    ASSERT_EQ(seen.size(), c.chunks.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(seen[i].endsPhrase, c.chunks[i].endsPhrase);
      EXPECT_EQ(seen[i].phraseEnd, c.chunks[i].phraseEnd);
      EXPECT_EQ(seen[i].stretches, c.chunks[i].stretches);
    }
  }
}

// A two-word text whose long run of marks cuts a phrase right behind the glottal stop between
// its stressed vowels: its entries say only its two stretches.
TEST(ChunkingTest, GlottalStopAtACutKeepsTheStretches) {
  PhonemeEngine e;
  const std::string text = "IY1 UH1.......";
  uint8_t bytes[RequestBufferSize] = {};
  text.copy(reinterpret_cast<char*>(bytes), text.size());
  bytes[text.size()] = TextEnd;
  setInput(e, bytes);
  ASSERT_TRUE(preparePhonemes(e));
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(e.list, cursor, chunk)) {
    for (int i = 0; i < chunk.count; ++i) EXPECT_LE(chunk.stretch[i], 1) << dumpChunk(chunk);
  }
}

// Each entry of a chunk carries the phoneme it was read as.
TEST(ChunkingTest, ChunkEntriesKeepTheirSources) {
  PhonemeEngine e;
  const uint8_t text[] = {'A', 'Y', 'L', TextEnd};
  setInput(e, text);
  ASSERT_TRUE(preparePhonemes(e));
  ChunkCursor cursor;
  RenderChunk chunk;
  ASSERT_TRUE(nextChunk(e.list, cursor, chunk));
  ASSERT_EQ(dumpChunk(chunk), "AY YX LX");
  EXPECT_EQ(chunk.source[0], ph::AY);
  EXPECT_EQ(chunk.source[1], ph::YX);
  EXPECT_EQ(chunk.source[2], ph::L);
}

TEST(ChunkingTest, RefusedTextStopsBeforeAnyStage) {
  const uint8_t text[] = {'A', 'R', TextEnd};
  PhonemeEngine e;
  ClassicState s;
  setInput(e, text);
  std::vector<std::string> chunks;
  EXPECT_FALSE(speakPhonemes(e, s, chunks));
  EXPECT_TRUE(chunks.empty());
  EXPECT_EQ(s.output.position, 0);
}

TEST(ChunkingTest, EmptyTextRendersOneEmptyChunk) {
  const uint8_t text[] = {TextEnd};
  PhonemeEngine e;
  ClassicState s;
  setInput(e, text);
  std::vector<std::string> chunks;
  EXPECT_TRUE(speakPhonemes(e, s, chunks));
  EXPECT_EQ(chunks, (std::vector<std::string>{""}));
}

TEST(SetInputTest, CopiesThroughTheFirstTextEndOnly) {
  PhonemeEngine e;
  const uint8_t text[] = {'A', 'A', TextEnd, 'X', 'Y', TextEnd};
  setInput(e, text);
  EXPECT_EQ(e.input.text[2], TextEnd);
  EXPECT_EQ(e.input.text[3], 0);
}

// Preparing a passage clears the lengths and stresses behind the new list too, but leaves the
// stale phonemes there; beginning the voice's passage starts its clock again.
TEST(SetInputTest, ResetClearsLengthsAndStressesButNotPhonemes) {
  PhonemeEngine e;
  e.list.phoneme[10] = ph::AA;
  e.list.length[10] = 9;
  e.list.stress[10] = 4;
  const uint8_t text[] = {TextEnd};
  setInput(e, text);
  ASSERT_TRUE(preparePhonemes(e));
  EXPECT_EQ(e.list.phoneme[10], ph::AA);
  EXPECT_EQ(e.list.length[10], 0);
  EXPECT_EQ(e.list.stress[10], 0);
  ClassicState s;
  s.output.position = 1234;
  beginPassage(s);
  EXPECT_EQ(s.output.position, 0);
}

}  // namespace
}  // namespace lofivox
