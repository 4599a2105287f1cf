// The clear voice behind the voice seam. Tested by tests/ClearVoice_test.cpp.
#pragma once

#include <memory>

#include "voices/VoiceRenderer.h"

namespace lofivox::clear {

// Null in a build without the clear voice (the page's first script: its size budget has no
// room), where voices/clear/NoClearVoice.cpp stands in.
std::unique_ptr<VoiceRenderer> makeClearRenderer(const RenderOptions& options, FrameRecord record);

}  // namespace lofivox::clear
