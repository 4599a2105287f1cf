// Rendering SSML: the markup's one text through the reading stage, its passages through one
// phoneme engine, each in the voice of its prosody, with the markup's breaks and marks between.
#include "api/MarkupRender.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "api/PassageRender.h"
#include "api/SampleLevel.h"
#include "api/VoiceScales.h"
#include "normalizer/SayAs.h"
#include "phonemes/PhonemeTable.h"
#include "reading/Passages.h"
#include "text/TextFolding.h"
#include "translator/Request.h"
#include "voices/VoiceRenderer.h"

namespace lofivox {

namespace {

constexpr char LineCut[] = "a line too long for the engine was cut at a pause or word break";

// Byte positions in order, each once.
std::vector<size_t> inOrder(std::vector<size_t> places) {
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

// Where the voice changes or silence is put: the passages of the reading path end there.
std::vector<size_t> readingCuts(const SsmlText& ssml) {
  std::vector<size_t> cuts;
  for (const ProsodyChange& change : ssml.prosody) cuts.push_back(change.at);
  for (const MarkupEvent& event : ssml.events) {
    if (event.kind == MarkupEventKind::Break) cuts.push_back(event.at);
  }
  return inOrder(std::move(cuts));
}

void planReading(MarkupPlan& plan, const RenderOptions& options, RenderResult& result) {
  const std::vector<size_t> cuts = readingCuts(plan.ssml);
  Reading reading = readText(plan.ssml.text, options, result.notices, cuts);
  plan.hasWords = true;
  plan.words = std::move(reading.words);
  plan.documentWords.reserve(plan.words.size());
  for (const WordPlace& w : plan.words) {
    WordPlace place{0, 0};
    documentRange(plan.ssml, w.textStart, w.textEnd, place.textStart, place.textEnd);
    plan.documentWords.push_back(place);
  }
  for (ReadingPassage& p : reading.passages) {
    MarkupPassage passage;
    passage.phonemes = std::move(p.phonemes);
    passage.stretchWords = std::move(p.segmentWords);
    passage.whQuestions = std::move(p.whQuestions);
    passage.start = plan.ssml.text.size();
    for (int word : passage.stretchWords) {
      if (word >= 0) {
        passage.start = plan.words[static_cast<size_t>(word)].textStart;
        break;
      }
    }
    plan.passages.push_back(std::move(passage));
  }
}

// With the letter rules alone there are no words to place the markup at: the text is cut at
// every place the markup marks, and each stretch read on its own (phoneme text as it is).
void planLetterRules(MarkupPlan& plan, RenderResult& result) {
  const SsmlText& ssml = plan.ssml;
  std::vector<size_t> cuts = readingCuts(ssml);
  for (const MarkupEvent& event : ssml.events) cuts.push_back(event.at);
  for (const PhonemeSpan& span : ssml.phonemes) {
    cuts.push_back(span.start);
    cuts.push_back(span.end);
  }
  cuts.push_back(0);
  cuts.push_back(ssml.text.size());
  cuts = inOrder(std::move(cuts));
  size_t span = 0;
  for (size_t k = 0; k + 1 < cuts.size(); ++k) {
    const size_t from = cuts[k], to = cuts[k + 1];
    while (span < ssml.phonemes.size() && ssml.phonemes[span].start < from) ++span;
    const bool written = span < ssml.phonemes.size() && ssml.phonemes[span].start == from;
    // "[[...]]": the phoneme text between the brackets.
    const std::string text = written ? ssml.text.substr(from + 2, to - from - 4)
                                     : foldEnglishText(ssml.text.substr(from, to - from));
    if (text.find_first_not_of(" \n") == std::string::npos) continue;
    size_t position = 0;
    while (position < text.size()) {
      const Passage passage =
          written ? nextPhoneticPassage(text, position) : nextEnglishPassage(text, position);
      if (passage.text.empty()) break;
      if (passage.cut && written) fail(result, LineCut);
      if (passage.cut && !written && result.warning.empty()) result.warning = LongWordWarning;
      MarkupPassage planned;
      planned.phonemes = written ? passage.text : passage.phonemes;
      planned.written = written;
      planned.start = from;
      plan.passages.push_back(std::move(planned));
    }
  }
}

// The engine request of a passage.
SpeakOutcome request(const MarkupPassage& passage, uint8_t (&buffer)[RequestBufferSize]) {
  if (passage.phonemes.find('\0') != std::string::npos) return SpeakOutcome::PhonemesRefused;
  if (passage.written) return makeRequest(passage.phonemes.c_str(), true, buffer);
  std::memcpy(buffer, passage.phonemes.data(), passage.phonemes.size());  // <= MaxRequestText
  buffer[passage.phonemes.size()] = TextEnd;
  return SpeakOutcome::Spoken;
}

// The classic voice's silence, handed out in pieces of at most this many samples.
constexpr uint8_t SilentSample = 128;
constexpr size_t SilenceBlock = 4096;
static_assert(SilenceBlock <= MaxPieceSamples, "a block of silence is one piece");

// The options a passage of this prosody is rendered with: the voice bytes and amplitude scaled.
RenderOptions prosodyOptions(const RenderOptions& options, const Prosody& prosody) {
  RenderOptions o = options;
  o.ssml = false;
  o.voice.speed = scaledSpeed(options.voice.speed, prosody.rate);
  // A rate in words per minute is scaled itself, held to the voice's range.
  if (options.wordsPerMinute > 0) {
    o.wordsPerMinute = scaledWordsPerMinute(options.wordsPerMinute, prosody.rate,
                                            fastestWordsPerMinute(options.voiceName));
  }
  o.voice.pitch = scaledPitch(options.voice.pitch, prosody.pitch);
  o.amplitude = scaledAmplitude(options.amplitude, prosody.volume);
  return o;
}

bool sameVoice(const RenderOptions& a, const RenderOptions& b, VoiceKind kind) {
  return a.voice.speed == b.voice.speed && a.wordsPerMinute == b.wordsPerMinute &&
         a.voice.pitch == b.voice.pitch && a.voice.mouth == b.voice.mouth &&
         a.voice.throat == b.voice.throat &&
         (kind == VoiceKind::Classic || a.amplitude == b.amplitude);
}

// A pause at the end of a passage: its entries make silence.
bool isPause(const PhonemeTiming& t) {
  return t.phoneme >= 0 && t.phoneme < PhonemeCount &&
         (mannerFlags(static_cast<uint8_t>(t.phoneme)) & Punctuation) != 0;
}

// A break replaces the pause before it: the passage's audio ends where its last pause begins.
void dropEndPause(PassageOutput& out, int64_t base) {
  size_t first = out.timings.size();
  while (first > 0 && isPause(out.timings[first - 1])) --first;
  if (first == out.timings.size()) return;
  const int64_t cut = out.timings[first].startSample;
  if (cut - base >= static_cast<int64_t>(out.samples)) return;
  out.samples = static_cast<size_t>(std::max<int64_t>(cut - base, 0));
  for (size_t i = first; i < out.timings.size(); ++i) {
    PhonemeTiming& t = out.timings[i];
    t.startSample = t.endSample = base + static_cast<int64_t>(out.samples);
    t.startMs = t.endMs = t.startSample * 1000.0 / SampleRateHz;
  }
}

// One markup rendering's own state: the engine carried on from passage to passage, the voice
// of the passage being spoken, and what the markup puts between passages.
class MarkupRendering {
 public:
  MarkupRendering(const MarkupPlan& plan, const RenderOptions& options, const PieceSink& sink,
                  const CancelToken* cancel, VoiceKind kind, RenderResult& result)
      : plan(plan), options(options), sink(sink), cancel(cancel), kind(kind), result(result) {
    result.format = sampleFormatOf(kind);
    width = bytesPerSample(result.format);
    std::fill(std::begin(silent), std::end(silent),
              width == 2 ? uint8_t{0} : SilentSample);  // 16-bit zeros in the clear voice
  }

  void run() {
    const std::vector<MarkupPassage>& passages = plan.passages;
    for (size_t k = 0; k < passages.size(); ++k) {
      if (isCancelled(cancel)) return stop(result, RenderStatus::Cancelled, CancelledMessage);
      if (!takeEvents(passages[k].start)) return;
      const size_t next = k + 1 < passages.size() ? passages[k + 1].start : SIZE_MAX;
      if (!speak(passages[k], static_cast<int>(k), next)) return;
    }
    if (!takeEvents(SIZE_MAX)) return;
    endVoice();
    // Marks at the very end come in a piece of no samples.
    placePending();
    if (!ready.empty()) handSilence(0, true);
  }

  int64_t samples() const { return delivered; }

 private:
  static double msAt(int64_t sample) { return sample * 1000.0 / SampleRateHz; }

  // The markup's events up to the text's byte `upTo`: marks wait for the word they stand
  // before, or are placed where a break's silence starts.
  bool takeEvents(size_t upTo) {
    const std::vector<MarkupEvent>& events = plan.ssml.events;
    for (; event < events.size() && events[event].at <= upTo; ++event) {
      const MarkupEvent& e = events[event];
      if (e.kind == MarkupEventKind::Mark) {
        pending.push_back({e.name, 0, 0});
        continue;
      }
      placePending();
      if (!handSilence(int64_t{e.breakMs} * SampleRateHz / 1000, false)) return false;
    }
    // Without words, a mark is where the next stretch starts.
    if (!plan.hasWords) placePending();
    return true;
  }

  void placePending() {
    for (MarkTiming& m : pending) ready.push_back({m.name, delivered, msAt(delivered)});
    pending.clear();
  }

  // Silence in the voice's format; the marks ready go with its first piece. The `last` piece,
  // of no samples, hands out the marks at the very end.
  bool handSilence(int64_t length, bool last) {
    if (length == 0 && ready.empty()) return true;
    do {
      if (isCancelled(cancel)) {
        stop(result, RenderStatus::Cancelled, CancelledMessage);
        return false;
      }
      const size_t n = static_cast<size_t>(std::min<int64_t>(length, SilenceBlock / width));
      const AudioPiece piece{silent,  n, result.format, delivered,
                             nullptr, 0, ready.data(),  ready.size()};
      const SinkReply reply = sink(piece);
      result.marks.insert(result.marks.end(), ready.begin(), ready.end());
      ready.clear();
      if (reply == SinkReply::Failed) {
        stop(result, RenderStatus::WriteFailed, WriteFailedMessage);
        return false;
      }
      delivered += static_cast<int64_t>(n);
      if (reply == SinkReply::Stop) {
        // Nothing was left to stop once the last piece was taken.
        if (!last) stop(result, RenderStatus::Cancelled, CancelledMessage);
        return false;
      }
      length -= static_cast<int64_t>(n);
    } while (length > 0);
    return true;
  }

  // The voice of a passage that starts at the text's byte `at`: made anew where the prosody
  // gives other voice bytes than the voice before.
  VoiceRenderer* voiceAt(size_t at) {
    const RenderOptions wanted = prosodyOptions(options, prosodyAt(plan.ssml, at));
    if (voice != nullptr && sameVoice(wanted, voiceOptions, kind)) return voice.get();
    endVoice();
    voiceOptions = wanted;
    framesFrom = result.frames.size();
    clearFramesFrom = result.clearFrames.size();
    const FrameRecord record{options.collectFrames ? &result.frames : nullptr,
                             options.collectFrames ? &result.clearFrames : nullptr};
    voice = makeVoiceRenderer(kind, voiceOptions, record);
    if (voice == nullptr) fail(result, "the clear voice is not in this build");
    return voice.get();
  }

  // A voice's chunks count on from those of the voices before it.
  void endVoice() {
    if (voice == nullptr) return;
    for (size_t i = framesFrom; i < result.frames.size(); ++i) result.frames[i].chunk += chunkBase;
    for (size_t i = clearFramesFrom; i < result.clearFrames.size(); ++i) {
      result.clearFrames[i].chunk += chunkBase;
    }
    chunkBase += voiceChunks;
    voiceChunks = 0;
    voice.reset();
  }

  // Passage `number`; `next` is where the next one starts, so that a break there is known.
  bool speak(const MarkupPassage& passage, int number, size_t next) {
    VoiceRenderer* v = voiceAt(passage.start);
    if (v == nullptr) return false;
    uint8_t buffer[RequestBufferSize];
    const SpeakOutcome outcome = request(passage, buffer);
    if (outcome != SpeakOutcome::Spoken) {
      fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                            : describe(outcome));
      return true;
    }
    PassageOutput out;
    const PassageWords words{plan.hasWords ? &passage.stretchWords : nullptr, &plan.documentWords,
                             &passage.whQuestions};
    voiceChunks += speakRequest(buffer, number, delivered, words, engine, *v, result, out);
    placeMarks(out);
    if (breakFollows(next)) dropEndPause(out, delivered);
    out.marks.insert(out.marks.begin(), ready.begin(), ready.end());
    ready.clear();
    // Another amplitude scales the classic voice's samples on their way out; the clear voice
    // scales its own.
    const int amplitude = std::clamp(voiceOptions.amplitude, 0, LargestAmplitude);
    const PieceSink scaled = [&](const AudioPiece& piece) {
      levelled.resize(piece.samples);
      result.clippedSamples += scaleLevel(piece.bytes, levelled.data(), piece.samples, amplitude);
      AudioPiece louder = piece;
      louder.bytes = levelled.data();
      return sink(louder);
    };
    const bool level = amplitude == NormalAmplitude || kind == VoiceKind::Clear;
    int64_t handed = 0;
    const bool goOn =
        deliver(out, *v, delivered, options, level ? sink : scaled, cancel, result, handed);
    v->endPassage();
    delivered += handed;
    return goOn;
  }

  // Marks before a word of the passage sound where the word starts.
  void placeMarks(PassageOutput& out) {
    if (!plan.hasWords) return;
    const std::vector<MarkupEvent>& events = plan.ssml.events;
    for (const PhonemeTiming& t : out.timings) {
      if (t.word < 0) continue;
      const size_t at = plan.words[static_cast<size_t>(t.word)].textStart;
      for (const MarkTiming& m : pending) out.marks.push_back({m.name, t.startSample, t.startMs});
      pending.clear();
      for (; event < events.size() && events[event].at <= at; ++event) {
        if (events[event].kind != MarkupEventKind::Mark) break;  // never inside a passage
        out.marks.push_back({events[event].name, t.startSample, t.startMs});
      }
    }
  }

  // Whether a break stands between the passage just spoken and the next, at `next` or before.
  bool breakFollows(size_t next) const {
    const std::vector<MarkupEvent>& events = plan.ssml.events;
    for (size_t e = event; e < events.size() && events[e].at <= next; ++e) {
      if (events[e].kind == MarkupEventKind::Break) return true;
    }
    return false;
  }

  const MarkupPlan& plan;
  const RenderOptions& options;
  const PieceSink& sink;
  const CancelToken* cancel;
  const VoiceKind kind;
  RenderResult& result;
  PhonemeEngine engine;  // the program-start state, carried on from passage to passage
  std::unique_ptr<VoiceRenderer> voice;
  RenderOptions voiceOptions;                  // the options `voice` was made with
  int voiceChunks = 0;                         // chunks `voice` took
  int chunkBase = 0;                           // chunks of the voices before it
  size_t framesFrom = 0, clearFramesFrom = 0;  // its first frame rows
  int64_t delivered = 0;                       // samples handed to the sink
  size_t event = 0;                            // the markup's next event
  std::vector<MarkTiming> pending;             // marks waiting for their word
  std::vector<MarkTiming> ready;               // marks placed, waiting for their piece
  std::vector<uint8_t> levelled;
  size_t width = 1;  // bytes per sample
  uint8_t silent[SilenceBlock];
};

}  // namespace

MarkupPlan planMarkup(std::string_view markup, const RenderOptions& options, RenderResult& result) {
  MarkupPlan plan;
  plan.ssml = readSsml(markup, sayAsText);
  if (!plan.ssml.ok) {
    fail(result, plan.ssml.error);
    return plan;
  }
  result.notices.insert(result.notices.end(), plan.ssml.notices.begin(), plan.ssml.notices.end());
  if (options.rulesOnly) {
    planLetterRules(plan, result);
  } else {
    planReading(plan, options, result);
  }
  return plan;
}

RenderResult renderMarkup(std::string_view markup, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel) {
  RenderResult result;
  VoiceKind kind = VoiceKind::Classic;
  parseVoiceKind(options.voiceName, kind);  // renderPieces has checked it
  result.format = sampleFormatOf(kind);
  const MarkupPlan plan = planMarkup(markup, options, result);
  if (!plan.ssml.ok) return result;
  MarkupRendering rendering(plan, options, sink, cancel, kind, result);
  rendering.run();
  result.samples = rendering.samples();
  return result;
}

}  // namespace lofivox
