// The clear voice behind the voice seam: each chunk timed by the classic voice's clock (its
// frame stages and generator counted, no sample made), then spoken frame by frame as the
// passage's samples are taken, so that it holds little more than the samples being handed out.
#include "voices/clear/ClearRenderer.h"

#include <algorithm>
#include <bit>

#include "voices/classic/ClassicRenderer.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/clear/ClearVoice.h"

namespace lofivox::clear {

namespace {

// One chunk of the passage as the clear voice speaks it: its entries (from `firstEntry` on in
// the passage's entries) over sample ranges from the chunk's start.
struct ClearChunk {
  size_t firstEntry;
  int entryCount;
  int32_t length;  // samples
  int number;      // chunks of the rendering before it
  int64_t start;   // where it starts in the passage's samples
};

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
      : timing_(classicStateFor(options.voice)),
        voice_(convertEngineUnits(options.voice.pitch, options.voice.mouth, options.voice.throat,
                                  options.amplitude, options.intonationRange)),
        track_(record.clearFrames) {}

  void beginPassage(int64_t base) override {
    lofivox::beginPassage(timing_);
    base_ = base;
    entries_.clear();
    chunks_.clear();
    chunkStart_ = 0;
    window_.clear();
    windowStart_ = 0;
    nextChunk_ = 0;
    speaking_ = false;
  }

  // The chunk's entries over the classic voice's ranges, from the chunk's start.
  void speakChunk(const RenderChunk& chunk, EntrySpan* spans) override {
    timeChunk(timing_, chunk);
    const int64_t chunkEnd = timing_.output.position / TimeUnitsPerSample;
    classicSpans(timing_, chunk, chunkEnd, spans);
    const int64_t base = chunkStart_;
    const size_t first = entries_.size();
    for (int k = 0; k < chunk.count; ++k) {
      TrackEntry e{chunk.phoneme[k], chunk.stress[k], 0, 0};
      e.start =
          static_cast<int32_t>(std::clamp<int64_t>(spans[k].start - base, 0, chunkEnd - base));
      e.end =
          static_cast<int32_t>(std::clamp<int64_t>(spans[k].end - base, e.start, chunkEnd - base));
      entries_.push_back(e);
    }
    if (chunk.count > 0) entries_[first].start = 0;  // samples left from the chunk before
    chunks_.push_back(
        {first, chunk.count, static_cast<int32_t>(chunkEnd - base), chunkNumber_++, base});
    chunkStart_ = chunkEnd;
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
  void startChunk(const ClearChunk& chunk) {
    voice_.startChunk(entries_.data() + chunk.firstEntry, chunk.entryCount, chunk.length);
    speaking_ = true;
    if (track_ != nullptr) appendTrack(voice_, chunk.number, base_ + chunk.start, *track_);
  }

  ClassicState timing_;  // the classic voice's clock: the clear voice speaks its timings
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
  size_t nextChunk_ = 0;   // the first chunk not started yet
  bool speaking_ = false;  // a chunk of this passage is started
};

}  // namespace

std::unique_ptr<VoiceRenderer> makeClearRenderer(const RenderOptions& options, FrameRecord record) {
  return std::make_unique<ClearRenderer>(options, record);
}

}  // namespace lofivox::clear
