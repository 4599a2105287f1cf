// Playback through the library: the pieces of a rendering written to a sound stream as they
// arrive, drained at the end or dropped at once when cancelled. Tested by tests/Api_test.cpp.
#include <algorithm>
#include <string>

#include "lofivox/lofivox.h"
#include "sound/SoundDevice.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

namespace {

// Plays what `render` renders into the sink it is given.
template <typename Render>
RenderResult playRendering(const RenderOptions& options, const std::string& device,
                           const CancelToken* cancel, Render render) {
  RenderResult result;
  std::string problem;
  if (!checkOptions(options, &problem)) {
    result.ok = false;
    result.status = RenderStatus::InvalidOptions;
    result.error = problem;
    return result;
  }
  if (cancel != nullptr && cancel->cancelled()) {
    result.ok = false;
    result.status = RenderStatus::Cancelled;
    result.error = "the rendering was cancelled";
    return result;
  }
  VoiceKind kind = VoiceKind::Classic;
  parseVoiceKind(options.voiceName, kind);  // checkOptions has read it
  const int bits = sampleFormatOf(kind) == SampleFormat::S16LE ? 16 : 8;
  SoundStream stream;
  if (!stream.open(device, SampleRateHz, bits, problem)) {
    result.ok = false;
    result.status = RenderStatus::PlaybackFailed;
    result.error = "cannot play: " + problem;
    return result;
  }
  // The stream blocks while its buffer is full, so a piece is written about as fast as it is
  // heard. It goes out in short slices with a look at the token before each, so that a
  // cancel stops the sound within a slice, not a whole piece.
  constexpr size_t SliceSamples = SampleRateHz / 50;  // 20 ms
  result = render([&](const AudioPiece& piece) {
    const size_t width = piece.format == SampleFormat::S16LE ? 2 : 1;
    for (size_t at = 0; at < piece.samples; at += SliceSamples) {
      if (cancel != nullptr && cancel->cancelled()) return SinkReply::Stop;
      const size_t n = std::min(SliceSamples, piece.samples - at);
      if (!stream.write(piece.bytes + at * width, n * width, problem)) {
        return SinkReply::Failed;
      }
    }
    return SinkReply::Continue;
  });
  if (result.status == RenderStatus::Cancelled) {
    stream.stop();
    return result;
  }
  std::string closeProblem;
  const bool closed = stream.drain(closeProblem);
  if (result.status == RenderStatus::WriteFailed || !closed) {
    result.ok = false;
    result.status = RenderStatus::PlaybackFailed;
    result.error = "cannot play: " + (problem.empty() ? closeProblem : problem);
  }
  return result;
}

}  // namespace

RenderResult play(std::string_view text, const RenderOptions& options, const std::string& device,
                  const CancelToken* cancel) {
  return playRendering(options, device, cancel, [&](const PieceSink& sink) {
    return renderPieces(text, options, sink, cancel);
  });
}

RenderResult play(const TextSource& source, const RenderOptions& options, const std::string& device,
                  const CancelToken* cancel) {
  return playRendering(options, device, cancel, [&](const PieceSink& sink) {
    return renderPieces(source, options, sink, cancel);
  });
}

std::vector<std::string> playbackDevices() {
  return listSoundDevices();
}

}  // namespace lofivox
