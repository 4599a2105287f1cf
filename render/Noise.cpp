// Sampled consonants (to be built).
#include "render/Noise.h"
