// The hand-kept pronunciations, consulted after the user's entries and before the generated
// table. tools/gen-dictionary.py reads the rows of this file too, so that the generated table
// leaves these words out and builds plurals and possessives on them: keep one row per line,
// in the form shown, sorted by word.
#include "dictionary/HandList.h"

#include <iterator>

namespace lofivox {

// clang-format off
const HandListRow HandList[] = {
  // word          phonemes                   why
  {"aren't",       "AA4RUNT"},             // contraction: the dictionary has no apostrophes
  {"can't",        "KAE4NT"},              // contraction
  {"couldn't",     "KUH4DUNT"},            // contraction
  {"didn't",       "DIH4DUNT"},            // contraction
  {"doesn't",      "DAH4ZUNT"},            // contraction
  {"don't",        "DOW4NT"},              // contraction
  {"email",        "IY4MEY5L"},            // the dictionary says it with a first vowel of "about"
  {"hadn't",       "/HAE4DUNT"},           // contraction
  {"hasn't",       "/HAE4ZUNT"},           // contraction
  {"haven't",      "/HAE4VUNT"},           // contraction
  {"he's",         "/HIYZ"},               // contraction
  {"isn't",        "IH4ZUNT"},             // contraction
  {"let's",        "LEH4TS"},              // contraction
  {"lofi",         "LOW4FAY5"},            // missing from the dictionary
  {"lofivox",      "LOW4FAY5VAAKS"},       // the program's own name
  {"o'clock",      "AXKLAA4K"},            // contraction
  {"okay",         "OW5KEY4"},             // primary stress on the second syllable
  {"read",         "RIY4D"},               // the dictionary has only the past tense
  {"she's",        "SHIYZ"},               // contraction
  {"shouldn't",    "SHUH4DUNT"},           // contraction
  {"that's",       "DHAE4TS"},             // contraction
  {"there's",      "DHEH4RZ"},             // contraction
  {"they're",      "DHEH4R"},              // contraction
  {"wasn't",       "WAH4ZUNT"},            // contraction
  {"we'll",        "WIYL"},                // contraction
  {"we're",        "WIY4R"},               // contraction
  {"website",      "WEH4BSAY5T"},          // missing from the dictionary
  {"weren't",      "WER4NT"},              // contraction
  {"what's",       "WAH4TS"},              // contraction
  {"wifi",         "WAY4FAY5"},            // missing from the dictionary
  {"won't",        "WOW4NT"},              // contraction
  {"wouldn't",     "WUH4DUNT"},            // contraction
  {"you'll",       "YUWL"},                // contraction
  {"you're",       "YUH4R"},               // contraction
};
// clang-format on

const size_t HandListSize = std::size(HandList);

}  // namespace lofivox
