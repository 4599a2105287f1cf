// How soon the first piece of a long text reaches the sink, how long the pieces are, and how
// soon a cancel from another thread ends a rendering. A plain program: medians of repeated
// runs, printed as a table. Run: build/bench/lofivox_pieces_bench [RUNS]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lofivox/lofivox.h"

using namespace lofivox;
using Clock = std::chrono::steady_clock;

namespace {

double millisecondsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string readSentences() {
  std::ifstream file(LOFIVOX_BENCH_SENTENCES);
  std::stringstream text;
  text << file.rdbuf();
  std::string joined = text.str();
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  return joined;
}

struct FirstPiece {
  double firstMs;  // from the call to the first piece in the sink
  double totalMs;  // the whole rendering
  size_t largest;  // samples of the largest piece
  size_t pieces;
  int64_t samples;
};

FirstPiece measureFirstPiece(const std::string& text, bool rulesOnly) {
  FirstPiece m{0, 0, 0, 0, 0};
  RenderOptions options;
  options.rulesOnly = rulesOnly;
  const Clock::time_point start = Clock::now();
  Clock::time_point first{};
  const RenderResult result = renderPieces(text, options, [&](const AudioPiece& p) {
    if (m.pieces++ == 0) first = Clock::now();
    m.largest = std::max(m.largest, p.samples);
    return SinkReply::Continue;
  });
  const Clock::time_point end = Clock::now();
  m.firstMs = millisecondsSince(start, first);
  m.totalMs = millisecondsSince(start, end);
  m.samples = result.samples;
  return m;
}

// Cancels from another thread once `afterPieces` pieces have arrived and `delay` more has
// passed; the time from the cancel to the rendering's return. A paced sink takes its piece as
// playback does: in 20 ms slices, each waited out as long as it sounds, with a look at the
// token before each (as play() writes to the sound device).
double measureCancel(const std::string& text, int afterPieces, std::chrono::microseconds delay,
                     bool paced) {
  CancelToken token;
  std::atomic<int> seen{0};
  std::atomic<bool> stopped{false};
  Clock::time_point cancelledAt{};
  std::thread canceller([&] {
    while (seen.load() < afterPieces && !stopped.load()) std::this_thread::yield();
    std::this_thread::sleep_for(delay);
    cancelledAt = Clock::now();
    token.cancel();
  });
  constexpr size_t Slice = SampleRateHz / 50;
  const RenderResult result = renderPieces(
      text, RenderOptions{},
      [&](const AudioPiece& p) {
        ++seen;
        for (size_t at = 0; paced && at < p.samples; at += Slice) {
          if (token.cancelled()) return SinkReply::Stop;
          const size_t n = std::min(Slice, p.samples - at);
          std::this_thread::sleep_for(
              std::chrono::microseconds(static_cast<int64_t>(n) * 1000000 / SampleRateHz));
        }
        return SinkReply::Continue;
      },
      &token);
  const Clock::time_point end = Clock::now();
  stopped = true;
  canceller.join();
  if (result.status != RenderStatus::Cancelled) {
    std::fprintf(stderr, "not cancelled: the text ended first\n");
    std::exit(1);
  }
  return millisecondsSince(cancelledAt, end);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
  const std::string sentences = readSentences();
  std::string long_text;
  for (int i = 0; i < 4; ++i) long_text += sentences + " ";
  // One run-on sentence: no sentence end, few commas, so the engine's pieces are the longest.
  const std::string runOn =
      "the quick brown fox jumps over the lazy dog and keeps on running through the fields "
      "and the woods and over the hills without a pause for breath until the sun goes down "
      "behind the mountains and the stars come out one by one over the quiet valley where "
      "the river runs";

  std::printf("| Text | Audio | First piece after | Whole rendering | Pieces | Largest piece |\n");
  std::printf("|---|---|---|---|---|---|\n");
  const struct {
    const char* name;
    const std::string* text;
    bool rulesOnly;
  } texts[] = {{"sentences.txt as one paragraph", &sentences, false},
               {"one run-on sentence", &runOn, false},
               {"sentences.txt as one paragraph, letter rules only", &sentences, true},
               {"one run-on sentence, letter rules only", &runOn, true}};
  for (const auto& t : texts) {
    std::vector<double> first, total;
    FirstPiece m{};
    for (int r = 0; r < runs; ++r) {
      m = measureFirstPiece(*t.text, t.rulesOnly);
      first.push_back(m.firstMs);
      total.push_back(m.totalMs);
    }
    std::printf("| %s | %.1f s | %.3f ms | %.1f ms | %zu | %zu samples (%.1f ms) |\n", t.name,
                m.samples / double(SampleRateHz), median(first), median(total), m.pieces, m.largest,
                m.largest * 1000.0 / SampleRateHz);
  }

  std::printf("\n| Cancel from another thread | Median | Largest |\n|---|---|---|\n");
  for (const bool paced : {false, true}) {
    std::vector<double> latency;
    const int cancelRuns = paced ? std::min(runs, 9) : runs;
    for (int r = 0; r < cancelRuns; ++r) {
      // Cancels land at different points: after different pieces and, paced, 0..240 ms
      // into a piece.
      const auto delay = std::chrono::microseconds(paced ? (r * 27000) % 240000 : 0);
      latency.push_back(measureCancel(long_text, paced ? 6 + r : 200 + 37 * r, delay, paced));
    }
    std::printf("| %s | %.3f ms | %.3f ms |\n",
                paced ? "sink paced like playback (20 ms slices, as play() writes)"
                      : "fast sink (rendering-bound), 400 s text",
                median(latency), *std::max_element(latency.begin(), latency.end()));
  }
  return 0;
}
