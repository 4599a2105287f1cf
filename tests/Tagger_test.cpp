// The tagger: homographs read by their part of speech through the reading path (verb or noun,
// adjective or verb, past or present), words with one reading unmoved, unknown words tagged
// by their endings and capitals, the tense carried from sentence to sentence, and the shape of
// the generated table.
#include "tagger/Tagger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/TableSearch.h"
#include "normalizer/Normalizer.h"
#include "reading/ReadingPath.h"
#include "tagger/TaggerTable.h"

namespace lofivox {
namespace {

// The phoneme text the reading path gives the text's word `word` (0-based), pause marks left
// out.
std::string spokenAs(const std::string& text, int word) {
  const Reading reading = readText(text, Dictionary());
  std::string said;
  for (const ReadingPassage& passage : reading.passages) {
    size_t start = 0;
    for (int w : passage.segmentWords) {
      size_t end = passage.phonemes.find(' ', start);
      if (end == std::string::npos) end = passage.phonemes.size();
      if (w == word) said += passage.phonemes.substr(start, end - start);
      start = end + 1;
    }
  }
  while (!said.empty() && (said.back() == '.' || said.back() == ',' || said.back() == '?')) {
    said.pop_back();
  }
  return said;
}

// The index of a word in a sentence of plain words.
int wordIndex(const std::string& sentence, const std::string& word) {
  int index = 0;
  std::string current;
  for (char c : sentence + " ") {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'') {
      current += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    } else if (!current.empty()) {
      if (current == word) return index;
      ++index;
      current.clear();
    }
  }
  return -1;
}

std::string tagsOf(const std::vector<std::string_view>& words) {
  std::string out;
  for (Tag tag : tagSentence(words)) out += std::string(out.empty() ? "" : " ") + tagName(tag);
  return out;
}

struct ReadingCase {
  const char* sentence;
  const char* word;
  const char* phonemes;
};

TEST(TaggerTest, HomographsAreReadByTheirPartOfSpeech) {
  const ReadingCase cases[] = {
      // Verb or noun.
      {"We use the tools every day.", "use", "YUW4Z"},
      {"What is the use of waiting?", "use", "YUWS"},
      {"Please record the meeting.", "record", "RAXKAO4RD"},
      {"The record was broken again.", "record", "REH4KERD"},
      {"They house the visitors in tents.", "house", "/HAW4Z"},
      {"The old house is empty.", "house", "/HAW4S"},
      {"Nobody will object to the plan.", "object", "AXBJEH4KT"},
      {"Put the object on the table.", "object", "AA4BJEHKT"},
      {"Metals contract in the cold.", "contract", "KAXNTRAE4KT"},
      {"She uses a pencil.", "uses", "YUW4ZIHZ"},
      {"The many uses of salt surprised him.", "uses", "YUW4SAXZ"},
      // Adjective or verb.
      {"The band played a live show.", "live", "LAY4V"},
      {"Where do you live now?", "live", "LIH4V"},
      {"The shop is close to the station.", "close", "KLOW4S"},
      {"Please close the door.", "close", "KLOW4Z"},
      {"Keep the two groups separate.", "separate", "SEH4PRAXT"},
      {"Separate the eggs carefully.", "separate", "SEH4PEREY5T"},
      {"The pipe is made of lead.", "lead", "LEH4D"},
      {"She will lead the team.", "lead", "LIY4D"},
      // Adjective or noun.
      {"The changes were minute and hard to see.", "minute", "MIH4NUWT"},
      {"Wait a minute.", "minute", "MIH4NAXT"},
      // Past or present: the word before, the sentence's time words and verbs.
      {"I like to read at night.", "read", "RIY4D"},
      {"The children will read aloud.", "read", "RIY4D"},
      {"Did you read the report?", "read", "RIY4D"},
      {"I don't read comics.", "read", "RIY4D"},
      {"I have read that book twice.", "read", "REH4D"},
      {"Yesterday I read the whole book.", "read", "REH4D"},
      {"He read the letter and then burned it.", "read", "REH4D"},
      {"They read the news every morning.", "read", "RIY4D"},
      {"She read the poem aloud.", "read", "REH4D"},  // in the present: she reads
      // Narration: the sentence before tells the tense.
      {"They opened the box. They read the letter.", "read", "REH4D"},
      {"They open the box. They read the letter.", "read", "RIY4D"},
  };
  for (const ReadingCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    const int word = wordIndex(c.sentence, c.word);
    ASSERT_GE(word, 0);
    EXPECT_EQ(spokenAs(c.sentence, word), c.phonemes);
  }
}

TEST(TaggerTest, WordsWithOneReadingAreSaidAsWithoutATag) {
  // Every word but the homographs is said as its lookup without a part of speech says it; a
  // homograph whose tag cannot decide keeps that reading too.
  const Dictionary dictionary;
  const std::string text =
      "The bass player read the paper, and then we use the old house to record a live show.";
  const NormalizedText normalized = normalizeText(text);
  const std::vector<PartOfSpeech> parts = partsOfSpeech(normalized.words);
  ASSERT_EQ(parts.size(), normalized.words.size());
  const std::vector<std::string> homographs = {"read", "use", "house", "record", "live"};
  for (size_t k = 0; k < normalized.words.size(); ++k) {
    const std::string& word = normalized.words[k].text;
    SCOPED_TRACE(word);
    if (std::find(homographs.begin(), homographs.end(), word) != homographs.end()) continue;
    EXPECT_EQ(pronounceWord(word, dictionary, parts[k]), pronounceWord(word, dictionary));
    for (PartOfSpeech part : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::PastVerb,
                              PartOfSpeech::Adjective}) {
      EXPECT_EQ(dictionary.lookup(word, part), dictionary.lookup(word));
    }
  }
  EXPECT_EQ(dictionary.lookup("bass", PartOfSpeech::Noun), dictionary.lookup("bass"));
  EXPECT_EQ(dictionary.lookup("use", PartOfSpeech::Unknown), dictionary.lookup("use"));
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
  // Rows in byte order, each a key of lower-case letters and apostrophes and at least one tag,
  // each found where its start says.
  const SortedRows tables[] = {
      {{TaggerWords, TaggerWordsSize}, TaggerWordStarts, TaggerWordCount},
      {{TaggerEndings, TaggerEndingsSize}, TaggerEndingStarts, TaggerEndingCount},
  };
  for (const SortedRows& table : tables) {
    ASSERT_FALSE(table.text.empty());
    ASSERT_EQ(table.text.back(), '\n');
    std::string_view previous;
    size_t rows = 0;
    for (size_t start = 0; start < table.text.size(); ++rows) {
      const size_t end = table.text.find('\n', start);
      const std::string_view row = table.text.substr(start, end - start);
      ASSERT_LT(rows, table.count);
      ASSERT_EQ(table.starts[rows], start);
      size_t key = 0;
      while (key < row.size() && ((row[key] >= 'a' && row[key] <= 'z') || row[key] == '\'')) {
        ++key;
      }
      ASSERT_GT(key, 0u) << row;
      ASSERT_LT(key, row.size()) << row;
      EXPECT_LT(previous, row.substr(0, key)) << row;
      EXPECT_GE(row[key], 'A');
      EXPECT_LT(row[key], 'A' + TagCount) << row;
      std::string_view rest;
      EXPECT_TRUE(findSortedRow(table, row.substr(0, key), rest));
      EXPECT_EQ(rest, row.substr(key));
      previous = row.substr(0, key);
      start = end + 1;
    }
    EXPECT_EQ(rows, table.count);
  }
  for (int tag = 0; tag <= TagCount; ++tag) {
    EXPECT_STRNE(tagName(static_cast<Tag>(tag)), "");
  }
  EXPECT_STREQ(tagName(Tag::Unknown), "Unknown");
}

}  // namespace
}  // namespace lofivox
