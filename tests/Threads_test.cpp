// Tests of the library from many threads at once: every result equals the single-threaded
// one, and a sink that waits holds up no other thread. Also run under ThreadSanitizer
// (scripts/test.sh builds only this test for it).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox.h"
#include "lofivox/lofivox_c.h"

namespace lofivox {
namespace {

struct Job {
  const char* text;
  bool phonetic;
  uint8_t speed;
  uint8_t pitch;
  const char* voice = "classic";
};

// Texts of one and of several pieces, English and phoneme text, different voices.
const Job Jobs[] = {
    {"Hello, how are you today?", false, 72, 64},
    {"The quick brown fox jumps over the lazy dog, and then it runs far away into the woods "
     "and over the hills and through the valleys, never stopping to rest at all until night.",
     false, 60, 80},
    {"/HEH4LOW WERLD.\nAYNS TSWAY DRAY.", true, 72, 64},
    {"Numbers: 1, 2, 3. Questions? Yes!", false, 90, 50},
    {"Hello, how are you today?", false, 72, 64},
    {"She sells sea shells by the sea shore.", false, 72, 100, "clear"},
    {"KAET. DOHG. BERD?", true, 100, 64},
    {"A rather long sentence that goes on and on, with commas, and more words, and yet more "
     "words.",
     false, 72, 64},
};
constexpr int Threads = 8;

struct Outcome {
  std::vector<uint8_t> wave;
  RenderResult result;
};

Outcome run(const Job& job) {
  RenderOptions options;
  options.phonetic = job.phonetic;
  options.voice.speed = job.speed;
  options.voice.pitch = job.pitch;
  options.voiceName = job.voice;
  options.collectTimings = true;
  Outcome out;
  out.wave = renderWave(job.text, options, &out.result);
  return out;
}

void expectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.wave, b.wave);
  EXPECT_EQ(a.result.phonemes, b.result.phonemes);
  EXPECT_EQ(a.result.status, b.result.status);
  ASSERT_EQ(a.result.timings.size(), b.result.timings.size());
  for (size_t i = 0; i < a.result.timings.size(); ++i) {
    EXPECT_EQ(a.result.timings[i].startSample, b.result.timings[i].startSample);
    EXPECT_EQ(a.result.timings[i].phoneme, b.result.timings[i].phoneme);
  }
}

TEST(ThreadsTest, EightThreadsAtOnceGetTheSingleThreadedResults) {
  std::vector<Outcome> expected;
  for (const Job& job : Jobs) expected.push_back(run(job));

  constexpr int Rounds = 3;
  std::vector<std::vector<Outcome>> got(Threads);
  std::vector<std::vector<std::string>> translated(Threads);
  std::vector<std::vector<uint8_t>> throughC(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < Rounds; ++r) {
        // Each thread walks the jobs from its own start, so different texts overlap.
        got[t].push_back(run(Jobs[(t + r) % Threads]));
        translated[t] = translate(Jobs[1].text);
        waveHeader(100);
        tracePhonemes(Jobs[3].text, RenderOptions{});
        phonemePieces(Jobs[5].text, RenderOptions{});
      }
      // The C API too, with its per-thread error text.
      lofivox_options options;
      lofivox_options_init(&options);
      options.speed = 0;
      if (lofivox_check_options(&options) != LOFIVOX_ERROR_BAD_VALUE) return;
      lofivox_options_init(&options);
      options.collect_timings = 1;
      lofivox_result* result = nullptr;
      if (lofivox_render_wave(Jobs[0].text, LOFIVOX_NUL_TERMINATED, &options, nullptr, &result) ==
          LOFIVOX_OK) {
        size_t size = 0;
        const unsigned char* wave = lofivox_result_wave(result, &size);
        throughC[t].assign(wave, wave + size);
      }
      lofivox_result_free(result);
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<std::string> translation = translate(Jobs[1].text);
  for (int t = 0; t < Threads; ++t) {
    EXPECT_EQ(translated[t], translation);
    EXPECT_EQ(throughC[t], expected[0].wave);
    for (int r = 0; r < Rounds; ++r) {
      SCOPED_TRACE("thread " + std::to_string(t) + " round " + std::to_string(r));
      expectSame(got[t][r], expected[(t + r) % Threads]);
    }
  }
}

// A sink that waits (a slow socket, a full sound buffer) holds the engine only while its
// piece is rendered: another thread renders a whole text meanwhile.
TEST(ThreadsTest, WaitingSinkDoesNotHoldUpOtherThreads) {
  std::mutex m;
  std::condition_variable changed;
  bool waiting = false, released = false;
  std::thread slow([&] {
    renderPieces(Jobs[1].text, RenderOptions{}, [&](const AudioPiece&) {
      std::unique_lock<std::mutex> lock(m);
      waiting = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
      return SinkReply::Continue;
    });
  });
  {
    std::unique_lock<std::mutex> lock(m);
    changed.wait(lock, [&] { return waiting; });
  }
  // The slow thread is inside its sink now, and stays there until released.
  const Outcome other = run(Jobs[0]);
  EXPECT_TRUE(other.result.ok);
  {
    std::lock_guard<std::mutex> lock(m);
    released = true;
  }
  changed.notify_all();
  slow.join();
  expectSame(other, run(Jobs[0]));
}

}  // namespace
}  // namespace lofivox
