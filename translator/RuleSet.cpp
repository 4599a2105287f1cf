// The pronunciation rules (to be built).
#include "translator/RuleSet.h"

namespace lofivox {

static const uint8_t emptyRules[1] = {0};
const uint8_t* const letterRules = emptyRules;
const size_t letterRulesSize = 0;
const uint8_t* const symbolRules = emptyRules;
const size_t symbolRulesSize = 0;
const uint16_t letterGroupStart[26] = {};

}  // namespace lofivox
