// The tagger: unknown words tagged by their endings and capitals, and the shape of the
// generated table.
#include "tagger/Tagger.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "normalizer/Normalizer.h"
#include "tagger/TaggerTable.h"

namespace lofivox {
namespace {

std::string tagsOf(const std::vector<std::string_view>& words) {
  std::string out;
  for (Tag tag : tagSentence(words)) out += std::string(out.empty() ? "" : " ") + tagName(tag);
  return out;
}

struct TagCase {
  std::vector<std::string_view> words;
  const char* tags;
};

TEST(TaggerTest, UnknownWordsAreTaggedByTheirEndingsAndCapitals) {
  const TagCase cases[] = {
      {{"She", "spoke", "quizzlingly"}, "Pronoun PastVerb Adverb"},
      {{"The", "frobnication", "failed"}, "Determiner Noun PastVerb"},
      {{"A", "glorbous", "day"}, "Determiner Adjective Noun"},
      {{"He", "snarfed", "the", "cake"}, "Pronoun PastVerb Determiner Noun"},
      {{"They", "are", "blempting", "now"}, "Pronoun PresentVerb Gerund Adverb"},
      {{"Two", "wuggles", "sat", "there"}, "Number PluralNoun PastVerb Pronoun"},
      // A capital inside a sentence is a name's; the first word's tells nothing.
      {{"We", "met", "Zorblat", "yesterday"}, "Pronoun PastVerb ProperNoun Noun"},
      {{"We", "met", "zorblats", "yesterday"}, "Pronoun PastVerb PluralNoun Noun"},
      {{"The", "Frobnication", "failed"}, "Determiner ProperNoun PastVerb"},
      // Contractions and possessives by their stems.
      {{"He", "can't", "read"}, "Pronoun Modal BaseVerb"},
      {{"We", "saw", "Zorblat's", "dog"}, "Pronoun PastVerb ProperNoun Noun"},
      {{"The", "zorblat's", "dog"}, "Determiner Noun Noun"},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.tags);
    EXPECT_EQ(tagsOf(c.words), c.tags);
  }
}

TEST(TaggerTest, EdgeCases) {
  EXPECT_EQ(tagsOf({}), "");
  // A comma is punctuation; "please" stands outside the sentence; a word that is no word
  // (inline phoneme text) still gets a tag.
  EXPECT_EQ(tagsOf({"Please", "sit", ",", "Ann"}), "Interjection BaseVerb Punctuation ProperNoun");
  EXPECT_NE(tagSentence({"the", ""})[1], Tag::Unknown);
  // A word alone is not tagged: a heading such as "Produce" keeps the word's usual reading.
  EXPECT_EQ(tagsOf({"Produce"}), "Unknown");
  EXPECT_EQ(tagsOf({"please", "Produce"}), "Interjection Unknown");
  // A run-on sentence of any length gets one tag per word.
  std::vector<std::string_view> long_;
  for (int i = 0; i < 1000; ++i) long_.push_back(i % 3 ? "the" : "record");
  const std::vector<Tag> tags = tagSentence(long_);
  ASSERT_EQ(tags.size(), long_.size());
  for (Tag tag : tags) EXPECT_NE(tag, Tag::Unknown);
}

TEST(TaggerTest, PartsOfSpeechFollowTheNormalizersWords) {
  // One part per spoken word, numbers and inline phonemes included.
  const NormalizedText normalized = normalizeText("On 3 May I read it, [[AY4]] said. We read.");
  const std::vector<PartOfSpeech> parts = partsOfSpeech(normalized.words);
  ASSERT_EQ(parts.size(), normalized.words.size());
  EXPECT_TRUE(partsOfSpeech({}).empty());
}

TEST(TaggerTest, TheTableIsSortedAndDecodes) {
  // Rows in byte order, each a key of lower-case letters and apostrophes and at least one tag.
  for (std::string_view table : {std::string_view(TaggerWords, TaggerWordsSize),
                                 std::string_view(TaggerEndings, TaggerEndingsSize)}) {
    ASSERT_FALSE(table.empty());
    ASSERT_EQ(table.back(), '\n');
    std::string_view previous;
    for (size_t start = 0; start < table.size();) {
      const size_t end = table.find('\n', start);
      const std::string_view row = table.substr(start, end - start);
      size_t key = 0;
      while (key < row.size() && ((row[key] >= 'a' && row[key] <= 'z') || row[key] == '\'')) {
        ++key;
      }
      ASSERT_GT(key, 0u) << row;
      ASSERT_LT(key, row.size()) << row;
      EXPECT_LT(previous, row.substr(0, key)) << row;
      EXPECT_GE(row[key], 'A');
      EXPECT_LT(row[key], 'A' + TagCount) << row;
      previous = row.substr(0, key);
      start = end + 1;
    }
  }
  for (int tag = 0; tag <= TagCount; ++tag) {
    EXPECT_STRNE(tagName(static_cast<Tag>(tag)), "");
  }
  EXPECT_STREQ(tagName(Tag::Unknown), "Unknown");
}

}  // namespace
}  // namespace lofivox
