// The library API: whole texts piece by piece into WAV images or sample streams, with
// timings and frames collected from each rendered chunk.
#include <algorithm>
#include <cstring>

#include "app/MarkupRender.h"
#include "app/SampleLevel.h"
#include "app/Speaker.h"
#include "app/TextPieces.h"
#include "lofivox/lofivox.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "render/FrameBuilder.h"
#include "render/VoiceSettings.h"
#include "render/Waveform.h"
#include "sound/WaveImage.h"

namespace lofivox {

namespace {

// What the chunk observer fills while renderStream runs; null outside it.
struct Collection {
  RenderResult* result;
  const RenderOptions* options;
  int piece;
  int chunk;
  int64_t sampleBase;  // samples handed to the sink before the current piece
};
Collection* collection = nullptr;

std::string nameOf(uint8_t p) {
  const char* name = phonemeName(p);
  return *name ? name : "*";
}

double milliseconds(int64_t samples) {
  return samples * 1000.0 / SampleRateHz;
}

void collectChunk() {
  Collection& c = *collection;
  const int frames = lastFrameCount();
  if (c.options->collectTimings) {
    const int64_t chunkEnd = static_cast<int64_t>(sampleCount());
    int frame = 0;
    for (int k = 0; k < RenderChunkSize && currentChunk.phoneme[k] != EndMarker; ++k) {
      const int next = frame + currentChunk.length[k];
      const int64_t start = frame < frames ? frameStartSample[frame] : chunkEnd;
      const int64_t end = next < frames ? frameStartSample[next] : chunkEnd;
      PhonemeTiming timing;
      timing.name = nameOf(currentChunk.phoneme[k]);
      timing.phoneme = currentChunk.phoneme[k];
      timing.stress = currentChunk.stress[k];
      timing.piece = c.piece;
      timing.startSample = c.sampleBase + start;
      timing.endSample = c.sampleBase + end;
      timing.startMs = milliseconds(timing.startSample);
      timing.endMs = milliseconds(timing.endSample);
      c.result->timings.push_back(timing);
      frame = next;
    }
  }
  if (c.options->collectFrames) {
    for (int y = 0; y < frames; ++y) {
      const FrameTables& t = frameTables;
      c.result->frames.push_back({c.chunk, y, t.pitch[y], t.f1[y], t.f2[y], t.f3[y], t.a1[y],
                                  t.a2[y], t.a3[y], t.noise[y]});
    }
  }
  ++c.chunk;
}

void fail(RenderResult& result, const std::string& error) {
  if (result.ok) result.error = error;
  result.ok = false;
}

std::string refusalMessage(int piece) {
  std::string message = describeRefusedPhonemes();
  if (piece > 0) message += " of line " + std::to_string(piece + 1);
  return message;
}

// The engine request of one piece: English pieces come translated already.
SpeakOutcome request(const Piece& piece, bool phonetic, uint8_t (&buffer)[RequestBufferSize]) {
  if (piece.text.find('\0') != std::string::npos) return SpeakOutcome::PhonemesRefused;
  if (phonetic) return makeRequest(piece.text.c_str(), true, buffer);
  std::memcpy(buffer, piece.phonemes.data(), piece.phonemes.size());  // at most 254 bytes
  buffer[piece.phonemes.size()] = TextEnd;
  return SpeakOutcome::Spoken;
}

Piece nextPiece(std::string_view text, size_t& position, bool phonetic) {
  return phonetic ? nextPhoneticPiece(text, position) : nextEnglishPiece(text, position);
}

}  // namespace

std::vector<std::string> translate(std::string_view english, std::string* error) {
  const std::string folded = foldEnglishText(english);
  std::vector<std::string> pieces;
  size_t position = 0;
  do {
    const Piece piece = nextEnglishPiece(folded, position);
    if (piece.text.empty() && position >= folded.size() && !pieces.empty()) break;
    pieces.push_back(piece.phonemes);
    if (piece.cut && error != nullptr && error->empty()) *error = LongWordWarning;
  } while (position < folded.size());
  return pieces;
}

RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& givenSink) {
  if (options.ssml) return renderMarkup(text, options, givenSink);
  RenderResult result;
  // Another amplitude scales each piece's samples on their way out.
  const int amplitude = std::clamp(options.amplitude, 0, LargestAmplitude);
  std::vector<uint8_t> levelled;
  const SampleSink scaled = [&](const uint8_t* samples, size_t count) {
    levelled.resize(count);
    result.clippedSamples += scaleLevel(samples, levelled.data(), count, amplitude);
    return givenSink(levelled.data(), count);
  };
  const SampleSink& sink = amplitude == NormalAmplitude ? givenSink : scaled;
  voiceSettings.speed = options.voice.speed;
  voiceSettings.pitch = options.voice.pitch;
  voiceSettings.mouth = options.voice.mouth;
  voiceSettings.throat = options.voice.throat;
  const std::string folded = options.phonetic ? std::string(text) : foldEnglishText(text);

  Collection state{&result, &options, 0, 0, 0};
  collection = &state;
  setChunkObserver(collectChunk);
  beginImage();
  setSampleRate(SampleRate);

  size_t position = 0;
  bool first = true;
  while (first || position < folded.size()) {
    const Piece piece = nextPiece(folded, position, options.phonetic);
    if (!first && piece.text.empty()) break;
    first = false;
    if (piece.cut && options.phonetic) {
      fail(result, "a line too long for the engine was cut at a pause or word break");
    }
    if (piece.cut && !options.phonetic && result.warning.empty()) result.warning = LongWordWarning;
    uint8_t buffer[RequestBufferSize];
    const SpeakOutcome outcome = request(piece, options.phonetic, buffer);
    if (outcome != SpeakOutcome::Spoken) {
      fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                            : describe(outcome));
      ++state.piece;
      continue;
    }
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
    result.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
    setInput(buffer);
    if (!synthesize()) fail(result, refusalMessage(state.piece));
    // The piece's samples leave now, and the image starts over for the next piece.
    const size_t count = sampleCount();
    if (count > 0 && !sink(waveImage.start + WaveHeaderSize, count)) {
      fail(result, "the audio could not be written");
      break;
    }
    state.sampleBase += static_cast<int64_t>(count);
    waveImage.writePosition = waveImage.start + WaveHeaderSize;
    ++state.piece;
  }
  result.samples = state.sampleBase;
  freeImage();
  setChunkObserver(nullptr);
  collection = nullptr;
  return result;
}

std::vector<uint8_t> waveHeader(int64_t samples) {
  beginImage();
  setSampleRate(SampleRate);
  finishImage();
  std::vector<uint8_t> header(waveImage.start, waveImage.start + WaveHeaderSize);
  freeImage();
  // Past 4 GiB a RIFF size field cannot say the length; it then says the most it can, as
  // players expect of a stream that was written without a known end.
  constexpr int64_t Largest = 0xFFFFFFFF - 36;
  const uint32_t data = static_cast<uint32_t>(samples < Largest ? samples : Largest);
  const uint32_t riff = data + 36;
  for (int i = 0; i < 4; ++i) {
    header[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    header[40 + i] = static_cast<uint8_t>(data >> (8 * i));
  }
  return header;
}

std::vector<uint8_t> renderWave(std::string_view text, const RenderOptions& options,
                                RenderResult* result) {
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
  RenderResult rendered = renderStream(text, options, [&](const uint8_t* s, size_t n) {
    image.insert(image.end(), s, s + n);
    return true;
  });
  const std::vector<uint8_t> header =
      waveHeader(static_cast<int64_t>(image.size() - WaveHeaderSize));
  std::memcpy(image.data(), header.data(), WaveHeaderSize);
  if (result != nullptr) *result = std::move(rendered);
  return image;
}

}  // namespace lofivox
