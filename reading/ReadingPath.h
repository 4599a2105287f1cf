// The reading path: text through the normaliser, then each word through inline phonemes, the
// dictionaries or the letter rules, into phoneme text passages that the engine takes whole,
// each knowing which input word every stretch of its phonemes says. Tested by
// tests/ReadingPath_test.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dictionary/PartOfSpeech.h"
#include "normalizer/Tokenizer.h"
#include "tagger/Tagger.h"

namespace lofivox {

class Dictionary;
struct RenderOptions;

struct ReadingPassage {
  std::string phonemes;  // phoneme text, without its end byte; at most MaxRequestText bytes
  std::vector<int> segmentWords;  // for each blank-separated stretch of `phonemes`, the input
                                  // word it says (-1 for none)
  size_t region = 0;  // the stretch of the text between two cuts (readText's `cuts`) that its
                      // words start in: 0 before the first cut
  std::vector<uint8_t> whQuestions;  // for each "?" of `phonemes` in order: 1 when it ends a
                                     // question asked with who, what, where, when, why, how, ...
};

struct WordPlace {
  size_t textStart;  // byte range of the written word in the input, end exclusive
  size_t textEnd;
};

struct Reading {
  std::vector<ReadingPassage> passages;  // never empty: the empty text is one blank passage
  std::vector<WordPlace> words;          // by input word index
  std::vector<std::string> notices;      // what was not spoken, one sentence each
};

// A text is read a block at a time, so that the first passages are ready after its first
// block and the working memory stays that of a block whatever the text's length: each block is
// normalised, tagged and pronounced whole, its passages handed out as they are packed. A
// block ends where the text reads apart (lineCut), so the blocks read as the whole text would.
constexpr size_t ReadingBlock = size_t{1} << 16;  // the longest block, in bytes
// The first block is shorter where the text reads apart early, so that the first sound does
// not wait for a whole block to be read.
constexpr size_t FirstReadingBlock = size_t{1} << 12;

// A reading block by block: what it has made and not handed out yet, and what it carries from
// one block to the next. Start with a fresh one, hand it the blocks in order (readBlock) and
// end it with endReading; take the passages from the front of `passages`.
struct BlockReading {
  std::deque<ReadingPassage> passages;  // packed whole, in order, not taken yet
  std::vector<WordPlace> words;         // the places of the input words from firstWord on
  size_t firstWord = 0;                 // the input word number of words[0]
  std::vector<std::string> notices;     // what was not spoken, one sentence each, as met
  // Carried from block to block.
  ReadingPassage open;       // the passage being packed, which the next block may fill
  int openEntries = 0;       // phoneme list entries it will take, counted high
  size_t wordCount = 0;      // input words read so far
  size_t madePassages = 0;   // passages packed so far, taken or not
  size_t unsayable = 0;      // characters left out so far
  size_t refusedInline = 0;  // inline phoneme texts refused so far
  OpenQuotes quotes;         // quotation marks open at the end of the last block
  Narration narration;       // the tense told so far
  std::unordered_map<std::string, std::string> pronounced;  // word, part of speech -> phonemes
};

// Reads one block of the text, which starts `offset` bytes into it; `cuts` as readText takes
// them, in bytes of the whole text. Its whole passages go to reading.passages; the last one
// stays open for the next block to fill.
void readBlock(BlockReading& reading, std::string_view block, size_t offset,
               const Dictionary& dictionary, std::span<const size_t> cuts = {});

// Ends the passage being packed, so that it can be taken now: where the input paused.
void closePassage(BlockReading& reading);

// Ends the reading: the last passage, the notices of what was left out, and one blank
// passage if the text made none.
void endReading(BlockReading& reading);

// Forgets the places of the words that no passage still to be taken says.
void forgetTakenWords(BlockReading& reading);

// Where the block of `text` that starts at `from` ends: the text's end when the rest is one
// block and the text has `ended`; else at most ReadingBlock bytes on, after the last line
// break of the block's second half at which the text reads apart (failing one, at a
// paragraph's end, a line break or a blank, as near that length as there is one). npos while
// the text has not ended and holds no more than one block: more of it must come first.
size_t blockEnd(std::string_view text, size_t from, bool ended);

// The same for a text that is still being written (a pipe, a terminal): after the first line
// break from `from` on at which the text reads apart, as soon as enough of the next line has
// come to tell; blockEnd's cut once the text has ended or more than a block has come without
// one; npos until then.
size_t liveBlockEnd(std::string_view text, size_t from, bool ended);

// Where the first block of a text ends: after its first line break within FirstReadingBlock
// bytes at which it reads apart, else where blockEnd says.
size_t firstBlockEnd(std::string_view text, bool ended);

// `cuts` are byte positions of the text, in order, at which a passage must begin: no passage
// holds words from both sides of one (markup changes the voice or puts silence there). A cut
// adds no pause: the sentence goes on in the next passage. The whole text, block by block.
Reading readText(std::string_view text, const Dictionary& dictionary,
                 std::span<const size_t> cuts = {});

// The dictionaries of the options: the built-in ones, then the user's file
// (options.dictionaryPath), then the user's entries, later ones winning. Bad dictionary lines
// and entries are added to `notices`.
void readDictionaries(const RenderOptions& options, Dictionary& dictionary,
                      std::vector<std::string>& notices);

// readText with the dictionaries of the options; their notices and the reading's are added
// to `notices`.
Reading readText(std::string_view text, const RenderOptions& options,
                 std::vector<std::string>& notices, std::span<const size_t> cuts = {});

// The phoneme text of one spoken word: a letter's name, the dictionary's (a homograph's for
// its part of speech), else the letter rules'; "" for a word that says nothing.
std::string pronounceWord(std::string_view word, const Dictionary& dictionary,
                          PartOfSpeech part = PartOfSpeech::Unknown);

// Where phoneme text written inline stops being phoneme text the engine takes (0-based), or
// -1 when all of it is.
int inlinePhonemesRefusedAt(std::string_view phonemes);

}  // namespace lofivox
