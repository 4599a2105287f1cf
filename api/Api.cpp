// The library API: whole texts passage by passage into WAV images or sample streams, each
// rendering on a phoneme engine and a voice of its own, with timings and frames collected
// from each chunk.
#include <algorithm>
#include <cstring>
#include <memory>

#include "api/MarkupRender.h"
#include "api/SampleLevel.h"
#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "phonemes/PhonemeTable.h"
#include "reading/Passages.h"
#include "reading/ReadingPath.h"
#include "sound/WaveHeader.h"
#include "text/TextFolding.h"
#include "translator/Request.h"
#include "voices/VoiceRenderer.h"
#include "voices/classic/ClassicRenderer.h"
#include "voices/classic/WaveImage.h"
#include "voices/clear/ClearRenderer.h"

namespace lofivox {

namespace {

// The voice of a rendering, chosen once by its kind; null when the build has no such voice.
std::unique_ptr<VoiceRenderer> makeVoiceRenderer(VoiceKind kind, const RenderOptions& options,
                                                 FrameRecord record) {
  switch (kind) {
    case VoiceKind::Classic: {
      // The classic voice takes a rate through its speed byte.
      Voice voice = options.voice;
      if (options.wordsPerMinute > 0) voice.speed = speedForWordsPerMinute(options.wordsPerMinute);
      return makeClassicRenderer(voice, record);
    }
    case VoiceKind::Clear:
      return clear::makeClearRenderer(options, record);
  }
  return nullptr;
}

// What one passage hands out: the timings and marks of its entries, in samples of the whole
// rendering, beside the samples its voice holds.
struct PassageOutput {
  size_t samples = 0;
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
};

// The words a passage's entries say, on the reading path: the input word of each of the
// passage's blank-separated stretches, and the input words' places; null on the letter rules'
// path and for phoneme text, which keep no words.
struct PassageWords {
  const std::vector<int>* stretchWords = nullptr;
  const std::vector<WordPlace>* places = nullptr;
  const std::vector<uint8_t>* whQuestions = nullptr;  // the passage's "?": 1 asks with a wh-word
};

// The reading's finding on how the question a chunk belongs to ends: one asked with who,
// what, where, ... falls; `questions` counts the "?" of the passage's chunks before it.
void markWhQuestion(const PassageWords& words, int questions, RenderChunk& chunk) {
  if (chunk.phraseEnd != PhraseEnd::Question || words.whQuestions == nullptr) return;
  if (static_cast<size_t>(questions) >= words.whQuestions->size()) return;
  if ((*words.whQuestions)[static_cast<size_t>(questions)] != 0) {
    chunk.phraseEnd = PhraseEnd::WhQuestion;
  }
}

int questionMarks(const RenderChunk& chunk) {
  int marks = 0;
  for (int k = 0; k < chunk.count; ++k) marks += chunk.phoneme[k] == ph::Question;
  return marks;
}

std::string nameOf(uint8_t p) {
  const char* name = phonemeName(p);
  return *name ? name : "*";
}

double milliseconds(int64_t samples) {
  return samples * 1000.0 / SampleRateHz;
}

// The input word of an entry that says the passage's stretch `stretch` (-1: a pause or mark).
void placeInWord(const PassageWords& words, int stretch, PhonemeTiming& timing) {
  if (words.stretchWords == nullptr || stretch < 0) return;
  if (static_cast<size_t>(stretch) >= words.stretchWords->size()) return;
  const int word = (*words.stretchWords)[static_cast<size_t>(stretch)];
  if (word < 0 || static_cast<size_t>(word) >= words.places->size()) return;
  timing.word = word;
  timing.textStart = static_cast<int64_t>((*words.places)[static_cast<size_t>(word)].textStart);
  timing.textEnd = static_cast<int64_t>((*words.places)[static_cast<size_t>(word)].textEnd);
}

// The pieces handed to sinks carry their timings always, so they are collected always.
void collectTimings(const RenderChunk& chunk, const EntrySpan* spans, int passage, int64_t base,
                    const PassageWords& words, PassageOutput& out) {
  for (int k = 0; k < chunk.count; ++k) {
    PhonemeTiming timing;
    timing.name = nameOf(chunk.phoneme[k]);
    timing.phoneme = chunk.phoneme[k];
    timing.stress = chunk.stress[k];
    timing.piece = passage;
    timing.startSample = base + spans[k].start;
    timing.endSample = base + spans[k].end;
    timing.startMs = milliseconds(timing.startSample);
    timing.endMs = milliseconds(timing.endSample);
    placeInWord(words, chunk.stretch[k], timing);
    out.timings.push_back(std::move(timing));
  }
}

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

// Hands one passage's audio to the sink in pieces of at most MaxPieceSamples, of nearly equal
// length, each with the timings and marks that start in it (those at or past the end go with
// the last). False when the rendering is to stop; `delivered` counts the samples handed out.
bool deliver(const PassageOutput& out, VoiceRenderer& voice, int64_t base,
             const RenderOptions& options, const PieceSink& sink, const CancelToken* cancel,
             RenderResult& result, int64_t& delivered) {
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
    const uint8_t* bytes = voice.passageSamples(from, to);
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

std::string refusalMessage(const PhonemeInput& input, int passage) {
  std::string message = describeRefusedPhonemes(input);
  if (passage > 0) message += " of line " + std::to_string(passage + 1);
  return message;
}

// The engine request of one passage: English passages come translated already.
SpeakOutcome request(const Passage& passage, bool phonetic, uint8_t (&buffer)[RequestBufferSize]) {
  if (passage.text.find('\0') != std::string::npos) return SpeakOutcome::PhonemesRefused;
  if (phonetic) return makeRequest(passage.text.c_str(), true, buffer);
  std::memcpy(buffer, passage.phonemes.data(),
              passage.phonemes.size());  // at most MaxRequestText bytes
  buffer[passage.phonemes.size()] = TextEnd;
  return SpeakOutcome::Spoken;
}

Passage nextPassage(std::string_view text, size_t& position, bool phonetic) {
  return phonetic ? nextPhoneticPassage(text, position) : nextEnglishPassage(text, position);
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

// Where the passages of a rendering come from: the reading path's plan, or the text cut here
// (the letter rules alone, or phoneme text).
struct PassageSource {
  const Reading* plan = nullptr;  // null: `folded` is cut passage by passage
  size_t planned = 0;             // the plan's next passage
  std::string folded;
  size_t position = 0;
  bool first = true;
};

// The next passage, with the words of the plan's passage set for the timings; false once the
// text is done.
bool takePassage(PassageSource& source, const RenderOptions& options, PassageWords& words,
                 RenderResult& result, Passage& passage) {
  if (source.plan != nullptr) {
    if (source.planned >= source.plan->passages.size()) return false;
    const ReadingPassage& planned = source.plan->passages[source.planned++];
    passage.phonemes = planned.phonemes;
    words.stretchWords = &planned.segmentWords;
    words.whQuestions = &planned.whQuestions;
    return true;
  }
  if (!source.first && source.position >= source.folded.size()) return false;
  passage = nextPassage(source.folded, source.position, options.phonetic);
  if (!source.first && passage.text.empty()) return false;
  source.first = false;
  if (passage.cut && options.phonetic) {
    fail(result, "a line too long for the engine was cut at a pause or word break");
  }
  if (passage.cut && !options.phonetic && result.warning.empty()) result.warning = LongWordWarning;
  return true;
}

// One rendering's own state: its phoneme engine and its voice, and where it stands.
struct Rendering {
  PhonemeEngine engine;  // the program-start state, carried on from passage to passage
  std::unique_ptr<VoiceRenderer> voice;
  PassageWords words;
  int passage = 0;         // passages taken so far
  int64_t sampleBase = 0;  // samples handed to the sink before the current passage
};

// The next passage of text through the phoneme engine and the voice. False once the text is
// done (nothing was rendered then).
bool renderNextPassage(PassageSource& source, const RenderOptions& options, Rendering& r,
                       RenderResult& result, PassageOutput& out) {
  Passage passage;
  if (!takePassage(source, options, r.words, result, passage)) return false;
  uint8_t buffer[RequestBufferSize];
  const SpeakOutcome outcome = request(passage, options.phonetic, buffer);
  const int number = r.passage++;
  if (outcome != SpeakOutcome::Spoken) {
    fail(result, outcome == SpeakOutcome::PhonemesRefused ? "phoneme text refused: NUL byte"
                                                          : describe(outcome));
    return true;
  }
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
  result.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
  r.voice->beginPassage(r.sampleBase);
  setInput(r.engine, buffer);
  if (preparePhonemes(r.engine)) {
    ChunkCursor cursor;
    RenderChunk chunk;
    EntrySpan spans[RenderChunkSize];
    int questions = 0;
    while (nextChunk(r.engine.list, cursor, chunk)) {
      markWhQuestion(r.words, questions, chunk);
      questions += questionMarks(chunk);
      r.voice->speakChunk(chunk, spans);
      collectTimings(chunk, spans, number, r.sampleBase, r.words, out);
    }
  } else {
    fail(result, refusalMessage(r.engine.input, number));
  }
  out.samples = r.voice->passageLength();
  return true;
}

}  // namespace

RenderResult renderPieces(std::string_view text, const RenderOptions& options,
                          const PieceSink& givenSink, const CancelToken* cancel) {
  RenderResult result;
  std::string problem;
  VoiceKind kind = VoiceKind::Classic;
  if (!checkOptions(options, &problem) || !parseVoiceKind(options.voiceName, kind)) {
    stop(result, RenderStatus::InvalidOptions, problem);
    return result;
  }
  if (options.ssml) return renderMarkup(text, options, givenSink, cancel);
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
  // English goes through the reading path, the rest is cut here passage by passage.
  const bool reading = !options.phonetic && !options.rulesOnly;
  Reading plan;
  if (reading) plan = readText(text, options, result.notices);
  PassageSource source;
  source.plan = reading ? &plan : nullptr;
  if (!reading) source.folded = options.phonetic ? std::string(text) : foldEnglishText(text);
  r.words.places = reading ? &plan.words : nullptr;
  PassageOutput out;
  for (;;) {
    if (isCancelled(cancel)) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      break;
    }
    out.timings.clear();
    out.marks.clear();
    out.samples = 0;
    if (!renderNextPassage(source, options, r, result, out)) break;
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
