// The rate map and the speed it gives the engine. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/RateMap.h"

#include <algorithm>
#include <cmath>

namespace lofivox::speechd {

namespace {

// speedForWordsPerMinute stops at FastestWordsPerMinute; above it the speed byte keeps going
// as one over the words per minute (steps per word plus a fixed share), so its line through
// the two ends the library gives is carried on, down to the smallest speed the voice takes.
uint8_t speedBeyondTable(double wordsPerMinute, const RenderOptions& options) {
  const double slow = speedForWordsPerMinute(SlowestWordsPerMinute);
  const double fast = speedForWordsPerMinute(FastestWordsPerMinute);
  const double perInverse =
      (fast - slow) / (1.0 / FastestWordsPerMinute - 1.0 / SlowestWordsPerMinute);
  const double speed = fast + perInverse * (1.0 / wordsPerMinute - 1.0 / FastestWordsPerMinute);
  const std::vector<ValueLimits> limits = valueLimits(options.voiceName);
  const int smallest = limits.empty() ? 1 : limits[0].minimum;
  return static_cast<uint8_t>(std::clamp<long>(std::lround(speed), smallest, fast));
}

}  // namespace

int wordsPerMinuteForRate(int rate, const ModuleConfig& config) {
  const int r = std::clamp(rate, -100, 100);
  const int span = r < 0 ? DefaultWordsPerMinute - config.rateSlowest
                         : config.rateFastest - DefaultWordsPerMinute;
  return DefaultWordsPerMinute + static_cast<int>(std::lround(span * r / 100.0));
}

void setWordsPerMinute(RenderOptions& options, double wordsPerMinute) {
  // While the render options take the rate only as the speed byte, it is set from the words
  // per minute here; a words-per-minute field of the options, once there, is set here instead.
  const double w = std::max(1.0, wordsPerMinute);
  options.voice.speed = w <= FastestWordsPerMinute
                            ? speedForWordsPerMinute(static_cast<int>(std::lround(w)))
                            : speedBeyondTable(w, options);
}

}  // namespace lofivox::speechd
