// The passages of a plain text, one at a time as they are ready: English through the reading
// path a block at a time or through the letter rules alone, phoneme text line by line; the
// text in memory or arriving from a TextSource. Shared by the renderings and the phoneme
// stages without audio. Tested by tests/Api_test.cpp and tests/ReadingPath_test.cpp.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/PassageRender.h"
#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "reading/PassageWords.h"
#include "reading/ReadingPath.h"

namespace lofivox {

// One passage as the stream hands it out.
struct StreamPassage {
  std::string text;         // what the engine request is made of: the English of a passage of the
                            // letter rules, else phoneme text
  std::string phonemes;     // its phoneme text, without its end byte
  bool written = false;     // phoneme text as the input wrote it: the engine's parser checks it
  bool translated = false;  // `text` is English, `phonemes` the letter rules' translation
  bool cut = false;         // a word or line too long for the engine: only its first part
  PassageWords words;       // the words of its stretches; none where the build keeps no words
                            // of texts read as they stand
};

// Where a stream stands. Made by openStream; its fields are the stream's own.
struct PassageStream {
  enum class Path : uint8_t { Reading, LetterRules, Phonetic };
  Path path = Path::Reading;
  // The text: all of it in `whole`, or what the source has handed over and is not read yet
  // in `buffer`, whose first byte is byte `bufferStart` of the text.
  std::string_view whole;
  const TextSource* source = nullptr;
  std::string buffer;
  size_t bufferStart = 0;
  size_t position = 0;  // the next byte of the text to read
  bool ended = false;   // the text is all there
  bool paused = false;  // the source paused: what has come is read as though the text ended
  bool first = true;    // no passage handed out yet
  // The reading path.
  Dictionary dictionary;
  BlockReading reading;
  bool readingEnded = false;
  ReadingPassage taken;  // the passage handed out last: its words stay in place until the next
  // The letter rules: the folded text, and the words of the text as written.
  std::string folded;
  std::unique_ptr<StandingWords> standing;
  // Phoneme text: the words of the passage handed out last, counted on from those before.
  std::vector<WordPlace> linePlaces;
  std::vector<int> lineStretchWords;
  size_t wordsBefore = 0;
};

// Opens the stream of the text, or of the source when `source` is given; the dictionaries of
// the options are read for the reading path and their problems go to `notices`.
void openStream(PassageStream& stream, std::string_view text, const TextSource* source,
                const RenderOptions& options, std::vector<std::string>& notices);

// The next passage; false once the text is done. A cut word or line is noted in `result` (a
// warning, or a text problem for phoneme text), the reading's notices in result.notices.
bool nextPassage(PassageStream& stream, StreamPassage& passage, RenderResult& result);

// A source's text whole: for the readings that need all of it.
std::string collectText(const TextSource& source);

}  // namespace lofivox
