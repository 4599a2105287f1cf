// Phoneme rewrite rules: one forward pass that inserts glides, glottal stops and affricate
// parts and replaces phonemes by their context forms.
#include "phonemes/RewriteRules.h"

#include <cstdint>

#include "phonemes/PhonemeList.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

// Positions are 8-bit; p - 1, p + 1 and p + 2 wrap like the list cursor does. The wrapped
// values are never used as neighbours: the EndMarker stands before any wrap could matter.
uint8_t& phonemeAt(PhonemeList& list, uint8_t p) {
  return list.phoneme[p];
}

// The entry before position 0 counts as a word gap, which has no flags.
uint8_t previousPhoneme(const PhonemeList& list, uint8_t p) {
  return p == 0 ? uint8_t{ph::Space} : list.phoneme[static_cast<uint8_t>(p - 1)];
}

uint8_t nextPhoneme(const PhonemeList& list, uint8_t p, uint8_t ahead) {
  return list.phoneme[static_cast<uint8_t>(p + ahead)];
}

bool isStressed(const PhonemeList& list, uint8_t p) {
  return list.stress[p] != 0;
}

// Rule 1: every diphthong gets its glide; UW after an alveolar is fronted to UX.
void addDiphthongGlide(PhonemeList& list, uint8_t p) {
  const uint8_t current = phonemeAt(list, p);
  const uint8_t glide = (classFlags(current) & GlideY) ? ph::YX : ph::WX;
  insertPhoneme(list, static_cast<uint8_t>(p + 1), glide, 0, list.stress[p]);
  if (current == ph::UW && (mannerFlags(previousPhoneme(list, p)) & Alveolar))
    phonemeAt(list, p) = ph::UX;
}

// Rule 2: UL, UM and UN become AX followed by their consonant with the same stress.
void splitSyllabicConsonant(PhonemeList& list, uint8_t p) {
  const uint8_t current = phonemeAt(list, p);
  const uint8_t consonant = current == ph::UL ? ph::L : current == ph::UM ? ph::M : ph::N;
  phonemeAt(list, p) = ph::AX;
  insertPhoneme(list, static_cast<uint8_t>(p + 1), consonant, 0, list.stress[p]);
}

// Rule 3: two stressed vowels on either side of a word gap are kept apart by a glottal stop.
void separateStressedVowels(PhonemeList& list, uint8_t p) {
  if (!isStressed(list, p) || nextPhoneme(list, p, 1) != ph::Space) return;
  const uint8_t second = static_cast<uint8_t>(p + 2);
  if (phonemeAt(list, second) == EndMarker) return;
  if ((classFlags(phonemeAt(list, second)) & Vowel) && isStressed(list, second)) {
    insertPhoneme(list, second, ph::Q, 0, 0);
  }
}

// Rule 4: T R and D R become the affricates; R after a vowel becomes RX. The affricate's
// second part goes between it and the R, so the cursor meets the R again behind it.
void rewriteR(PhonemeList& list, uint8_t p) {
  const uint8_t previous = previousPhoneme(list, p);
  const uint8_t before = static_cast<uint8_t>(p - 1);
  if (p > 0 && previous == ph::T) {
    phonemeAt(list, before) = ph::CH;
    insertPhoneme(list, p, ph::CHPart, 0, list.stress[before]);
  } else if (p > 0 && previous == ph::D) {
    phonemeAt(list, before) = ph::J;
    insertPhoneme(list, p, ph::JPart, 0, list.stress[before]);
  } else if (classFlags(previous) & Vowel) {
    phonemeAt(list, p) = ph::RX;
  }
}

// Rule 5: L after a vowel becomes LX.
void rewriteL(PhonemeList& list, uint8_t p) {
  if (classFlags(previousPhoneme(list, p)) & Vowel) phonemeAt(list, p) = ph::LX;
}

// Rule 6: S after G becomes Z. Rule 8 has already turned a G before S into GX, so this only
// keeps the rule order of the pass.
void rewriteS(PhonemeList& list, uint8_t p) {
  if (previousPhoneme(list, p) == ph::G) phonemeAt(list, p) = ph::Z;
}

// Rule 7: K keeps its front form only before an entry with GlideY.
void rewriteK(PhonemeList& list, uint8_t p) {
  const uint8_t next = nextPhoneme(list, p, 1);
  if (next == EndMarker || !(classFlags(next) & GlideY)) phonemeAt(list, p) = ph::KX;
}

// Rule 8: G likewise, except directly before the EndMarker, where it stays G.
void rewriteG(PhonemeList& list, uint8_t p) {
  const uint8_t next = nextPhoneme(list, p, 1);
  if (next != EndMarker && !(classFlags(next) & GlideY)) phonemeAt(list, p) = ph::GX;
}

// Rule 9: an unvoiced stop after S becomes its voiced partner, twelve rows before it. Returns
// true when the entry is done, false for a T that rule 11 still has to judge.
bool voiceStopAfterS(PhonemeList& list, uint8_t p) {
  if (previousPhoneme(list, p) == ph::S) {
    phonemeAt(list, p) = static_cast<uint8_t>(phonemeAt(list, p) - 12);
    return true;
  }
  return phonemeAt(list, p) != ph::T;
}

// Rule 10: CH and J are followed by their second part with the same stress.
void addAffricatePart(PhonemeList& list, uint8_t p) {
  const uint8_t part = phonemeAt(list, p) == ph::CH ? ph::CHPart : ph::JPart;
  insertPhoneme(list, static_cast<uint8_t>(p + 1), part, 0, list.stress[p]);
}

// Rule 11: T or D after a vowel becomes the flap DX before an unstressed vowel, or before any
// vowel of the next word.
void flapAlveolarStop(PhonemeList& list, uint8_t p) {
  if (!(classFlags(previousPhoneme(list, p)) & Vowel)) return;
  const uint8_t next = nextPhoneme(list, p, 1);
  if (next != ph::Space) {
    if ((classFlags(next) & Vowel) && !isStressed(list, static_cast<uint8_t>(p + 1)))
      phonemeAt(list, p) = ph::DX;
  } else {
    const uint8_t afterNext = nextPhoneme(list, p, 2);
    if (afterNext != EndMarker && (classFlags(afterNext) & Vowel)) phonemeAt(list, p) = ph::DX;
  }
}

// Tries the rules in order on the entry at p; the first whose opening condition holds decides.
void rewriteEntry(PhonemeList& list, uint8_t p) {
  const uint8_t current = phonemeAt(list, p);
  const uint8_t a = classFlags(current);
  if (a & Diphthong) return addDiphthongGlide(list, p);
  if (current == ph::UL || current == ph::UM || current == ph::UN) {
    return splitSyllabicConsonant(list, p);
  }
  if (a & Vowel) return separateStressedVowels(list, p);
  switch (current) {
    case ph::R:
      return rewriteR(list, p);
    case ph::L:
      return rewriteL(list, p);
    case ph::S:
      return rewriteS(list, p);
    case ph::K:
      rewriteK(list, p);
      break;  // goes on to rule 9 as KX or K
    case ph::G:
      return rewriteG(list, p);
    default:
      break;
  }
  if (classFlags(phonemeAt(list, p)) & UnvoicedStop) {
    if (voiceStopAfterS(list, p)) return;
    return flapAlveolarStop(list, p);  // a T that stayed T
  }
  if (current == ph::CH || current == ph::J) return addAffricatePart(list, p);
  if (current == ph::T || current == ph::D) return flapAlveolarStop(list, p);
}

}  // namespace

// Each entry is handled once and the cursor moves by one, so entries inserted behind the
// cursor are reached next. A refused insert (full list) only leaves that entry out; the walk
// still ends at the EndMarker, which no rule moves or overwrites.
void applyRewriteRules(PhonemeList& list) {
  for (int p = 0; p < PhonemeListSize; ++p) {
    const uint8_t current = list.phoneme[p];
    if (current == EndMarker) return;
    if (current == ph::Space) continue;
    rewriteEntry(list, static_cast<uint8_t>(p));
  }
}

}  // namespace lofivox
