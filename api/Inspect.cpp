// The phoneme stages without audio, for the library and the command line: the phoneme text of
// every passage and the processed phoneme list (plain text, phoneme text or SSML).
// Tested by tests/Inspect_test.cpp.
#include <cstring>
#include <string>

#include "api/MarkupRender.h"
#include "api/PassageStream.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "text/TextFolding.h"
#include "translator/Request.h"

namespace lofivox {

namespace {

// Calls `take` with every passage of the text (or of the source) as the options read it:
// English through the reading path unless the options ask for the letter rules alone, phoneme
// text line by line, SSML as the markup rendering cuts it.
template <typename Take>
void forEachPassageOf(std::string_view text, const TextSource* source, const RenderOptions& options,
                      RenderResult& result, Take take) {
  if (!options.ssml) {
    PassageStream stream;
    openStream(stream, text, source, options, result.notices);
    StreamPassage passage;
    while (nextPassage(stream, passage, result)) take(passage);
    return;
  }
  const std::string document = source != nullptr ? collectText(*source) : std::string();
  const MarkupPlan plan = planMarkup(source != nullptr ? document : text, options, result);
  for (const MarkupPassage& planned : plan.passages) {
    StreamPassage passage;
    passage.text = planned.phonemes;
    passage.phonemes = planned.phonemes;
    passage.written = true;
    take(passage);
  }
}

std::string traceName(uint8_t p) {
  if (p == 0) return "_";
  if (p == PhraseMarker) return "|";
  const char* name = phonemeName(p);
  return *name ? name : "*";
}

}  // namespace

std::vector<std::string> phonemePieces(std::string_view text, const RenderOptions& options,
                                       RenderResult* result) {
  RenderResult local;
  RenderResult& r = result != nullptr ? *result : local;
  r = RenderResult{};
  std::vector<std::string> lines;
  forEachPassageOf(text, nullptr, options, r,
                   [&](const StreamPassage& passage) { lines.push_back(passage.phonemes); });
  r.phonemes = lines;
  return lines;
}

RenderResult phonemePieces(const TextSource& source, const RenderOptions& options,
                           const std::function<void(const std::string& phonemes)>& line) {
  RenderResult result;
  forEachPassageOf({}, &source, options, result,
                   [&](const StreamPassage& passage) { line(passage.phonemes); });
  return result;
}

std::vector<TraceEntry> tracePhonemes(std::string_view text, const RenderOptions& options,
                                      RenderResult* result) {
  RenderResult local;
  RenderResult& r = result != nullptr ? *result : local;
  r = RenderResult{};
  std::vector<TraceEntry> entries;
  int passageNumber = 0;
  PhonemeEngine engine;  // the program-start state, carried on from passage to passage
  forEachPassageOf(text, nullptr, options, r, [&](const StreamPassage& passage) {
    const int number = passageNumber++;
    // The letter rules' passages are made again from their English, the rest parsed as
    // phoneme text.
    const bool phonetic = !passage.translated;
    uint8_t buffer[RequestBufferSize];
    const SpeakOutcome outcome = passage.text.find('\0') != std::string::npos
                                     ? SpeakOutcome::PhonemesRefused
                                     : makeRequest(passage.text.c_str(), phonetic, buffer);
    if (outcome != SpeakOutcome::Spoken) {
      fail(r, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                       : describe(outcome));
      return;
    }
    setInput(engine, buffer);
    if (!preparePhonemes(engine)) {
      fail(r, describeRefusedPhonemes(engine.input));
      return;
    }
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
    r.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
    const PhonemeList& list = engine.list;
    for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
      const uint8_t p = list.phoneme[k];
      entries.push_back({number, k, p, list.length[k], list.stress[k], traceName(p)});
    }
  });
  return entries;
}

}  // namespace lofivox
