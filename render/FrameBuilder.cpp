// Frame builder and transitions (to be built).
#include "render/FrameBuilder.h"

#include <cstring>

namespace lofivox {

FrameTables frameTables;

void renderChunk() {}
void resetFrameTables() { std::memset(&frameTables, 0, sizeof frameTables); }

}  // namespace lofivox
