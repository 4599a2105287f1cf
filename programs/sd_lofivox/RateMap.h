// speech-dispatcher's rate (-100..100) as words per minute, and the words per minute the
// engine is given. Tested by tests/SpeechdEngine_test.cpp.
#pragma once

#include "lofivox/lofivox.h"
#include "programs/sd_lofivox/ModuleConfig.h"

namespace lofivox::speechd {

// Rate 0 is the library's normal 175 words per minute; -100 and +100 are the configured
// ends, linear on each side.
int wordsPerMinuteForRate(int rate, const ModuleConfig& config);

// The one place where a rate in words per minute reaches the engine: held to the voice's
// range (80..900 in the clear voice, 80..450 in the classic one).
void setWordsPerMinute(RenderOptions& options, double wordsPerMinute);

}  // namespace lofivox::speechd
