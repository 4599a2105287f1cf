// What the tags mean beside the tagger: the part of speech the dictionary reads a word of each
// tag as, and the tags' names.
#include <iterator>

#include "tagger/Tagger.h"

namespace lofivox {

namespace {

// The tags' names, as the enum spells them.
constexpr const char* TagNames[] = {
    "Noun",       "PluralNoun", "ProperNoun",  "Determiner",      "Preposition",
    "Of",         "To",         "Adjective",   "Number",          "Adverb",
    "Particle",   "BaseVerb",   "PresentVerb", "ThirdPersonVerb", "PastVerb",
    "Participle", "Gerund",     "Modal",       "Pronoun",         "Conjunction",
    "Possessive", "WhWord",     "Punctuation", "Interjection",    "Unknown"};
static_assert(std::size(TagNames) == TagCount + 1, "one name per tag, and Unknown's");

}  // namespace

PartOfSpeech partOfSpeech(Tag tag) {
  switch (tag) {
    case Tag::Noun:
    case Tag::PluralNoun:
    case Tag::ProperNoun:
      return PartOfSpeech::Noun;
    case Tag::BaseVerb:
    case Tag::PresentVerb:
    case Tag::ThirdPersonVerb:
    case Tag::Gerund:
      return PartOfSpeech::Verb;
    case Tag::PastVerb:
    case Tag::Participle:
      return PartOfSpeech::PastVerb;
    case Tag::Adjective:
    case Tag::Adverb:
      return PartOfSpeech::Adjective;
    default:
      return PartOfSpeech::Unknown;
  }
}

const char* tagName(Tag tag) {
  return TagNames[static_cast<int>(tag)];
}

}  // namespace lofivox
