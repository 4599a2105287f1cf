// The library API: whole texts piece by piece into WAV images or sample streams, with
// timings and frames collected from each rendered chunk.
#include <algorithm>
#include <cstring>

#include "app/MarkupRender.h"
#include "app/ReadingPath.h"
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
  // The reading path's word of each blank-separated stretch of the piece, and the places of
  // the input words; null on the letter rules' path and for phoneme text.
  const std::vector<int>* segmentWords = nullptr;
  const std::vector<WordPlace>* places = nullptr;
  int listCursor = 0;  // next phoneme list entry to match with a chunk entry
  int segment = 0;     // stretch of the piece that entry belongs to
};
Collection* collection = nullptr;

std::string nameOf(uint8_t p) {
  const char* name = phonemeName(p);
  return *name ? name : "*";
}

double milliseconds(int64_t samples) {
  return samples * 1000.0 / SampleRateHz;
}

// The input word of the chunk entry that the list cursor meets next: the chunks hold the
// list's entries in order, word gaps and PhraseMarkers left out, and each gap ends a stretch.
void placeInWord(Collection& c, uint8_t phoneme, PhonemeTiming& timing) {
  if (c.segmentWords == nullptr) return;
  int& k = c.listCursor;
  while (k < PhonemeListSize &&
         (phonemeList.phoneme[k] == 0 || phonemeList.phoneme[k] == PhraseMarker)) {
    if (phonemeList.phoneme[k] == 0) ++c.segment;
    ++k;
  }
  if (k >= PhonemeListSize || phonemeList.phoneme[k] != phoneme) return;
  const uint8_t next = k + 1 < PhonemeListSize ? phonemeList.phoneme[k + 1] : EndMarker;
  ++k;
  // A gap that became a breath pause ends its stretch too; pauses belong to no word.
  if (phoneme == ph::Q && next == PhraseMarker) {
    ++c.segment;
    return;
  }
  if (flagsB(phoneme) & Punctuation) return;
  if (c.segment < 0 || static_cast<size_t>(c.segment) >= c.segmentWords->size()) return;
  const int word = (*c.segmentWords)[c.segment];
  if (word < 0 || static_cast<size_t>(word) >= c.places->size()) return;
  timing.word = word;
  timing.textStart = static_cast<int64_t>((*c.places)[word].textStart);
  timing.textEnd = static_cast<int64_t>((*c.places)[word].textEnd);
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
      placeInWord(c, currentChunk.phoneme[k], timing);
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
  std::vector<std::string> notices;
  const Reading reading = readText(english, RenderOptions(), notices);
  std::vector<std::string> pieces;
  for (const ReadingPiece& piece : reading.pieces) pieces.push_back(piece.phonemes);
  if (error != nullptr) error->clear();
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
  const bool reading = !options.phonetic && !options.rulesOnly;
  const std::string folded = options.phonetic ? std::string(text)
                             : reading        ? std::string()
                                              : foldEnglishText(text);
  Reading plan;
  if (reading) plan = readText(text, options, result.notices);

  Collection state{&result, &options, 0, 0, 0};
  collection = &state;
  setChunkObserver(collectChunk);
  beginImage();
  setSampleRate(SampleRate);

  // One piece through the engine; false when the sink refused its samples.
  auto speakPiece = [&](const Piece& piece, bool phonetic) {
    uint8_t buffer[RequestBufferSize];
    const SpeakOutcome outcome = request(piece, phonetic, buffer);
    if (outcome != SpeakOutcome::Spoken) {
      fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                            : describe(outcome));
      ++state.piece;
      return true;
    }
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
    result.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
    setInput(buffer);
    state.listCursor = 0;
    state.segment = 0;
    if (!synthesize()) fail(result, refusalMessage(state.piece));
    // The piece's samples leave now, and the image starts over for the next piece.
    const size_t count = sampleCount();
    if (count > 0 && !sink(waveImage.start + WaveHeaderSize, count)) {
      fail(result, "the audio could not be written");
      return false;
    }
    state.sampleBase += static_cast<int64_t>(count);
    waveImage.writePosition = waveImage.start + WaveHeaderSize;
    ++state.piece;
    return true;
  };

  if (reading) {
    state.places = &plan.words;
    for (const ReadingPiece& planned : plan.pieces) {
      Piece piece;
      piece.phonemes = planned.phonemes;
      state.segmentWords = &planned.segmentWords;
      if (!speakPiece(piece, false)) break;
    }
  } else {
    size_t position = 0;
    bool first = true;
    while (first || position < folded.size()) {
      const Piece piece = nextPiece(folded, position, options.phonetic);
      if (!first && piece.text.empty()) break;
      first = false;
      if (piece.cut && options.phonetic) {
        fail(result, "a line too long for the engine was cut at a pause or word break");
      }
      if (piece.cut && !options.phonetic && result.warning.empty()) {
        result.warning = LongWordWarning;
      }
      if (!speakPiece(piece, options.phonetic)) break;
    }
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
