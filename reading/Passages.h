// Whole texts of any length, already folded (text/TextFolding.h), cut into passages that the
// engine takes whole. Shared by both programs. Tested by tests/Passages_test.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lofivox {

// A passage's text is at most MaxTranslatedText bytes (English) or MaxRequestText (phoneme
// text), and so is an English passage's phoneme text.

struct Passage {
  std::string text;
  std::string phonemes;  // English passages: the translation of `text`, without its end byte
  bool cut = false;      // a word too long for the engine: only its first part is in `text`
  size_t start = 0;      // where `text` begins in the text it was cut from
};

// The next passage of English text from `position` on (which it advances); text already folded.
// An empty passage with position at the end means the text is done.
Passage nextEnglishPassage(std::string_view text, size_t& position);

// The next passage of phoneme text: one line, cut at its last punctuation mark or space that
// fits when it is too long (then `cut` is set and the rest of the line is the next passage).
Passage nextPhoneticPassage(std::string_view text, size_t& position);

// True when the translation of `text` is whole and short enough; `phonemes` receives it.
bool translatesWhole(std::string_view text, std::string* phonemes = nullptr);

}  // namespace lofivox
