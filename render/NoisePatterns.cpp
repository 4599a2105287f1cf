// Noise pattern table (to be generated).
#include "render/Noise.h"
