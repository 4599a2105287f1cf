// A plain text's passages as they are ready, its text in memory or handed over by a source.
#include "api/PassageStream.h"

#include "reading/Passages.h"
#include "text/TextFolding.h"
#include "translator/Request.h"

namespace lofivox {

namespace {

// The words of texts cut as they stand (the letter rules alone, phoneme text): the page's
// build, whose size budget has no room for them and which shows no words, leaves them out.
#ifndef LOFIVOX_PASSAGE_WORDS
#define LOFIVOX_PASSAGE_WORDS 1
#endif
constexpr bool KeepsStandingWords = LOFIVOX_PASSAGE_WORDS;

constexpr char LineCut[] = "a line too long for the engine was cut at a pause or word break";

// The text that has come and is not read yet, from the next byte to read on.
std::string_view unread(const PassageStream& s) {
  const std::string_view text = s.source != nullptr ? std::string_view(s.buffer) : s.whole;
  return text.substr(s.position - s.bufferStart);
}

// Asks the source for more; false when it has ended. The bytes read already leave the buffer
// first, so that it holds about a block.
bool fill(PassageStream& s) {
  if (s.ended || s.source == nullptr) return false;
  const size_t done = s.position - s.bufferStart;
  if (done > 0 && done * 2 >= s.buffer.size()) {
    s.buffer.erase(0, done);
    s.bufferStart = s.position;
  }
  switch (s.source->read(s.buffer)) {
    case TextArrival::More:
      break;
    case TextArrival::Paused:
      s.paused = true;
      break;
    case TextArrival::Ended:
      s.ended = true;
      break;
  }
  return true;
}

void notePassage(const StreamPassage& passage, bool phonetic, RenderResult& result) {
  if (passage.cut && phonetic) fail(result, LineCut);
  if (passage.cut && !phonetic && result.warning.empty()) result.warning = LongWordWarning;
}

void moveNotices(BlockReading& reading, RenderResult& result) {
  for (std::string& notice : reading.notices) result.notices.push_back(std::move(notice));
  reading.notices.clear();
}

// Reads blocks until a passage of the reading path is ready.
bool nextReadingPassage(PassageStream& s, StreamPassage& out, RenderResult& result) {
  // The passage handed out before has been spoken: its words are no longer needed.
  forgetTakenWords(s.reading);
  for (;;) {
    if (!s.reading.passages.empty()) {
      s.taken = std::move(s.reading.passages.front());
      s.reading.passages.pop_front();
      out.text = s.taken.phonemes;
      out.phonemes = s.taken.phonemes;
      out.words.stretchWords = &s.taken.segmentWords;
      out.words.whQuestions = &s.taken.whQuestions;
      out.words.places = &s.reading.words;
      out.words.firstPlace = s.reading.firstWord;
      return true;
    }
    if (s.readingEnded) return false;
    const std::string_view text = unread(s);
    if (text.empty() && (s.ended || s.paused)) {
      s.paused = false;
      if (s.ended) {
        endReading(s.reading);
        s.readingEnded = true;
      } else {
        closePassage(s.reading);
      }
      moveNotices(s.reading, result);
      continue;
    }
    const bool live = s.source != nullptr && s.source->live;
    size_t end = live              ? liveBlockEnd(text, 0, s.ended)
                 : s.position == 0 ? firstBlockEnd(text, s.ended)
                                   : blockEnd(text, 0, s.ended);
    // A pause lets the line held back go as ending a sentence. A line not yet ended waits
    // for its end: a pause never splits one.
    if (end == std::string_view::npos && s.paused && !text.empty() && text.back() == '\n') {
      end = text.size();
    }
    s.paused = false;
    if (end == std::string_view::npos) {
      fill(s);
      continue;
    }
    readBlock(s.reading, text.substr(0, end), s.position, s.dictionary);
    s.position += end;
    // Live text is spoken as it comes: a block's last passage does not wait for the next.
    if (live) closePassage(s.reading);
    moveNotices(s.reading, result);
  }
}

// The words of a passage of phoneme text cut from `slice`, byte `sliceStart` of the text on:
// numbered on from the words of the passages before, placed in the whole text.
void placeLineWords(PassageStream& s, std::string_view slice, size_t sliceStart,
                    const Passage& passage, StreamPassage& out) {
  const TextWords words = blankSeparatedWords(slice, WordText::Phonemes);
  s.lineStretchWords = phoneticStretchWords(passage, words);
  for (int& word : s.lineStretchWords) {
    if (word >= 0) word += static_cast<int>(s.wordsBefore);
  }
  s.linePlaces.clear();
  for (const WordPlace& place : words.places) {
    s.linePlaces.push_back({sliceStart + place.textStart, sliceStart + place.textEnd});
  }
  out.words.stretchWords = &s.lineStretchWords;
  out.words.places = &s.linePlaces;
  out.words.firstPlace = s.wordsBefore;
  s.wordsBefore += words.places.size();
}

// The next line of phoneme text, once it has come whole (or is longer than a passage).
bool nextPhoneticPassage(PassageStream& s, StreamPassage& out, RenderResult& result) {
  for (;;) {
    const std::string_view text = unread(s);
    size_t start = 0;
    while (start < text.size() && (text[start] == '\n' || text[start] == '\r')) ++start;
    const bool lineHere =
        text.find('\n', start) != std::string_view::npos || text.size() - start > MaxRequestText;
    // A line of phoneme text needs nothing of the next one: it goes at its end, pause or not.
    s.paused = false;
    if (!lineHere && !s.ended) {
      fill(s);
      continue;
    }
    if (!s.first && start >= text.size()) {
      if (s.ended) return false;
      s.position += start;
      fill(s);
      continue;
    }
    size_t position = 0;
    const Passage passage = lofivox::nextPhoneticPassage(text, position);
    const size_t sliceStart = s.position;
    s.position += position;
    if (!s.first && passage.text.empty()) return false;
    s.first = false;
    if (KeepsStandingWords) placeLineWords(s, text.substr(0, position), sliceStart, passage, out);
    out.text = passage.text;
    out.phonemes = passage.text;
    out.written = true;
    out.cut = passage.cut;
    notePassage(out, true, result);
    return true;
  }
}

// The next passage of the letter rules, from the folded text in memory.
bool nextLetterRulesPassage(PassageStream& s, StreamPassage& out, RenderResult& result) {
  if (!s.first && s.position >= s.folded.size()) return false;
  const Passage passage = nextEnglishPassage(s.folded, s.position);
  if (!s.first && passage.text.empty()) return false;
  s.first = false;
  out.text = passage.text;
  out.phonemes = passage.phonemes;
  out.translated = true;
  out.cut = passage.cut;
  if (KeepsStandingWords && s.standing != nullptr) {
    placeStretches(*s.standing, passage);
    out.words.stretchWords = &s.standing->stretchWords;
    out.words.places = &s.standing->words.places;
  }
  notePassage(out, false, result);
  return true;
}

}  // namespace

void openStream(PassageStream& stream, std::string_view text, const TextSource* source,
                const RenderOptions& options, std::vector<std::string>& notices) {
  stream.whole = text;
  stream.source = source;
  stream.path = options.phonetic    ? PassageStream::Path::Phonetic
                : options.rulesOnly ? PassageStream::Path::LetterRules
                                    : PassageStream::Path::Reading;
  if (source == nullptr) stream.ended = true;
  if (stream.path == PassageStream::Path::Reading) {
    readDictionaries(options, stream.dictionary, notices);
  }
  // The letter rules read the whole text folded (its folding depends on all of it).
  if (stream.path == PassageStream::Path::LetterRules) {
    const std::string collected = source != nullptr ? collectText(*source) : std::string();
    const std::string_view english = source != nullptr ? std::string_view(collected) : text;
    stream.folded = foldEnglishText(english);
    if (KeepsStandingWords) stream.standing = readStandingWords(english, WordText::English);
    stream.ended = true;
    stream.source = nullptr;
  }
}

bool nextPassage(PassageStream& stream, StreamPassage& passage, RenderResult& result) {
  passage = StreamPassage();
  switch (stream.path) {
    case PassageStream::Path::Reading:
      return nextReadingPassage(stream, passage, result);
    case PassageStream::Path::Phonetic:
      return nextPhoneticPassage(stream, passage, result);
    case PassageStream::Path::LetterRules:
      return nextLetterRulesPassage(stream, passage, result);
  }
  return false;
}

std::string collectText(const TextSource& source) {
  std::string text;
  while (source.read(text) != TextArrival::Ended) {
  }
  return text;
}

}  // namespace lofivox
