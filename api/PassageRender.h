// One passage through the phoneme engine and a voice, its timings collected and its audio handed
// to a sink in pieces: the steps that plain text and markup renderings share. Tested by
// tests/Api_test.cpp and tests/MarkupRender_test.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "reading/ReadingPath.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

// The voice of a rendering, chosen once by its kind; null when the build has no such voice.
std::unique_ptr<VoiceRenderer> makeVoiceRenderer(VoiceKind kind, const RenderOptions& options,
                                                 FrameRecord record);

// What one passage hands out: the timings and marks of its entries, in samples of the whole
// rendering, beside the samples its voice holds.
struct PassageOutput {
  size_t samples = 0;
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
};

// The words a passage's entries say: the input word of each of the passage's blank-separated
// stretches, and the input words' places; null where the text keeps no words (the page's
// build reads the letter rules' and phoneme text's words not at all).
struct PassageWords {
  const std::vector<int>* stretchWords = nullptr;
  const std::vector<WordPlace>* places = nullptr;
  const std::vector<uint8_t>* whQuestions = nullptr;  // the passage's "?": 1 asks with a wh-word
  size_t firstPlace = 0;                              // the input word whose place is (*places)[0]
};

constexpr char CancelledMessage[] = "the rendering was cancelled";
constexpr char WriteFailedMessage[] = "the audio could not be written";

bool isCancelled(const CancelToken* cancel);

size_t bytesPerSample(SampleFormat format);

// Ends the rendering for `status`, which wins over a text problem met before.
void stop(RenderResult& result, RenderStatus status, const std::string& error);

// Notes a text problem; the first one met is the result's error.
void fail(RenderResult& result, const std::string& error);

// Speaks the request in `buffer` (phoneme text ended by TextEnd) as passage `number`, whose
// first sample is `base` samples into the rendering: its phoneme text goes to result.phonemes,
// its timings and length to `out`. Returns the chunks the voice took.
int speakRequest(const uint8_t (&buffer)[RequestBufferSize], int number, int64_t base,
                 const PassageWords& words, PhonemeEngine& engine, VoiceRenderer& voice,
                 RenderResult& result, PassageOutput& out);

// Hands one passage's audio to the sink in pieces of at most MaxPieceSamples, of nearly equal
// length, each with the timings and marks that start in it (those at or past the end go with
// the last). False when the rendering is to stop; `delivered` counts the samples handed out.
// The result keeps the timings when options.collectTimings asks for them, the marks always.
bool deliver(const PassageOutput& out, VoiceRenderer& voice, int64_t base,
             const RenderOptions& options, const PieceSink& sink, const CancelToken* cancel,
             RenderResult& result, int64_t& delivered);

}  // namespace lofivox
