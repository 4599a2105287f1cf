// Where sentences and words start, from the timings of a rendering's pieces in turn. Tested
// by tests/TimedText_test.cpp.
#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

std::vector<SpeechEvent> pieceEvents(const AudioPiece& piece, EventState& state) {
  std::vector<SpeechEvent> events;
  for (size_t i = 0; i < piece.timingCount; ++i) {
    const PhonemeTiming& t = piece.timings[i];
    if (t.phoneme == ph::Period || t.phoneme == ph::Question) {
      state.sentenceEnded = true;
      continue;
    }
    if (t.word < 0 || t.word == state.lastWord) continue;
    state.lastWord = t.word;
    if (state.sentenceEnded) {
      state.sentenceEnded = false;
      ++state.sentence;
      events.push_back({SpeechEventKind::SentenceStart, t.startSample, t.startMs, state.sentence,
                        t.word, t.textStart, t.textEnd});
    }
    events.push_back({SpeechEventKind::WordStart, t.startSample, t.startMs, state.sentence, t.word,
                      t.textStart, t.textEnd});
  }
  return events;
}

}  // namespace lofivox
