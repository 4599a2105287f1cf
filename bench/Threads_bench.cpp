// Renderings in parallel: N threads each render a paragraph repeatedly through the C API, and
// the texts per second are compared with one thread's. A plain program; prints a table.
// Run: build/bench/lofivox_threads_bench [--voice NAME] [--seconds S] [MAX_THREADS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox_c.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first few sentences of the set, as one paragraph of about ten seconds of speech.
std::string readParagraph() {
  std::ifstream file(LOFIVOX_BENCH_SENTENCES);
  std::string line, paragraph;
  for (int i = 0; i < 6 && std::getline(file, line); ++i) paragraph += line + ' ';
  return paragraph;
}

// Texts per second with `threads` threads rendering for about `seconds` seconds.
double textsPerSecond(const std::string& text, const char* voice, int threads, double seconds) {
  std::atomic<bool> stop{false};
  std::atomic<long> rendered{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> workers;
  const Clock::time_point start = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      lofivox_options options;
      lofivox_options_init(&options);
      options.voice_name = voice;
      while (!stop.load(std::memory_order_relaxed)) {
        lofivox_result* result = nullptr;
        if (lofivox_render_wave(text.c_str(), LOFIVOX_NUL_TERMINATED, &options, nullptr, &result) !=
            LOFIVOX_OK) {
          failed = true;
        }
        lofivox_result_free(result);
        rendered.fetch_add(1, std::memory_order_relaxed);
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  stop = true;
  for (std::thread& w : workers) w.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  if (failed) {
    std::fprintf(stderr, "lofivox_threads_bench: a rendering failed: %s\n", lofivox_last_error());
    std::exit(1);
  }
  return static_cast<double>(rendered.load()) / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  const char* voice = "classic";
  double seconds = 3;
  int most = static_cast<int>(std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--voice") == 0 && i + 1 < argc) {
      voice = argv[++i];
    } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else {
      most = std::atoi(argv[i]);
    }
  }
  const std::string text = readParagraph();
  std::printf("voice %s, a paragraph of %zu bytes, %.1f s per row, %u cores\n", voice, text.size(),
              seconds, std::thread::hardware_concurrency());
  std::printf("%8s %14s %10s\n", "threads", "texts per s", "speed-up");
  // A first run unmeasured: the pronouncing table's pages, the allocator's arenas.
  textsPerSecond(text, voice, std::max(1, most), seconds / 2);
  double one = 0;
  for (int n = 1; n <= std::max(1, most); n *= 2) {
    const double rate = textsPerSecond(text, voice, n, seconds);
    if (n == 1) one = rate;
    std::printf("%8d %14.1f %9.2fx\n", n, rate, rate / one);
  }
  return 0;
}
