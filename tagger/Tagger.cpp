// The tagger: each word's candidate tags from the word table, else from its ending and its
// capital; the cheapest tag sequence by Viterbi over the trigram costs; then the tense of a
// verb spelled alike in the present and the past from the words around it.
#include "tagger/Tagger.h"

#include <algorithm>
#include <array>
#include <string>

#include "dictionary/TableSearch.h"
#include "normalizer/Normalizer.h"
#include "tagger/TaggerTable.h"

namespace lofivox {

namespace {

using Cost = uint32_t;  // eighths of a nat, as the table's

// A capitalised word that is not its sentence's first is most likely a name: one the table
// does not list takes ProperNoun at no cost and its ending's tags this much dearer; one the
// table lists gains ProperNoun this much above its own cheapest tag.
constexpr Cost UnknownCapitalCost = 24;
constexpr Cost KnownCapitalCost = 16;
// A sentence without a finite verb (or a command's) costs this much more: "metals contract in
// the cold" is a sentence, not a heading.
constexpr Cost NoVerbCost = 8;
// Longest run of words tagged as one sentence: a longer one is tagged in runs of this many,
// so that the tagger's memory stays small whatever the text.
constexpr size_t LongestTaggedRun = 100;
// Words between a verb and the word that decides its tense ("did you ever read"): adverbs,
// pronouns, determiners and nouns.
constexpr size_t LongestTenseGap = 3;
// A verb tells its sentence's tense when its other tense costs at least this much more ("was",
// "burned", "is"); else it is spelled alike in both ("read", "put") and takes its tense from
// the words around it.
constexpr Cost OneTenseMargin = 24;

constexpr const char* Comma = ",";

struct Candidate {
  Tag tag;
  Cost cost;  // above the word's cheapest tag
};

struct Candidates {
  std::array<Candidate, TagCount> items;
  size_t count = 0;

  void add(Tag tag, Cost cost) { items[count++] = {tag, cost}; }
  bool has(Tag tag) const {
    return std::any_of(items.begin(), items.begin() + count,
                       [tag](const Candidate& c) { return c.tag == tag; });
  }
  void remove(Tag tag) {
    auto end = std::remove_if(items.begin(), items.begin() + count,
                              [tag](const Candidate& c) { return c.tag == tag; });
    count = static_cast<size_t>(end - items.begin());
  }
};

// "please" before a command stands outside its sentence's structure; newswire, where the model
// was counted, has it mostly as a verb ("to please the market").
constexpr std::string_view OutsideTheSentence[] = {"please"};

// Words that set the tense of a verb after them, and words that tell a sentence's tense.
constexpr std::string_view DoForms[] = {"do", "does", "did", "don't", "doesn't", "didn't"};
constexpr std::string_view HaveAndBeForms[] = {
    "have", "has",   "had",    "having",  "be",     "been",    "being",  "am",
    "is",   "are",   "was",    "were",    "isn't",  "aren't",  "wasn't", "weren't",
    "i've", "we've", "you've", "they've", "hasn't", "haven't", "hadn't"};
constexpr std::string_view ThirdPersonPronouns[] = {"he", "she", "it"};
constexpr std::string_view PastTimeWords[] = {"yesterday", "ago",        "last",
                                              "earlier",   "previously", "formerly"};
constexpr std::string_view PresentTimeWords[] = {
    "now", "nowadays", "currently", "usually", "always", "often", "sometimes", "every", "tomorrow"};

template <size_t N>
bool listed(const std::string_view (&list)[N], std::string_view word) {
  return std::find(list, list + N, word) != list + N;
}

bool isUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string lowerCase(std::string_view word) {
  std::string low(word);
  for (char& c : low) {
    if (isUpperLetter(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return low;
}

Candidates decoded(std::string_view codes) {
  const std::string_view costs = taggerModel().costCharacters;
  Candidates candidates;
  for (size_t i = 0; i < codes.size() && candidates.count < TagCount;) {
    const int tag = codes[i++] - 'A';
    size_t cost = 0;
    if (candidates.count > 0) cost = i < codes.size() ? costs.find(codes[i++]) : costs.npos;
    if (tag < 0 || tag >= TagCount || cost == costs.npos) break;
    candidates.add(static_cast<Tag>(tag), static_cast<Cost>(cost));
  }
  return candidates;
}

// The stem of a contraction or a possessive: "don't" as "do", "can't" as "ca" (the table's
// half of "ca n't"), "he's" as "he", "Ann's" as "ann"; the word itself without an apostrophe.
std::string_view stemOf(std::string_view low) {
  const size_t apostrophe = low.find('\'');
  if (apostrophe == std::string_view::npos || apostrophe == 0) return low;
  if (low.size() > 3 && low.substr(low.size() - 3) == "n't") return low.substr(0, low.size() - 3);
  return low.substr(0, apostrophe);
}

// The table's row of a word, else of its stem.
bool findWord(std::string_view low, std::string_view& codes) {
  const SortedRows& words = taggerModel().words;
  if (findSortedRow(words, low, codes)) return true;
  const std::string_view stem = stemOf(low);
  return stem != low && findSortedRow(words, stem, codes);
}

// An unknown word's tags, from its stem's longest listed ending.
Candidates endingCandidates(std::string_view low) {
  const TaggerModel& model = taggerModel();
  const SortedRows& endings = model.endings;
  const std::string_view stem = stemOf(low);
  std::string_view codes;
  const size_t longest = stem.empty() ? 0 : std::min(model.longestEnding, stem.size() - 1);
  for (size_t k = longest; k >= 1; --k) {
    if (findSortedRow(endings, stem.substr(stem.size() - k), codes)) return decoded(codes);
  }
  return decoded(model.noEnding);
}

// A word's candidates; `low` is the word in lower case.
Candidates candidatesOf(std::string_view word, std::string_view low, bool first) {
  Candidates candidates;
  if (word == Comma) {
    candidates.add(Tag::Punctuation, 0);
    return candidates;
  }
  const bool capital = !word.empty() && isUpperLetter(word[0]);
  std::string_view codes;
  if (findWord(low, codes)) {
    candidates = decoded(codes);
    if (!capital && candidates.count > 1) candidates.remove(Tag::ProperNoun);
    if (capital && !first && !candidates.has(Tag::ProperNoun)) {
      candidates.add(Tag::ProperNoun, KnownCapitalCost);
    }
  } else {
    candidates = endingCandidates(low);
    if (capital && !first) {
      for (size_t k = 0; k < candidates.count; ++k) candidates.items[k].cost += UnknownCapitalCost;
      candidates.remove(Tag::ProperNoun);
      candidates.add(Tag::ProperNoun, 0);
    }
  }
  if (candidates.count == 0) candidates.add(Tag::Noun, 0);
  return candidates;
}

bool isFiniteVerb(Tag tag) {
  return tag == Tag::BaseVerb || tag == Tag::PresentVerb || tag == Tag::ThirdPersonVerb ||
         tag == Tag::PastVerb || tag == Tag::Modal;
}

// The cost of tag c after a and b; Unknown for a and b stands for the sentence's start.
Cost transition(Tag a, Tag b, Tag c) {
  const TaggerModel& model = taggerModel();
  if (b == Tag::Unknown) return model.startCosts[static_cast<int>(c)];
  if (a == Tag::Unknown) a = Tag::Punctuation;
  return model.trigramCosts[(static_cast<int>(a) * TagCount + static_cast<int>(b)) * TagCount +
                            static_cast<int>(c)];
}

// The best way found into one state of a position: its two last candidates (the one before,
// the one here) and whether a finite verb came on the way.
struct Step {
  Cost cost = UINT32_MAX;
  uint8_t before = 0;  // candidate of the position two back (0 at the sentence's start)
  bool verbBefore = false;
};

// The cheapest tag sequence of one run of candidate lists.
std::vector<Tag> cheapestTags(const std::vector<Candidates>& positions) {
  const size_t n = positions.size();
  std::vector<Tag> tags(n, Tag::Punctuation);
  if (n == 0) return tags;
  // The positions before the sentence's start have one candidate, which stands for the start.
  Candidates start;
  start.add(Tag::Unknown, 0);
  auto at = [&](size_t p) -> const Candidates& { return p < 2 ? start : positions[p - 2]; };
  // All positions' steps in one array, position p's from first[p] on:
  // step(p, j, k, verb) = position p's candidate k after p - 1's candidate j.
  std::vector<size_t> first(n + 1, 0);
  for (size_t p = 0; p < n; ++p) first[p + 1] = first[p] + at(p + 1).count * positions[p].count * 2;
  std::vector<Step> all(first[n]);
  auto steps = [&](size_t p) { return all.data() + first[p]; };
  for (size_t p = 0; p < n; ++p) {
    const Candidates& twoBack = at(p);
    const Candidates& back = at(p + 1);
    const Candidates& here = positions[p];
    for (size_t i = 0; i < twoBack.count; ++i) {
      for (size_t j = 0; j < back.count; ++j) {
        for (int verb = 0; verb < 2; ++verb) {
          Cost so = 0;
          if (p > 0) {
            so = steps(p - 1)[(i * back.count + j) * 2 + verb].cost;
            if (so == UINT32_MAX) continue;
          } else if (verb) {
            continue;
          }
          for (size_t k = 0; k < here.count; ++k) {
            const Tag tag = here.items[k].tag;
            const Cost cost =
                so + here.items[k].cost + transition(twoBack.items[i].tag, back.items[j].tag, tag);
            Step& step = steps(p)[(j * here.count + k) * 2 + (verb || isFiniteVerb(tag))];
            if (cost < step.cost) step = {cost, static_cast<uint8_t>(i), verb != 0};
          }
        }
      }
    }
  }
  // The sentence ends with a Punctuation tag.
  const Candidates& back = at(n);
  const Candidates& last = positions[n - 1];
  Cost best = UINT32_MAX;
  size_t bestJ = 0, bestK = 0;
  int bestVerb = 0;
  for (size_t j = 0; j < back.count; ++j) {
    for (size_t k = 0; k < last.count; ++k) {
      for (int verb = 0; verb < 2; ++verb) {
        const Step& step = steps(n - 1)[(j * last.count + k) * 2 + verb];
        if (step.cost == UINT32_MAX) continue;
        const Cost cost = step.cost + (verb ? 0 : NoVerbCost) +
                          transition(back.items[j].tag, last.items[k].tag, Tag::Punctuation);
        if (cost < best) best = cost, bestJ = j, bestK = k, bestVerb = verb;
      }
    }
  }
  for (size_t p = n; p-- > 0;) {
    tags[p] = positions[p].items[bestK].tag;
    const Step& step = steps(p)[(bestJ * positions[p].count + bestK) * 2 + bestVerb];
    bestK = bestJ;
    bestJ = step.before;
    bestVerb = step.verbBefore;
  }
  return tags;
}

bool isPastTag(Tag tag) {
  return tag == Tag::PastVerb || tag == Tag::Participle;
}

bool isPresentTag(Tag tag) {
  return tag == Tag::BaseVerb || tag == Tag::PresentVerb || tag == Tag::ThirdPersonVerb;
}

// The cheapest of a word's candidates of a tense; UINT32_MAX when it has none.
Cost cheapestOf(const Candidates& c, bool (*ofTense)(Tag)) {
  Cost cheapest = UINT32_MAX;
  for (size_t k = 0; k < c.count; ++k) {
    if (ofTense(c.items[k].tag)) cheapest = std::min(cheapest, c.items[k].cost);
  }
  return cheapest;
}

// A cost with OneTenseMargin added; none stays none.
Cost withMargin(Cost cost) {
  return cost >= UINT32_MAX - OneTenseMargin ? UINT32_MAX : cost + OneTenseMargin;
}

// A run's words with what the tense steps need of them.
struct Tagged {
  std::string low;
  Candidates candidates;
  Tag tag;
};

// The tense the sentence's other words tell: time words, and verbs the table knows only in
// one tense.
Tense sentenceTense(const std::vector<Tagged>& words, size_t except) {
  int past = 0, present = 0;
  for (size_t q = 0; q < words.size(); ++q) {
    if (q == except) continue;
    const Tagged& w = words[q];
    past += listed(PastTimeWords, w.low);
    present += listed(PresentTimeWords, w.low);
    const Cost pastCost = cheapestOf(w.candidates, isPastTag);
    const Cost presentCost = cheapestOf(w.candidates, isPresentTag);
    if (isPastTag(w.tag) && presentCost >= withMargin(pastCost)) ++past;
    if ((w.tag == Tag::PresentVerb || w.tag == Tag::ThirdPersonVerb) &&
        pastCost >= withMargin(presentCost)) {
      ++present;
    }
  }
  return past > present ? Tense::Past : present > past ? Tense::Present : Tense::Unknown;
}

// The word before a verb that sets its form, past adverbs, a subject and its determiner:
// to, a modal or do give the base form, have and be the participle.
Tag formAfter(const std::vector<Tagged>& words, size_t p) {
  for (size_t gap = 0; p > 0 && gap <= LongestTenseGap; ++gap) {
    const Tagged& w = words[--p];
    if (w.tag == Tag::To || w.tag == Tag::Modal || listed(DoForms, w.low)) return Tag::BaseVerb;
    if (listed(HaveAndBeForms, w.low)) return Tag::Participle;
    const bool between = w.tag == Tag::Adverb || w.tag == Tag::Pronoun ||
                         w.tag == Tag::Determiner || w.tag == Tag::Noun ||
                         w.tag == Tag::PluralNoun || w.tag == Tag::ProperNoun;
    if (!between) break;
  }
  return Tag::Unknown;
}

// Whether the verb at p follows a subject in the third person singular ("she read", "the boy
// read"), past adverbs: in the present it would end in -s, so it is the past.
bool afterSingularSubject(const std::vector<Tagged>& words, size_t p) {
  while (p > 0 && words[p - 1].tag == Tag::Adverb) --p;
  if (p == 0) return false;
  const Tagged& subject = words[p - 1];
  return subject.tag == Tag::Noun || subject.tag == Tag::ProperNoun ||
         listed(ThirdPersonPronouns, subject.low);
}

// A verb spelled alike in the present and the past ("read") takes its form from the word
// before it, else its tense from a singular subject, its sentence or the narration, else the
// present.
void settleTenses(std::vector<Tagged>& words, Narration& narration) {
  for (size_t p = 0; p < words.size(); ++p) {
    Tagged& w = words[p];
    const Cost pastCost = cheapestOf(w.candidates, isPastTag);
    const Cost presentCost = cheapestOf(w.candidates, isPresentTag);
    const bool bothTenses =
        pastCost < withMargin(presentCost) && presentCost < withMargin(pastCost);
    if (!(isPastTag(w.tag) || isPresentTag(w.tag)) || !bothTenses) continue;
    if (const Tag form = formAfter(words, p); form != Tag::Unknown) {
      w.tag = form;
      continue;
    }
    Tense tense = afterSingularSubject(words, p) ? Tense::Past : sentenceTense(words, p);
    if (tense == Tense::Unknown) tense = narration.tense;
    // With nothing to tell the tense, the trigram's guess is not taken: the present, as the
    // word is read without a tag.
    w.tag = tense == Tense::Past ? Tag::PastVerb : Tag::PresentVerb;
  }
  if (const Tense told = sentenceTense(words, words.size()); told != Tense::Unknown) {
    narration.tense = told;
  }
}

// One run of at most LongestTaggedRun words.
void tagRun(const std::string_view* words, size_t count, Narration& narration, Tag* out) {
  std::vector<Tagged> run;
  std::vector<size_t> places;  // the run's words in the sentence, those outside it left out
  std::vector<Candidates> positions;
  run.reserve(count);
  places.reserve(count);
  positions.reserve(count);
  for (size_t k = 0; k < count; ++k) {
    const std::string low = lowerCase(words[k]);
    if (listed(OutsideTheSentence, low)) {
      out[k] = Tag::Interjection;
      continue;
    }
    positions.push_back(candidatesOf(words[k], low, positions.empty()));
    run.push_back({low, positions.back(), Tag::Unknown});
    places.push_back(k);
  }
  // A word alone has nothing around it to tell its part of speech ("Produce", a heading).
  if (run.size() < 2) {
    for (size_t place : places) out[place] = Tag::Unknown;
    return;
  }
  const std::vector<Tag> tags = cheapestTags(positions);
  for (size_t p = 0; p < run.size(); ++p) run[p].tag = tags[p];
  settleTenses(run, narration);
  for (size_t p = 0; p < run.size(); ++p) out[places[p]] = run[p].tag;
}

}  // namespace

std::vector<Tag> tagSentence(const std::vector<std::string_view>& words, Narration& narration) {
  std::vector<Tag> tags(words.size(), Tag::Unknown);
  // The page's build before its model is given tags as a build without the tagger does.
  if (taggerModel().startCosts == nullptr) return tags;
  for (size_t from = 0; from < words.size(); from += LongestTaggedRun) {
    const size_t count = std::min(LongestTaggedRun, words.size() - from);
    tagRun(words.data() + from, count, narration, tags.data() + from);
  }
  return tags;
}

std::vector<Tag> tagSentence(const std::vector<std::string_view>& words) {
  Narration narration;
  return tagSentence(words, narration);
}

std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words) {
  Narration narration;
  return partsOfSpeech(words, narration);
}

std::vector<PartOfSpeech> partsOfSpeech(const std::vector<SpokenWord>& words,
                                        Narration& narration) {
  std::vector<PartOfSpeech> parts(words.size(), PartOfSpeech::Unknown);
  std::vector<std::string_view> sentence;
  std::vector<size_t> places;  // each sentence word's word, or SIZE_MAX for a comma
  for (size_t k = 0; k < words.size(); ++k) {
    const SpokenWord& w = words[k];
    sentence.push_back(w.phonemes ? std::string_view() : std::string_view(w.text));
    places.push_back(k);
    const bool end = w.pause >= Pause::Sentence || k + 1 == words.size();
    if (w.pause == Pause::Comma && !end) {
      sentence.push_back(Comma);
      places.push_back(SIZE_MAX);
    }
    if (!end) continue;
    const std::vector<Tag> tags = tagSentence(sentence, narration);
    for (size_t p = 0; p < tags.size(); ++p) {
      if (places[p] != SIZE_MAX) parts[places[p]] = partOfSpeech(tags[p]);
    }
    sentence.clear();
    places.clear();
  }
  return parts;
}

}  // namespace lofivox
