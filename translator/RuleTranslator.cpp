// The rule matching engine (to be built): for now every text becomes a single space.
#include "translator/RuleTranslator.h"

#include "phonemes/PhonemeParser.h"

namespace lofivox {

int translateText(uint8_t* buffer, bool* outputCut) {
  buffer[0] = ' ';
  buffer[1] = TextEnd;
  if (outputCut) *outputCut = false;
  return 1;
}

}  // namespace lofivox
