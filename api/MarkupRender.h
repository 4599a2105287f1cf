// SSML rendered as one text: the markup stage's text read by the reading stage whole, so that
// markup which changes the sound leaves the phrasing as it is; each passage in the voice of its
// prosody, breaks as silence in place of the pause before them, marks at their words, and the
// words' byte ranges in the SSML text. Tested by tests/MarkupRender_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lofivox/lofivox.h"
#include "markup/Ssml.h"
#include "reading/ReadingPath.h"

namespace lofivox {

// One passage of a markup's reading.
struct MarkupPassage {
  std::string phonemes;              // phoneme text, without its end byte
  bool written = false;              // phoneme text of the SSML text itself (a <phoneme> read with
                                     // the letter rules alone): the engine's parser checks it
  std::vector<int> stretchWords;     // the reading path's word of each blank-separated stretch
  std::vector<uint8_t> whQuestions;  // the reading path's finding for each "?" (ReadingPassage)
  size_t start = 0;  // byte of the text where its first word starts (the letter rules: where
                     // its stretch between two cuts starts); the text's length for none
};

// The markup read and cut into passages, as renderMarkup speaks them.
struct MarkupPlan {
  SsmlText ssml;
  std::vector<MarkupPassage> passages;
  std::vector<WordPlace> words;          // the reading path's words, at bytes of the text
  std::vector<WordPlace> documentWords;  // the same words at bytes of the SSML text
  bool hasWords = false;                 // the reading path (not the letter rules alone)
};

// Reads the markup (its <say-as> readings through the text normaliser) and cuts it into
// passages: through the reading path whole, cut only where the voice changes or a break
// stands; with options.rulesOnly, stretch by stretch between the places of all the markup
// through the letter rules. Problems and notices go to `result`.
MarkupPlan planMarkup(std::string_view markup, const RenderOptions& options, RenderResult& result);

// What renderPieces (and so renderStream and renderWave) does when options.ssml is set.
RenderResult renderMarkup(std::string_view markup, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel);

}  // namespace lofivox
