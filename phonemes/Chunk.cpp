// Cutting the processed phoneme list into chunks for the voices.
#include "phonemes/Chunk.h"

#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

PhraseEnd markKind(uint8_t p) {
  switch (p) {
    case ph::Period:
      return PhraseEnd::Period;
    case ph::Question:
      return PhraseEnd::Question;
    case ph::Comma:
      return PhraseEnd::Comma;
    case ph::Dash:
      return PhraseEnd::Dash;
    default:
      return PhraseEnd::None;
  }
}

// A word gap that became a breath pause: a Q right before its PhraseMarker that was a gap
// before the rewrites (a glottal stop between two vowels stands there too when a long stretch
// is cut behind it, and stays part of its word).
bool isBreathPause(const PhonemeList& list, int k) {
  return list.phoneme[k] == ph::Q && list.source[k] == ph::Space && k + 1 < PhonemeListSize &&
         list.phoneme[k + 1] == PhraseMarker;
}

// How the phrase that goes on from list position k ends: the last mark before its
// PhraseMarker or the list's end.
PhraseEnd phraseEndFrom(const PhonemeList& list, int k) {
  PhraseEnd end = PhraseEnd::None;
  for (; k < PhonemeListSize; ++k) {
    const uint8_t p = list.phoneme[k];
    if (p == EndMarker) break;
    if (p == PhraseMarker) return end;
    if (isBreathPause(list, k)) return PhraseEnd::Breath;
    if (mannerFlags(p) & Punctuation) end = markKind(p);
  }
  return end;
}

void close(RenderChunk& chunk, bool endsPhrase) {
  chunk.phoneme[chunk.count] = EndMarker;
  chunk.endsPhrase = endsPhrase;
}

}  // namespace

bool nextChunk(const PhonemeList& list, ChunkCursor& cursor, RenderChunk& chunk) {
  if (cursor.done) return false;
  chunk.count = 0;
  chunk.frames = 0;
  chunk.phraseEnd = phraseEndFrom(list, cursor.position);
  for (; cursor.position < PhonemeListSize; ++cursor.position) {
    const int k = cursor.position;
    const uint8_t p = list.phoneme[k];
    if (p == EndMarker) break;
    if (p == PhraseMarker) {
      ++cursor.position;
      close(chunk, true);
      return true;
    }
    if (p == ph::Space) {  // word gaps never reach a voice
      ++cursor.stretch;
      continue;
    }
    const uint8_t length = list.length[k];
    if (chunk.count == MaxChunkEntries || chunk.frames + length > MaxChunkFrames) {
      close(chunk, false);  // the entry at k starts the next chunk
      return true;
    }
    const int i = chunk.count++;
    chunk.phoneme[i] = p;
    chunk.stress[i] = list.stress[k];
    chunk.length[i] = length;
    chunk.source[i] = list.source[k];
    chunk.firstFrame[i] = static_cast<uint8_t>(chunk.frames);
    // Pauses belong to no word; a breath pause ends its stretch as the gap it replaced did.
    if (isBreathPause(list, k)) {
      chunk.stretch[i] = -1;
      ++cursor.stretch;
    } else {
      chunk.stretch[i] =
          (mannerFlags(p) & Punctuation) ? int16_t{-1} : static_cast<int16_t>(cursor.stretch);
    }
    chunk.frames += length;
  }
  cursor.done = true;
  close(chunk, true);
  return true;
}

}  // namespace lofivox
