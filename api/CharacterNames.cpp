// nameCharacter: the public door to the generated names of characters. Tested by
// tests/TextFolding_test.cpp.
#include "text/CharacterNames.h"

#include "lofivox/lofivox.h"
#include "text/TextFolding.h"

namespace lofivox {

CharacterName nameCharacter(std::string_view text) {
  CharacterName name;
  if (text.empty()) return name;
  uint32_t c = 0;
  name.length = decodeUtf8(text, 0, c);
  if (name.length == 0) {
    name.length = 1;
    return name;
  }
  const NamedCodePoint named = nameOfCodePoint(c);
  if (!named.found) return name;
  name.words = named.words;
  name.script = std::string(scriptName(named.script));
  name.capital = named.capital;
  return name;
}

}  // namespace lofivox
