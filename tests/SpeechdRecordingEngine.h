// The recording engine of the module's protocol tests: what it was asked to say, and whether
// it starts. See SpeechdRecordingEngine.cpp.
#pragma once

#include <string>
#include <vector>

#include "programs/sd_lofivox/Engine.h"

namespace lofivox::speechd {

struct RecordingEngine {
  static constexpr size_t SamplesPerByte = 100;
  bool initFails = false;
  std::vector<std::string> messages;  // "KIND [TEXT] rate=.. pitch=.. ..." per message
};
extern RecordingEngine recordingEngine;

}  // namespace lofivox::speechd
