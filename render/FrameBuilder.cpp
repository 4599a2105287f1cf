// Frame builder and transitions (to be built).
#include "render/FrameBuilder.h"

#include <cstring>

namespace lofivox {

FrameTables frameTables;

void renderChunk() {}
uint8_t lastFrameCount() { return 0; }
void resetFrameTables() { std::memset(&frameTables, 0, sizeof frameTables); }

}  // namespace lofivox
