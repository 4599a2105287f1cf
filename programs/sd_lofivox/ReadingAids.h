// What the module adds to a message's text before the library reads it: a run of another
// script said once by the script's name ("Cyrillic text"), and capitalised words marked as the
// capital-letter mode asks ("cap" before them, or a mark where the short tone goes). Tested by
// tests/SpeechdEngine_test.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "programs/sd_lofivox/Engine.h"

namespace lofivox::speechd {

// The mark that stands where a capitalised word's tone is to sound; never passed on.
constexpr std::string_view CapitalToneMark = "lofivox-capital";

// The SSML with each run of characters of another script in its text (letters of one script
// that the voices cannot say, with only blanks between them) replaced by " SCRIPT text "; the
// names of the scripts so read, in order, go to `scripts`. Markup is kept as it is.
std::string nameOtherScripts(std::string_view ssml, std::vector<std::string>& scripts);

// The SSML with each word of its text that starts with a capital (A-Z, or an accented capital)
// marked: "cap " before it (Spell), or the CapitalToneMark mark (Icon); None keeps it.
std::string markCapitals(std::string_view ssml, Capitals capitals);

}  // namespace lofivox::speechd
