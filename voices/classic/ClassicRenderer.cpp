// The classic voice behind the voice seam: each chunk rendered into the passage's image as it
// comes, its entries' spans read from where its frames begin.
#include "voices/classic/ClassicRenderer.h"

#include <algorithm>

#include "lofivox/lofivox.h"
#include "voices/classic/FrameBuilder.h"
#include "voices/classic/WaveImage.h"

namespace lofivox {

ClassicState classicStateFor(const Voice& voice) {
  ClassicState s;
  s.voice.speed = voice.speed;
  s.voice.pitch =
      static_cast<uint8_t>(std::clamp<int>(voice.pitch, ClassicHighestPitch, ClassicLowestPitch));
  s.voice.mouth = voice.mouth;
  s.voice.throat = voice.throat;
  return s;
}

void classicSpans(const ClassicState& s, const RenderChunk& chunk, int64_t chunkEnd,
                  EntrySpan* spans) {
  const int frames = s.frameCount;
  for (int k = 0; k < chunk.count; ++k) {
    const int frame = chunk.firstFrame[k];
    const int next = frame + chunk.length[k];
    spans[k].start = frame < frames ? s.frameStartSample[frame] : chunkEnd;
    spans[k].end = next < frames ? s.frameStartSample[next] : chunkEnd;
  }
}

namespace {

class ClassicRenderer final : public VoiceRenderer {
 public:
  ClassicRenderer(const Voice& voice, FrameRecord record)
      : state_(classicStateFor(voice)), frames_(record.classicFrames) {}

  void beginPassage(int64_t) override {
    lofivox::beginPassage(state_);
    // One image serves every passage in turn: each starts it again from its first sample.
    WaveImage& image = state_.output.image;
    if (image.start == nullptr) {
      beginImage(image);
      setSampleRate(image, SampleRateHz);
    }
    image.writePosition = image.start + WaveHeaderSize;
  }

  void speakChunk(const RenderChunk& chunk, EntrySpan* spans) override {
    renderChunk(state_, chunk);
    classicSpans(state_, chunk, static_cast<int64_t>(sampleCount(state_.output.image)), spans);
    if (frames_ != nullptr) recordFrames();
    ++chunkNumber_;
  }

  size_t passageLength() const override { return sampleCount(state_.output.image); }

  const uint8_t* passageSamples(size_t from, size_t) override {
    return state_.output.image.start + WaveHeaderSize + from;
  }

  void endPassage() override {}

 private:
  void recordFrames() {
    const FrameTables& t = state_.frames;
    for (int y = 0; y < state_.frameCount; ++y) {
      frames_->push_back({chunkNumber_, y, t.pitch[y], t.f1[y], t.f2[y], t.f3[y], t.a1[y], t.a2[y],
                          t.a3[y], t.noise[y]});
    }
  }

  ClassicState state_;
  std::vector<FrameRow>* frames_;  // null: not recorded
  int chunkNumber_ = 0;            // chunks of the rendering before the next one
};

}  // namespace

std::unique_ptr<VoiceRenderer> makeClassicRenderer(const Voice& voice, FrameRecord record) {
  return std::make_unique<ClassicRenderer>(voice, record);
}

}  // namespace lofivox
