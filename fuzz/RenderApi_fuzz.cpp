// The whole front end through the library API: arbitrary long texts, English (UTF-8 folding,
// cutting into pieces) or phonetic (one piece per line), rendered as a WAV image or as a
// stream. The first input byte picks the options:
//
//   bit 0  phonetic           bit 3  collect frames
//   bit 1  renderWave         bit 4  a voice from the next four bytes (speed pitch mouth throat)
//                                    and a rate from the fifth (0: the speed byte's, else
//                                    80 words a minute up to the voice's fastest)
//   bit 2  collect timings    bit 5  a sink that refuses the second batch of samples
//   bit 6  the letter rules alone (rulesOnly)
//   bit 7  the clear voice
//
// The rest is the text. With timings, the subtitles and mouth shapes are made and checked too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzChecks.h"
#include "lofivox/lofivox.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "text/TextFolding.h"

using namespace lofivox;

namespace {

constexpr std::string_view CutWord =
    "a word too long for the engine was spoken only as far as it fits";

// Each phoneme text that the translator made parses, and fits the engine's buffer.
void checkTranslations(const std::vector<std::string>& pieces) {
  for (const std::string& piece : pieces) {
    FUZZ_CHECK(piece.size() < RequestBufferSize);
    uint8_t text[RequestBufferSize];
    piece.copy(reinterpret_cast<char*>(text), piece.size());
    text[piece.size()] = TextEnd;
    FUZZ_CHECK(fuzz::phonemeTextParses(text));
  }
}

// Subtitles are UTF-8 whatever the text held, their cues apart by one blank line each, and
// WebVTT's text holds no markup.
void checkSubtitles(const std::string& written, SubtitleFormat format) {
  uint32_t c = 0;
  for (size_t i = 0; i < written.size();) {
    const size_t n = decodeUtf8(written, i, c);
    FUZZ_CHECK(n > 0 && c != 0);
    i += n;
  }
  FUZZ_CHECK(written.find("\n\n\n") == std::string::npos);
  if (format == SubtitleFormat::WebVtt) {
    FUZZ_CHECK(written.rfind("WEBVTT\n", 0) == 0);
    FUZZ_CHECK(written.find('<') == std::string::npos);
  }
}

// The timed text of a rendering: the mouth shapes cover its audio one after another, and the
// subtitles are whole, also when the text is taken for markup (references, tags).
void checkTimedText(const RenderResult& result, std::string_view text,
                    const RenderOptions& options) {
  const std::vector<VisemeSpan> spans = visemes(result);
  int64_t covered = 0;
  for (const VisemeSpan& s : spans) {
    FUZZ_CHECK(s.startSample == covered && s.endSample > s.startSample);
    covered = s.endSample;
  }
  FUZZ_CHECK(covered == result.samples);
  RenderOptions markup = options;
  markup.ssml = true;
  for (SubtitleFormat format : {SubtitleFormat::Srt, SubtitleFormat::WebVtt}) {
    checkSubtitles(subtitles(result, text, options, format), format);
    checkSubtitles(subtitles(result, text, markup, format), format);
  }
}

void checkResult(const RenderResult& result, std::string_view text, const RenderOptions& options) {
  // Speed 0 is outside its limits: refused before anything is rendered.
  if (options.voice.speed == 0) {
    FUZZ_CHECK(result.status == RenderStatus::InvalidOptions && result.samples == 0);
    FUZZ_CHECK(result.error == "speed must be from 1 to 255, not 0");
    return;
  }
  if (!options.phonetic) {
    // English is always spoken; only a word too long for the engine is reported.
    FUZZ_CHECK(result.ok || result.error == CutWord);
    checkTranslations(result.phonemes);
  }
  FUZZ_CHECK(result.ok == result.error.empty());
  int64_t last = 0;
  for (const PhonemeTiming& t : result.timings) {
    FUZZ_CHECK(t.startSample <= t.endSample);
    FUZZ_CHECK(t.startSample >= last || t.piece > 0);
    FUZZ_CHECK(t.endSample <= result.samples);
    FUZZ_CHECK(t.phoneme > 0 && t.phoneme < ph::UL);  // no word gap or marker is rendered
    FUZZ_CHECK((t.word < 0) == (t.textStart < 0) && t.textStart <= t.textEnd);
    FUZZ_CHECK(t.textEnd <= static_cast<int64_t>(text.size()));
    last = t.startSample;
  }
  if (options.collectTimings) checkTimedText(result, text, options);
  for (const FrameRow& f : result.frames) FUZZ_CHECK(f.frame >= 0 && f.frame < 256);
  for (const ClearFrameRow& f : result.clearFrames) {
    FUZZ_CHECK(f.sample >= 0 && f.sample <= result.samples);
    FUZZ_CHECK(f.f0 >= 40 && f.f0 <= 500);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  RenderOptions options;
  options.phonetic = flags & 0x01;
  options.collectTimings = flags & 0x04;
  options.collectFrames = flags & 0x08;
  options.rulesOnly = flags & 0x40;
  if (flags & 0x80) options.voiceName = "clear";
  const int64_t bytesPerSample = (flags & 0x80) ? 2 : 1;
  size_t at = 1;
  if ((flags & 0x10) && size >= 6) {
    options.voice = {data[1], data[2], data[3], data[4]};
    const int fastest = fastestWordsPerMinute(options.voiceName);
    options.wordsPerMinute =
        data[5] == 0 ? 0
                     : SlowestWordsPerMinute + data[5] * (fastest - SlowestWordsPerMinute) / 255;
    at = 6;
  }
  const std::string_view text(reinterpret_cast<const char*>(data + at), size - at);

  if (flags & 0x02) {
    RenderResult result;
    const std::vector<uint8_t> image = renderWave(text, options, &result);
    fuzz::checkWaveBytes(image);
    FUZZ_CHECK(static_cast<int64_t>(image.size()) == 44 + bytesPerSample * result.samples);
    checkResult(result, text, options);
  } else {
    const bool refuseSecond = flags & 0x20;
    int batches = 0;
    int64_t handed = 0;
    const RenderResult result =
        renderStream(text, options, [&](const uint8_t* samples, size_t count) {
          FUZZ_CHECK(samples != nullptr && count > 0);
          if (refuseSecond && ++batches == 2) return false;
          handed += static_cast<int64_t>(count);
          return true;
        });
    if (!refuseSecond) {
      FUZZ_CHECK(handed == bytesPerSample * result.samples);
      checkResult(result, text, options);
    }
  }
  if (!options.phonetic) {
    std::string error;
    const std::vector<std::string> pieces = translate(text, &error);
    FUZZ_CHECK(!pieces.empty());
    FUZZ_CHECK(error.empty() || error == "a word too long for the engine was cut short");
    checkTranslations(pieces);
  }
  return 0;
}
