// The invariant checks shared by the fuzz targets.
#include "fuzz/FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "render/FrameBuilder.h"
#include "sound/WaveImage.h"

namespace lofivox::fuzz {

namespace {

// Rows 78..80 (UL, UM, UN) are rewritten before any length is read; no stage produces 46, 47.
bool reachesRenderer(uint8_t p) {
  // The bound below UL also shuts out PhraseMarker (254), so a marker that slipped into a chunk
  // fails here.
  return p != 0 && p < ph::UL && p != ph::Unused46 && p != ph::Unused47;
}

// One recorded chunk entry.
struct Entry {
  uint8_t phoneme;
  uint8_t stress;
  uint8_t length;
  // Compares all three fields; the vector comparison in checkChunksCoverList depends on it.
  bool operator==(const Entry&) const = default;
};
std::vector<Entry> rendered;  // every entry of every chunk since watchChunks

// Runs as the chunk observer. The scan is bounded by RenderChunkSize too, so a chunk without an
// EndMarker is not read past its arrays.
void checkChunk() {
  int frames = 0;
  int c = 0;
  for (; c < RenderChunkSize && currentChunk.phoneme[c] != EndMarker; ++c) {
    const uint8_t p = currentChunk.phoneme[c];
    FUZZ_CHECK(reachesRenderer(p));
    FUZZ_CHECK(currentChunk.length[c] >= 1);
    frames += currentChunk.length[c];
    rendered.push_back({p, currentChunk.stress[c], currentChunk.length[c]});
  }
  FUZZ_CHECK(c <= MaxChunkEntries);
  FUZZ_CHECK(frames <= MaxChunkFrames);
  // The renderer must have made exactly as many frames as the entries' lengths add up to: lengths
  // 3, 5 and 2 need 10.
  FUZZ_CHECK(lastFrameCount() == frames);
}

uint32_t le32(const uint8_t* at) {
  // The top byte is cast before its shift, because as a promoted int a value of 0x80 or more would
  // reach the sign bit. Bytes 0x22, 0x56, 0, 0 give 0x5622, which is 22050.
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void checkImageBytes(const uint8_t* image, size_t length) {
  // Must come first: the checks below read the header up to byte 43, and a shorter length would
  // wrap in the subtractions.
  FUZZ_CHECK(length >= WaveHeaderSize);
  FUZZ_CHECK(std::memcmp(image, "RIFF", 4) == 0);
  FUZZ_CHECK(std::memcmp(image + 8, "WAVEfmt ", 8) == 0);
  FUZZ_CHECK(std::memcmp(image + 36, "data", 4) == 0);
  // The RIFF size leaves out its own first 8 bytes, the data size the whole header: 100 8-bit
  // samples make 144 bytes, with fields 136 and 100.
  FUZZ_CHECK(le32(image + 4) == length - 8);
  FUZZ_CHECK(le32(image + 40) == length - WaveHeaderSize);
  FUZZ_CHECK(le32(image + 24) == static_cast<uint32_t>(SampleRate));
  // 8-bit (the classic voice) or 16-bit (the clear voice) mono, the byte rate to match.
  const uint32_t blockAlign = image[32] | (image[33] << 8);
  const uint32_t bits = image[34] | (image[35] << 8);
  FUZZ_CHECK((blockAlign == 1 && bits == 8) || (blockAlign == 2 && bits == 16));
  FUZZ_CHECK(le32(image + 28) == static_cast<uint32_t>(SampleRate) * blockAlign);
  FUZZ_CHECK((length - WaveHeaderSize) % blockAlign == 0);
}

}  // namespace

void violation(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, condition);
  std::abort();
}

void resetForInput() {
  resetToProgramStart();
  setChunkObserver(nullptr);
}

void checkPreparedList() {
  const int end = findEndMarker();
  // Without this check a negative end would skip the loop and let an unterminated list pass.
  FUZZ_CHECK(end >= 0 && end < PhonemeListSize);
  for (int k = 0; k < end; ++k) {
    const uint8_t p = phonemeList.phoneme[k];
    if (p == 0 || p == PhraseMarker) continue;
    FUZZ_CHECK(reachesRenderer(p));
    FUZZ_CHECK(phonemeList.length[k] >= 1);
  }
}

void watchChunks() {
  rendered.clear();
  setChunkObserver(checkChunk);
}

// Compares one flat sequence, so where the chunks were split does not matter. The list must still
// be as the rendering left it.
void checkChunksCoverList() {
  std::vector<Entry> listed;
  for (int k = 0; k < PhonemeListSize && phonemeList.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = phonemeList.phoneme[k];
    if (p == 0 || p == PhraseMarker) continue;
    listed.push_back({p, phonemeList.stress[k], phonemeList.length[k]});
  }
  FUZZ_CHECK(rendered == listed);
}

void checkOpenImage() {
  FUZZ_CHECK(waveImage.start != nullptr);
  finishImage();
  checkImageBytes(waveImage.start, imageLength());
  // Holds for one byte per sample only: 1000 samples make 1044 bytes.
  FUZZ_CHECK(imageLength() == WaveHeaderSize + sampleCount());
}

void checkWaveBytes(const std::vector<uint8_t>& image) {
  checkImageBytes(image.data(), image.size());
}

int findTextEnd(const uint8_t* text) {
  const void* end = std::memchr(text, TextEnd, PhonemeTextSize);
  return end ? static_cast<int>(static_cast<const uint8_t*>(end) - text) : -1;
}

bool phonemeTextParses(const uint8_t* text) {
  // Replaces the engine's input, so a caller that renders afterwards sets its own again.
  setInput(text);
  return parsePhonemeText();
}

}  // namespace lofivox::fuzz
