// The phoneme engine: the parser and the phoneme stages in their fixed order.
#include "phonemes/Engine.h"

#include <cstring>

#include "phonemes/PlosivesPauses.h"
#include "phonemes/RewriteRules.h"
#include "phonemes/StressLengths.h"

namespace lofivox {

namespace {

// The value that stands at list position 255 until the parser writes an EndMarker there.
constexpr uint8_t LastPositionFiller = 32;

}  // namespace

void setInput(PhonemeEngine& engine, const uint8_t* text) {
  const void* end = std::memchr(text, TextEnd, RequestBufferSize);
  const size_t n = end ? static_cast<const uint8_t*>(end) - text + 1 : RequestBufferSize;
  std::memcpy(engine.input.text, text, n);
}

bool preparePhonemes(PhonemeEngine& engine) {
  PhonemeList& list = engine.list;
  std::memset(list.length, 0, sizeof list.length);
  std::memset(list.stress, 0, sizeof list.stress);
  list.phoneme[PhonemeListSize - 1] = LastPositionFiller;
  if (!parsePhonemeText(engine.input, list)) return false;
  processPhonemeList(list);
  return true;
}

void processPhonemeList(PhonemeList& list) {
  applyRewriteRules(list);
  copyStress(list);
  assignLengths(list);
  adjustLengths(list);
  expandPlosives(list);
  insertPauses(list);
}

}  // namespace lofivox
