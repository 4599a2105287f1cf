// The reading path: normalised words to phoneme text passages, packed sentence by sentence.
#include "reading/ReadingPath.h"

#include <algorithm>
#include <iterator>

#include "dictionary/Dictionary.h"
#include "dictionary/TableSearch.h"
#include "lofivox/lofivox.h"
#include "normalizer/Normalizer.h"
#include "normalizer/Tokenizer.h"
#include "phonemes/PhonemeTable.h"
#include "reading/Passages.h"
#include "tagger/Tagger.h"
#include "translator/Request.h"

namespace lofivox {

namespace {

// The letter names said for a single capital letter, by letter.
// clang-format off
const char* const LetterNames[26] = {
  "EY4", "BIY4", "SIY4", "DIY4", "IY4", "EH4F", "JIY4", "EY4CH", "AY4", "JEY4",     // A..J
  "KEY4", "EH4L", "EH4M", "EH4N", "OW4", "PIY4", "KYUW4", "AA4R", "EH4S", "TIY4",   // K..T
  "YUW4", "VIY4", "DAH4BUL YUW4", "EH4KS", "WAY4", "ZIY4",                            // U..Z
};
// clang-format on

// Room in the phoneme list: the stages after the parser add entries (stop releases, glides,
// phrase markers), and a passage must leave them room in the PhonemeListSize entries.
constexpr int MaxPassageEntries = 200;

// Longest stretch of inline phoneme text without a blank that is spoken: a passage takes it
// whole with room to spare.
constexpr size_t LongestInlinePart = 120;

int phonemeNumber(std::string_view text, size_t& i) {
  const char c1 = text[i];
  const char c2 = i + 1 < text.size() ? text[i + 1] : '\0';
  for (int p = 0; p < PhonemeCount; ++p) {
    const PhonemeRow& row = PhonemeTable[p];
    if (row.nameChar1 == c1 && row.nameChar2 != '*' && row.nameChar2 == c2) {
      i += 2;
      return p;
    }
  }
  for (int p = 0; p < PhonemeCount; ++p) {
    const PhonemeRow& row = PhonemeTable[p];
    if (row.nameChar2 == '*' && row.nameChar1 == c1) {
      i += 1;
      return p;
    }
  }
  return -1;
}

// Entries the phoneme text will take in the list once the stages have run, counted high.
int estimateEntries(std::string_view text) {
  int entries = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] >= '1' && text[i] <= '8') {
      ++i;
      continue;
    }
    const int p = phonemeNumber(text, i);
    if (p < 0) {
      ++i;
      continue;
    }
    const uint8_t a = classFlags(static_cast<uint8_t>(p)), b = mannerFlags(static_cast<uint8_t>(p));
    entries += 1;
    if (a & Stop) entries += 2;
    if (a & Diphthong) entries += 1;
    if (b & Punctuation) entries += 1;
    if (p == ph::CH || p == ph::J || p >= ph::UL) entries += 1;
  }
  return entries;
}

std::string trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

char markOf(Pause p) {
  switch (p) {
    case Pause::Comma:
      return ',';
    case Pause::Sentence:
      return '.';
    case Pause::Question:
      return '?';
    default:
      return 0;
  }
}

// One spoken word as phoneme text, ready for a passage.
struct PhonemeWord {
  std::string phonemes;  // with its pause mark
  int word;
  int segments;
  int entries;
  Pause pause;
  size_t region;            // the stretch between two cuts its word starts in
  bool whQuestion = false;  // its "?" ends a question asked with a wh-word
};

// The words that ask a question that the answer does not fill with yes or no (such a
// question falls at its end, as a statement does), and the words that may stand before the
// question's own first word (And where is it? Well, why?); each list one string, its words
// between blanks, which the page's first script carries in fewer bytes than an array.
constexpr std::string_view WhWords = " who whom whose what which where when why how ";
constexpr std::string_view LeadingWords = " and but so or well oh then now ";

// Whether the word, in any case, is one of the list's; a word with any byte other than a
// letter is none of them.
bool isOneOf(std::string_view word, std::string_view list) {
  constexpr size_t Longest = 5;  // letters of the lists' longest words
  if (word.empty() || word.size() > Longest) return false;
  char key[Longest + 2] = {' '};
  for (size_t k = 0; k < word.size(); ++k) {
    const char lower = static_cast<char>(word[k] | 0x20);
    if (lower < 'a' || lower > 'z') return false;
    key[k + 1] = lower;
  }
  key[word.size() + 1] = ' ';
  return list.find(std::string_view(key, word.size() + 2)) != std::string_view::npos;
}

// For each word of the text that ends a question, whether the question is asked with a
// wh-word: one that opens its sentence or one of its comma-parted clauses, after leading
// words such as "and" or "well".
std::vector<uint8_t> whQuestionEnds(const std::vector<SpokenWord>& words) {
  std::vector<uint8_t> ends(words.size(), 0);
  bool clauseStart = true, wh = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const SpokenWord& w = words[i];
    if (clauseStart && !w.phonemes) {
      if (isOneOf(w.text, WhWords)) wh = true;
      clauseStart = isOneOf(w.text, LeadingWords);
    } else {
      clauseStart = false;
    }
    if (w.pause == Pause::Question) ends[i] = wh ? 1 : 0;
    if (w.pause >= Pause::Sentence) wh = false;
    if (w.pause != Pause::None) clauseStart = true;
  }
  return ends;
}

// Packs words into passages, sentence by sentence where they fit; the passage being packed
// and its entries are the reading's, carried from block to block.
struct PassagePacker {
  BlockReading& reading;

  bool fits(size_t bytes, int moreEntries) const {
    const ReadingPassage& current = reading.open;
    const size_t joined = current.phonemes.empty() ? bytes : current.phonemes.size() + 1 + bytes;
    return joined <= MaxRequestText && reading.openEntries + moreEntries <= MaxPassageEntries;
  }
  void flush() {
    if (reading.open.phonemes.empty()) return;
    const size_t region = reading.open.region;
    reading.passages.push_back(std::move(reading.open));
    ++reading.madePassages;
    reading.open = ReadingPassage();
    reading.open.region = region;
    reading.openEntries = 0;
  }
  void add(const PhonemeWord* first, const PhonemeWord* last) {
    ReadingPassage& current = reading.open;
    for (const PhonemeWord* s = first; s != last; ++s) {
      if (s->region != current.region) flush();
      current.region = s->region;
      if (!current.phonemes.empty()) current.phonemes += ' ';
      current.phonemes += s->phonemes;
      for (int k = 0; k < s->segments; ++k) current.segmentWords.push_back(s->word);
      if (s->pause == Pause::Question) current.whQuestions.push_back(s->whQuestion ? 1 : 0);
      reading.openEntries += s->entries + 1;
    }
  }
  // A run of words that should stay together if it can: whole, else cut at its weaker
  // breaks (commas, then words).
  void place(const PhonemeWord* first, const PhonemeWord* last, Pause level) {
    size_t bytes = 0;
    int more = 0;
    for (const PhonemeWord* s = first; s != last; ++s) {
      bytes += s->phonemes.size() + (s == first ? 0 : 1);
      more += s->entries + 1;
    }
    if (fits(bytes, more)) return add(first, last);
    flush();
    if (fits(bytes, more)) return add(first, last);
    if (level == Pause::None) {  // a single word too long for a passage alone: never so, but safe
      return add(first, last);
    }
    const Pause weaker = level == Pause::Sentence ? Pause::Comma : Pause::None;
    const PhonemeWord* start = first;
    for (const PhonemeWord* s = first; s != last; ++s) {
      if (s->pause >= weaker || weaker == Pause::None) {
        place(start, s + 1, weaker);
        start = s + 1;
      }
    }
    if (start != last) place(start, last, weaker);
  }
};

}  // namespace

int inlinePhonemesRefusedAt(std::string_view phonemes) {
  for (size_t i = 0; i < phonemes.size();) {
    const char c = phonemes[i];
    if (c == ' ' || (c >= '1' && c <= '8')) {
      ++i;
      continue;
    }
    const size_t at = i;
    if (phonemeNumber(phonemes, i) < 0) return static_cast<int>(at);
  }
  return -1;
}

std::string pronounceWord(std::string_view word, const Dictionary& dictionary, PartOfSpeech part) {
  if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') return LetterNames[word[0] - 'A'];
  std::string phonemes = dictionary.lookup(word, part);
  if (!phonemes.empty()) return trimmed(phonemes);
  if (!translatesWhole(word, &phonemes)) return "";
  return trimmed(phonemes);
}

namespace {

// The inline phoneme texts refused are told one by one up to this many, then counted.
constexpr size_t MaxToldRefusals = 20;

// Words come again and again ("the", "and"): each is looked up once per part of speech, and
// at most this many are kept, so that a text of ever new words keeps no more.
constexpr size_t MaxRememberedWords = 8192;

// A block in which the reading looked up at least this many different words hands the
// dictionary table's pages back once it is read: it has mapped most of the table, and the
// long rendering that follows need not hold it. A shorter one keeps them, so that the next
// short text (a screen reader's message, a text read sentence by sentence) need not read
// them in again.
constexpr size_t WordsBeforeRelease = 64;

// An inline phoneme text refused: told while few have been, counted after.
void refuseInline(BlockReading& reading, const std::string& why) {
  if (reading.refusedInline++ < MaxToldRefusals) reading.notices.push_back(why);
}

// The phoneme text of the word, in parts a passage can take: inline phoneme text may hold
// blanks, and each blank-separated part is placed on its own.
std::vector<std::string> inlineParts(BlockReading& reading, const SpokenWord& w) {
  std::vector<std::string> parts;
  const int refused = inlinePhonemesRefusedAt(w.text);
  const std::string shown = w.text.size() > 40 ? w.text.substr(0, 40) + "..." : w.text;
  if (refused >= 0) {
    refuseInline(reading, "inline phonemes [[" + shown + "]] not spoken: '" +
                              w.text.substr(static_cast<size_t>(refused), 2) +
                              "' is no phoneme name");
    return parts;
  }
  for (size_t i = 0; i < w.text.size();) {
    while (i < w.text.size() && w.text[i] == ' ') ++i;
    size_t j = i;
    while (j < w.text.size() && w.text[j] != ' ') ++j;
    if (j > i) parts.push_back(w.text.substr(i, j - i));
    i = j;
  }
  for (const std::string& part : parts) {
    if (part.size() > LongestInlinePart) {
      refuseInline(reading, "inline phonemes [[" + shown +
                                "]] not spoken: a stretch without blanks longer than " +
                                std::to_string(LongestInlinePart) + " bytes");
      return {};
    }
  }
  return parts;
}

// The words of one block, offsets and word numbers counted from the text's start.
void readWords(BlockReading& reading, std::string_view block, size_t offset,
               const Dictionary& dictionary, std::span<const size_t> cuts,
               std::vector<PhonemeWord>& said, size_t& lookedUp) {
  const NormalizedText normalized = normalizeText(
      block, [&](std::string_view word) { return dictionary.knows(word); }, &reading.quotes);
  const std::vector<PartOfSpeech> wordParts = partsOfSpeech(normalized.words, reading.narration);
  const std::vector<uint8_t> whEnds = whQuestionEnds(normalized.words);
  const size_t firstWord = reading.wordCount;
  reading.wordCount += normalized.tokens;
  reading.words.resize(reading.wordCount - reading.firstWord, WordPlace{0, 0});
  reading.unsayable += normalized.unsayable;
  for (const SpokenWord& w : normalized.words) {
    const int word = static_cast<int>(firstWord + static_cast<size_t>(w.word));
    reading.words[static_cast<size_t>(word) - reading.firstWord] = {offset + w.textStart,
                                                                    offset + w.textEnd};
    const size_t region = static_cast<size_t>(
        std::upper_bound(cuts.begin(), cuts.end(), offset + w.textStart) - cuts.begin());
    std::vector<std::string> parts;
    if (w.phonemes) {
      parts = inlineParts(reading, w);
    } else {
      const PartOfSpeech part = wordParts[static_cast<size_t>(&w - normalized.words.data())];
      const std::string key = w.text + static_cast<char>('0' + static_cast<int>(part));
      auto known = reading.pronounced.find(key);
      if (known == reading.pronounced.end()) {
        if (reading.pronounced.size() >= MaxRememberedWords) reading.pronounced.clear();
        known = reading.pronounced.emplace(key, pronounceWord(w.text, dictionary, part)).first;
        ++lookedUp;
      }
      if (!known->second.empty()) parts.push_back(known->second);
    }
    // A word that says nothing still carries its pause.
    if (parts.empty()) {
      if (markOf(w.pause) == 0) continue;
      parts.emplace_back();
    }
    for (size_t k = 0; k < parts.size(); ++k) {
      PhonemeWord s;
      s.phonemes = std::move(parts[k]);
      int segments = 1;
      for (char c : s.phonemes) segments += c == ' ';
      s.entries = estimateEntries(s.phonemes);
      const bool last = k + 1 == parts.size();
      if (const char mark = last ? markOf(w.pause) : 0) {
        s.phonemes += mark;
        s.entries += 2;
      }
      s.word = word;
      s.segments = segments;
      s.pause = last ? w.pause : Pause::None;
      s.region = region;
      s.whQuestion = last && whEnds[static_cast<size_t>(&w - normalized.words.data())] != 0;
      said.push_back(std::move(s));
    }
  }
}

// The first word the passage says, or -1.
int firstWordOf(const ReadingPassage& passage) {
  for (int word : passage.segmentWords) {
    if (word >= 0) return word;
  }
  return -1;
}

// Whether a block may end after the LF at `lf`: the text reads apart there.
LineCut cutAt(std::string_view text, size_t from, size_t lf, bool ended) {
  return lineCut(text.substr(from, lf - from), text.substr(lf + 1), ended);
}

}  // namespace

void readBlock(BlockReading& reading, std::string_view block, size_t offset,
               const Dictionary& dictionary, std::span<const size_t> cuts) {
  std::vector<PhonemeWord> said;
  size_t lookedUp = 0;
  readWords(reading, block, offset, dictionary, cuts, said, lookedUp);
  // Sentences are placed whole where they fit; a cut inside one makes two runs of it.
  PassagePacker packer{reading};
  size_t start = 0;
  for (size_t k = 0; k < said.size(); ++k) {
    if (said[k].pause >= Pause::Sentence || k + 1 == said.size() ||
        said[k + 1].region != said[k].region) {
      packer.place(said.data() + start, said.data() + k + 1, Pause::Sentence);
      start = k + 1;
    }
  }
  // The dictionary's work on this block is done: after a long block its table's pages need
  // not stay beside the audio.
  if (lookedUp >= WordsBeforeRelease) releaseGeneratedTable();
}

void closePassage(BlockReading& reading) {
  PassagePacker{reading}.flush();
}

void endReading(BlockReading& reading) {
  closePassage(reading);
  if (reading.refusedInline > MaxToldRefusals) {
    const size_t more = reading.refusedInline - MaxToldRefusals;
    reading.notices.push_back("... and " + std::to_string(more) + " more inline phoneme " +
                              (more == 1 ? "text" : "texts") + " not spoken");
  }
  if (reading.unsayable > 0) {
    reading.notices.push_back(std::to_string(reading.unsayable) +
                              (reading.unsayable == 1 ? " character" : " characters") +
                              " that the voice cannot say (other scripts, emoji or bytes that "
                              "are not UTF-8) left out");
  }
  if (reading.madePassages == 0) {
    ReadingPassage blank;
    translatesWhole("", &blank.phonemes);
    reading.passages.push_back(std::move(blank));
    ++reading.madePassages;
  }
}

void forgetTakenWords(BlockReading& reading) {
  int first = -1;
  if (!reading.passages.empty()) first = firstWordOf(reading.passages.front());
  if (first < 0) first = firstWordOf(reading.open);
  const size_t keep = first >= 0 ? static_cast<size_t>(first) : reading.wordCount;
  if (keep <= reading.firstWord) return;
  reading.words.erase(reading.words.begin(), reading.words.begin() + static_cast<std::ptrdiff_t>(
                                                                         keep - reading.firstWord));
  reading.firstWord = keep;
}

size_t blockEnd(std::string_view text, size_t from, bool ended) {
  if (text.size() - from <= ReadingBlock) return ended ? text.size() : std::string_view::npos;
  const std::string_view block = text.substr(from, ReadingBlock);
  // The last line break of the block's second half at which the text reads apart: the block
  // then reads as the whole text would.
  for (size_t lf = block.rfind('\n'); lf != std::string_view::npos && lf >= ReadingBlock / 2;
       lf = lf == 0 ? std::string_view::npos : block.rfind('\n', lf - 1)) {
    if (cutAt(text, from, from + lf, ended) == LineCut::ReadsApart) return from + lf + 1;
  }
  // None: a paragraph's end, else a line break, else a blank.
  size_t cut = block.rfind("\n\n");
  if (cut == std::string_view::npos || cut < ReadingBlock / 2) cut = block.rfind('\n');
  if (cut == std::string_view::npos || cut < ReadingBlock / 2) cut = block.find_last_of(" \t");
  if (cut != std::string_view::npos && cut >= ReadingBlock / 2) return from + cut + 1;
  // No blank at all: cut between two characters, never inside one's UTF-8 bytes.
  size_t at = ReadingBlock;
  while (at > 1 && (static_cast<uint8_t>(text[from + at]) & 0xC0) == 0x80) --at;
  return from + at;
}

size_t liveBlockEnd(std::string_view text, size_t from, bool ended) {
  // The first such break, not the last that has come: where the blocks end then depends on
  // the text alone, not on how much of it each read brought.
  for (size_t lf = text.find('\n', from); lf != std::string_view::npos && lf - from < ReadingBlock;
       lf = text.find('\n', lf + 1)) {
    const LineCut cut = cutAt(text, from, lf, ended);
    if (cut == LineCut::NotYet) break;
    if (cut == LineCut::ReadsApart) return lf + 1;
  }
  return ended || text.size() - from > ReadingBlock ? blockEnd(text, from, ended)
                                                    : std::string_view::npos;
}

size_t firstBlockEnd(std::string_view text, bool ended) {
  for (size_t lf = text.find('\n'); lf != std::string_view::npos && lf < FirstReadingBlock;
       lf = text.find('\n', lf + 1)) {
    const LineCut cut = cutAt(text, 0, lf, ended);
    if (cut == LineCut::NotYet) break;
    if (cut == LineCut::ReadsApart) return lf + 1;
  }
  return blockEnd(text, 0, ended);
}

Reading readText(std::string_view text, const Dictionary& dictionary,
                 std::span<const size_t> cuts) {
  BlockReading blocks;
  for (size_t from = 0; from < text.size();) {
    const size_t to = blockEnd(text, from, true);
    readBlock(blocks, text.substr(from, to - from), from, dictionary, cuts);
    from = to;
  }
  endReading(blocks);
  Reading reading;
  reading.passages.assign(std::make_move_iterator(blocks.passages.begin()),
                          std::make_move_iterator(blocks.passages.end()));
  reading.words = std::move(blocks.words);
  reading.notices = std::move(blocks.notices);
  return reading;
}

void readDictionaries(const RenderOptions& options, Dictionary& dictionary,
                      std::vector<std::string>& notices) {
  if (!options.dictionaryPath.empty()) {
    std::vector<DictionaryEntry> entries;
    readUserDictionary(options.dictionaryPath, entries, notices);
    dictionary.addUserEntries(entries);
  }
  ProblemList bad;
  for (const DictionaryEntry& entry : options.dictionaryEntries) {
    const std::string why = userEntryProblem(entry);
    if (!why.empty()) bad.add("dictionary entry " + quotedWord(entry.word) + ": " + why);
  }
  bad.moveTo(notices, "dictionary entries");
  dictionary.addUserEntries(options.dictionaryEntries);
}

Reading readText(std::string_view text, const RenderOptions& options,
                 std::vector<std::string>& notices, std::span<const size_t> cuts) {
  Dictionary dictionary;
  readDictionaries(options, dictionary, notices);
  Reading reading = readText(text, dictionary, cuts);
  notices.insert(notices.end(), reading.notices.begin(), reading.notices.end());
  return reading;
}

}  // namespace lofivox
