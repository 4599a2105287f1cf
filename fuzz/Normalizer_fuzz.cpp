// Arbitrary bytes through the text normaliser and the reading path. Every word said must be
// letters and apostrophes (or inline phoneme text), lie within the input and follow the
// input's order; every written token with a letter or a digit must be said (no word of the
// text is lost); every passage must fit the engine, parse, and know the word of each of its
// stretches; and the first passages must render into a whole image.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "fuzz/FuzzChecks.h"
#include "normalizer/Normalizer.h"
#include "normalizer/Tokenizer.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "translator/Request.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"

using namespace lofivox;

namespace {

constexpr size_t RenderedPassages = 2;  // keeps one input's run short

bool isWordByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'';
}

void checkWords(std::string_view text) {
  const NormalizedText normalized = normalizeText(text);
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

void checkPassages(std::string_view text) {
  const Reading reading = readText(text, Dictionary());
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkWords(text);
  checkPassages(text);
  return 0;
}
