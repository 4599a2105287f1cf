// Test helpers shared by the phoneme stage tests: fill the list from phoneme text or from
// entries, and dump the lengths beside dumpPhonemeList.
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

// Copies text into the engine input with its TextEnd; text must be at most 255 bytes.
inline void setPhonemeText(std::string_view text) {
  uint8_t buffer[PhonemeTextSize] = {};
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = TextEnd;
  setInput(buffer);
}

// Fresh engine, then the text parsed into the list; false when the parser refuses it.
inline bool parseText(std::string_view text) {
  resetToProgramStart();
  setPhonemeText(text);
  return parsePhonemeText();
}

struct Entry {
  uint8_t phoneme;
  uint8_t length;
  uint8_t stress;
};

// Fresh engine, then the list set to exactly these entries and the EndMarker.
inline void setEntries(std::initializer_list<Entry> entries) {
  resetToProgramStart();
  int k = 0;
  for (const Entry& e : entries) {
    phonemeList.phoneme[k] = e.phoneme;
    phonemeList.length[k] = e.length;
    phonemeList.stress[k] = e.stress;
    ++k;
  }
  phonemeList.phoneme[k] = EndMarker;
}

// The lengths of the list up to its EndMarker, e.g. "0 22 10 18".
inline std::string dumpLengths() {
  std::string out;
  for (int k = 0; k < PhonemeListSize && phonemeList.phoneme[k] != EndMarker; ++k) {
    if (!out.empty()) out += ' ';
    out += std::to_string(phonemeList.length[k]);
  }
  return out;
}

}  // namespace lofivox::testing
