// readSsml in a build without expat (the page): markup is refused with one sentence.
#include "markup/Ssml.h"

namespace lofivox {

SsmlText readSsml(std::string_view, const SayAsReader&) {
  SsmlText text;
  text.ok = false;
  text.error = "SSML is not read by this build (it has no XML parser)";
  return text;
}

}  // namespace lofivox
