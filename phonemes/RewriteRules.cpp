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
uint8_t& phonemeAt(uint8_t p) {
  return phonemeList.phoneme[p];
}

// The entry before position 0 counts as a word gap, which has no flags.
uint8_t previousPhoneme(uint8_t p) {
  return p == 0 ? uint8_t{ph::Space} : phonemeList.phoneme[static_cast<uint8_t>(p - 1)];
}

uint8_t nextPhoneme(uint8_t p, uint8_t ahead) {
  return phonemeList.phoneme[static_cast<uint8_t>(p + ahead)];
}

bool isStressed(uint8_t p) {
  return phonemeList.stress[p] != 0;
}

// Rule 1: every diphthong gets its glide; UW after an alveolar is fronted to UX.
void addDiphthongGlide(uint8_t p) {
  const uint8_t current = phonemeAt(p);
  const uint8_t glide = (flagsA(current) & GlideY) ? ph::YX : ph::WX;
  insertPhoneme(static_cast<uint8_t>(p + 1), glide, 0, phonemeList.stress[p]);
  if (current == ph::UW && (flagsB(previousPhoneme(p)) & Alveolar)) phonemeAt(p) = ph::UX;
}

// Rule 2: UL, UM and UN become AX followed by their consonant with the same stress.
void splitSyllabicConsonant(uint8_t p) {
  const uint8_t current = phonemeAt(p);
  const uint8_t consonant = current == ph::UL ? ph::L : current == ph::UM ? ph::M : ph::N;
  phonemeAt(p) = ph::AX;
  insertPhoneme(static_cast<uint8_t>(p + 1), consonant, 0, phonemeList.stress[p]);
}

// Rule 3: two stressed vowels on either side of a word gap are kept apart by a glottal stop.
void separateStressedVowels(uint8_t p) {
  if (!isStressed(p) || nextPhoneme(p, 1) != ph::Space) return;
  const uint8_t second = static_cast<uint8_t>(p + 2);
  if (phonemeAt(second) == EndMarker) return;
  if ((flagsA(phonemeAt(second)) & Vowel) && isStressed(second)) {
    insertPhoneme(second, ph::Q, 0, 0);
  }
}

// Rule 4: T R and D R become the affricates; R after a vowel becomes RX. The affricate's
// second part goes between it and the R, so the cursor meets the R again behind it.
void rewriteR(uint8_t p) {
  const uint8_t previous = previousPhoneme(p);
  const uint8_t before = static_cast<uint8_t>(p - 1);
  if (p > 0 && previous == ph::T) {
    phonemeAt(before) = ph::CH;
    insertPhoneme(p, ph::CHPart, 0, phonemeList.stress[before]);
  } else if (p > 0 && previous == ph::D) {
    phonemeAt(before) = ph::J;
    insertPhoneme(p, ph::JPart, 0, phonemeList.stress[before]);
  } else if (flagsA(previous) & Vowel) {
    phonemeAt(p) = ph::RX;
  }
}

// Rule 5: L after a vowel becomes LX.
void rewriteL(uint8_t p) {
  if (flagsA(previousPhoneme(p)) & Vowel) phonemeAt(p) = ph::LX;
}

// Rule 6: S after G becomes Z. Rule 8 has already turned a G before S into GX, so this only
// keeps the rule order of the pass.
void rewriteS(uint8_t p) {
  if (previousPhoneme(p) == ph::G) phonemeAt(p) = ph::Z;
}

// Rule 7: K keeps its front form only before an entry with GlideY.
void rewriteK(uint8_t p) {
  const uint8_t next = nextPhoneme(p, 1);
  if (next == EndMarker || !(flagsA(next) & GlideY)) phonemeAt(p) = ph::KX;
}

// Rule 8: G likewise, except directly before the EndMarker, where it stays G.
void rewriteG(uint8_t p) {
  const uint8_t next = nextPhoneme(p, 1);
  if (next != EndMarker && !(flagsA(next) & GlideY)) phonemeAt(p) = ph::GX;
}

// Rule 9: an unvoiced stop after S becomes its voiced partner, twelve rows before it. Returns
// true when the entry is done, false for a T that rule 11 still has to judge.
bool voiceStopAfterS(uint8_t p) {
  if (previousPhoneme(p) == ph::S) {
    phonemeAt(p) = static_cast<uint8_t>(phonemeAt(p) - 12);
    return true;
  }
  return phonemeAt(p) != ph::T;
}

// Rule 10: CH and J are followed by their second part with the same stress.
void addAffricatePart(uint8_t p) {
  const uint8_t part = phonemeAt(p) == ph::CH ? ph::CHPart : ph::JPart;
  insertPhoneme(static_cast<uint8_t>(p + 1), part, 0, phonemeList.stress[p]);
}

// Rule 11: T or D after a vowel becomes the flap DX before an unstressed vowel, or before any
// vowel of the next word.
void flapAlveolarStop(uint8_t p) {
  if (!(flagsA(previousPhoneme(p)) & Vowel)) return;
  const uint8_t next = nextPhoneme(p, 1);
  if (next != ph::Space) {
    if ((flagsA(next) & Vowel) && !isStressed(static_cast<uint8_t>(p + 1))) phonemeAt(p) = ph::DX;
  } else {
    const uint8_t afterNext = nextPhoneme(p, 2);
    if (afterNext != EndMarker && (flagsA(afterNext) & Vowel)) phonemeAt(p) = ph::DX;
  }
}

// Tries the rules in order on the entry at p; the first whose opening condition holds decides.
void rewriteEntry(uint8_t p) {
  const uint8_t current = phonemeAt(p);
  const uint8_t a = flagsA(current);
  if (a & Diphthong) return addDiphthongGlide(p);
  if (current == ph::UL || current == ph::UM || current == ph::UN) {
    return splitSyllabicConsonant(p);
  }
  if (a & Vowel) return separateStressedVowels(p);
  switch (current) {
    case ph::R:
      return rewriteR(p);
    case ph::L:
      return rewriteL(p);
    case ph::S:
      return rewriteS(p);
    case ph::K:
      rewriteK(p);
      break;  // goes on to rule 9 as KX or K
    case ph::G:
      return rewriteG(p);
    default:
      break;
  }
  if (flagsA(phonemeAt(p)) & UnvoicedStop) {
    if (voiceStopAfterS(p)) return;
    return flapAlveolarStop(p);  // a T that stayed T
  }
  if (current == ph::CH || current == ph::J) return addAffricatePart(p);
  if (current == ph::T || current == ph::D) return flapAlveolarStop(p);
}

}  // namespace

// Each entry is handled once and the cursor moves by one, so entries inserted behind the
// cursor are reached next. A refused insert (full list) only leaves that entry out; the walk
// still ends at the EndMarker, which no rule moves or overwrites.
void applyRewriteRules() {
  for (int p = 0; p < PhonemeListSize; ++p) {
    const uint8_t current = phonemeList.phoneme[p];
    if (current == EndMarker) return;
    if (current == ph::Space) continue;
    rewriteEntry(static_cast<uint8_t>(p));
  }
}

}  // namespace lofivox
