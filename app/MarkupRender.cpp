// Rendering SSML: the markup stage's segments in order, through renderStream one by one.
#include "app/MarkupRender.h"

#include <algorithm>
#include <cstdint>

#include "app/VoiceScales.h"

namespace lofivox {

namespace {

// The classic voice's silence, handed out in blocks of this many samples.
constexpr uint8_t SilentSample = 128;
constexpr size_t SilenceBlock = 4096;
constexpr char AudioNotWritten[] = "the audio could not be written";  // as renderStream says it

// Silence in the voice's format: 128 in the classic voice's bytes, 16-bit zeros in the clear
// voice's (two bytes a sample).
bool writeSilence(int64_t samples, SampleFormat format, const SampleSink& sink) {
  uint8_t silent[SilenceBlock];
  std::fill(std::begin(silent), std::end(silent),
            format == SampleFormat::S16LE ? uint8_t{0} : SilentSample);
  int64_t bytes = format == SampleFormat::S16LE ? 2 * samples : samples;
  while (bytes > 0) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(bytes, SilenceBlock));
    if (!sink(silent, n)) return false;
    bytes -= static_cast<int64_t>(n);
  }
  return true;
}

// One segment's result joined to the whole: its samples, pieces and chunks come after those
// before it.
void append(RenderResult& whole, RenderResult&& part, int& pieceBase, int& chunkBase) {
  if (!part.ok && whole.ok) {
    whole.ok = false;
    whole.error = part.error;
  }
  if (whole.warning.empty()) whole.warning = part.warning;
  whole.notices.insert(whole.notices.end(), part.notices.begin(), part.notices.end());
  int pieces = static_cast<int>(part.phonemes.size());
  for (PhonemeTiming& t : part.timings) {
    pieces = std::max(pieces, t.piece + 1);
    // A segment's word places count in the segment's text, not in the markup: none is kept.
    t.word = -1;
    t.textStart = t.textEnd = -1;
    t.piece += pieceBase;
    t.startSample += whole.samples;
    t.endSample += whole.samples;
    t.startMs = t.startSample * 1000.0 / SampleRateHz;
    t.endMs = t.endSample * 1000.0 / SampleRateHz;
    whole.timings.push_back(std::move(t));
  }
  int chunks = 0;
  for (FrameRow& f : part.frames) {
    chunks = std::max(chunks, f.chunk + 1);
    f.chunk += chunkBase;
    whole.frames.push_back(f);
  }
  for (ClearFrameRow& f : part.clearFrames) {
    chunks = std::max(chunks, f.chunk + 1);
    f.chunk += chunkBase;
    f.sample += whole.samples;
    whole.clearFrames.push_back(f);
  }
  for (std::string& p : part.phonemes) whole.phonemes.push_back(std::move(p));
  whole.format = part.format;
  whole.samples += part.samples;
  whole.clippedSamples += part.clippedSamples;
  pieceBase += pieces;
  chunkBase += chunks;
}

}  // namespace

RenderOptions segmentOptions(const RenderOptions& options, const Segment& segment) {
  RenderOptions o = options;
  o.ssml = false;
  o.phonetic = segment.kind == SegmentKind::Phonemes;
  o.voice.speed = scaledSpeed(options.voice.speed, segment.prosody.rate);
  o.voice.pitch = scaledPitch(options.voice.pitch, segment.prosody.pitch);
  o.amplitude = scaledAmplitude(options.amplitude, segment.prosody.volume);
  return o;
}

RenderResult renderMarkup(std::string_view markup, const RenderOptions& options,
                          const SampleSink& sink) {
  RenderResult result;
  result.format = options.voiceName == "clear" ? SampleFormat::S16LE : SampleFormat::U8;
  const SsmlReading reading = readSsml(markup);
  if (!reading.ok) {
    result.ok = false;
    result.error = reading.error;
    return result;
  }
  int pieceBase = 0, chunkBase = 0;
  // A sink that refuses ends the whole rendering, not only the segment it refused in.
  bool stopped = false;
  const SampleSink watched = [&](const uint8_t* samples, size_t count) {
    stopped = !sink(samples, count);
    return !stopped;
  };
  for (const Segment& segment : reading.segments) {
    switch (segment.kind) {
      case SegmentKind::Mark:
        result.marks.push_back(
            {segment.text, result.samples, result.samples * 1000.0 / SampleRateHz});
        break;
      case SegmentKind::Break: {
        const int64_t samples = int64_t{segment.breakMs} * SampleRateHz / 1000;
        if (writeSilence(samples, result.format, watched)) result.samples += samples;
        break;
      }
      case SegmentKind::Text:
      case SegmentKind::Phonemes: {
        RenderResult part = renderStream(segment.text, segmentOptions(options, segment), watched);
        append(result, std::move(part), pieceBase, chunkBase);
        break;
      }
    }
    if (stopped) {
      if (result.ok) result.error = AudioNotWritten;
      result.ok = false;
      break;
    }
  }
  return result;
}

}  // namespace lofivox
