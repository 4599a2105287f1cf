// SSML markup of any bytes: the markup stage's segments, then the whole rendering of them
// through the library (timings, marks, breaks), and the phoneme stages without audio.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzChecks.h"
#include "lofivox/lofivox.h"
#include "markup/Ssml.h"

using namespace lofivox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view markup(reinterpret_cast<const char*>(data), size);

  const SsmlReading reading = readSsml(markup);
  FUZZ_CHECK(reading.ok == reading.error.empty());
  FUZZ_CHECK(reading.ok || reading.segments.empty());
  for (const Segment& s : reading.segments) {
    FUZZ_CHECK(s.breakMs >= 0 && s.breakMs <= 60000);
    FUZZ_CHECK(std::isfinite(s.prosody.rate) && s.prosody.rate >= 0);
    FUZZ_CHECK(std::isfinite(s.prosody.pitch) && s.prosody.pitch >= 0);
    FUZZ_CHECK(std::isfinite(s.prosody.volume) && s.prosody.volume >= 0);
    if (s.kind == SegmentKind::Text || s.kind == SegmentKind::Phonemes) {
      FUZZ_CHECK(!s.text.empty());
    }
  }

  RenderOptions options;
  options.ssml = true;
  options.collectTimings = true;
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
  for (const PhonemeTiming& t : result.timings) {
    FUZZ_CHECK(t.startSample <= t.endSample && t.endSample <= result.samples);
  }

  RenderResult inspected;
  phonemePieces(markup, options, &inspected);
  FUZZ_CHECK(inspected.ok == reading.ok || !inspected.ok);
  tracePhonemes(markup, options, &inspected);
  return 0;
}
