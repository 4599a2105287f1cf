// readSsml in a build without expat (the page): markup is refused with one sentence.
#include "markup/Ssml.h"

namespace lofivox {

SsmlReading readSsml(std::string_view) {
  SsmlReading reading;
  reading.ok = false;
  reading.error = "SSML is not read by this build (it has no XML parser)";
  return reading;
}

}  // namespace lofivox
