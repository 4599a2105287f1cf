// Phoneme text written in IPA: one row per phoneme name, stress digits as stress marks.
// Tested by tests/Inspect_test.cpp.
#include <cstring>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"

namespace lofivox {

namespace {

// General American values of the phoneme names; the context forms the engine picks itself
// (RX, LX, DX, KX, GX, UX, Q) have their own.
struct IpaRow {
  const char* name;
  const char* ipa;
  bool vowel;  // a stress digit may follow
};
// clang-format off
const IpaRow IpaTable[] = {
  // name  ipa         vowel
  {"IY", "i",          true},   // beet
  {"IH", "ɪ",          true},   // bit
  {"EH", "ɛ",          true},   // bet
  {"AE", "æ",          true},   // bat
  {"AA", "ɑ",          true},   // hot
  {"AH", "ʌ",          true},   // but
  {"AO", "ɔ",          true},   // bought
  {"UH", "ʊ",          true},   // book
  {"AX", "ə",          true},   // about
  {"IX", "ɨ",          true},   // roses
  {"ER", "ɝ",          true},   // bird
  {"UX", "ʉ",          true},   // new
  {"OH", "o",          true},   // open
  {"EY", "eɪ",         true},   // bait
  {"AY", "aɪ",         true},   // bite
  {"OY", "ɔɪ",         true},   // boy
  {"AW", "aʊ",         true},   // bout
  {"OW", "oʊ",         true},   // boat
  {"UW", "u",          true},   // boot
  {"UL", "əl",         true},   // bottle
  {"UM", "əm",         true},   // rhythm
  {"UN", "ən",         true},   // button
  {"RX", "ɹ",          false},  // car
  {"LX", "ɫ",          false},  // bell
  {"WX", "w",          false},  // the glide in bow
  {"YX", "j",          false},  // the glide in boy
  {"WH", "ʍ",          false},  // which
  {"NX", "ŋ",          false},  // sing
  {"DX", "ɾ",          false},  // butter
  {"SH", "ʃ",          false},  // she
  {"TH", "θ",          false},  // thin
  {"/H", "h",          false},  // hat
  {"/X", "x",          false},  // loch
  {"ZH", "ʒ",          false},  // measure
  {"DH", "ð",          false},  // this
  {"CH", "tʃ",         false},  // church
  {"GX", "ɡ",          false},  // got
  {"KX", "k",          false},  // cot
  {"R",  "ɹ",          false},  // red
  {"L",  "l",          false},  // let
  {"W",  "w",          false},  // wet
  {"Y",  "j",          false},  // yes
  {"M",  "m",          false},  // man
  {"N",  "n",          false},  // no
  {"Q",  "ʔ",          false},  // uh-oh
  {"S",  "s",          false},  // sit
  {"F",  "f",          false},  // fan
  {"Z",  "z",          false},  // zoo
  {"V",  "v",          false},  // van
  {"J",  "dʒ",         false},  // judge
  {"B",  "b",          false},  // bat
  {"D",  "d",          false},  // dog
  {"G",  "ɡ",          false},  // geese
  {"P",  "p",          false},  // pet
  {"T",  "t",          false},  // top
  {"K",  "k",          false},  // kit
};
// clang-format on

// The row whose name stands at text[i], two-letter names first; null for none.
const IpaRow* rowAt(std::string_view text, size_t i) {
  for (const IpaRow& row : IpaTable) {
    const size_t n = std::strlen(row.name);
    if (text.substr(i, n) == row.name) return &row;
  }
  return nullptr;
}

}  // namespace

std::string ipaText(std::string_view phonemeText) {
  std::string out;
  // Where the consonants since the word's start or its last vowel begin in `out`: a stress
  // mark goes before the syllable, which takes all of them in a word's first syllable and
  // the last one after a vowel (one consonant between two vowels starts the second syllable).
  std::vector<size_t> consonants;
  bool vowelInWord = false;
  for (size_t i = 0; i < phonemeText.size();) {
    const IpaRow* row = rowAt(phonemeText, i);
    if (row == nullptr) {
      const char c = phonemeText[i++];
      if (c >= '1' && c <= '9') continue;  // a stray stress digit
      out += c == '-' ? ',' : c;
      consonants.clear();
      vowelInWord = false;
      continue;
    }
    i += std::strlen(row->name);
    if (!row->vowel) {
      consonants.push_back(out.size());
      out += row->ipa;
      continue;
    }
    // Stress 1..4 is primary, 5..8 secondary.
    if (i < phonemeText.size() && phonemeText[i] >= '1' && phonemeText[i] <= '9') {
      const char* mark = phonemeText[i] <= '4' ? "ˈ" : "ˌ";
      ++i;
      size_t at = out.size();
      if (!consonants.empty()) at = vowelInWord ? consonants.back() : consonants.front();
      out.insert(at, mark);
    }
    out += row->ipa;
    consonants.clear();
    vowelInWord = true;
  }
  return out;
}

}  // namespace lofivox
