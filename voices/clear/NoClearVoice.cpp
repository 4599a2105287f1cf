// A build without the clear voice (the page's first script, whose size budget has no room for
// it): the library refuses the voice by name. Chosen by LOFIVOX_CLEAR_VOICE in CMakeLists.txt.
#include "voices/clear/ClearRenderer.h"

namespace lofivox::clear {

std::unique_ptr<VoiceRenderer> makeClearRenderer(const RenderOptions&, FrameRecord) {
  return nullptr;
}

}  // namespace lofivox::clear
