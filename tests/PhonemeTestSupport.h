// Test helpers shared by the phoneme stage tests: fill an engine's list from phoneme text or
// from entries, and dump the lengths beside dumpPhonemeList.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "phonemes/Engine.h"
#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeParser.h"

namespace lofivox::testing {

// Copies text into the engine's input with its TextEnd; text must be at most 255 bytes.
inline void setPhonemeText(PhonemeEngine& engine, std::string_view text) {
  uint8_t buffer[RequestBufferSize] = {};
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = TextEnd;
  setInput(engine, buffer);
}

// The text parsed into the engine's list; false when the parser refuses it. A fresh engine
// (`PhonemeEngine e;`) is the program-start state.
inline bool parseText(PhonemeEngine& engine, std::string_view text) {
  setPhonemeText(engine, text);
  return parsePhonemeText(engine.input, engine.list);
}

struct Entry {
  uint8_t phoneme;
  uint8_t length;
  uint8_t stress;
};

// The list as at program start, then set to exactly these entries (each its own source, as the
// parser leaves them) and the EndMarker.
inline void setEntries(PhonemeList& list, std::initializer_list<Entry> entries) {
  list = PhonemeList{};
  int k = 0;
  for (const Entry& e : entries) {
    list.phoneme[k] = list.source[k] = e.phoneme;
    list.length[k] = e.length;
    list.stress[k] = e.stress;
    ++k;
  }
  list.phoneme[k] = EndMarker;
}

// The lengths of the list up to its EndMarker, e.g. "0 22 10 18".
inline std::string dumpLengths(const PhonemeList& list) {
  std::string out;
  for (int k = 0; k < PhonemeListSize && list.phoneme[k] != EndMarker; ++k) {
    if (!out.empty()) out += ' ';
    out += std::to_string(list.length[k]);
  }
  return out;
}

}  // namespace lofivox::testing
