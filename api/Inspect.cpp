// The phoneme stages without audio, for the library and the command line: the phoneme text of
// every passage and the processed phoneme list (plain text, phoneme text or SSML).
// Tested by tests/Inspect_test.cpp.
#include <cstring>
#include <string>

#include "api/MarkupRender.h"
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

constexpr char LineCut[] = "a line too long for the engine was cut at a pause or word break";

void fail(RenderResult& result, const std::string& error) {
  if (result.ok) {
    result.error = error;
    result.status = RenderStatus::TextProblem;
  }
  result.ok = false;
}

// Calls `take` with every passage of a text that is English or phoneme text, and notes cuts.
template <typename Take>
void forEachPassage(std::string_view text, bool phonetic, RenderResult& result, Take take) {
  const std::string input = phonetic ? std::string(text) : foldEnglishText(text);
  size_t position = 0;
  bool first = true;
  while (first || position < input.size()) {
    const Passage passage =
        phonetic ? nextPhoneticPassage(input, position) : nextEnglishPassage(input, position);
    if (!first && passage.text.empty()) break;
    first = false;
    if (passage.cut && phonetic) fail(result, LineCut);
    if (passage.cut && !phonetic && result.warning.empty()) result.warning = LongWordWarning;
    take(passage);
  }
}

// The reading path's passages of English text, phoneme text already.
template <typename Take>
void forEachReadingPassage(std::string_view text, const RenderOptions& options,
                           RenderResult& result, Take take) {
  const Reading reading = readText(text, options, result.notices);
  for (const ReadingPassage& planned : reading.passages) {
    Passage passage;
    passage.text = planned.phonemes;
    passage.phonemes = planned.phonemes;
    take(passage, true);
  }
}

// The same for the text as the options say: English through the reading path unless the
// options ask for the letter rules alone, SSML as the markup rendering cuts it.
template <typename Take>
void forEachPassageOf(std::string_view text, const RenderOptions& options, RenderResult& result,
                      Take take) {
  const bool reading = !options.rulesOnly;
  if (!options.ssml) {
    if (reading && !options.phonetic) return forEachReadingPassage(text, options, result, take);
    forEachPassage(text, options.phonetic, result,
                   [&](const Passage& p) { take(p, options.phonetic); });
    return;
  }
  const MarkupPlan plan = planMarkup(text, options, result);
  for (const MarkupPassage& planned : plan.passages) {
    Passage passage;
    passage.text = planned.phonemes;
    passage.phonemes = planned.phonemes;
    take(passage, true);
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
  forEachPassageOf(text, options, r, [&](const Passage& passage, bool phonetic) {
    lines.push_back(phonetic ? passage.text : passage.phonemes);
  });
  r.phonemes = lines;
  return lines;
}

std::vector<TraceEntry> tracePhonemes(std::string_view text, const RenderOptions& options,
                                      RenderResult* result) {
  RenderResult local;
  RenderResult& r = result != nullptr ? *result : local;
  r = RenderResult{};
  std::vector<TraceEntry> entries;
  int passageNumber = 0;
  PhonemeEngine engine;  // the program-start state, carried on from passage to passage
  forEachPassageOf(text, options, r, [&](const Passage& passage, bool phonetic) {
    const int number = passageNumber++;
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
