// The rate map and the rate it gives the engine. Tested by tests/SpeechdEngine_test.cpp.
#include "programs/sd_lofivox/RateMap.h"

#include <algorithm>
#include <cmath>

namespace lofivox::speechd {

int wordsPerMinuteForRate(int rate, const ModuleConfig& config) {
  const int r = std::clamp(rate, -100, 100);
  const int span = r < 0 ? DefaultWordsPerMinute - config.rateSlowest
                         : config.rateFastest - DefaultWordsPerMinute;
  return DefaultWordsPerMinute + static_cast<int>(std::lround(span * r / 100.0));
}

void setWordsPerMinute(RenderOptions& options, double wordsPerMinute) {
  // The voice keeps the rate over the text; each voice has its own fastest (the classic
  // voice's speed byte ends at 450).
  const long w = std::lround(std::max(1.0, wordsPerMinute));
  options.wordsPerMinute = static_cast<int>(
      std::clamp<long>(w, SlowestWordsPerMinute,
                       std::max(SlowestWordsPerMinute, fastestWordsPerMinute(options.voiceName))));
}

}  // namespace lofivox::speechd
