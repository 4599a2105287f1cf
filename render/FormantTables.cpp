// Initial formant tables and their base tables (to be built).
#include "render/VoiceSettings.h"
