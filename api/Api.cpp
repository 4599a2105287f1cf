// The library API: whole texts passage by passage into WAV images or sample streams, each
// rendering on a phoneme engine and a voice of its own, with timings and frames collected
// from each chunk.
#include <algorithm>
#include <cstring>
#include <memory>

#include "api/MarkupRender.h"
#include "api/PassageRender.h"
#include "api/PassageStream.h"
#include "api/SampleLevel.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "reading/PassageWords.h"
#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "sound/WaveHeader.h"
#include "text/TextFolding.h"
#include "translator/Request.h"
#include "voices/VoiceRenderer.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

namespace {

// The engine request of one passage: English passages come translated already.
SpeakOutcome request(const StreamPassage& passage, uint8_t (&buffer)[RequestBufferSize]) {
  if (passage.text.find('\0') != std::string::npos) return SpeakOutcome::PhonemesRefused;
  if (passage.written) return makeRequest(passage.text.c_str(), true, buffer);
  std::memcpy(buffer, passage.phonemes.data(),
              passage.phonemes.size());  // at most MaxRequestText bytes
  buffer[passage.phonemes.size()] = TextEnd;
  return SpeakOutcome::Spoken;
}

}  // namespace

std::vector<std::string> translate(std::string_view english, std::string* error) {
  std::vector<std::string> notices;
  const Reading reading = readText(english, RenderOptions(), notices);
  std::vector<std::string> passages;
  for (const ReadingPassage& passage : reading.passages) passages.push_back(passage.phonemes);
  if (error != nullptr) error->clear();
  return passages;
}

namespace {

// One rendering's own state: its phoneme engine and its voice, and where it stands.
struct Rendering {
  PhonemeEngine engine;  // the program-start state, carried on from passage to passage
  std::unique_ptr<VoiceRenderer> voice;
  int passage = 0;         // passages taken so far
  int64_t sampleBase = 0;  // samples handed to the sink before the current passage
};

// The next passage of text through the phoneme engine and the voice. False once the text is
// done (nothing was rendered then).
bool renderNextPassage(PassageStream& stream, const RenderOptions& options, Rendering& r,
                       RenderResult& result, PassageOutput& out) {
  StreamPassage passage;
  if (!nextPassage(stream, passage, result)) return false;
  uint8_t buffer[RequestBufferSize];
  const SpeakOutcome outcome = request(passage, buffer);
  const int number = r.passage++;
  if (outcome != SpeakOutcome::Spoken) {
    fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                          : describe(outcome));
    return true;
  }
  speakRequest(buffer, number, r.sampleBase, passage.words, r.engine, *r.voice, result, out);
  // A long stream keeps no text it was not asked for.
  if (!options.collectPhonemes) result.phonemes.clear();
  return true;
}

// A plain text, in memory or from a source, passage by passage to the sink.
RenderResult renderText(std::string_view text, const TextSource* source,
                        const RenderOptions& options, const PieceSink& givenSink,
                        const CancelToken* cancel) {
  RenderResult result;
  std::string problem;
  VoiceKind kind = VoiceKind::Classic;
  if (!checkOptions(options, &problem) || !parseVoiceKind(options.voiceName, kind)) {
    stop(result, RenderStatus::InvalidOptions, problem);
    return result;
  }
  if (options.ssml) {
    // Markup is read whole: whether it is well-formed is known only at its end.
    if (source == nullptr) return renderMarkup(text, options, givenSink, cancel);
    const std::string document = collectText(*source);
    return renderMarkup(document, options, givenSink, cancel);
  }
  // Another amplitude scales each piece's samples on their way out.
  const int amplitude = std::clamp(options.amplitude, 0, LargestAmplitude);
  std::vector<uint8_t> levelled;
  const PieceSink scaled = [&](const AudioPiece& piece) {
    levelled.resize(piece.samples);
    result.clippedSamples += scaleLevel(piece.bytes, levelled.data(), piece.samples, amplitude);
    AudioPiece louder = piece;
    louder.bytes = levelled.data();
    return givenSink(louder);
  };
  // The clear voice scales its own samples (16-bit, in its synthesizer).
  const PieceSink& sink =
      amplitude == NormalAmplitude || kind == VoiceKind::Clear ? givenSink : scaled;
  Rendering r;
  const FrameRecord record{options.collectFrames ? &result.frames : nullptr,
                           options.collectFrames ? &result.clearFrames : nullptr};
  r.voice = makeVoiceRenderer(kind, options, record);
  result.format = sampleFormatOf(kind);
  if (r.voice == nullptr) {
    fail(result, "the clear voice is not in this build");
    return result;
  }
  PassageStream stream;
  openStream(stream, text, source, options, result.notices);
  PassageOutput out;
  for (;;) {
    if (isCancelled(cancel)) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      break;
    }
    out.timings.clear();
    out.marks.clear();
    out.samples = 0;
    if (!renderNextPassage(stream, options, r, result, out)) break;
    int64_t delivered = 0;
    const bool goOn =
        deliver(out, *r.voice, r.sampleBase, options, sink, cancel, result, delivered);
    r.voice->endPassage();
    r.sampleBase += delivered;
    if (!goOn) break;
  }
  result.samples = r.sampleBase;
  return result;
}

}  // namespace

RenderResult renderPieces(std::string_view text, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel) {
  return renderText(text, nullptr, options, sink, cancel);
}

RenderResult renderPieces(const TextSource& source, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel) {
  return renderText({}, &source, options, sink, cancel);
}

RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& sink, const CancelToken* cancel) {
  return renderPieces(
      text, options,
      [&](const AudioPiece& piece) {
        const size_t bytes = piece.samples * bytesPerSample(piece.format);
        if (bytes == 0 || sink(piece.bytes, bytes)) return SinkReply::Continue;
        return SinkReply::Failed;
      },
      cancel);
}

std::vector<uint8_t> waveHeader(int64_t samples, SampleFormat format) {
  const int64_t bytesPerSample = format == SampleFormat::S16LE ? 2 : 1;
  // Past 4 GiB a RIFF size field cannot say the length; it then says the most it can (a whole
  // number of samples), as players expect of a stream that was written without a known end.
  const int64_t Largest = (int64_t{0xFFFFFFFF} - 36) / bytesPerSample * bytesPerSample;
  const int64_t length =
      samples <= 0 ? 0 : (samples >= Largest / bytesPerSample ? Largest : samples * bytesPerSample);
  std::vector<uint8_t> header(WaveHeaderSize);
  writeWaveHeader(header.data(), static_cast<uint32_t>(length),
                  static_cast<int>(8 * bytesPerSample), SampleRateHz);
  return header;
}

std::vector<uint8_t> renderWave(std::string_view text, const RenderOptions& options,
                                RenderResult* result, const CancelToken* cancel) {
  // The samples go straight behind room for the header, which is written once their number
  // is known: one buffer and no second copy of the audio.
  std::vector<uint8_t> image(WaveHeaderSize);
  // Room for the audio that text of this length usually makes, taken at once: growing step
  // by step would copy the audio and touch fresh pages at every step. Room that stays unused
  // is never touched, so it costs no memory.
  constexpr size_t ReservedSamplesPerChar = 2048;  // English at the default voice makes ~1600
  constexpr size_t LargestReserve = size_t{1} << 26;
  image.reserve(WaveHeaderSize + std::min(text.size(), LargestReserve / ReservedSamplesPerChar) *
                                     ReservedSamplesPerChar);
  RenderResult rendered = renderPieces(
      text, options,
      [&](const AudioPiece& piece) {
        const size_t width = piece.format == SampleFormat::S16LE ? 2 : 1;
        image.insert(image.end(), piece.bytes, piece.bytes + piece.samples * width);
        return SinkReply::Continue;
      },
      cancel);
  const int64_t bytesPerSample = rendered.format == SampleFormat::S16LE ? 2 : 1;
  const std::vector<uint8_t> header = waveHeader(
      static_cast<int64_t>(image.size() - WaveHeaderSize) / bytesPerSample, rendered.format);
  std::memcpy(image.data(), header.data(), WaveHeaderSize);
  if (result != nullptr) *result = std::move(rendered);
  return image;
}

}  // namespace lofivox
