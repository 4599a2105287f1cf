// The tagger left out, for builds without its table (-DLOFIVOX_TAGGER_TABLE=OFF, the default
// for the page): every word is tagged Unknown, and every homograph takes its usual reading.
#include "normalizer/Normalizer.h"
#include "tagger/Tagger.h"

namespace lofivox {

std::vector<Tag> tagSentence(const std::vector<std::string_view>& words, Narration&) {
  return std::vector<Tag>(words.size(), Tag::Unknown);
}

std::vector<Tag> tagSentence(const std::vector<std::string_view>& words) {
  return std::vector<Tag>(words.size(), Tag::Unknown);
}

std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words) {
  return std::vector<PartOfSpeech>(words.size(), PartOfSpeech::Unknown);
}

std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words, Narration&) {
  return std::vector<PartOfSpeech>(words.size(), PartOfSpeech::Unknown);
}

}  // namespace lofivox
