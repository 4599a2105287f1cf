// The hand-kept pronunciations, consulted after the user's entries and before the generated
// table. tools/gen-dictionary.py reads the rows of this file too, so that the generated table
// leaves these words out and builds plurals and possessives on them: keep one row per line,
// in the form shown, sorted by word.
#include "dictionary/HandList.h"

#include <iterator>

namespace lofivox {

// clang-format off
const HandListRow HandList[] = {
  // word         phonemes                  why
  {"amd",          "EY5EH5MDIY4"},          // computing: the letters, as in amd64
  {"aren't",       "AA4RUNT"},              // contraction: the dictionary has no apostrophes
  {"blog",         "BLAA4G"},               // missing from the dictionary
  {"bluetooth",    "BLUW4TUW5TH"},          // missing from the dictionary
  {"can't",        "KAE4NT"},               // contraction
  {"couldn't",     "KUH4DUNT"},             // contraction
  {"covid",        "KOW4VIHD"},             // missing from the dictionary
  {"ctrl",         "KAXNTROW4L"},           // computing: the Control key
  {"debian",       "DEH4BIYAXN"},           // missing from the dictionary
  {"didn't",       "DIH4DUNT"},             // contraction
  {"doesn't",      "DAH4ZUNT"},             // contraction
  {"don't",        "DOW4NT"},               // contraction
  {"email",        "IY4MEY5L"},             // the dictionary says it with a first vowel of "about"
  {"emoji",        "IHMOW4JIY"},            // missing from the dictionary
  {"facebook",     "FEY4SBUH5K"},           // missing from the dictionary
  {"gif",          "GIH4F"},                // missing from the dictionary
  {"github",       "GIH4T/HAH5B"},          // missing from the dictionary
  {"gnu",          "GNUW4"},                // computing: one syllable, the G said, not the animal
  {"google",       "GUW4GUL"},              // missing from the dictionary
  {"hadn't",       "/HAE4DUNT"},            // contraction
  {"hasn't",       "/HAE4ZUNT"},            // contraction
  {"haven't",      "/HAE4VUNT"},            // contraction
  {"he's",         "/HIYZ"},                // contraction
  {"isn't",        "IH4ZUNT"},              // contraction
  {"javascript",   "JAA4VAXSKRIH5PT"},      // missing from the dictionary
  {"jpeg",         "JEY4PEH5G"},            // missing from the dictionary
  {"let's",        "LEH4TS"},               // contraction
  {"lofi",         "LOW4FAY5"},             // missing from the dictionary
  {"lofivox",      "LOW4FAY5VAAKS"},        // the program's own name
  {"o'clock",      "AXKLAA4K"},             // contraction
  {"offline",      "AO4FLAY5N"},            // missing from the dictionary
  {"ok",           "OW5KEY4"},              // as okay
  {"okay",         "OW5KEY4"},              // primary stress on the second syllable
  {"podcast",      "PAA4DKAE5ST"},          // missing from the dictionary
  {"read",         "RIY4D"},                // the dictionary has only the past tense
  {"readme",       "RIY4DMIY5"},            // computing: "read me"
  {"she's",        "SHIYZ"},                // contraction
  {"shouldn't",    "SHUH4DUNT"},            // contraction
  {"smartphone",   "SMAA4RTFOW5N"},         // missing from the dictionary
  {"stderr",       "STAE4NDERDEH5RER"},     // computing: "standard error"
  {"stdin",        "STAE4NDERDIH5N"},       // computing: "standard in"
  {"stdout",       "STAE4NDERDAW5T"},       // computing: "standard out"
  {"sudo",         "SUW4DUW5"},             // computing: "sue doo"
  {"tcp",          "TIY5SIY5PIY4"},         // computing: the letters
  {"that's",       "DHAE4TS"},              // contraction
  {"there's",      "DHEH4RZ"},              // contraction
  {"they're",      "DHEH4R"},               // contraction
  {"twitter",      "TWIH4TER"},             // missing from the dictionary
  {"ubuntu",       "UWBUH4NTUW"},           // missing from the dictionary
  {"udp",          "YUW5DIY5PIY4"},         // computing: the letters, as tcp
  {"upload",       "AH4PLOW5D"},            // missing from the dictionary
  {"username",     "YUW4ZERNEY5M"},         // missing from the dictionary
  {"wasn't",       "WAH4ZUNT"},             // contraction
  {"we'll",        "WIYL"},                 // contraction
  {"we're",        "WIY4R"},                // contraction
  {"website",      "WEH4BSAY5T"},           // missing from the dictionary
  {"weren't",      "WER4NT"},               // contraction
  {"what's",       "WAH4TS"},               // contraction
  {"wifi",         "WAY4FAY5"},             // missing from the dictionary
  {"won't",        "WOW4NT"},               // contraction
  {"wouldn't",     "WUH4DUNT"},             // contraction
  {"you'll",       "YUWL"},                 // contraction
  {"you're",       "YUH4R"},                // contraction
};
// clang-format on

const size_t HandListSize = std::size(HandList);

}  // namespace lofivox
