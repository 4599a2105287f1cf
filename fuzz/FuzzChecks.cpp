// The invariant checks shared by the fuzz targets.
#include "fuzz/FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

namespace lofivox::fuzz {

namespace {

// Rows 78..80 (UL, UM, UN) are rewritten before any length is read; no stage produces 46, 47.
bool reachesRenderer(uint8_t p) {
  // A 0 is a word gap in the list: checkPreparedList and checkChunks skip it before this point,
  // while one inside a chunk fails here.
  return p != 0 && p < ph::UL && p != ph::Unused46 && p != ph::Unused47;
}

// One recorded chunk entry.
struct Entry {
  uint8_t phoneme;
  uint8_t stress;
  uint8_t length;
  // Compares all three fields, so checkChunks can compare whole vectors and catch a changed stress
  // or length as well as a lost entry.
  bool operator==(const Entry&) const = default;
};
// Checks one chunk and appends its entries to `entries`.
void checkChunk(const RenderChunk& chunk, std::vector<Entry>& entries) {
  // The count is checked before it is used as an index on the next line.
  FUZZ_CHECK(chunk.count >= 0 && chunk.count <= MaxChunkEntries);
  FUZZ_CHECK(chunk.phoneme[chunk.count] == EndMarker);
  int frames = 0;
  for (int c = 0; c < chunk.count; ++c) {
    const uint8_t p = chunk.phoneme[c];
    FUZZ_CHECK(reachesRenderer(p));
    FUZZ_CHECK(chunk.length[c] >= 1);
    // Each entry starts where the lengths before it end: lengths 3, 5 and 2 need first frames 0, 3
    // and 8, and chunk.frames 10.
    FUZZ_CHECK(chunk.firstFrame[c] == frames);
    frames += chunk.length[c];
    entries.push_back({p, chunk.stress[c], chunk.length[c]});
  }
  FUZZ_CHECK(frames <= MaxChunkFrames && chunk.frames == frames);
}

uint32_t le32(const uint8_t* at) {
  // Least significant byte first, so 01 02 00 00 gives 513. The top byte is widened to unsigned
  // before the shift, since 0x80 or more shifted by 24 does not fit a signed int.
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void checkImageBytes(const uint8_t* image, size_t length) {
  // Must come first: the reads below go as far as byte 43 of the image.
  FUZZ_CHECK(length >= WaveHeaderSize);
  FUZZ_CHECK(std::memcmp(image, "RIFF", 4) == 0);
  FUZZ_CHECK(std::memcmp(image + 8, "WAVEfmt ", 8) == 0);
  FUZZ_CHECK(std::memcmp(image + 36, "data", 4) == 0);
  // The RIFF size leaves out its own tag and size field, 8 bytes; the data size leaves out the
  // whole header.
  FUZZ_CHECK(le32(image + 4) == length - 8);
  FUZZ_CHECK(le32(image + 40) == length - WaveHeaderSize);
  FUZZ_CHECK(le32(image + 24) == static_cast<uint32_t>(SampleRateHz));
  // 8-bit (the classic voice) or 16-bit (the clear voice) mono, the byte rate to match.
  const uint32_t blockAlign = image[32] | (image[33] << 8);
  const uint32_t bits = image[34] | (image[35] << 8);
  FUZZ_CHECK((blockAlign == 1 && bits == 8) || (blockAlign == 2 && bits == 16));
  FUZZ_CHECK(le32(image + 28) == static_cast<uint32_t>(SampleRateHz) * blockAlign);
  FUZZ_CHECK((length - WaveHeaderSize) % blockAlign == 0);
}

}  // namespace

void violation(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "invariant broken at %s:%d: %s\n", file, line, condition);
  std::abort();
}

void checkPreparedList(const PhonemeList& list) {
  // The end is checked before the loop, which relies on it to stay inside the list's arrays.
  const int end = findEndMarker(list);
  FUZZ_CHECK(end >= 0 && end < PhonemeListSize);
  for (int k = 0; k < end; ++k) {
    const uint8_t p = list.phoneme[k];
    if (p == 0 || p == PhraseMarker) continue;
    FUZZ_CHECK(reachesRenderer(p));
    FUZZ_CHECK(list.length[k] >= 1);
  }
}

// Flattens the chunks into one run of entries and compares it with the list's own run, so an entry
// that is dropped, repeated, reordered or altered at a chunk boundary shows up.
void checkChunks(const PhonemeList& list) {
  std::vector<Entry> chunked;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(list, cursor, chunk)) checkChunk(chunk, chunked);
  std::vector<Entry> listed;
  for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
    const uint8_t p = list.phoneme[k];
    if (p == 0 || p == PhraseMarker) continue;
    listed.push_back({p, list.stress[k], list.length[k]});
  }
  FUZZ_CHECK(chunked == listed);
}

void renderChunksChecked(const PhonemeList& list, ClassicState& voice) {
  // The timing pass goes alongside on a state of its own, which starts from the same clock
  // and tables as the voice and must keep up with it exactly.
  ClassicState timing;
  timing.voice = voice.voice;
  timing.formants = voice.formants;
  timing.frames = voice.frames;
  timing.voicedNoisePosition = voice.voicedNoisePosition;
  timing.output.position = voice.output.position;
  timing.output.previousKind = voice.output.previousKind;
  // Taken before the first chunk is rendered, because the voice's frame starts count from the
  // beginning of the image and the timing pass's from this call. With 1000 samples already there,
  // a voice start of 1200 must match a timing start of 200.
  const size_t before = sampleCount(voice.output.image);
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(list, cursor, chunk)) {
    renderChunk(voice, chunk);
    timeChunk(timing, chunk);
    FUZZ_CHECK(voice.frameCount == chunk.frames);
    FUZZ_CHECK(timing.frameCount == voice.frameCount);
    FUZZ_CHECK(timing.output.position == voice.output.position);
    FUZZ_CHECK(timing.output.previousKind == voice.output.previousKind);
    for (int y = 0; y < voice.frameCount; ++y) {
      FUZZ_CHECK(timing.frameStartSample[y] ==
                 voice.frameStartSample[y] - static_cast<int32_t>(before));
    }
  }
}

void checkOpenImage(WaveImage& image) {
  FUZZ_CHECK(image.start != nullptr);
  finishImage(image);
  checkImageBytes(image.start, imageLength(image));
  // Holds for one byte a sample, as in the classic voice's image; checkImageBytes alone also takes
  // 16-bit images.
  FUZZ_CHECK(imageLength(image) == WaveHeaderSize + sampleCount(image));
}

void checkWaveBytes(const std::vector<uint8_t>& image) {
  checkImageBytes(image.data(), image.size());
}

int findTextEnd(const uint8_t* text) {
  const void* end = std::memchr(text, TextEnd, RequestBufferSize);
  return end ? static_cast<int>(static_cast<const uint8_t*>(end) - text) : -1;
}

bool phonemeTextParses(const uint8_t* text) {
  // A new engine for each call, so the answer depends on the text alone.
  PhonemeEngine engine;
  setInput(engine, text);
  return parsePhonemeText(engine.input, engine.list);
}

// Walks the output once, line by line, with `speaking` telling whether a 701 is still open. An
// audio block is consumed whole within the step that meets its num_samples line, since its payload
// is not made of lines.
void checkModuleOutput(const std::string& out) {
  size_t at = 0;
  bool speaking = false;
  while (at < out.size()) {
    const size_t lf = out.find('\n', at);
    FUZZ_CHECK(lf != std::string::npos);
    const std::string line = out.substr(at, lf - at);
    at = lf + 1;
    FUZZ_CHECK(line.size() >= 4 && line[0] >= '2' && line[0] <= '7' &&
               (line[3] == '-' || line[3] == ' '));
    const std::string code = line.substr(0, 3);
    if (line.rfind("705-num_samples=", 0) == 0) {
      // 16 is the length of the prefix matched above, so the number starts there.
      const size_t samples = std::strtoul(line.c_str() + 16, nullptr, 10);
      FUZZ_CHECK(speaking);
      // The header's last line, then the payload: escaped bytes up to the LF.
      const size_t headerEnd = out.find('\n', at);
      FUZZ_CHECK(headerEnd != std::string::npos &&
                 out.compare(at, headerEnd - at, "705-big_endian=0") == 0);
      at = headerEnd + 1;
      // The appended NUL is part of the ten bytes compared; written inside the literal, it would
      // end the string early.
      FUZZ_CHECK(out.compare(at, 10, std::string("705-AUDIO") + '\0') == 0);
      at += 10;
      size_t bytes = 0;
      while (at < out.size() && out[at] != '\n') {
        // 0x7D and the byte after it stand for one payload byte, so 7D 2A 41 counts as two bytes,
        // or one sample. A 0x7D at the very end steps past the output, and the check after the
        // loop then fails.
        at += out[at] == '\x7D' ? 2 : 1;
        ++bytes;
      }
      // Two bytes a sample; the loop must also have stopped at an LF, not at the end of the
      // output.
      FUZZ_CHECK(bytes == 2 * samples && at < out.size());
      ++at;
      FUZZ_CHECK(out.compare(at, 10, "705 AUDIO\n") == 0);
      at += 10;
      continue;
    }
    // A second 701 before a closing 702, 703 or 704 fails, as does a closing event with nothing
    // open.
    if (code == "701") {
      FUZZ_CHECK(!speaking);
      speaking = true;
    } else if (code == "702" || code == "703" || code == "704") {
      FUZZ_CHECK(speaking);
      speaking = false;
    } else if (code == "700" || code == "705") {
      FUZZ_CHECK(speaking);
    } else {
      // Commands that come while a message is spoken are answered between its events; a
      // message that comes then waits for the end of the one spoken.
      FUZZ_CHECK(!speaking || line != "202 OK RECEIVING MESSAGE");
    }
  }
  // Output that ends in the middle of a message fails too.
  FUZZ_CHECK(!speaking);
}

}  // namespace lofivox::fuzz
