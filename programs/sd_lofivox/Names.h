// What characters and keys are called, written so that the letter rules say them right
// ("a" is "ay", not the article; "," is "comma"; "ctrl_a" is "control ay"). Tested by
// tests/SpeechdEngine_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lofivox::speechd {

// One character of a text said by name.
struct NamedCharacter {
  std::string words;     // the name in English words; empty for a space (a pause)
  bool capital = false;  // a capital letter, named as its small one
};

// The first UTF-8 character of `text` and how many bytes it takes (at least 1 for non-empty
// text: a byte that starts no valid character counts alone).
size_t characterLength(std::string_view text);

// The name of one character (its first character when `text` holds more). Letters and digits
// by their names, symbols by theirs; a character without a name in the table is given as it
// is, for the reader to say.
NamedCharacter characterName(std::string_view text);

// Every character of `text` by its name, in order.
std::vector<NamedCharacter> spellOut(std::string_view text);

// An SSIP key name as people say it: parts joined by "_" ("shift_Tab", "control_alt_delete"),
// each a modifier, a named key ("kp-enter", "prior", "f5") or one character.
std::string keyName(std::string_view key);

// A sound icon's name as words: "_" and "-" as spaces.
std::string soundIconWords(std::string_view icon);

}  // namespace lofivox::speechd
