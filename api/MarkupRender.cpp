// Rendering SSML: the markup stage's segments in order, through renderPieces one by one.
#include "api/MarkupRender.h"

#include <algorithm>
#include <cstdint>

#include "api/VoiceScales.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

namespace {

// The classic voice's silence, handed out in pieces of at most this many samples.
constexpr uint8_t SilentSample = 128;
constexpr size_t SilenceBlock = 4096;
static_assert(SilenceBlock <= MaxPieceSamples, "a block of silence is one piece");

// One segment's result joined to the whole: its samples, passages and chunks come after those
// before it.
void append(RenderResult& whole, RenderResult&& part, int& passageBase, int& chunkBase) {
  if (!part.ok && whole.ok) {
    whole.ok = false;
    whole.status = part.status;
    whole.error = part.error;
  }
  if (whole.warning.empty()) whole.warning = part.warning;
  whole.notices.insert(whole.notices.end(), part.notices.begin(), part.notices.end());
  int passages = static_cast<int>(part.phonemes.size());
  for (PhonemeTiming& t : part.timings) {
    passages = std::max(passages, t.piece + 1);
    // A segment's word places count in the segment's text, not in the markup: none is kept.
    t.word = -1;
    t.textStart = t.textEnd = -1;
    t.piece += passageBase;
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
  passageBase += passages;
  chunkBase += chunks;
}

}  // namespace

RenderOptions segmentOptions(const RenderOptions& options, const Segment& segment) {
  RenderOptions o = options;
  o.ssml = false;
  o.phonetic = segment.kind == SegmentKind::Phonemes;
  o.voice.speed = scaledSpeed(options.voice.speed, segment.prosody.rate);
  // A rate in words per minute is scaled itself, held to the voice's range.
  if (options.wordsPerMinute > 0) {
    o.wordsPerMinute = scaledWordsPerMinute(options.wordsPerMinute, segment.prosody.rate,
                                            fastestWordsPerMinute(options.voiceName));
  }
  o.voice.pitch = scaledPitch(options.voice.pitch, segment.prosody.pitch);
  o.amplitude = scaledAmplitude(options.amplitude, segment.prosody.volume);
  return o;
}

RenderResult renderMarkup(std::string_view markup, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel) {
  RenderResult result;
  VoiceKind kind = VoiceKind::Classic;
  parseVoiceKind(options.voiceName, kind);  // renderPieces has checked it
  result.format = sampleFormatOf(kind);
  const SsmlReading reading = readSsml(markup);
  if (!reading.ok) {
    result.ok = false;
    result.status = RenderStatus::TextProblem;
    result.error = reading.error;
    return result;
  }
  int passageBase = 0, chunkBase = 0;
  // Marks met since the last piece: they go out with the next one, which starts at them.
  std::vector<MarkTiming> pending;
  std::vector<PhonemeTiming> shifted;
  // A sink that stops or fails ends the whole rendering, not only its segment.
  SinkReply ended = SinkReply::Continue;
  // Hands on a piece that starts `base` samples into the whole, timings moved to match.
  const auto hand = [&](const AudioPiece& piece, int64_t base) {
    shifted.clear();
    for (size_t i = 0; i < piece.timingCount; ++i) shifted.push_back(piece.timings[i]);
    for (PhonemeTiming& t : shifted) {
      t.piece += passageBase;
      t.startSample += base;
      t.endSample += base;
      t.startMs = t.startSample * 1000.0 / SampleRateHz;
      t.endMs = t.endSample * 1000.0 / SampleRateHz;
    }
    AudioPiece moved = piece;
    moved.firstSample += base;
    moved.timings = shifted.data();
    moved.marks = pending.data();
    moved.markCount = pending.size();
    ended = sink(moved);
    pending.clear();
    return ended;
  };
  // Silence in the voice's format: 128 in the classic voice's bytes, 16-bit zeros in the clear
  // voice's (two bytes a sample).
  const size_t width = result.format == SampleFormat::S16LE ? 2 : 1;
  uint8_t silent[SilenceBlock];
  std::fill(std::begin(silent), std::end(silent), width == 2 ? uint8_t{0} : SilentSample);
  for (const Segment& segment : reading.segments) {
    if (cancel != nullptr && cancel->cancelled()) {
      ended = SinkReply::Stop;
      break;
    }
    switch (segment.kind) {
      case SegmentKind::Mark: {
        const MarkTiming mark{segment.text, result.samples, result.samples * 1000.0 / SampleRateHz};
        result.marks.push_back(mark);
        pending.push_back(mark);
        break;
      }
      case SegmentKind::Break: {
        int64_t left = int64_t{segment.breakMs} * SampleRateHz / 1000;
        while (left > 0 && ended == SinkReply::Continue) {
          if (cancel != nullptr && cancel->cancelled()) {
            ended = SinkReply::Stop;
            break;
          }
          const size_t n = static_cast<size_t>(std::min<int64_t>(left, SilenceBlock / width));
          const AudioPiece piece{silent, n, result.format, 0, nullptr, 0, nullptr, 0};
          if (hand(piece, result.samples) == SinkReply::Failed) break;
          result.samples += static_cast<int64_t>(n);
          left -= static_cast<int64_t>(n);
        }
        break;
      }
      case SegmentKind::Text:
      case SegmentKind::Phonemes: {
        const int64_t base = result.samples;
        RenderResult part = renderPieces(
            segment.text, segmentOptions(options, segment),
            [&](const AudioPiece& piece) { return hand(piece, base); }, cancel);
        const RenderStatus status = part.status;
        append(result, std::move(part), passageBase, chunkBase);
        if (status == RenderStatus::Cancelled && ended == SinkReply::Continue) {
          ended = SinkReply::Stop;  // the token, between two pieces of the segment
        }
        break;
      }
    }
    if (ended != SinkReply::Continue) break;
  }
  // Marks at the very end come in a piece of no samples.
  if (!pending.empty() && ended == SinkReply::Continue) {
    hand(AudioPiece{silent, 0, result.format, 0, nullptr, 0, nullptr, 0}, result.samples);
    if (ended == SinkReply::Stop) ended = SinkReply::Continue;  // nothing was left to stop
  }
  if (ended != SinkReply::Continue) {
    result.ok = false;
    result.status = ended == SinkReply::Stop ? RenderStatus::Cancelled : RenderStatus::WriteFailed;
    result.error =
        ended == SinkReply::Stop ? "the rendering was cancelled" : "the audio could not be written";
  }
  return result;
}

}  // namespace lofivox
