// Arbitrary bytes through the text normaliser, the tagger and the reading path. Every word said
// must be letters and apostrophes (or inline phoneme text), lie within the input and follow the
// input's order; every written token with a letter or a digit must be said (no word of the
// text is lost); every word gets one part of speech, and its reading for it is said whenever
// its reading without one is (no word lost to its tag), is phoneme text the engine takes, and
// differs from that reading only for a homograph read by its part of speech; the tagger gives
// any words, of any bytes, one tag each; every passage must fit the engine, parse, and know
// the word of each of its stretches; and the first passages must render into a whole image.
// The <say-as> readers give the text as it stands or words the normaliser says as they stand,
// every letter and digit of the text spelled by the readings that spell; a line break ends a
// sentence or not whatever follows the start of the next line; and a text read in blocks cut
// where it reads apart says what it says whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/TableSearch.h"
#include "fuzz/FuzzChecks.h"
#include "normalizer/LineLayout.h"
#include "normalizer/Normalizer.h"
#include "normalizer/SayAs.h"
#include "normalizer/Tokenizer.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "tagger/Tagger.h"
#include "translator/Request.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"

using namespace lofivox;

namespace {

constexpr size_t RenderedPassages = 2;  // keeps one input's run short

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

void checkWords(std::string_view text, const NormalizedText& normalized) {
  const std::vector<Token> tokens = tokenize(text).tokens;
  FUZZ_CHECK(normalized.tokens == tokens.size());
  std::vector<bool> said(tokens.size(), false);
  int last = 0;
  for (const SpokenWord& w : normalized.words) {
    FUZZ_CHECK(w.word >= last && static_cast<size_t>(w.word) < tokens.size());
    last = w.word;
    said[w.word] = true;
    FUZZ_CHECK(w.textStart < w.textEnd && w.textEnd <= text.size());
    FUZZ_CHECK(w.textStart == tokens[w.word].start && w.textEnd == tokens[w.word].end);
    if (!w.phonemes) {
      FUZZ_CHECK(!w.text.empty() && w.text.size() <= LongestSpokenWord);
      for (char c : w.text) FUZZ_CHECK(isWordByte(c));
    }
  }
  for (size_t k = 0; k < tokens.size(); ++k) {
    bool content = tokens[k].phonemes;
    for (char c : tokens[k].text) {
      content = content || (isWordByte(c) && c != '\'') || (c >= '0' && c <= '9');
    }
    if (content) FUZZ_CHECK(said[k]);
  }
}

void checkTags(const NormalizedText& normalized) {
  const std::vector<PartOfSpeech> parts = partsOfSpeech(normalized.words);
  FUZZ_CHECK(parts.size() == normalized.words.size());
  const Dictionary dictionary;
  for (size_t k = 0; k < parts.size(); ++k) {
    const SpokenWord& w = normalized.words[k];
    if (w.phonemes) continue;
    const std::string tagged = pronounceWord(w.text, dictionary, parts[k]);
    const std::string untagged = pronounceWord(w.text, dictionary);
    FUZZ_CHECK(tagged.empty() == untagged.empty());
    FUZZ_CHECK(inlinePhonemesRefusedAt(tagged) < 0);
    // Only a homograph's reading moves with its part of speech.
    if (tagged != untagged) FUZZ_CHECK(!findReadingByPart(lowercase(w.text), parts[k]).empty());
  }
}

// The input's blank-separated runs of bytes as one sentence's words.
void checkRawTags(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t i = 0; i < text.size();) {
    const size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) words.push_back(text.substr(i, end - i));
    i = end + 1;
  }
  FUZZ_CHECK(tagSentence(words).size() == words.size());
}

// Read a block at a time, cut at every line break where lineCut says the text reads apart, a
// text says what it says whole: the same passages, each word in its place.
void checkBlocks(std::string_view text, const Reading& whole) {
  BlockReading blocks;
  const Dictionary dictionary;
  for (size_t from = 0; from < text.size();) {
    size_t to = text.size();
    for (size_t lf = text.find('\n', from); lf != std::string_view::npos;
         lf = text.find('\n', lf + 1)) {
      if (lineCut(text.substr(from, lf - from), text.substr(lf + 1), true) == LineCut::ReadsApart) {
        to = lf + 1;
        break;
      }
    }
    readBlock(blocks, text.substr(from, to - from), from, dictionary);
    from = to;
  }
  endReading(blocks);
  FUZZ_CHECK(blocks.passages.size() == whole.passages.size());
  for (size_t p = 0; p < whole.passages.size() && p < blocks.passages.size(); ++p) {
    FUZZ_CHECK(blocks.passages[p].phonemes == whole.passages[p].phonemes);
    FUZZ_CHECK(blocks.passages[p].segmentWords == whole.passages[p].segmentWords);
  }
  FUZZ_CHECK(blocks.words.size() == whole.words.size());
  for (size_t w = 0; w < whole.words.size() && w < blocks.words.size(); ++w) {
    FUZZ_CHECK(blocks.words[w].textStart == whole.words[w].textStart);
    FUZZ_CHECK(blocks.words[w].textEnd == whole.words[w].textEnd);
  }
}

void checkPassages(std::string_view text) {
  const Reading reading = readText(text, Dictionary());
  checkBlocks(text, reading);
  FUZZ_CHECK(!reading.passages.empty());
  size_t rendered = 0;
  // The passages are spoken one after the other on one engine and voice, as a rendering does.
  struct {
    PhonemeEngine engine;
    ClassicState voice;
  } speaking;
  for (const ReadingPassage& passage : reading.passages) {
    FUZZ_CHECK(passage.phonemes.size() <= MaxRequestText);
    size_t blanks = 0;
    for (char c : passage.phonemes) blanks += c == ' ';
    FUZZ_CHECK(passage.segmentWords.size() == blanks + 1 ||
               passage.phonemes.find_first_not_of(' ') == std::string::npos);
    for (int w : passage.segmentWords)
      FUZZ_CHECK(w >= -1 && w < static_cast<int>(reading.words.size()));
    uint8_t buffer[RequestBufferSize];
    passage.phonemes.copy(reinterpret_cast<char*>(buffer), passage.phonemes.size());
    buffer[passage.phonemes.size()] = TextEnd;
    FUZZ_CHECK(fuzz::phonemeTextParses(buffer));
    if (rendered++ < RenderedPassages) {
      fuzz::renderIntoCheckedImage(speaking.voice, [&] {
        setInput(speaking.engine, buffer);
        beginPassage(speaking.voice);
        const bool spoken = preparePhonemes(speaking.engine);
        FUZZ_CHECK(spoken);
        fuzz::checkChunks(speaking.engine.list);
        fuzz::renderChunksChecked(speaking.engine.list, speaking.voice);
        return spoken;
      });
    }
  }
}

bool isReadingByte(char c) {
  return isWordByte(c) || c == ' ' || c == ',';
}

void checkSayAs(std::string_view text) {
  struct Reading {
    const char* interpretAs;
    const char* format;
  };
  constexpr Reading Readings[] = {
      {"cardinal", ""},  {"ordinal", ""},  {"digits", ""}, {"characters", ""},
      {"date", ""},      {"date", "dmy"},  {"date", "ym"}, {"time", ""},
      {"telephone", ""}, {"currency", ""}, {"unit", ""},   {"number", "ordinal"},
  };
  size_t letters = 0, digits = 0;
  for (char c : text) {
    letters += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    digits += c >= '0' && c <= '9';
  }
  for (const Reading& r : Readings) {
    const std::string said = sayAsText(r.interpretAs, r.format, text);
    if (said == text) continue;
    const bool spelled = std::string_view(r.interpretAs) == "characters";
    size_t words = 0;
    for (size_t i = 0; i < said.size(); ++i) {
      const char c = said[i];
      FUZZ_CHECK(isReadingByte(c) || (spelled && static_cast<unsigned char>(c) >= 0x80));
      words += c != ' ' && c != ',' && (i == 0 || said[i - 1] == ' ');
    }
    FUZZ_CHECK(words > 0);
    // Spelled, each letter and digit is a word of its own; digit by digit, each digit.
    if (spelled) FUZZ_CHECK(words >= letters + digits);
    if (std::string_view(r.interpretAs) == "digits") FUZZ_CHECK(words == digits);
  }
}

// Each line's end from the line and the start of the next alone: its indentation, quotation
// marks and brackets, and the five bytes after them (a list item's "123. ") decide, whatever
// the rest of the next line holds.
void checkLineEnds(std::string_view text) {
  const size_t lineEnd = std::min(text.find('\n'), text.size());
  const std::string_view line = text.substr(0, lineEnd);
  std::string_view next = text.substr(std::min(lineEnd + 1, text.size()));
  next = next.substr(0, std::min(next.find('\n'), next.size()));
  const size_t indent = std::min(next.find_first_not_of(" \t\f\v\r"), next.size());
  const size_t marks = std::min(next.find_first_not_of(" \t\f\v\r\"'()[]{}`"), next.size());
  const bool ends = lineEndsSentence(line, next);
  FUZZ_CHECK(lineEndsSentence(line, next.substr(0, marks + 5)) == ends);
  if (indent == next.size()) FUZZ_CHECK(ends);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const NormalizedText normalized = normalizeText(text);
  checkWords(text, normalized);
  checkTags(normalized);
  checkRawTags(text);
  checkPassages(text);
  checkSayAs(text.substr(0, 200));
  checkLineEnds(text);
  return 0;
}
