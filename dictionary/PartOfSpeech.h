// The parts of speech by which the pronouncing dictionary tells a homograph's readings apart
// ("the use" Y UW S, "we use" Y UW Z). Tested by tests/Dictionary_test.cpp.
#pragma once

#include <cstdint>

namespace lofivox {

enum class PartOfSpeech : uint8_t {
  Unknown,    // nothing decides: the word's usual reading
  Noun,       // "the record"
  Verb,       // present tense or base form: "we record", "to read"
  PastVerb,   // past tense or participle: "I read it yesterday", "I have read it"
  Adjective,  // adjectives and adverbs: "a live show", "they play live", "close to home"
};

}  // namespace lofivox
