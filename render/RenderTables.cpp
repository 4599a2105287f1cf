// Per-phoneme rendering tables (to be built).
#include "render/RenderTables.h"
