// The part-of-speech tagger of the reading stage: each sentence's words tagged by the most
// likely tag sequence under a trigram tag model (tagger/TaggerTable.inc), so that the
// dictionary can pick a homograph's reading by its part of speech. Tested by
// tests/Tagger_test.cpp.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/PartOfSpeech.h"

namespace lofivox {

struct SpokenWord;

// The tags, each with the source tags it stands for (before the colon); tools/gen-tagger.py
// reads this list and writes the table's rows and columns in its order.
enum class Tag : uint8_t {
  Noun,             // nn fw 1: a singular or mass noun, a foreign word, a rare tag of the source
  PluralNoun,       // nns
  ProperNoun,       // nnp nnps
  Determiner,       // dt pdt
  Preposition,      // in
  Of,               // of
  To,               // to
  Adjective,        // jj jjr jjs
  Number,           // cd
  Adverb,           // rb rbr rbs
  Particle,         // rp
  BaseVerb,         // vb: after to, a modal or do; a command
  PresentVerb,      // vbp
  ThirdPersonVerb,  // vbz
  PastVerb,         // vbd
  Participle,       // vbn
  Gerund,           // vbg
  Modal,            // md
  Pronoun,          // prp ex
  Conjunction,      // cc
  Possessive,       // pos
  WhWord,           // wdt wp wrb
  Punctuation,      // punc 2: punctuation, and a tag the source's model has without a word
  Interjection,     // uh sym ls
  Unknown,          // none of the model's: a word alone, or a build without the tagger
};
constexpr int TagCount = 24;  // the model's tags: Unknown is none of them

// The tense a text has been telling in, carried from sentence to sentence: it decides a
// verb spelled alike in the present and the past ("read") where its own sentence does not.
enum class Tense : uint8_t {
  Unknown,
  Present,
  Past,
};

struct Narration {
  Tense tense = Tense::Unknown;  // of the last sentence that showed one
};

// One tag per word of a sentence. Words are letters and apostrophes, in any case (a capital
// tells a name, except on the first word); "," stands for a comma between words. A word alone
// (a heading) is tagged Unknown: nothing tells its part of speech. The sentence's own tense,
// where it shows one, becomes the narration's.
std::vector<Tag> tagSentence(const std::vector<std::string_view>& words, Narration& narration);

// The same with a fresh narration.
std::vector<Tag> tagSentence(const std::vector<std::string_view>& words);

// The part of speech by which the dictionary reads a word of this tag.
PartOfSpeech partOfSpeech(Tag tag);

// One part of speech per word of the normaliser's output, its sentences tagged in turn (a
// sentence ends at a word followed by a sentence's or a question's pause, a comma is given
// to the tagger where a comma's pause follows a word). Inline phoneme text is tagged as a
// word the model does not know.
std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words);

// The same, the narration carried on from the text before the words (a text read a block at a
// time) and left as their last sentence has it.
std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words, Narration& narration);

// The tag's name as the enum spells it: for the tests.
const char* tagName(Tag tag);

}  // namespace lofivox
