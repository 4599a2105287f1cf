// The clear voice's own segment durations: an inherent and a minimum duration per phoneme and
// rules of context that stretch or squeeze the part between them (phrase-final lengthening,
// the vowel before a voiced or a voiceless consonant, stress, clusters, longer words), stop
// closures, bursts and voice-onset times by place and context; then the rate asked for,
// kept over the whole text. Tested by tests/ClearVoice_test.cpp.
#pragma once

#include <cstdint>

#include "phonemes/Chunk.h"

namespace lofivox::clear {

// One entry's duration at the voice's own tempo (about 175 words a minute of everyday
// English): the part every tempo keeps most of, the part that follows the tempo, and whether
// the entry is a pause, which follows it most.
struct Duration {
  double minimumMs;
  double compressibleMs;
  bool pause;
};

// Whether entry i of the chunk, a flap of the phoneme stages (DX from T or D), is said as one:
// inside a word, between vowels, the second unstressed. Between words (kit again) the voice
// says the stop the word has, as a careful speaker does.
bool saidAsFlap(const RenderChunk& chunk, int i);

// The durations the rules give the chunk's entries, at the voice's own tempo.
void ruleDurations(const RenderChunk& chunk, Duration* durations);

// The milliseconds of a duration at tempo q (1: the voice's own; below 1 faster). Faster
// speech takes most from the pauses and the compressible parts and keeps most of the minimum
// durations; the slowest and fastest rates reach into the minimums too.
double msAtTempo(const Duration& d, double q);

// The tempo at which the durations sum to `targetMs` (within the tempi the voice has).
double tempoFor(const Duration* durations, int count, double targetMs);

// The rate asked for, kept over a whole rendering: each chunk is given the share of time its
// own durations ask for, scaled so that the words said so far come at the rate asked, and
// makes up part of what the text is ahead or behind. A text of long words is then said at the
// asked words per minute as a text of short ones is, while within it a phrase of long words
// still takes longer than one of short ones.
class RateKeeper {
 public:
  explicit RateKeeper(int wordsPerMinute) : msPerWord_(60000.0 / wordsPerMinute) {}
  // The milliseconds the chunk is given: its durations' own `naturalMs` at the voice's tempo,
  // `words` the words that start in it.
  double chunkMs(double naturalMs, int words);

 private:
  double msPerWord_;      // asked
  double naturalMs_ = 0;  // the chunks' own durations so far
  double words_ = 0;      // the words that started in them
  double givenMs_ = 0;    // the time the chunks were given
};

// The words that start in the chunk: entries whose stretch differs from the entry's before
// (`lastStretch`: the last stretch of the chunk before, -1 at a passage's start, updated).
int wordStarts(const RenderChunk& chunk, int& lastStretch);

// The clear voice's rate for a speed byte, when no words per minute are asked for: the speed
// byte's rate on the scale of the command line's -s (72 is 175 words a minute).
int wordsPerMinuteOfSpeed(uint8_t speed);

}  // namespace lofivox::clear
