// The clear voice behind the voice seam: each chunk timed by the voice's own durations at the
// rate asked for, then spoken frame by frame as the passage's samples are taken, so that it
// holds little more than the samples being handed out.
#include "voices/clear/ClearRenderer.h"

#include <bit>

#include "phonemes/PhonemeTable.h"
#include "voices/clear/ClearVoice.h"
#include "voices/clear/Durations.h"

namespace lofivox::clear {

namespace {

// One chunk of the passage as the clear voice speaks it: its entries (from `firstEntry` on in
// the passage's entries) over sample ranges from the chunk's start.
struct ClearChunk {
  size_t firstEntry;
  int entryCount;
  int32_t length;     // samples
  int number;         // chunks of the rendering before it
  int64_t start;      // where it starts in the passage's samples
  ContourEnd end;     // how its phrase ends, for the pitch
  bool afterSilence;  // it follows a pause: the chunk before ended its phrase
};

// How the pitch treats a chunk's end: a statement and a question asked with who, what, ...
// fall, a yes/no question rises, a comma or dash rises a little; a chunk that does not end
// its phrase has no final contour.
ContourEnd contourOf(const RenderChunk& chunk) {
  if (!chunk.endsPhrase) return ContourEnd::None;
  switch (chunk.phraseEnd) {
    case PhraseEnd::Question:
      return ContourEnd::Question;
    case PhraseEnd::Comma:
    case PhraseEnd::Dash:
    case PhraseEnd::Breath:
      return ContourEnd::Continuation;
    case PhraseEnd::Period:
    case PhraseEnd::WhQuestion:
    case PhraseEnd::None:
      break;
  }
  return ContourEnd::Statement;
}

// The nearest whole sample to a place at or after the chunk's start, rounded here rather than
// by the maths library, which the programs do not load.
int64_t nearestSample(double at) {
  return static_cast<int64_t>(at + 0.5);
}

// The parts a chunk entry is sounded with: a flap said as the stop its word has becomes that
// stop's closure, burst and release (shares of the entry's time).
struct Part {
  uint8_t phoneme;
  double share;
};
constexpr Part StopOfT[3] = {{ph::T, 0.62}, {ph::TPart1, 0.18}, {ph::TPart2, 0.20}};
constexpr Part StopOfD[3] = {{ph::D, 0.70}, {ph::DPart1, 0.15}, {ph::DPart2, 0.15}};

// A stop the phoneme stages voiced after S (sport, store, school: the rewrite writes B D G
// for P T K there) is said as English speakers say it, voiceless and unaspirated: the
// voiceless stop's closure, burst and release, with the voiced stop's short release kept by
// the durations. `k` is the closure or one of its parts.
uint8_t stopAfterS(const RenderChunk& chunk, int k) {
  const uint8_t p = chunk.phoneme[k];
  constexpr int VoicedFirst = ph::B, VoicedLast = ph::B + 11, ToVoiceless = ph::P - ph::B;
  if (p < VoicedFirst || p > VoicedLast) return p;
  const int closure = k - (p - VoicedFirst) % 3;
  if (closure < 0) return p;
  const uint8_t written = chunk.source[closure];
  return written == chunk.phoneme[closure] + ToVoiceless ? uint8_t(p + ToVoiceless) : p;
}

// The clear voice's samples as the seam hands them out: 16-bit little-endian bytes, in place
// (on a little-endian machine they are so already).
const uint8_t* asLittleEndian(int16_t* samples, size_t count) {
  if constexpr (std::endian::native == std::endian::big) {
    for (size_t i = 0; i < count; ++i) {
      const uint16_t u = static_cast<uint16_t>(samples[i]);
      samples[i] = static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8)));
    }
  }
  return reinterpret_cast<const uint8_t*>(samples);
}

class ClearRenderer final : public VoiceRenderer {
 public:
  ClearRenderer(const RenderOptions& options, FrameRecord record)
      : rate_(options.wordsPerMinute > 0 ? options.wordsPerMinute
                                         : wordsPerMinuteOfSpeed(options.voice.speed)),
        voice_(convertEngineUnits(options.voice, options.character, options.amplitude,
                                  options.intonationRange)),
        track_(record.clearFrames) {}

  void beginPassage(int64_t base) override {
    base_ = base;
    entries_.clear();
    chunks_.clear();
    chunkStart_ = 0;
    window_.clear();
    windowStart_ = 0;
    nextChunk_ = 0;
    speaking_ = false;
    lastStretch_ = -1;
  }

  // The chunk's entries over the voice's own durations, one after another from the chunk's
  // start, at the tempo that keeps the rate asked for.
  void speakChunk(const RenderChunk& chunk, EntrySpan* spans) override {
    Duration durations[RenderChunkSize];
    ruleDurations(chunk, durations);
    double naturalMs = 0;
    for (int k = 0; k < chunk.count; ++k) naturalMs += msAtTempo(durations[k], 1.0);
    const double targetMs = rate_.chunkMs(naturalMs, wordStarts(chunk, lastStretch_));
    const double tempo = tempoFor(durations, chunk.count, targetMs);
    const int64_t base = chunkStart_;
    const size_t first = entries_.size();
    double at = 0;  // ms from the chunk's start
    int64_t start = 0;
    for (int k = 0; k < chunk.count; ++k) {
      at += msAtTempo(durations[k], tempo);
      const int64_t end = nearestSample(at * SampleRateHz / 1000.0);
      spans[k] = {base + start, base + end};
      addTrackEntries(chunk, k, static_cast<int32_t>(start), static_cast<int32_t>(end));
      start = end;
    }
    chunks_.push_back({first, static_cast<int>(entries_.size() - first),
                       static_cast<int32_t>(start), chunkNumber_++, base, contourOf(chunk),
                       afterSilence_});
    afterSilence_ = chunk.endsPhrase;
    chunkStart_ = base + start;
  }

  size_t passageLength() const override { return static_cast<size_t>(chunkStart_); }

  const uint8_t* passageSamples(size_t from, size_t to) override {
    if (to > windowStart_ + window_.size()) {
      // What was handed out goes first: the window then holds the rest of the last frame spoken.
      window_.erase(window_.begin(), window_.begin() + static_cast<ptrdiff_t>(from - windowStart_));
      windowStart_ = from;
      while (windowStart_ + window_.size() < to) {
        if (speaking_ && !voice_.chunkSpoken()) {
          voice_.continueChunk(static_cast<int32_t>(to - windowStart_ - window_.size()), window_);
        } else if (nextChunk_ < chunks_.size()) {
          startChunk(chunks_[nextChunk_++]);
        } else {
          window_.resize(to - windowStart_, 0);  // what follows the last chunk is silence
        }
      }
    }
    return asLittleEndian(window_.data() + (from - windowStart_), to - from);
  }

  // The tracks of the chunks not reached yet, when they are recorded: a rendering stopped
  // within a passage keeps the track of the whole passage.
  void endPassage() override {
    while (track_ != nullptr && nextChunk_ < chunks_.size()) startChunk(chunks_[nextChunk_++]);
  }

 private:
  // The entry's sound over samples [start, end) of the chunk: as itself, or as the parts it is
  // said with.
  void addTrackEntries(const RenderChunk& chunk, int k, int32_t start, int32_t end) {
    const uint8_t p = chunk.phoneme[k];
    if (p == ph::DX && !saidAsFlap(chunk, k)) {
      const Part* parts = chunk.source[k] == ph::D ? StopOfD : StopOfT;
      double at = start;
      for (int j = 0; j < 3; ++j) {
        const int32_t from = static_cast<int32_t>(nearestSample(at));
        at += (end - start) * parts[j].share;
        const int32_t to = j == 2 ? end : static_cast<int32_t>(nearestSample(at));
        entries_.push_back({parts[j].phoneme, chunk.stress[k], from, to});
      }
      return;
    }
    entries_.push_back({stopAfterS(chunk, k), chunk.stress[k], start, end});
  }

  void startChunk(const ClearChunk& chunk) {
    voice_.startChunk(entries_.data() + chunk.firstEntry, chunk.entryCount, chunk.length, chunk.end,
                      chunk.afterSilence);
    speaking_ = true;
    if (track_ != nullptr) appendTrack(voice_, chunk.number, base_ + chunk.start, *track_);
  }

  RateKeeper rate_;  // the rate asked for, over the whole rendering
  ClearVoice voice_;
  std::vector<ClearFrameRow>* track_;  // null: not recorded
  int chunkNumber_ = 0;                // chunks of the rendering before the next one
  // The passage being spoken:
  int64_t base_ = 0;  // samples of the rendering before it
  std::vector<TrackEntry> entries_;
  std::vector<ClearChunk> chunks_;
  int64_t chunkStart_ = 0;       // where the next chunk starts in the passage's samples
  std::vector<int16_t> window_;  // the samples from windowStart_ on
  size_t windowStart_ = 0;
  size_t nextChunk_ = 0;      // the first chunk not started yet
  bool speaking_ = false;     // a chunk of this passage is started
  int lastStretch_ = -1;      // the stretch of the passage's last entry taken
  bool afterSilence_ = true;  // the next chunk follows a pause
};

}  // namespace

std::unique_ptr<VoiceRenderer> makeClearRenderer(const RenderOptions& options, FrameRecord record) {
  return std::make_unique<ClearRenderer>(options, record);
}

}  // namespace lofivox::clear
