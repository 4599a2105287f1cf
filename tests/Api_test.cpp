// Tests of the library API: pieces and their timings, cancel, value limits, and renderings that
// do not depend on what ran before them.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox.h"
#include "lofivox/lofivox_c.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeParser.h"
#include "voices/classic/ClassicState.h"
#include "voices/classic/FrameBuilder.h"

// Memory that runs out on purpose: while `allocationsLeft` is positive, each allocation
// counts it down, and the one that reaches zero throws std::bad_alloc.
std::atomic<int> allocationsLeft{0};

// The replacements pair malloc with free themselves; GCC, seeing a library deallocation
// inlined into them, takes that for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
  if (allocationsLeft.load() > 0 && allocationsLeft.fetch_sub(1) == 1) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace lofivox {
namespace {

// A run-on sentence that the engine takes as a few long pieces (the longest over 6 s).
const char Paragraph[] =
    "The quick brown fox jumps over the lazy dog and keeps on running through the fields "
    "and the woods and over the hills without a pause for breath until the sun goes down "
    "behind the mountains and the stars come out one by one over the quiet valley where "
    "the river runs. Then it rests.";

struct Received {
  std::vector<uint8_t> bytes;
  std::vector<AudioPiece> pieces;                   // pointers not kept valid: counts only
  std::vector<std::vector<PhonemeTiming>> timings;  // each piece's own
};

RenderResult receive(std::string_view text, const RenderOptions& options, Received& got,
                     const CancelToken* cancel = nullptr) {
  return renderPieces(
      text, options,
      [&](const AudioPiece& piece) {
        got.bytes.insert(got.bytes.end(), piece.bytes, piece.bytes + piece.samples);
        got.pieces.push_back(piece);
        got.timings.emplace_back(piece.timings, piece.timings + piece.timingCount);
        return SinkReply::Continue;
      },
      cancel);
}

std::vector<uint8_t> payload(const std::vector<uint8_t>& image) {
  return std::vector<uint8_t>(image.begin() + 44, image.end());
}

bool sameTiming(const PhonemeTiming& a, const PhonemeTiming& b) {
  return a.name == b.name && a.phoneme == b.phoneme && a.stress == b.stress && a.piece == b.piece &&
         a.startSample == b.startSample && a.endSample == b.endSample;
}

TEST(PiecesTest, ShortPiecesCarryTheTimingsThatStartInThem) {
  RenderOptions options;
  options.collectTimings = true;
  Received got;
  const RenderResult result = receive(Paragraph, options, got);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.status, RenderStatus::Ok);
  ASSERT_GT(result.phonemes.size(), 1u);
  ASSERT_GT(got.pieces.size(), 20u);

  RenderResult whole;
  EXPECT_EQ(got.bytes, payload(renderWave(Paragraph, options, &whole)));
  EXPECT_EQ(result.samples, static_cast<int64_t>(got.bytes.size()));

  int64_t next = 0;
  std::vector<PhonemeTiming> joined;
  for (size_t i = 0; i < got.pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const AudioPiece& p = got.pieces[i];
    EXPECT_LE(p.samples, MaxPieceSamples);
    EXPECT_GT(p.samples, 0u);
    EXPECT_EQ(p.firstSample, next);
    EXPECT_EQ(p.format, SampleFormat::U8);
    next += static_cast<int64_t>(p.samples);
    for (const PhonemeTiming& t : got.timings[i]) {
      EXPECT_GE(t.startSample, p.firstSample);
      // Only an entry of no sound at the very end of the engine's passage may start at its end.
      if (t.startSample >= next) {
        EXPECT_EQ(t.startSample, t.endSample);
      }
      joined.push_back(t);
    }
  }
  ASSERT_EQ(joined.size(), result.timings.size());
  ASSERT_EQ(joined.size(), whole.timings.size());
  for (size_t i = 0; i < joined.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(sameTiming(joined[i], result.timings[i]));
    EXPECT_TRUE(sameTiming(joined[i], whole.timings[i]));
  }
}

TEST(PiecesTest, TimingsInPiecesEvenWhenTheResultKeepsNone) {
  Received got;
  const std::string text = "Hello there.";
  const RenderResult result = receive(text, RenderOptions{}, got);
  EXPECT_TRUE(result.timings.empty());
  size_t timings = 0, placed = 0;
  for (const auto& piece : got.timings) {
    for (const PhonemeTiming& t : piece) {
      ++timings;
      if (t.word < 0) continue;
      // The reading path's word offsets come with the pieces.
      ++placed;
      EXPECT_GE(t.textStart, 0);
      EXPECT_LE(t.textEnd, static_cast<int64_t>(text.size()));
    }
  }
  EXPECT_GT(timings, 5u);
  EXPECT_GT(placed, 5u);
}

// The clear voice's 16-bit samples come in the same short pieces, two bytes each.
TEST(PiecesTest, ClearVoicePiecesAreShortAndWhole) {
  RenderOptions options;
  options.voiceName = "clear";
  std::vector<uint8_t> bytes;
  size_t largest = 0;
  const RenderResult result = renderPieces(Paragraph, options, [&](const AudioPiece& p) {
    EXPECT_EQ(p.format, SampleFormat::S16LE);
    bytes.insert(bytes.end(), p.bytes, p.bytes + 2 * p.samples);
    largest = std::max(largest, p.samples);
    return SinkReply::Continue;
  });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_LE(largest, MaxPieceSamples);
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), 2 * result.samples);
  EXPECT_EQ(bytes, payload(renderWave(Paragraph, options)));
}

TEST(PiecesTest, SampleSinkGetsTheSameAudioInShortPieces) {
  std::vector<uint8_t> streamed;
  size_t largest = 0;
  const RenderResult result =
      renderStream(Paragraph, RenderOptions{}, [&](const uint8_t* s, size_t n) {
        streamed.insert(streamed.end(), s, s + n);
        largest = std::max(largest, n);
        return true;
      });
  EXPECT_TRUE(result.ok);
  EXPECT_LE(largest, MaxPieceSamples);
  EXPECT_EQ(streamed, payload(renderWave(Paragraph, RenderOptions{})));
}

// SSML: each mark goes out with the piece that starts at it; breaks come as short pieces.
TEST(PiecesTest, MarksTravelWithThePieceThatStartsAtThem) {
  RenderOptions options;
  options.ssml = true;
  std::vector<MarkTiming> marks;
  std::vector<int64_t> starts;
  size_t largest = 0;
  const RenderResult result = renderPieces(
      "<speak>Hello <mark name=\"a\"/>there.<break time=\"1s\"/>"
      "<mark name=\"b\"/>Bye.<mark name=\"end\"/></speak>",
      options, [&](const AudioPiece& p) {
        largest = std::max(largest, p.samples);
        for (size_t i = 0; i < p.markCount; ++i) {
          marks.push_back(p.marks[i]);
          starts.push_back(p.firstSample);
        }
        return SinkReply::Continue;
      });
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_LE(largest, MaxPieceSamples);
  ASSERT_EQ(marks.size(), 3u);
  ASSERT_EQ(result.marks.size(), 3u);
  const char* names[] = {"a", "b", "end"};
  for (size_t i = 0; i < marks.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(marks[i].name, names[i]);
    EXPECT_EQ(marks[i].sample, result.marks[i].sample);
    EXPECT_EQ(starts[i], marks[i].sample);
  }
  EXPECT_EQ(marks[2].sample, result.samples);
}

TEST(CancelTest, MarkupStopsWithinOnePieceToo) {
  RenderOptions options;
  options.ssml = true;
  int calls = 0;
  const RenderResult result = renderPieces(
      "<speak>One.<break time=\"5s\"/>Two.</speak>", options,
      [&](const AudioPiece&) { return ++calls == 3 ? SinkReply::Stop : SinkReply::Continue; });
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(result.status, RenderStatus::Cancelled);
  EXPECT_EQ(result.error, "the rendering was cancelled");
}

// Former bug: the sample output's pending values carried over from one rendering to the next,
// so the same text could sound different after another one.
TEST(RenderTest, ResultDoesNotDependOnWhatRanBefore) {
  RenderOptions other;
  other.voice.speed = 100;
  other.voice.pitch = 30;
  const std::vector<uint8_t> first = renderWave("What?", RenderOptions{});
  renderWave("tsk tsk", other);  // ends on noise: the pending samples are not silence
  EXPECT_EQ(renderWave("What?", RenderOptions{}), first);
  // The engine's stages driven directly, as a tool might, keep their state in values of the
  // tool's own.
  PhonemeEngine engine;
  ClassicState voice;
  setInput(engine, reinterpret_cast<const uint8_t*>("KAET\x9B"));
  beginPassage(voice);
  ASSERT_TRUE(preparePhonemes(engine));
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(engine.list, cursor, chunk)) renderChunk(voice, chunk);
  EXPECT_GT(voice.output.position, 0);
  EXPECT_EQ(renderWave("What?", RenderOptions{}), first);
}

// ---- Cancel and stop.

TEST(CancelTest, SinkRepliesEndTheRenderingAfterOnePiece) {
  struct Case {
    SinkReply reply;
    RenderStatus status;
    const char* error;
    bool taken;  // the piece that was answered counts in the result
  };
  const Case cases[] = {
      {SinkReply::Stop, RenderStatus::Cancelled, "the rendering was cancelled", true},
      {SinkReply::Failed, RenderStatus::WriteFailed, "the audio could not be written", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reply));
    int calls = 0;
    size_t first = 0;
    const RenderResult result = renderPieces(Paragraph, RenderOptions{}, [&](const AudioPiece& p) {
      if (++calls == 1) first = p.samples;
      return c.reply;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.error, c.error);
    EXPECT_GT(first, 0u);
    EXPECT_EQ(result.samples, c.taken ? static_cast<int64_t>(first) : 0);
  }
}

// The clear voice speaks a passage as its audio is handed out; a rendering stopped within it
// still collects the track of that whole passage, as the rendering stopped there gave it.
TEST(CancelTest, ClearVoiceStoppedWithinAPieceKeepsItsTrack) {
  RenderOptions options;
  options.voiceName = "clear";
  options.collectFrames = true;
  const RenderResult whole =
      renderPieces(Paragraph, options, [](const AudioPiece&) { return SinkReply::Continue; });
  ASSERT_TRUE(whole.ok) << whole.error;
  int calls = 0;
  const RenderResult stopped = renderPieces(Paragraph, options, [&](const AudioPiece&) {
    return ++calls == 2 ? SinkReply::Stop : SinkReply::Continue;
  });
  EXPECT_EQ(stopped.status, RenderStatus::Cancelled);
  ASSERT_FALSE(stopped.clearFrames.empty());
  ASSERT_LT(stopped.clearFrames.size(), whole.clearFrames.size());
  EXPECT_GT(stopped.clearFrames.back().sample, stopped.samples);
  for (size_t i = 0; i < stopped.clearFrames.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stopped.clearFrames[i].chunk, whole.clearFrames[i].chunk);
    EXPECT_EQ(stopped.clearFrames[i].sample, whole.clearFrames[i].sample);
    EXPECT_EQ(stopped.clearFrames[i].f0, whole.clearFrames[i].f0);
  }
}

TEST(CancelTest, LegacySinkThatFailsIsAWriteFailure) {
  const RenderResult result =
      renderStream("Hello.", RenderOptions{}, [](const uint8_t*, size_t) { return false; });
  EXPECT_EQ(result.status, RenderStatus::WriteFailed);
  EXPECT_EQ(result.error, "the audio could not be written");
}

TEST(CancelTest, TokenCancelledFromAnotherThreadStopsWithinOnePiece) {
  CancelToken token;
  std::mutex m;
  std::condition_variable changed;
  bool firstPieceSeen = false;
  std::thread canceller([&] {
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [&] { return firstPieceSeen; });
    token.cancel();
    changed.notify_all();
  });
  int calls = 0;
  const RenderResult result = renderPieces(
      Paragraph, RenderOptions{},
      [&](const AudioPiece&) {
        ++calls;
        std::unique_lock<std::mutex> lock(m);
        firstPieceSeen = true;
        changed.notify_all();
        changed.wait(lock, [&] { return token.cancelled(); });
        return SinkReply::Continue;
      },
      &token);
  canceller.join();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(result.status, RenderStatus::Cancelled);
  EXPECT_EQ(result.error, "the rendering was cancelled");
  EXPECT_GT(result.samples, 0);
  EXPECT_LE(result.samples, static_cast<int64_t>(MaxPieceSamples));
}

TEST(CancelTest, CancelledTokenRendersNothingUntilReset) {
  CancelToken token;
  token.cancel();
  RenderResult result;
  const std::vector<uint8_t> image = renderWave("Hello.", RenderOptions{}, &result, &token);
  EXPECT_EQ(result.status, RenderStatus::Cancelled);
  EXPECT_EQ(image.size(), 44u);
  token.reset();
  renderWave("Hello.", RenderOptions{}, &result, &token);
  EXPECT_EQ(result.status, RenderStatus::Ok);
}

// A cancel wins over a text problem met before it.
TEST(CancelTest, CancelAfterATextProblemSaysCancelled) {
  RenderOptions options;
  options.phonetic = true;
  const RenderResult result =
      renderPieces("X\nKAET\nDOHG", options, [](const AudioPiece&) { return SinkReply::Stop; });
  EXPECT_EQ(result.status, RenderStatus::Cancelled);
}

// ---- Value limits: one checker for the library and the command line.

TEST(LimitsTest, ValuesOutsideTheirLimitsAreRefusedBeforeRendering) {
  struct Case {
    const char* name;
    void (*set)(RenderOptions&);
    const char* error;
  };
  const Case cases[] = {
      {"speed 0", [](RenderOptions& o) { o.voice.speed = 0; },
       "speed must be from 1 to 255, not 0"},
      {"amplitude 201", [](RenderOptions& o) { o.amplitude = 201; },
       "amplitude must be from 0 to 200, not 201"},
      {"amplitude -1", [](RenderOptions& o) { o.amplitude = -1; },
       "amplitude must be from 0 to 200, not -1"},
      {"unknown voice", [](RenderOptions& o) { o.voiceName = "robot"; },
       "there is no voice 'robot'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions options;
    c.set(options);
    std::string error;
    EXPECT_FALSE(checkOptions(options, &error));
    EXPECT_EQ(error, c.error);
    bool called = false;
    const RenderResult result = renderPieces("Hello.", options, [&](const AudioPiece&) {
      called = true;
      return SinkReply::Continue;
    });
    EXPECT_FALSE(called);
    EXPECT_EQ(result.status, RenderStatus::InvalidOptions);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(play("Hello.", options).status, RenderStatus::InvalidOptions);
  }
}

TEST(LimitsTest, EveryValueHasItsLimitsAndItsNormalIsTheDefault) {
  const std::vector<ValueLimits> limits = valueLimits("classic");
  ASSERT_EQ(limits.size(), 5u);
  const RenderOptions defaults;
  const int normals[] = {defaults.voice.speed, defaults.voice.pitch, defaults.voice.mouth,
                         defaults.voice.throat, defaults.amplitude};
  for (size_t i = 0; i < limits.size(); ++i) {
    SCOPED_TRACE(limits[i].name);
    EXPECT_EQ(limits[i].normal, normals[i]);
    EXPECT_TRUE(checkValue("classic", limits[i].name, limits[i].minimum));
    EXPECT_TRUE(checkValue("classic", limits[i].name, limits[i].maximum));
    EXPECT_FALSE(checkValue("classic", limits[i].name, limits[i].minimum - 1));
    EXPECT_FALSE(checkValue("classic", limits[i].name, limits[i].maximum + 1));
  }
  EXPECT_EQ(valueLimits("clear").size(), 5u);
  EXPECT_TRUE(valueLimits("robot").empty());
  std::string error;
  EXPECT_FALSE(checkValue("classic", "volume", 5, &error));
  EXPECT_EQ(error, "there is no voice value 'volume'");
}

// ---- The C adapter when memory runs out.

// Whichever allocation fails, the call returns LOFIVOX_ERROR_OUT_OF_MEMORY instead of
// throwing through C, leaves nothing behind, and the next rendering is as good as ever.
TEST(CApiMemoryTest, RunningOutOfMemoryAnywhereIsAStatus) {
  lofivox_options options;
  lofivox_options_init(&options);
  options.collect_timings = 1;
  const std::vector<uint8_t> expected = renderWave(Paragraph, RenderOptions{});
  // The first, second, third ... allocation of the call fails, until the call has made
  // fewer allocations than that and succeeds.
  int outOfMemory = 0;
  lofivox_status status = LOFIVOX_ERROR_OUT_OF_MEMORY;
  for (int n = 1; n < 10000 && status != LOFIVOX_OK; ++n) {
    SCOPED_TRACE(n);
    lofivox_result* result = nullptr;
    allocationsLeft = n;
    status = lofivox_render_wave(Paragraph, LOFIVOX_NUL_TERMINATED, &options, nullptr, &result);
    const bool allUsed = allocationsLeft.exchange(0) <= 0;
    if (status == LOFIVOX_ERROR_OUT_OF_MEMORY) {
      ++outOfMemory;
      EXPECT_TRUE(allUsed);
      EXPECT_EQ(result, nullptr);
      EXPECT_STREQ(lofivox_last_error(), "out of memory");
    } else {
      EXPECT_EQ(status, LOFIVOX_OK);
      EXPECT_EQ(lofivox_result_samples(result), static_cast<int64_t>(expected.size()) - 44);
    }
    lofivox_result_free(result);
  }
  EXPECT_EQ(status, LOFIVOX_OK);
  EXPECT_GT(outOfMemory, 10);
  EXPECT_EQ(renderWave(Paragraph, RenderOptions{}), expected);
}

}  // namespace
}  // namespace lofivox
