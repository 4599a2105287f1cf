// The library API: whole texts piece by piece into WAV images or sample streams, with
// timings and frames collected from each rendered chunk.
#include <algorithm>
#include <cstring>

#include "app/ReadingPath.h"
#include "app/Speaker.h"
#include "app/TextPieces.h"
#include "dictionary/Dictionary.h"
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

// The letter rules alone, piece by piece, as before the reading stages.
std::vector<std::string> translateByRules(std::string_view english, std::string* error) {
  const std::string folded = foldEnglishText(english);
  std::vector<std::string> pieces;
  size_t position = 0;
  do {
    const Piece piece = nextEnglishPiece(folded, position);
    if (piece.text.empty() && position >= folded.size() && !pieces.empty()) break;
    pieces.push_back(piece.phonemes);
    if (piece.cut && error != nullptr && error->empty()) {
      *error = "a word too long for the engine was cut short";
    }
  } while (position < folded.size());
  return pieces;
}

// The dictionaries of one rendering: the built-in ones, the user's file, then the user's
// entries, later ones winning.
Dictionary dictionaryFor(const RenderOptions& options, std::vector<std::string>& notices) {
  Dictionary dictionary;
  if (!options.dictionaryPath.empty()) {
    std::vector<DictionaryEntry> entries;
    readUserDictionary(options.dictionaryPath, entries, notices);
    dictionary.addUserEntries(entries);
  }
  for (const DictionaryEntry& entry : options.dictionaryEntries) {
    const std::string why = userEntryProblem(entry);
    if (!why.empty()) notices.push_back("dictionary entry '" + entry.word + "': " + why);
  }
  dictionary.addUserEntries(options.dictionaryEntries);
  return dictionary;
}

Reading readWithOptions(std::string_view text, const RenderOptions& options,
                        std::vector<std::string>& notices) {
  const Dictionary dictionary = dictionaryFor(options, notices);
  Reading reading = readText(text, dictionary);
  notices.insert(notices.end(), reading.notices.begin(), reading.notices.end());
  return reading;
}

}  // namespace

std::vector<std::string> translate(std::string_view english, std::string* error) {
  std::vector<std::string> notices;
  const Reading reading = readWithOptions(english, RenderOptions(), notices);
  std::vector<std::string> pieces;
  for (const ReadingPiece& piece : reading.pieces) pieces.push_back(piece.phonemes);
  if (error != nullptr) error->clear();
  return pieces;
}

RenderResult translate(std::string_view text, const RenderOptions& options) {
  RenderResult result;
  if (options.phonetic) {
    size_t position = 0;
    while (position < text.size()) {
      const Piece piece = nextPhoneticPiece(text, position);
      if (piece.text.empty()) break;
      if (piece.cut)
        fail(result, "a line too long for the engine was cut at a pause or word break");
      result.phonemes.push_back(piece.text);
    }
  } else if (options.rulesOnly) {
    std::string error;
    result.phonemes = translateByRules(text, &error);
    if (!error.empty()) fail(result, error);
  } else {
    const Reading reading = readWithOptions(text, options, result.notices);
    for (const ReadingPiece& piece : reading.pieces) result.phonemes.push_back(piece.phonemes);
  }
  return result;
}

RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& sink) {
  RenderResult result;
  voiceSettings.speed = options.voice.speed;
  voiceSettings.pitch = options.voice.pitch;
  voiceSettings.mouth = options.voice.mouth;
  voiceSettings.throat = options.voice.throat;
  const bool reading = !options.phonetic && !options.rulesOnly;
  const std::string folded = options.phonetic ? std::string(text)
                             : reading        ? std::string()
                                              : foldEnglishText(text);
  Reading plan;
  if (reading) plan = readWithOptions(text, options, result.notices);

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
      if (piece.cut) {
        fail(result, options.phonetic
                         ? "a line too long for the engine was cut at a pause or word break"
                         : "a word too long for the engine was spoken only as far as it fits");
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
