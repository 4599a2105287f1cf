// A build without the clear voice (the page's, whose size budget has no room for it): the
// library refuses the voice by name. Chosen by LOFIVOX_CLEAR_VOICE in CMakeLists.txt.
#include "klatt/ClearVoice.h"

namespace lofivox::klatt {

std::unique_ptr<ClearVoice> makeClearVoice(uint8_t, uint8_t, uint8_t, int) {
  return nullptr;
}

// Never called: no voice is ever made. Defined so that the library links without the rest of
// the synthesizer.
void ClearVoice::startChunk(const TrackEntry*, int, int32_t) {}
int32_t ClearVoice::continueChunk(int32_t, std::vector<int16_t>&) {
  return 0;
}
void appendTrack(const ClearVoice&, int, int64_t, std::vector<ClearFrameRow>&) {}

}  // namespace lofivox::klatt
