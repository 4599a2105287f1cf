// The phoneme engine: phoneme text parsed into the list and the phoneme stages in their fixed
// order, on a state value of each rendering's own. Its output is cut into chunks by
// phonemes/Chunk.h. Tested by tests/Engine_test.cpp.
#pragma once

#include <cstdint>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"

namespace lofivox {

// The phoneme stages' state of one rendering, one member per stage; as constructed, it is the
// program-start state. The list carries stale entries behind its EndMarker from passage to
// passage, as the stages expect.
struct PhonemeEngine {
  PhonemeInput input;  // the parser's: phoneme text and the last refused position
  PhonemeList list{};  // the list stages'
};

// Copies phoneme text through its first TextEnd (at most RequestBufferSize bytes) into
// engine.input.
void setInput(PhonemeEngine& engine, const uint8_t* text);

// Parses engine.input into the list and runs the stages after the parser; false when the
// parser refuses the text (engine.input.refusedAt says where).
bool preparePhonemes(PhonemeEngine& engine);

// The stages after the parser, in their fixed order, on the list as it stands.
void processPhonemeList(PhonemeList& list);

}  // namespace lofivox
