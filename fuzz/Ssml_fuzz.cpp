// SSML markup of any bytes: the markup stage's one text with its places, then the whole
// rendering of it through the library (timings, marks, breaks), and the phoneme stages without
// audio. No word of the text is lost: every word the reading path says lies in the SSML text,
// in the SSML text's order, and the markup's places lie in the text in order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "lofivox/lofivox.h"
#include "markup/Ssml.h"
#include "normalizer/SayAs.h"

using namespace lofivox;

namespace {

bool finiteFactor(double f) {
  return std::isfinite(f) && f >= 0 && f <= 100;
}

void checkText(std::string_view markup, const SsmlText& ssml) {
  FUZZ_CHECK(ssml.ok == ssml.error.empty());
  if (!ssml.ok) {
    FUZZ_CHECK(ssml.text.empty() && ssml.events.empty() && ssml.origins.empty());
    return;
  }
  size_t last = 0;
  for (const MarkupEvent& e : ssml.events) {
    FUZZ_CHECK(e.at >= last && e.at <= ssml.text.size());
    FUZZ_CHECK(e.breakMs >= 0 && e.breakMs <= LongestBreakMs);
    last = e.at;
  }
  last = 0;
  for (const ProsodyChange& c : ssml.prosody) {
    FUZZ_CHECK(c.at >= last && c.at < ssml.text.size() && ssml.text[c.at] != ' ');
    FUZZ_CHECK(finiteFactor(c.prosody.rate) && finiteFactor(c.prosody.pitch) &&
               finiteFactor(c.prosody.volume));
    last = c.at + 1;
  }
  last = 0;
  size_t lastInDocument = 0;
  for (const TextOrigin& o : ssml.origins) {
    FUZZ_CHECK(o.textStart >= last && o.textStart < o.textEnd && o.textEnd <= ssml.text.size());
    FUZZ_CHECK(o.start <= o.end && o.end <= markup.size() && o.start >= lastInDocument);
    if (o.exact) {
      FUZZ_CHECK(o.end - o.start == o.textEnd - o.textStart);
      for (size_t k = 0; k < o.end - o.start; ++k) {
        const char written = markup[o.start + k], read = ssml.text[o.textStart + k];
        FUZZ_CHECK(written == read || (read == ' ' && (written == '\n' || written == '\t')));
      }
    }
    last = o.textEnd;
    lastInDocument = o.start;
  }
  for (const PhonemeSpan& p : ssml.phonemes) {
    FUZZ_CHECK(p.start + 4 < p.end && p.end <= ssml.text.size());
    FUZZ_CHECK(ssml.text.compare(p.start, 2, "[[") == 0 &&
               ssml.text.compare(p.end - 2, 2, "]]") == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);

  const SsmlText ssml = readSsml(markup, sayAsText);
  checkText(markup, ssml);

  RenderOptions options;
  options.ssml = true;
  options.collectTimings = true;
  options.rulesOnly = size > 0 && data[0] == ' ';  // the letter rules alone, now and then
  int64_t handed = 0;
  const RenderResult result = renderStream(markup, options, [&](const uint8_t* s, size_t n) {
    FUZZ_CHECK(s != nullptr && n > 0);
    handed += static_cast<int64_t>(n);
    return true;
  });
  FUZZ_CHECK(handed == result.samples);
  FUZZ_CHECK(result.ok == result.error.empty());
  int64_t last = 0;
  for (const MarkTiming& m : result.marks) {
    FUZZ_CHECK(m.sample >= last && m.sample <= result.samples);
    last = m.sample;
  }
  int64_t lastWord = 0, lastStart = 0;
  for (const PhonemeTiming& t : result.timings) {
    FUZZ_CHECK(t.startSample <= t.endSample && t.endSample <= result.samples);
    FUZZ_CHECK(t.startSample >= lastStart);
    lastStart = t.startSample;
    FUZZ_CHECK((t.word < 0) == (t.textStart < 0) && t.textStart <= t.textEnd);
    FUZZ_CHECK(t.textEnd <= static_cast<int64_t>(markup.size()));
    if (t.word >= 0) {
      FUZZ_CHECK(!options.rulesOnly && t.textStart >= lastWord);
      lastWord = t.textStart;
    }
  }

  RenderResult inspected;
  phonemePieces(markup, options, &inspected);
  FUZZ_CHECK(inspected.ok == ssml.ok || !inspected.ok);
  FUZZ_CHECK(inspected.phonemes == result.phonemes || !result.ok);
  tracePhonemes(markup, options, &inspected);
  return 0;
}
