// Tests of the library from many threads at once: every result equals the single-threaded
// one, whatever the options (user dictionaries, SSML, both voices, phoneme text, word
// timings), and a sink that waits holds up no other thread. Also run under ThreadSanitizer
// (scripts/test.sh builds only this test for it).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox.h"
#include "lofivox/lofivox_c.h"

namespace lofivox {
namespace {

// A user dictionary file, written once for the whole test program and removed at its end.
struct DictionaryFile {
  std::string path = ::testing::TempDir() + "threads-dict-" + std::to_string(getpid());
  DictionaryFile() {
    std::ofstream(path) << "lofivox\tLOW4FIYVAAKS\ntomato\tTAHMAA4TOW\nbad\tQQ7X\n";
  }
  ~DictionaryFile() { std::remove(path.c_str()); }
};

const std::string& dictionaryFile() {
  static const DictionaryFile file;
  return file.path;
}

struct Job {
  const char* text;
  const char* voice = "classic";
  bool phonetic = false;
  bool ssml = false;
  bool rulesOnly = false;
  bool dictionaryEntry = false;  // one user entry: lofivox
  bool dictionaryPath = false;   // the user dictionary file (with one bad line)
  uint8_t speed = 72;
  uint8_t pitch = 64;
};

// One piece and several, English and phoneme text and SSML, both voices, the user's words.
const Job Jobs[] = {
    {"Hello, how are you today?"},
    {"The quick brown fox jumps over the lazy dog, and then it runs far away into the woods "
     "and over the hills and through the valleys, never stopping to rest at all until night.",
     "classic", false, false, false, false, false, 60, 80},
    {"/HEH4LOW WERLD.\nAYNS TSWAY DRAY.", "classic", true},
    {"Numbers: 1, 2, 3. Questions? Yes!", "classic", false, false, false, false, false, 90, 50},
    {"She sells sea shells by the sea shore.", "clear", false, false, false, false, false, 72, 100},
    {"KAET. DOHG. BERD?", "classic", true, false, false, false, false, 100},
    {"Say lofivox twice: lofivox.", "classic", false, false, false, true},
    {"A tomato for lofivox, and a bad word.", "clear", false, false, false, false, true},
    {"<speak>Wait <break time=\"200ms\"/> now. <mark name=\"here\"/>Then <prosody "
     "rate=\"fast\">quickly</prosody> go.</speak>",
     "classic", false, true},
    {"<speak><s>One <emphasis>two</emphasis>.</s><mark name=\"end\"/></speak>", "clear", false,
     true},
    {"Read 42 as the letter rules do.", "classic", false, false, true},
    {"/HEH4LOW, WERLD?", "clear", true},
    {"Dr. Smith paid $42.50 to lofivox.", "clear", false, false, false, true, true},
    {"A rather long sentence that goes on and on, with commas, and more words, and yet more "
     "words.",
     "classic", false, false, false, true, true},
};
constexpr int JobCount = static_cast<int>(std::size(Jobs));
constexpr int Threads = 8;

struct Outcome {
  std::vector<uint8_t> wave;
  RenderResult result;
};

RenderOptions optionsOf(const Job& job) {
  RenderOptions options;
  options.phonetic = job.phonetic;
  options.ssml = job.ssml;
  options.rulesOnly = job.rulesOnly;
  options.voice.speed = job.speed;
  options.voice.pitch = job.pitch;
  options.voiceName = job.voice;
  if (job.dictionaryEntry) options.dictionaryEntries = {{"lofivox", "LOW4FIYVAAKS"}};
  if (job.dictionaryPath) options.dictionaryPath = dictionaryFile();
  options.collectTimings = true;
  return options;
}

Outcome run(const Job& job) {
  Outcome out;
  out.wave = renderWave(job.text, optionsOf(job), &out.result);
  return out;
}

void expectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.wave, b.wave);
  EXPECT_EQ(a.result.phonemes, b.result.phonemes);
  EXPECT_EQ(a.result.status, b.result.status);
  EXPECT_EQ(a.result.error, b.result.error);
  EXPECT_EQ(a.result.notices, b.result.notices);
  ASSERT_EQ(a.result.timings.size(), b.result.timings.size());
  for (size_t i = 0; i < a.result.timings.size(); ++i) {
    const PhonemeTiming& x = a.result.timings[i];
    const PhonemeTiming& y = b.result.timings[i];
    EXPECT_EQ(x.startSample, y.startSample);
    EXPECT_EQ(x.endSample, y.endSample);
    EXPECT_EQ(x.phoneme, y.phoneme);
    EXPECT_EQ(x.word, y.word);
    EXPECT_EQ(x.textStart, y.textStart);
    EXPECT_EQ(x.textEnd, y.textEnd);
  }
  ASSERT_EQ(a.result.marks.size(), b.result.marks.size());
  for (size_t i = 0; i < a.result.marks.size(); ++i) {
    EXPECT_EQ(a.result.marks[i].name, b.result.marks[i].name);
    EXPECT_EQ(a.result.marks[i].sample, b.result.marks[i].sample);
  }
}

TEST(ThreadsTest, EightThreadsAtOnceGetTheSingleThreadedResults) {
  std::vector<Outcome> expected;
  for (const Job& job : Jobs) expected.push_back(run(job));
  // The jobs speak: a table of silent renderings would prove little.
  for (const Outcome& e : expected) EXPECT_GT(e.result.samples, 0);

  constexpr int Rounds = 3;
  std::vector<std::vector<Outcome>> got(Threads);
  std::vector<std::vector<std::string>> translated(Threads);
  std::vector<std::vector<std::string>> pieces(Threads);
  std::vector<std::vector<uint8_t>> throughC(Threads);
  std::vector<std::string> unreadable(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < Rounds; ++r) {
        // Each thread walks the jobs from its own start, so different texts overlap.
        got[t].push_back(run(Jobs[(t * Rounds + r) % JobCount]));
        translated[t] = translate(Jobs[1].text);
        waveHeader(100);
        tracePhonemes(Jobs[3].text, RenderOptions{});
        pieces[t] = phonemePieces(Jobs[6].text, optionsOf(Jobs[6]));
      }
      // The C API too, with its per-thread error text, a dictionary file that cannot be read
      // and a user dictionary entry.
      lofivox_options options;
      lofivox_options_init(&options);
      options.speed = 0;
      if (lofivox_check_options(&options) != LOFIVOX_ERROR_BAD_VALUE) return;
      lofivox_options_init(&options);
      options.dictionary_path = "/nonexistent/dict.tsv";
      if (lofivox_render_wave(Jobs[6].text, LOFIVOX_NUL_TERMINATED, &options, nullptr, nullptr) !=
          LOFIVOX_ERROR_BAD_VALUE) {
        return;
      }
      unreadable[t] = lofivox_last_error();
      lofivox_options_init(&options);
      options.collect_timings = 1;
      const lofivox_dictionary_entry entry = {"lofivox", "LOW4FIYVAAKS"};
      options.dictionary_entries = &entry;
      options.dictionary_entry_count = 1;
      lofivox_result* result = nullptr;
      if (lofivox_render_wave(Jobs[6].text, LOFIVOX_NUL_TERMINATED, &options, nullptr, &result) ==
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
  const std::vector<std::string> phonemes = phonemePieces(Jobs[6].text, optionsOf(Jobs[6]));
  for (int t = 0; t < Threads; ++t) {
    EXPECT_EQ(translated[t], translation);
    EXPECT_EQ(pieces[t], phonemes);
    EXPECT_EQ(throughC[t], expected[6].wave);
    EXPECT_EQ(unreadable[t], "/nonexistent/dict.tsv: cannot be read: No such file or directory");
    for (int r = 0; r < Rounds; ++r) {
      SCOPED_TRACE("thread " + std::to_string(t) + " round " + std::to_string(r));
      expectSame(got[t][r], expected[(t * Rounds + r) % JobCount]);
    }
  }
}

// One C result read by many threads at once: its subtitles, mouth shapes and IPA are made
// once, on whichever thread asks first, and every thread gets the same.
TEST(ThreadsTest, OneResultReadFromManyThreadsMakesItsTimedTextOnce) {
  lofivox_options options;
  lofivox_options_init(&options);
  options.collect_timings = 1;
  lofivox_result* result = nullptr;
  ASSERT_EQ(lofivox_render_wave(Jobs[1].text, LOFIVOX_NUL_TERMINATED, &options, nullptr, &result),
            LOFIVOX_OK);
  struct Seen {
    const char* srt = nullptr;
    const char* vtt = nullptr;
    const char* ipa = nullptr;
    const lofivox_viseme* visemes = nullptr;
    size_t visemeCount = 0;
  };
  std::vector<Seen> seen(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      Seen& s = seen[t];
      lofivox_result_subtitles(result, LOFIVOX_SUBTITLES_SRT, &s.srt, nullptr);
      lofivox_result_visemes(result, &s.visemes, &s.visemeCount);
      lofivox_result_subtitles(result, LOFIVOX_SUBTITLES_WEBVTT, &s.vtt, nullptr);
      lofivox_result_ipa(result, 0, &s.ipa);
    });
  }
  for (std::thread& thread : threads) thread.join();
  RenderOptions timed;
  timed.collectTimings = true;
  RenderResult alone;
  renderWave(Jobs[1].text, timed, &alone);
  ASSERT_NE(seen[0].srt, nullptr);
  EXPECT_EQ(seen[0].srt, subtitles(alone, Jobs[1].text, timed, SubtitleFormat::Srt));
  EXPECT_EQ(seen[0].visemeCount, visemes(alone).size());
  for (int t = 1; t < Threads; ++t) {
    EXPECT_EQ(seen[t].srt, seen[0].srt);
    EXPECT_EQ(seen[t].vtt, seen[0].vtt);
    EXPECT_EQ(seen[t].ipa, seen[0].ipa);
    EXPECT_EQ(seen[t].visemes, seen[0].visemes);
    EXPECT_EQ(seen[t].visemeCount, seen[0].visemeCount);
  }
  lofivox_result_free(result);
}

// A sink that waits (a slow socket, a full sound buffer) holds up no other rendering: another
// thread renders a whole text meanwhile.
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
