// The library API: whole texts piece by piece into WAV images or sample streams, with
// timings and frames collected from each rendered chunk.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "app/MarkupRender.h"
#include "app/ReadingPath.h"
#include "app/SampleLevel.h"
#include "app/Speaker.h"
#include "app/TextPieces.h"
#include "klatt/ClearVoice.h"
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
  int64_t sampleBase;                  // samples handed to the sink before the current piece
  klatt::ClearVoice* clear;            // the clear voice, or null for the classic one
  std::vector<int16_t>* clearSamples;  // the clear voice's samples of the current piece
  int64_t chunkStart;                  // where the current chunk starts in the piece's image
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

// Where each entry of the chunk just rendered sounds, in samples of the piece's image: the
// classic voice's frame starts. The clear voice sounds each entry over the same samples.
std::vector<klatt::TrackEntry> entryBounds(int64_t chunkEnd) {
  const int frames = lastFrameCount();
  std::vector<klatt::TrackEntry> entries;
  int frame = 0;
  for (int k = 0; k < RenderChunkSize && currentChunk.phoneme[k] != EndMarker; ++k) {
    const int next = frame + currentChunk.length[k];
    const int64_t start = frame < frames ? frameStartSample[frame] : chunkEnd;
    const int64_t end = next < frames ? frameStartSample[next] : chunkEnd;
    entries.push_back({currentChunk.phoneme[k], currentChunk.stress[k], static_cast<int32_t>(start),
                       static_cast<int32_t>(end)});
    frame = next;
  }
  return entries;
}

// The clear voice's samples of the chunk, over the classic voice's entry ranges.
void renderClearChunk(Collection& c, std::vector<klatt::TrackEntry> entries, int64_t chunkEnd) {
  const int64_t base = c.chunkStart;
  for (klatt::TrackEntry& e : entries) {
    e.start = static_cast<int32_t>(std::clamp<int64_t>(e.start - base, 0, chunkEnd - base));
    e.end = static_cast<int32_t>(std::clamp<int64_t>(e.end - base, e.start, chunkEnd - base));
  }
  if (!entries.empty()) entries.front().start = 0;  // samples left over from the chunk before
  c.clear->renderChunk(entries.data(), static_cast<int>(entries.size()),
                       static_cast<int32_t>(chunkEnd - base), *c.clearSamples);
  if (c.options->collectFrames) {
    klatt::appendTrack(*c.clear, c.chunk, c.sampleBase + base, c.result->clearFrames);
  }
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
  const int64_t chunkEnd = static_cast<int64_t>(sampleCount());
  if (c.options->collectTimings || c.clear != nullptr) {
    const std::vector<klatt::TrackEntry> entries = entryBounds(chunkEnd);
    if (c.options->collectTimings) {
      for (const klatt::TrackEntry& e : entries) {
        PhonemeTiming timing;
        timing.name = nameOf(e.phoneme);
        timing.phoneme = e.phoneme;
        timing.stress = e.stress;
        timing.piece = c.piece;
        timing.startSample = c.sampleBase + e.start;
        timing.endSample = c.sampleBase + e.end;
        timing.startMs = milliseconds(timing.startSample);
        timing.endMs = milliseconds(timing.endSample);
        placeInWord(c, e.phoneme, timing);
        c.result->timings.push_back(timing);
      }
    }
    if (c.clear != nullptr) renderClearChunk(c, entries, chunkEnd);
  }
  if (c.options->collectFrames && c.clear == nullptr) {
    for (int y = 0; y < frames; ++y) {
      const FrameTables& t = frameTables;
      c.result->frames.push_back({c.chunk, y, t.pitch[y], t.f1[y], t.f2[y], t.f3[y], t.a1[y],
                                  t.a2[y], t.a3[y], t.noise[y]});
    }
  }
  c.chunkStart = chunkEnd;
  ++c.chunk;
}

// The clear voice's samples as the sink takes them: 16-bit little-endian bytes, in place (on a
// little-endian machine they are so already).
const uint8_t* asLittleEndian(std::vector<int16_t>& samples) {
  if constexpr (std::endian::native == std::endian::big) {
    for (int16_t& v : samples) {
      const uint16_t u = static_cast<uint16_t>(v);
      v = static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
    }
  }
  return reinterpret_cast<const uint8_t*>(samples.data());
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
  const bool clearVoice = options.voiceName == "clear";
  if (!clearVoice && options.voiceName != "classic") {
    fail(result, "unknown voice '" + options.voiceName + "' (classic or clear)");
    return result;
  }
  // Another amplitude scales each piece's samples on their way out.
  const int amplitude = std::clamp(options.amplitude, 0, LargestAmplitude);
  std::vector<uint8_t> levelled;
  const SampleSink scaled = [&](const uint8_t* samples, size_t count) {
    levelled.resize(count);
    result.clippedSamples += scaleLevel(samples, levelled.data(), count, amplitude);
    return givenSink(levelled.data(), count);
  };
  // The clear voice scales its own samples (16-bit, in its synthesizer).
  const SampleSink& sink = amplitude == NormalAmplitude || clearVoice ? givenSink : scaled;
  voiceSettings.speed = options.voice.speed;
  voiceSettings.pitch = static_cast<uint8_t>(
      std::clamp<int>(options.voice.pitch, ClassicHighestPitch, ClassicLowestPitch));
  voiceSettings.mouth = options.voice.mouth;
  voiceSettings.throat = options.voice.throat;
  const bool reading = !options.phonetic && !options.rulesOnly;
  const std::string folded = options.phonetic ? std::string(text)
                             : reading        ? std::string()
                                              : foldEnglishText(text);
  Reading plan;
  if (reading) plan = readText(text, options, result.notices);

  std::unique_ptr<klatt::ClearVoice> clear;
  std::vector<int16_t> clearSamples;
  if (clearVoice) {
    clear = klatt::makeClearVoice(options.voice.pitch, options.voice.mouth, options.voice.throat,
                                  options.amplitude);
    if (clear == nullptr) {
      fail(result, "the clear voice is not in this build");
      return result;
    }
    result.format = SampleFormat::S16LE;
  }
  Collection state{&result, &options, 0, 0, 0, clear.get(), &clearSamples, 0};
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
    state.chunkStart = 0;
    clearSamples.clear();
    state.listCursor = 0;
    state.segment = 0;
    if (!synthesize()) fail(result, refusalMessage(state.piece));
    // The piece's samples leave now, and the image starts over for the next piece.
    const size_t count = sampleCount();
    if (clear != nullptr) {
      // Every chunk's samples were made; what follows the last chunk is silence.
      clearSamples.resize(count, 0);
    }
    const uint8_t* samples =
        clear != nullptr ? asLittleEndian(clearSamples) : waveImage.start + WaveHeaderSize;
    const size_t bytes = clear != nullptr ? 2 * clearSamples.size() : count;
    if (count > 0 && !sink(samples, bytes)) {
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

std::vector<uint8_t> waveHeader(int64_t samples, SampleFormat format) {
  beginImage();
  setSampleRate(SampleRate);
  finishImage();
  std::vector<uint8_t> header(waveImage.start, waveImage.start + WaveHeaderSize);
  freeImage();
  const auto put = [&](int at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) header[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const int64_t bytesPerSample = format == SampleFormat::S16LE ? 2 : 1;
  if (bytesPerSample == 2) {
    put(28, SampleRate * 2, 4);  // bytes per second
    put(32, 2, 2);               // block align
    put(34, 16, 2);              // bits per sample
  }
  // Past 4 GiB a RIFF size field cannot say the length; it then says the most it can (a whole
  // number of samples), as players expect of a stream that was written without a known end.
  const int64_t Largest = (int64_t{0xFFFFFFFF} - 36) / bytesPerSample * bytesPerSample;
  const int64_t length =
      samples <= 0 ? 0 : (samples >= Largest / bytesPerSample ? Largest : samples * bytesPerSample);
  const uint32_t data = static_cast<uint32_t>(length);
  put(4, data + 36, 4);
  put(40, data, 4);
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
  const int64_t bytesPerSample = rendered.format == SampleFormat::S16LE ? 2 : 1;
  const std::vector<uint8_t> header = waveHeader(
      static_cast<int64_t>(image.size() - WaveHeaderSize) / bytesPerSample, rendered.format);
  std::memcpy(image.data(), header.data(), WaveHeaderSize);
  if (result != nullptr) *result = std::move(rendered);
  return image;
}

}  // namespace lofivox
