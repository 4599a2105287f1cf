// The library API: whole texts piece by piece into WAV images or sample streams, with
// timings and frames collected from each rendered chunk.
#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "app/EngineTurns.h"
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

// One chunk of an engine piece as the clear voice speaks it once the lock is released: its
// entries (PieceOutput::clearEntries from `firstEntry` on) over sample ranges from the chunk's
// start.
struct ClearChunk {
  size_t firstEntry;
  int entryCount;
  int32_t length;  // samples
  int number;      // rendered chunks before it in the whole rendering
  int64_t start;   // where it starts in the piece's samples
};

struct FreeBlock {
  void operator()(uint8_t* block) const { std::free(block); }
};

// What one engine piece hands out once the lock is released: its samples (the classic voice's
// image, or the chunks the clear voice speaks them from) and the timings and marks of its
// phonemes, in samples of the whole rendering.
struct PieceOutput {
  std::unique_ptr<uint8_t, FreeBlock> image;  // the classic voice's: header, then the samples
  size_t samples = 0;
  std::vector<klatt::TrackEntry> clearEntries;
  std::vector<ClearChunk> clearChunks;
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
  void clear() {
    image.reset();
    samples = 0;
    clearEntries.clear();
    clearChunks.clear();
    timings.clear();
    marks.clear();
  }
};

// What the chunk observer fills while a piece is rendered; null outside it.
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
  PieceOutput* out = nullptr;
  klatt::ClearVoice* clear = nullptr;  // the clear voice, or null for the classic one
  int64_t chunkStart = 0;              // where the current chunk starts in the piece's samples
  int64_t imageStart = 0;  // where the image's first sample falls in them (the clear voice drops
                           // the classic voice's samples of each chunk once it has their timing)
};
Collection* collection = nullptr;

std::string nameOf(uint8_t p) {
  const char* name = phonemeName(p);
  return *name ? name : "*";
}

double milliseconds(int64_t samples) {
  return samples * 1000.0 / SampleRateHz;
}

// Where each entry of the chunk just rendered sounds, in samples of the piece: the classic
// voice's frame starts. The clear voice sounds each entry over the same samples.
std::vector<klatt::TrackEntry> entryBounds(int64_t imageStart, int64_t chunkEnd) {
  const int frames = lastFrameCount();
  std::vector<klatt::TrackEntry> entries;
  int frame = 0;
  for (int k = 0; k < RenderChunkSize && currentChunk.phoneme[k] != EndMarker; ++k) {
    const int next = frame + currentChunk.length[k];
    const int64_t start = frame < frames ? imageStart + frameStartSample[frame] : chunkEnd;
    const int64_t end = next < frames ? imageStart + frameStartSample[next] : chunkEnd;
    entries.push_back({currentChunk.phoneme[k], currentChunk.stress[k], static_cast<int32_t>(start),
                       static_cast<int32_t>(end)});
    frame = next;
  }
  return entries;
}

// The chunk kept for the clear voice to speak once the lock is released, its entries over the
// classic voice's ranges from the chunk's start. The classic voice's samples of it are dropped:
// the clear voice takes only their timing, so the image never holds more than one chunk.
void keepClearChunk(Collection& c, const std::vector<klatt::TrackEntry>& entries,
                    int64_t chunkEnd) {
  PieceOutput& out = *c.out;
  const int64_t base = c.chunkStart;
  const size_t first = out.clearEntries.size();
  for (klatt::TrackEntry e : entries) {
    e.start = static_cast<int32_t>(std::clamp<int64_t>(e.start - base, 0, chunkEnd - base));
    e.end = static_cast<int32_t>(std::clamp<int64_t>(e.end - base, e.start, chunkEnd - base));
    out.clearEntries.push_back(e);
  }
  if (!entries.empty()) out.clearEntries[first].start = 0;  // samples left from the chunk before
  out.clearChunks.push_back({first, static_cast<int>(entries.size()),
                             static_cast<int32_t>(chunkEnd - base), c.chunk, base});
  dropSamples();
  c.imageStart = chunkEnd;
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

// The pieces handed to sinks carry their timings always, so they are collected always.
void collectChunk() {
  Collection& c = *collection;
  const int frames = lastFrameCount();
  const int64_t chunkEnd = c.imageStart + static_cast<int64_t>(sampleCount());
  const std::vector<klatt::TrackEntry> entries = entryBounds(c.imageStart, chunkEnd);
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
    c.out->timings.push_back(timing);
  }
  if (c.clear != nullptr) keepClearChunk(c, entries, chunkEnd);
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
const uint8_t* asLittleEndian(int16_t* samples, size_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < count; ++i) {
      const uint16_t u = static_cast<uint16_t>(samples[i]);
      samples[i] = static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
    }
  }
  return reinterpret_cast<const uint8_t*>(samples);
}

// The engine's image and chunk observer, set up for one piece and taken down after it, also
// when rendering throws (out of memory), so the next holder of the lock finds them unset.
class PieceScope {
 public:
  PieceScope(Collection& state, PieceOutput& out) {
    state.out = &out;
    collection = &state;
    setChunkObserver(collectChunk);
    beginImage();
    setSampleRate(SampleRate);
  }
  ~PieceScope() {
    freeImage();
    setChunkObserver(nullptr);
    collection = nullptr;
  }
  PieceScope(const PieceScope&) = delete;
  PieceScope& operator=(const PieceScope&) = delete;
};

constexpr char CancelledMessage[] = "the rendering was cancelled";
constexpr char WriteFailedMessage[] = "the audio could not be written";

bool isCancelled(const CancelToken* cancel) {
  return cancel != nullptr && cancel->cancelled();
}

size_t bytesPerSample(SampleFormat format) {
  return format == SampleFormat::S16LE ? 2 : 1;
}

// Ends the rendering for `status`, which wins over a text problem met before.
void stop(RenderResult& result, RenderStatus status, const std::string& error) {
  result.ok = false;
  result.status = status;
  result.error = error;
}

// One engine piece's samples as they are handed out: the classic voice's from its image, the
// clear voice's spoken frame by frame as they are reached, so that it holds little more than
// the samples being handed out, whatever the piece's length.
class PieceSamples {
 public:
  // `base`: the samples handed out before the piece; `window` holds the clear voice's samples.
  PieceSamples(PieceOutput& out, klatt::ClearVoice* voice, const RenderOptions& options,
               RenderResult& result, int64_t base, std::vector<int16_t>& window)
      : out_(out),
        voice_(voice),
        track_(options.collectFrames),
        result_(result),
        base_(base),
        window_(window) {
    window_.clear();
  }

  // Samples `from` up to `to` of the piece, in the rendering's format; each call starts where
  // the one before ended.
  const uint8_t* take(size_t from, size_t to) {
    if (voice_ == nullptr) return out_.image.get() + WaveHeaderSize + from;
    if (to > windowStart_ + window_.size()) {
      // What was handed out goes first: the window then holds the rest of the last frame spoken.
      window_.erase(window_.begin(), window_.begin() + static_cast<ptrdiff_t>(from - windowStart_));
      windowStart_ = from;
      while (windowStart_ + window_.size() < to) {
        if (speaking_ && !voice_->chunkSpoken()) {
          voice_->continueChunk(static_cast<int32_t>(to - windowStart_ - window_.size()), window_);
        } else if (nextChunk_ < out_.clearChunks.size()) {
          startChunk(out_.clearChunks[nextChunk_++]);
        } else {
          window_.resize(to - windowStart_, 0);  // what follows the last chunk is silence
        }
      }
    }
    return asLittleEndian(window_.data() + (from - windowStart_), to - from);
  }

  // The tracks of the chunks not reached yet, when they are collected: a rendering stopped
  // within a piece keeps the track of the whole piece.
  void finish() {
    while (track_ && nextChunk_ < out_.clearChunks.size()) {
      startChunk(out_.clearChunks[nextChunk_++]);
    }
  }

 private:
  void startChunk(const ClearChunk& chunk) {
    voice_->startChunk(out_.clearEntries.data() + chunk.firstEntry, chunk.entryCount, chunk.length);
    speaking_ = true;
    if (track_) klatt::appendTrack(*voice_, chunk.number, base_ + chunk.start, result_.clearFrames);
  }

  PieceOutput& out_;
  klatt::ClearVoice* voice_;  // null for the classic voice
  bool track_;                // the clear voice's track is collected
  RenderResult& result_;
  int64_t base_;
  std::vector<int16_t>& window_;  // the clear voice's samples from windowStart_ on
  size_t windowStart_ = 0;
  size_t nextChunk_ = 0;   // the first chunk not started yet
  bool speaking_ = false;  // a chunk of this piece is started
};

// Hands one engine piece to the sink in pieces of at most MaxPieceSamples, of nearly equal
// length, each with the timings and marks that start in it (those at or past the end go with
// the last). False when the rendering is to stop; `delivered` counts the samples handed out.
bool deliver(PieceOutput& out, PieceSamples& samples, int64_t base, const RenderOptions& options,
             const PieceSink& sink, const CancelToken* cancel, RenderResult& result,
             int64_t& delivered) {
  if (out.samples == 0 && out.timings.empty() && out.marks.empty()) return true;
  const size_t count = (out.samples + MaxPieceSamples - 1) / MaxPieceSamples;
  const size_t parts = count == 0 ? 1 : count;
  const size_t length = (out.samples + parts - 1) / parts;
  size_t t = 0, m = 0;
  for (size_t part = 0; part < parts; ++part) {
    if (part > 0 && isCancelled(cancel)) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      return false;
    }
    const size_t from = part * length;
    const size_t to = part + 1 == parts ? out.samples : std::min(out.samples, from + length);
    const bool last = part + 1 == parts;
    const int64_t end = base + static_cast<int64_t>(to);
    size_t t0 = t, m0 = m;
    while (t < out.timings.size() && (last || out.timings[t].startSample < end)) ++t;
    while (m < out.marks.size() && (last || out.marks[m].sample < end)) ++m;
    const uint8_t* bytes = samples.take(from, to);
    AudioPiece piece{bytes,
                     to - from,
                     result.format,
                     base + static_cast<int64_t>(from),
                     out.timings.data() + t0,
                     t - t0,
                     out.marks.data() + m0,
                     m - m0};
    const SinkReply reply = sink(piece);
    if (reply == SinkReply::Failed) {
      stop(result, RenderStatus::WriteFailed, WriteFailedMessage);
      return false;
    }
    // A piece answered with Stop was taken: it counts, and nothing more follows it.
    delivered += static_cast<int64_t>(to - from);
    if (options.collectTimings) {
      for (size_t i = t0; i < t; ++i) result.timings.push_back(out.timings[i]);
      for (size_t i = m0; i < m; ++i) result.marks.push_back(out.marks[i]);
    }
    if (reply == SinkReply::Stop) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      return false;
    }
  }
  return true;
}

void fail(RenderResult& result, const std::string& error) {
  if (result.ok) {
    result.error = error;
    result.status = RenderStatus::TextProblem;
  }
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
  // The reading path takes the engine lock itself, word by word, where it uses the letter
  // rules.
  std::vector<std::string> notices;
  const Reading reading = readText(english, RenderOptions(), notices);
  std::vector<std::string> pieces;
  for (const ReadingPiece& piece : reading.pieces) pieces.push_back(piece.phonemes);
  if (error != nullptr) error->clear();
  return pieces;
}

namespace {

// Where the pieces of a rendering come from: the reading path's plan, or the text cut here
// (the letter rules alone, or phoneme text).
struct PieceSource {
  const Reading* plan = nullptr;  // null: `folded` is cut piece by piece
  size_t planned = 0;             // the plan's next piece
  std::string folded;
  size_t position = 0;
  bool first = true;
};

// The next piece, with the words of the plan's piece set for the timings; false once the
// text is done.
bool takePiece(PieceSource& source, const RenderOptions& options, Collection& state,
               RenderResult& result, Piece& piece) {
  if (source.plan != nullptr) {
    if (source.planned >= source.plan->pieces.size()) return false;
    const ReadingPiece& planned = source.plan->pieces[source.planned++];
    piece.phonemes = planned.phonemes;
    state.segmentWords = &planned.segmentWords;
    return true;
  }
  if (!source.first && source.position >= source.folded.size()) return false;
  piece = nextPiece(source.folded, source.position, options.phonetic);
  if (!source.first && piece.text.empty()) return false;
  source.first = false;
  if (piece.cut && options.phonetic) {
    fail(result, "a line too long for the engine was cut at a pause or word break");
  }
  if (piece.cut && !options.phonetic && result.warning.empty()) result.warning = LongWordWarning;
  return true;
}

// One piece of text rendered under the engine lock, from the rendering's own engine state.
// False once the text is done (nothing was rendered then).
bool renderNextPiece(PieceSource& source, const RenderOptions& options, Collection& state,
                     RenderResult& result, PieceOutput& out) {
  Piece piece;
  if (!takePiece(source, options, state, result, piece)) return false;
  uint8_t buffer[RequestBufferSize];
  const SpeakOutcome outcome = request(piece, options.phonetic, buffer);
  if (outcome != SpeakOutcome::Spoken) {
    fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                          : describe(outcome));
    ++state.piece;
    return true;
  }
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
  result.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
  PieceScope scope(state, out);
  setInput(buffer);
  state.listCursor = 0;
  state.segment = 0;
  state.chunkStart = 0;
  state.imageStart = 0;
  if (!synthesize()) fail(result, refusalMessage(state.piece));
  // The piece's samples leave the engine now, so that the lock can pass to another rendering:
  // the classic voice's image itself, the clear voice's chunks to speak them from.
  out.samples = static_cast<size_t>(state.imageStart) + sampleCount();
  if (state.clear == nullptr) out.image.reset(takeImage());
  ++state.piece;
  return true;
}

}  // namespace

RenderResult renderPieces(std::string_view text, const RenderOptions& options,
                          const PieceSink& givenSink, const CancelToken* cancel) {
  RenderResult result;
  std::string problem;
  if (!checkOptions(options, &problem)) {
    stop(result, RenderStatus::InvalidOptions, problem);
    return result;
  }
  if (options.ssml) return renderMarkup(text, options, givenSink, cancel);
  const bool clearVoice = options.voiceName == "clear";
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
  const PieceSink& sink = amplitude == NormalAmplitude || clearVoice ? givenSink : scaled;
  // English goes through the reading path, which takes the engine lock itself word by word.
  const bool reading = !options.phonetic && !options.rulesOnly;
  Reading plan;
  if (reading) plan = readText(text, options, result.notices);
  PieceSource source;
  source.plan = reading ? &plan : nullptr;
  if (!reading) source.folded = options.phonetic ? std::string(text) : foldEnglishText(text);

  EngineState engine;
  {
    EngineLock lock(engineLock());
    engine = programStartState();
  }
  engine.voice.speed = options.voice.speed;
  engine.voice.pitch = static_cast<uint8_t>(
      std::clamp<int>(options.voice.pitch, ClassicHighestPitch, ClassicLowestPitch));
  engine.voice.mouth = options.voice.mouth;
  engine.voice.throat = options.voice.throat;

  // The clear voice keeps its state in an object of this rendering's own.
  std::unique_ptr<klatt::ClearVoice> clear;
  std::vector<int16_t> clearWindow;
  if (clearVoice) {
    result.format = SampleFormat::S16LE;
    clear = klatt::makeClearVoice(options.voice.pitch, options.voice.mouth, options.voice.throat,
                                  options.amplitude);
    if (clear == nullptr) {
      fail(result, "the clear voice is not in this build");
      return result;
    }
  }
  Collection state{&result, &options, 0, 0, 0};
  state.places = reading ? &plan.words : nullptr;
  state.clear = clear.get();
  PieceOutput out;
  for (;;) {
    if (isCancelled(cancel)) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      break;
    }
    out.clear();
    bool rendered;
    {
      EngineLock lock(engineLock());
      restoreEngineState(engine);
      rendered = renderNextPiece(source, options, state, result, out);
      saveEngineState(engine);
    }
    if (!rendered) break;
    int64_t delivered = 0;
    PieceSamples samples(out, clear.get(), options, result, state.sampleBase, clearWindow);
    const bool goOn =
        deliver(out, samples, state.sampleBase, options, sink, cancel, result, delivered);
    samples.finish();
    state.sampleBase += delivered;
    if (!goOn) break;
  }
  result.samples = state.sampleBase;
  return result;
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
  std::vector<uint8_t> header;
  {
    EngineLock lock(engineLock());  // the image is the engine's
    beginImage();
    setSampleRate(SampleRate);
    finishImage();
    header.assign(waveImage.start, waveImage.start + WaveHeaderSize);
    freeImage();
  }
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
