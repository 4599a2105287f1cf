// The clear voice's durations by rule, and the rate kept over a rendering.
// Tested by tests/ClearVoice_test.cpp.
//
// The shape of the rules is that of the published rule systems of English segment durations
// (inherent and minimum durations, rules as factors on the part between them); the numbers
// are this voice's own, set by ear and by the listening bench (bench/listen.sh).
#include "voices/clear/Durations.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "phonemes/PhonemeTable.h"

namespace lofivox::clear {

namespace {

// What an entry is, for the rules.
enum Kind : uint8_t {
  KPause,      // a mark: the pause at a phrase's end
  KVowel,      // a syllable's vowel
  KGlide,      // a diphthong's glide, or R and L coloring the vowel before them
  KSonorant,   // glides, liquids and nasals before or after a vowel
  KFricative,  // also the frication of an affricate
  KClosure,    // a stop's or an affricate's closure
  KBurst,      // a stop's release burst
  KRelease,    // what follows the burst: aspiration after P T K, voicing after B D G
  KFlap,       // the tap of DX
  KGlottal,    // the glottal stop
};

struct DurationRow {
  uint8_t inherentMs;
  uint8_t minimumMs;
  uint8_t kind;  // Kind
};

// Inherent and minimum durations (ms) of a phoneme in a stressed word said alone; a stop's
// closure, burst and release are rows of their own, voiceless releases set by rule below.
// clang-format off
constexpr DurationRow DurationTable[PhonemeCount] = {
  // inh  min  kind
  {   0,   0, KPause},     //  0 (space)
  { 250,   0, KPause},     //  1 .
  { 250,   0, KPause},     //  2 ?
  { 130,   0, KPause},     //  3 ,
  { 100,   0, KPause},     //  4 -
  { 155,  55, KVowel},     //  5 IY
  { 135,  40, KVowel},     //  6 IH
  { 150,  70, KVowel},     //  7 EH
  { 230,  80, KVowel},     //  8 AE
  { 240, 100, KVowel},     //  9 AA
  { 140,  60, KVowel},     // 10 AH
  { 240, 100, KVowel},     // 11 AO
  { 160,  60, KVowel},     // 12 UH
  { 120,  60, KVowel},     // 13 AX
  { 110,  60, KVowel},     // 14 IX
  { 180,  80, KVowel},     // 15 ER
  { 210,  70, KVowel},     // 16 UX
  { 220,  80, KVowel},     // 17 OH
  {  80,  35, KGlide},     // 18 RX
  {  80,  35, KGlide},     // 19 LX
  {  70,  25, KGlide},     // 20 WX
  {  75,  40, KGlide},     // 21 YX
  {  80,  60, KSonorant},  // 22 WH
  {  80,  30, KSonorant},  // 23 R
  {  80,  40, KSonorant},  // 24 L
  {  80,  60, KSonorant},  // 25 W
  {  80,  40, KSonorant},  // 26 Y
  {  70,  50, KSonorant},  // 27 M
  {  60,  30, KSonorant},  // 28 N
  {  95,  45, KSonorant},  // 29 NX
  {  25,  15, KFlap},      // 30 DX
  {  50,  30, KGlottal},   // 31 Q
  { 105,  60, KFricative}, // 32 S
  { 105,  80, KFricative}, // 33 SH
  { 100,  80, KFricative}, // 34 F
  {  90,  60, KFricative}, // 35 TH
  {  80,  20, KFricative}, // 36 /H
  {  65,  25, KFricative}, // 37 /X
  {  75,  40, KFricative}, // 38 Z
  {  70,  40, KFricative}, // 39 ZH
  {  60,  40, KFricative}, // 40 V
  {  50,  30, KFricative}, // 41 DH
  {  45,  30, KClosure},   // 42 CH
  {  50,  30, KFricative}, // 43 (second part of CH)
  {  45,  30, KClosure},   // 44 J
  {  40,  20, KFricative}, // 45 (second part of J)
  {   0,   0, KPause},     // 46 (none)
  {   0,   0, KPause},     // 47 (none)
  { 110,  60, KVowel},     // 48 EY
  { 175, 110, KVowel},     // 49 AY
  { 205, 110, KVowel},     // 50 OY
  { 190,  75, KVowel},     // 51 AW
  { 150,  55, KVowel},     // 52 OW
  { 140,  45, KVowel},     // 53 UW
  {  70,  45, KClosure},   // 54 B
  {   5,   5, KBurst},     // 55 (part of B)
  {  12,   6, KRelease},   // 56 (part of B)
  {  60,  40, KClosure},   // 57 D
  {  10,   8, KBurst},     // 58 (part of D)
  {  10,   6, KRelease},   // 59 (part of D)
  {  60,  45, KClosure},   // 60 G
  {  15,  10, KBurst},     // 61 (part of G)
  {  12,   6, KRelease},   // 62 (part of G)
  {  60,  45, KClosure},   // 63 GX
  {  15,  10, KBurst},     // 64 (part of GX)
  {  12,   6, KRelease},   // 65 (part of GX)
  {  80,  45, KClosure},   // 66 P
  {   8,   5, KBurst},     // 67 (part of P)
  {  40,  20, KRelease},   // 68 (part of P)
  {  60,  40, KClosure},   // 69 T
  {  14,  10, KBurst},     // 70 (part of T)
  {  40,  20, KRelease},   // 71 (part of T)
  {  60,  45, KClosure},   // 72 K
  {  20,  15, KBurst},     // 73 (part of K)
  {  40,  20, KRelease},   // 74 (part of K)
  {  60,  45, KClosure},   // 75 KX
  {  20,  15, KBurst},     // 76 (part of KX)
  {  40,  20, KRelease},   // 77 (part of KX)
  { 140,  60, KVowel},     // 78 UL
  { 140,  60, KVowel},     // 79 UM
  { 140,  60, KVowel},     // 80 UN
};
// clang-format on
static_assert(std::size(DurationTable) == PhonemeCount, "one duration row per phoneme");

// A breath pause, where the phoneme stages cut a long stretch without marks.
constexpr double BreathPauseMs = 90;

// Voice-onset times after a voiceless stop's burst (the release row), ms: aspirated at the
// start of a stressed syllable, longer before a sonorant it devoices; short before an
// unstressed vowel; a word's last stop released weakly, more before a pause, hardly before
// another consonant.
constexpr double AspiratedMs = 50, AspiratedBeforeSonorantMs = 60;
constexpr double UnstressedOnsetMs = 22;
constexpr double ReleaseBeforePauseMs = 35, ReleaseBeforeVowelMs = 15, ReleaseBeforeConsonantMs = 6;
// A velar's voice onset is longer, a labial's shorter.
constexpr double VelarOnsetMs = 10, LabialOnsetMs = -8;
// The stressed vowel or sonorant after an aspirated stop is longer by the voiceless share of
// the aspiration that runs into it (voices/clear/Tracks.cpp).
constexpr double AfterAspirationMs = 16;

// Factors on the compressible part, but the postvocalic ones (the consonant that closes the
// syllable), which scale the whole vowel: they are those of a phrase's last syllable, and take
// half their effect elsewhere.
constexpr double PhraseFinal = 1.4, ClauseFinal = 1.25, BreathFinal = 1.15;
constexpr double NotPhraseFinal = 0.7;
constexpr double NotWordFinal = 0.85;
constexpr double TwoSyllables = 0.8, ThreeSyllablesOrMore = 0.72;
constexpr double Unstressed = 0.5, UnstressedMinimum = 0.5;
constexpr double Secondary = 0.85, Emphatic = 1.3;
constexpr double BeforeVoicedFricative = 1.35, BeforeVoicedStop = 1.25, BeforeNasal = 0.95;
constexpr double BeforeVoicelessStop = 0.8, BeforeVoicelessFricative = 0.85, OpenSyllable = 1.1;
constexpr double BeforeFlapOfT = 0.92, BeforeFlapOfD = 1.08;
constexpr double VowelBeforeVowel = 1.2, VowelAfterVowel = 0.7;
constexpr double NotWordInitial = 0.85;
constexpr double BetweenConsonants = 0.5, BesideConsonant = 0.7;
constexpr double UnstressedConsonant = 0.7;
constexpr double FinalSonorant = 1.4, FinalFricative = 1.2;

// Tempi beyond which no rate reaches: a hundredth of the voice's own up to twenty times it.
constexpr double FastestTempo = 0.01, SlowestTempo = 20;
constexpr double ShortestMs = 3;  // no sounding entry is shorter, at any rate

// A text's words last this long at the voice's own tempo before the text shows its own
// (ms per word of everyday English, measured on bench/sentences.txt), and count as so many
// words of it.
constexpr double PriorMsPerWord = 330, PriorWords = 10;
// The share of the time a text is ahead or behind its rate that the next chunk makes up.
constexpr double CatchUp = 0.25;

const DurationRow& rowOf(uint8_t p) {
  return DurationTable[p < PhonemeCount ? p : uint8_t{ph::Period}];
}

bool isStop(uint8_t p) {
  return (classFlags(p) & Stop) != 0;
}

bool isVoicelessStop(uint8_t p) {
  return (classFlags(p) & UnvoicedStop) != 0 && p != ph::UM && p != ph::UN;
}

// The glides a diphthong ends in, and R and L after a vowel: part of the vowel's syllable.
bool isGlideAfter(const RenderChunk& c, int i) {
  const uint8_t p = c.phoneme[i];
  if (p != ph::YX && p != ph::WX && p != ph::RX && p != ph::LX) return false;
  return i > 0 && c.stretch[i - 1] == c.stretch[i] && (classFlags(c.phoneme[i - 1]) & Vowel);
}

bool isNucleus(const RenderChunk& c, int i) {
  return (classFlags(c.phoneme[i]) & Vowel) && c.stretch[i] >= 0 && !isGlideAfter(c, i);
}

bool sameWord(const RenderChunk& c, int i, int j) {
  return j >= 0 && j < c.count && c.stretch[j] >= 0 && c.stretch[j] == c.stretch[i];
}

// The first entry of the consonant that entry i is part of: a stop's parts and an
// affricate's second part belong to the entry before them.
int unitStart(const RenderChunk& c, int i) {
  while (i > 0 && rowOf(c.phoneme[i]).kind != KClosure &&
         (rowOf(c.phoneme[i]).kind == KBurst || rowOf(c.phoneme[i]).kind == KRelease ||
          c.phoneme[i] == ph::CHPart || c.phoneme[i] == ph::JPart)) {
    --i;
  }
  return i;
}

// The entry after the consonant that starts at i (its parts skipped).
int unitEnd(const RenderChunk& c, int i) {
  int j = i + 1;
  while (j < c.count && unitStart(c, j) == i) ++j;
  return j;
}

bool isSonorantConsonant(uint8_t p) {
  return p == ph::R || p == ph::L || p == ph::W || p == ph::Y;
}

// What the rules read of one entry's place in its syllable, word and phrase.
struct Place {
  int nucleus = -1;  // the vowel of its syllable, -1 for none
  bool onset = false;
  int syllables = 0;  // in its word
  bool wordFinalSyllable = false;
  bool phraseFinalSyllable = false;
  bool wordInitial = false;
};

// The syllables of the chunk: each consonant belongs to the vowel after it in its word when
// it is among the consonants that may start a syllable (the last one, a stop or fricative
// before R L W Y, S before a stop), else to the vowel before it.
void placeEntries(const RenderChunk& c, Place* places) {
  int lastNucleus = -1;
  for (int i = 0; i < c.count; ++i) {
    if (isNucleus(c, i)) lastNucleus = i;
  }
  for (int i = 0; i < c.count; ++i) {
    Place& pl = places[i];
    pl = Place{};
    if (c.stretch[i] < 0) continue;
    pl.wordInitial = !sameWord(c, i, i - 1);
    int before = -1, after = -1, syllables = 0;
    for (int j = i; sameWord(c, i, j); --j) {
      if (j < i && isNucleus(c, j) && before < 0) before = j;
      if (isNucleus(c, j)) ++syllables;
    }
    for (int j = i + 1; sameWord(c, i, j); ++j) {
      if (isNucleus(c, j)) {
        if (after < 0) after = j;
        ++syllables;
      }
    }
    pl.syllables = syllables;
    if (isNucleus(c, i) || isGlideAfter(c, i)) {
      pl.nucleus = isNucleus(c, i) ? i : (before >= 0 ? before : i);
    } else if (after < 0) {
      pl.nucleus = before;
    } else if (before < 0) {
      pl.nucleus = after, pl.onset = true;
    } else {
      // Between two vowels of a word: the consonants from the last one on that may start
      // a syllable go with the vowel after them.
      const int last = unitStart(c, after - 1);
      int first = last;
      const int previous = last > before + 1 ? unitStart(c, last - 1) : -1;
      if (previous > before && isSonorantConsonant(c.phoneme[last]) &&
          !isSonorantConsonant(c.phoneme[previous]) &&
          !(mannerFlags(c.phoneme[previous]) & Nasal)) {
        first = previous;
      }
      const int s = first > before + 1 ? unitStart(c, first - 1) : -1;
      if (s > before && c.phoneme[s] == ph::S && isStop(c.phoneme[first])) first = s;
      pl.onset = unitStart(c, i) >= first;
      pl.nucleus = pl.onset ? after : before;
    }
    if (pl.nucleus >= 0) {
      int next = -1;
      for (int j = pl.nucleus + 1; sameWord(c, i, j); ++j) {
        if (isNucleus(c, j)) {
          next = j;
          break;
        }
      }
      pl.wordFinalSyllable = next < 0;
      pl.phraseFinalSyllable = pl.nucleus == lastNucleus && c.endsPhrase;
    }
  }
}

uint8_t stressOf(const RenderChunk& c, const Place& pl) {
  return pl.nucleus >= 0 ? c.stress[pl.nucleus] : 0;
}

bool stressed(uint8_t stress) {
  return stress >= 1 && stress <= 127;
}

// The factor on a phrase's last syllable, by how the phrase ends.
double finalLengthening(const RenderChunk& c) {
  switch (c.phraseEnd) {
    case PhraseEnd::Comma:
    case PhraseEnd::Dash:
      return ClauseFinal;
    case PhraseEnd::Breath:
      return BreathFinal;
    default:
      return PhraseFinal;
  }
}

// The consonant that closes the syllable of vowel v: the first one after it and its glide
// in the word; -1 for an open syllable.
int codaOf(const RenderChunk& c, int v) {
  for (int j = v + 1; sameWord(c, v, j); ++j) {
    if (isGlideAfter(c, j)) continue;
    if (classFlags(c.phoneme[j]) & Vowel) return -1;
    return j;
  }
  return -1;
}

// The postvocalic factor of a vowel closed by the consonant at `coda` (-1: open).
double postvocalic(const RenderChunk& c, int coda) {
  if (coda < 0) return OpenSyllable;
  const uint8_t p = c.phoneme[coda];
  if (p == ph::DX) return c.source[coda] == ph::D ? BeforeFlapOfD : BeforeFlapOfT;
  const uint8_t a = classFlags(p), m = mannerFlags(p);
  if (m & Nasal) return BeforeNasal;
  if (isSonorantConsonant(p)) return 1.0;
  const bool voiced = (a & Voiced) != 0;
  if (isStop(p) || p == ph::CH || p == ph::J) {
    return voiced ? BeforeVoicedStop : BeforeVoicelessStop;
  }
  if (m & Fricative) return voiced ? BeforeVoicedFricative : BeforeVoicelessFricative;
  return 1.0;
}

// The vowel's factor on its whole duration from the consonant that closes its syllable.
double postvocalicFactor(const RenderChunk& c, const Place& pl) {
  const double post = postvocalic(c, codaOf(c, pl.nucleus));
  return pl.phraseFinalSyllable ? post : 1.0 + (post - 1.0) * 0.5;
}

// The vowel's factor on its compressible part from the other rules, and a fixed addition in ms.
double vowelFactor(const RenderChunk& c, int i, const Place& pl, double& addedMs) {
  const int v = pl.nucleus;
  double f = 1.0;
  f *= pl.phraseFinalSyllable ? finalLengthening(c) : NotPhraseFinal;
  if (!pl.wordFinalSyllable) f *= NotWordFinal;
  if (pl.syllables == 2) f *= TwoSyllables;
  if (pl.syllables >= 3) f *= ThreeSyllablesOrMore;
  const uint8_t s = c.stress[v];
  if (!stressed(s)) {
    f *= Unstressed;
  } else if (s >= 5) {
    f *= Secondary;
  } else if (s <= 3) {
    f *= Emphatic;
  }
  if (i == v) {
    if (sameWord(c, v, v + 1) && isNucleus(c, v + 1)) f *= VowelBeforeVowel;
    if (sameWord(c, v, v - 1) && (classFlags(c.phoneme[v - 1]) & Vowel)) f *= VowelAfterVowel;
    // After an aspirated stop the vowel keeps its voiced part.
    if (v > 0 && rowOf(c.phoneme[v - 1]).kind == KRelease && isVoicelessStop(c.phoneme[v - 1]) &&
        stressed(s)) {
      addedMs += AfterAspirationMs;
    }
  }
  return f;
}

// Whether the consonant unit starting at u has consonant units on its two sides in its word.
void consonantNeighbours(const RenderChunk& c, int u, bool& before, bool& after) {
  const int end = unitEnd(c, u);
  before = sameWord(c, u, u - 1) && !(classFlags(c.phoneme[u - 1]) & Vowel);
  after = sameWord(c, u, end) && !(classFlags(c.phoneme[end]) & Vowel);
}

double consonantFactor(const RenderChunk& c, int i, const Place& pl) {
  double f = 1.0;
  if (!pl.wordInitial && unitStart(c, i) == i) f *= NotWordInitial;
  if (!stressed(stressOf(c, pl))) f *= UnstressedConsonant;
  bool before = false, after = false;
  consonantNeighbours(c, unitStart(c, i), before, after);
  if (before && after) {
    f *= BetweenConsonants;
  } else if (before || after) {
    f *= BesideConsonant;
  }
  if (pl.phraseFinalSyllable && !pl.onset) {
    const uint8_t p = c.phoneme[i];
    if ((mannerFlags(p) & Nasal) || isSonorantConsonant(p)) f *= FinalSonorant;
    if (rowOf(p).kind == KFricative) f *= FinalFricative;
  }
  return f;
}

// What sounds after the stop whose release is at i: a vowel, a sonorant, another consonant,
// or nothing (a pause).
enum class After { Vowel, Sonorant, Consonant, Pause };

After afterRelease(const RenderChunk& c, int i) {
  const int j = i + 1;
  if (j >= c.count || c.stretch[j] < 0) return After::Pause;
  const uint8_t p = c.phoneme[j];
  if (classFlags(p) & Vowel) return After::Vowel;
  if (isSonorantConsonant(p)) return After::Sonorant;
  return After::Consonant;
}

// A voiceless stop's voice-onset time, ms, from its place and what follows.
double voiceOnsetMs(const RenderChunk& c, int i, const Place& pl) {
  const int closure = unitStart(c, i);
  const uint8_t stop = c.phoneme[closure];
  const After next = afterRelease(c, i);
  double ms;
  if (pl.onset || pl.wordInitial) {
    const bool strong = stressed(stressOf(c, pl));
    const bool sonorant = next == After::Sonorant;
    ms = strong ? (sonorant ? AspiratedBeforeSonorantMs : AspiratedMs)
                : UnstressedOnsetMs + (sonorant ? 8 : 0);
  } else {
    ms = next == After::Pause       ? ReleaseBeforePauseMs
         : next == After::Consonant ? ReleaseBeforeConsonantMs
                                    : ReleaseBeforeVowelMs;
  }
  if (stop == ph::K || stop == ph::KX) ms += VelarOnsetMs;
  if (stop == ph::P) ms += LabialOnsetMs;
  return std::max(ms, 4.0);
}

}  // namespace

bool saidAsFlap(const RenderChunk& c, int i) {
  if (c.phoneme[i] != ph::DX) return false;
  if (c.source[i] != ph::T && c.source[i] != ph::D) return true;  // written as a flap
  return sameWord(c, i, i + 1) && (classFlags(c.phoneme[i + 1]) & Vowel) &&
         !stressed(c.stress[i + 1]);
}

void ruleDurations(const RenderChunk& c, Duration* out) {
  Place places[RenderChunkSize];
  placeEntries(c, places);
  for (int i = 0; i < c.count; ++i) {
    const uint8_t p = c.phoneme[i];
    const DurationRow& row = rowOf(p);
    const Place& pl = places[i];
    Duration d{double(row.minimumMs), double(row.inherentMs - row.minimumMs), false};
    double added = 0;
    switch (row.kind) {
      case KPause:
        d = {0, double(row.inherentMs), true};
        break;
      case KGlottal:
        if (c.stretch[i] < 0) d = {0, BreathPauseMs, true};  // a breath pause
        break;
      case KVowel:
      case KGlide: {
        if (pl.nucleus < 0) break;
        const double f = vowelFactor(c, i, pl, added);
        if (!stressed(c.stress[pl.nucleus])) d.minimumMs *= UnstressedMinimum;
        d.compressibleMs *= f;
        const double post = postvocalicFactor(c, pl);
        d.minimumMs = d.minimumMs * post + added;
        d.compressibleMs *= post;
        break;
      }
      case KBurst:
        break;
      case KRelease:
        if (isVoicelessStop(p)) {
          const double ms = voiceOnsetMs(c, i, pl);
          d = {ms * 0.6, ms * 0.4, false};
        }
        break;
      case KFlap:
        if (!saidAsFlap(c, i)) {
          // The stop the word has, closure, burst and release together.
          const bool voiced = c.source[i] == ph::D;
          const DurationRow& closure = rowOf(voiced ? ph::D : ph::T);
          const double release =
              voiced ? double(rowOf(ph::DPart2).inherentMs) : ReleaseBeforeVowelMs;
          d = {double(closure.minimumMs) + rowOf(ph::TPart1).minimumMs,
               double(closure.inherentMs - closure.minimumMs) * NotWordInitial + release, false};
        }
        break;
      default: {
        const double f = consonantFactor(c, i, pl);
        if (!stressed(stressOf(c, pl))) d.minimumMs *= UnstressedMinimum;
        d.compressibleMs *= f;
        // A sonorant after an aspirated stop holds the aspiration's voiceless part too.
        if (row.kind == KSonorant && i > 0 && rowOf(c.phoneme[i - 1]).kind == KRelease &&
            isVoicelessStop(c.phoneme[i - 1]) && stressed(stressOf(c, pl))) {
          d.minimumMs += AfterAspirationMs;
        }
        break;
      }
    }
    out[i] = d;
  }
}

double msAtTempo(const Duration& d, double q) {
  const double root = std::sqrt(q);
  if (d.pause) return d.compressibleMs * q * root;
  if (d.minimumMs + d.compressibleMs <= 0) return 0;
  // The minimum follows the square root of the tempo: at twice the rate it keeps 71 %.
  return std::max(ShortestMs, d.minimumMs * root + d.compressibleMs * q);
}

double tempoFor(const Duration* d, int count, double targetMs) {
  const auto total = [&](double q) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += msAtTempo(d[i], q);
    return sum;
  };
  double lo = FastestTempo, hi = SlowestTempo;
  if (total(lo) >= targetMs) return lo;
  if (total(hi) <= targetMs) return hi;
  for (int step = 0; step < 50; ++step) {
    const double mid = 0.5 * (lo + hi);
    (total(mid) < targetMs ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double RateKeeper::chunkMs(double naturalMs, int words) {
  naturalMs_ += naturalMs;
  words_ += words;
  const double ownMsPerWord = (PriorMsPerWord * PriorWords + naturalMs_) / (PriorWords + words_);
  const double share = naturalMs * msPerWord_ / ownMsPerWord;
  // What the text has been given so far against what its words ask for: a share of the
  // difference is made up in this chunk (at most half its own time either way), so that the
  // rate holds over the text from its first sentences on, not only in the long run.
  const double behind = words_ * msPerWord_ - (givenMs_ + share);
  const double made = std::clamp(behind * CatchUp, -0.5 * share, 0.5 * share);
  givenMs_ += share + made;
  return share + made;
}

int wordStarts(const RenderChunk& c, int& lastStretch) {
  int words = 0;
  for (int i = 0; i < c.count; ++i) {
    if (c.stretch[i] < 0) continue;
    if (c.stretch[i] != lastStretch) ++words;
    lastStretch = c.stretch[i];
  }
  return words;
}

int wordsPerMinuteOfSpeed(uint8_t speed) {
  // The classic voice's scale: the set lasts (speed + 6.05) steps a word, and 72 is 175.
  const double steps = speed + 6.05;
  const int wpm = static_cast<int>((72 + 6.05) * 175 / steps + 0.5);
  return std::clamp(wpm, 20, 3000);
}

}  // namespace lofivox::clear
