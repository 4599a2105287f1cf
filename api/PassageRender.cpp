// A passage through the engine and a voice, its timings from each chunk, its audio in pieces.
#include "api/PassageRender.h"

#include <algorithm>
#include <cstring>

#include "phonemes/Chunk.h"
#include "phonemes/PhonemeTable.h"
#include "voices/classic/ClassicRenderer.h"
#include "voices/clear/ClearRenderer.h"

namespace lofivox {

// Turns one passage's phoneme buffer into samples, timings and sink pieces. A caller makes a
// voice, has speakRequest run the buffer through the engine and feed the voice chunk by chunk,
// then calls deliver to cut the audio the voice holds into pieces. PassageOutput carries the
// timings and length between the two steps, and `base` shifts passage positions to positions in
// the whole rendering. Both steps report through the same RenderResult, where a stop overrides an
// earlier text problem but not the reverse. An unknown voice kind gives null here.
std::unique_ptr<VoiceRenderer> makeVoiceRenderer(VoiceKind kind, const RenderOptions& options,
                                                 FrameRecord record) {
  switch (kind) {
    case VoiceKind::Classic: {
      // The classic voice takes a rate through its speed byte.
      Voice voice = options.voice;
      // Zero or a negative rate leaves the speed byte of options.voice in force.
      if (options.wordsPerMinute > 0) voice.speed = speedForWordsPerMinute(options.wordsPerMinute);
      return makeClassicRenderer(voice, record);
    }
    case VoiceKind::Clear:
      return clear::makeClearRenderer(options, record);
  }
  return nullptr;
}

namespace {

// The reading's finding on how the question a chunk belongs to ends: one asked with who,
// what, where, ... falls; `questions` counts the "?" of the passage's chunks before it.
void markWhQuestion(const PassageWords& words, int questions, RenderChunk& chunk) {
  if (chunk.phraseEnd != PhraseEnd::Question || words.whQuestions == nullptr) return;
  // A question beyond the end of the list keeps its plain Question ending.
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
  // An entry whose name is empty is listed as "*", so a timing's name is not blank.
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
  // Words are numbered over the whole input while `places` may begin later: with firstPlace 40,
  // word 42 is at index 2, and word 39 has no place here. On each early return the timing keeps
  // its default word and byte range.
  if (word < 0 || static_cast<size_t>(word) < words.firstPlace) return;
  const size_t place = static_cast<size_t>(word) - words.firstPlace;
  if (place >= words.places->size()) return;
  timing.word = word;
  timing.textStart = static_cast<int64_t>((*words.places)[place].textStart);
  timing.textEnd = static_cast<int64_t>((*words.places)[place].textEnd);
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
    // The spans count from the passage's start; adding `base` makes them samples of the whole
    // rendering.
    timing.startSample = base + spans[k].start;
    timing.endSample = base + spans[k].end;
    timing.startMs = milliseconds(timing.startSample);
    timing.endMs = milliseconds(timing.endSample);
    placeInWord(words, chunk.stretch[k], timing);
    out.timings.push_back(std::move(timing));
  }
}

std::string refusalMessage(const PhonemeInput& input, int passage) {
  std::string message = describeRefusedPhonemes(input);
  if (passage > 0) message += " of line " + std::to_string(passage + 1);
  return message;
}

}  // namespace

bool isCancelled(const CancelToken* cancel) {
  return cancel != nullptr && cancel->cancelled();
}

size_t bytesPerSample(SampleFormat format) {
  return format == SampleFormat::S16LE ? 2 : 1;
}

void stop(RenderResult& result, RenderStatus status, const std::string& error) {
  result.ok = false;
  result.status = status;
  result.error = error;
}

void fail(RenderResult& result, const std::string& error) {
  if (result.ok) {
    // The text is kept only while the result is still ok, so neither an earlier problem nor a stop
    // is overwritten.
    result.error = error;
    result.status = RenderStatus::TextProblem;
  }
  result.ok = false;
}

int speakRequest(const uint8_t (&buffer)[RequestBufferSize], int number, int64_t base,
                 const PassageWords& words, PhonemeEngine& engine, VoiceRenderer& voice,
                 RenderResult& result, PassageOutput& out) {
  // The buffer must contain a TextEnd: without one memchr returns null and the length computed
  // below is meaningless.
  const uint8_t* end = static_cast<const uint8_t*>(std::memchr(buffer, TextEnd, sizeof buffer));
  result.phonemes.emplace_back(reinterpret_cast<const char*>(buffer), end - buffer);
  voice.beginPassage(base);
  setInput(engine, buffer);
  int chunks = 0;
  if (preparePhonemes(engine)) {
    ChunkCursor cursor;
    RenderChunk chunk;
    EntrySpan spans[RenderChunkSize];
    int questions = 0;
    while (nextChunk(engine.list, cursor, chunk)) {
      // The chunk is marked before its own "?" are counted, because `questions` is the index of
      // its finding: the first question reads entry 0, the next entry 1.
      markWhQuestion(words, questions, chunk);
      questions += questionMarks(chunk);
      voice.speakChunk(chunk, spans);
      collectTimings(chunk, spans, number, base, words, out);
      ++chunks;
    }
  } else {
    // A refused passage yields no chunks but does not end the rendering here; the caller sees it
    // through the result.
    fail(result, refusalMessage(engine.input, number));
  }
  out.samples = voice.passageLength();
  return chunks;
}

bool deliver(const PassageOutput& out, VoiceRenderer& voice, int64_t base,
             const RenderOptions& options, const PieceSink& sink, const CancelToken* cancel,
             RenderResult& result, int64_t& delivered) {
  // A passage with timings or marks but no samples still goes on, as one piece of length zero, so
  // that they reach the sink.
  if (out.samples == 0 && out.timings.empty() && out.marks.empty()) return true;
  // Both divisions round up. If MaxPieceSamples were 1000, 2500 samples would make 3 parts of
  // length 834, handed out as 834, 834 and 832 rather than 1000, 1000 and 500.
  const size_t count = (out.samples + MaxPieceSamples - 1) / MaxPieceSamples;
  const size_t parts = count == 0 ? 1 : count;
  const size_t length = (out.samples + parts - 1) / parts;
  size_t t = 0, m = 0;
  for (size_t part = 0; part < parts; ++part) {
    // Cancelling is checked between pieces only; the first piece goes out without a check here.
    if (part > 0 && isCancelled(cancel)) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      return false;
    }
    const size_t from = part * length;
    const size_t to = part + 1 == parts ? out.samples : std::min(out.samples, from + length);
    const bool last = part + 1 == parts;
    const int64_t end = base + static_cast<int64_t>(to);
    // `t` and `m` run on across the parts, so each entry goes out once; this relies on timings and
    // marks being in order of their start.
    size_t t0 = t, m0 = m;
    while (t < out.timings.size() && (last || out.timings[t].startSample < end)) ++t;
    while (m < out.marks.size() && (last || out.marks[m].sample < end)) ++m;
    const uint8_t* bytes = voice.passageSamples(from, to);
    // The piece points into the vectors of `out` instead of owning copies, so those must stay
    // unchanged while the sink runs.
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
      // A piece the sink failed on is not counted in `delivered`, and its timings and marks stay
      // out of the result.
      stop(result, RenderStatus::WriteFailed, WriteFailedMessage);
      return false;
    }
    // A piece answered with Stop was taken: it counts, and nothing more follows it.
    delivered += static_cast<int64_t>(to - from);
    if (options.collectTimings) {
      for (size_t i = t0; i < t; ++i) result.timings.push_back(out.timings[i]);
    }
    for (size_t i = m0; i < m; ++i) result.marks.push_back(out.marks[i]);
    if (reply == SinkReply::Stop) {
      stop(result, RenderStatus::Cancelled, CancelledMessage);
      return false;
    }
  }
  return true;
}

}  // namespace lofivox
