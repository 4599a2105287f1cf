// Tracks: targets, boundary values and cross-fades per entry, evaluated once per update.
// Tested by tests/ClearVoice_test.cpp.
#include "voices/clear/Tracks.h"

#include <algorithm>

#include "phonemes/PhonemeTable.h"
#include "voices/clear/Targets.h"

namespace lofivox::clear {

namespace {

constexpr double SamplesPerMs = SampleRateHz / 1000.0;
constexpr double ShortestTransitionMs = 3;  // a boundary value is never reached in a step

// Cross-fade lengths of the amplitudes at a boundary, ms.
constexpr double ReleaseFadeMs = 1.5;  // into a burst: the release is sudden
constexpr double NasalFadeMs = 4;      // the velum opens and closes quickly
constexpr double SilenceFadeMs = 8;
constexpr double PlainFadeMs = 10;
// The nasal zero moves over 60 ms across a boundary: the vowel's edge next to a nasal is nasal,
// and a fast move of the zero would click.
constexpr double NasalZeroFadeMs = 60;
constexpr double AccentFadeMs = 40;
// The onset after a pause: source levels rise from 0.3 of their level over 25 ms.
constexpr double OnsetSamples = 25 * SamplesPerMs, OnsetStart = 0.3;
constexpr double StressLevel = 3;            // dB more voicing on a stressed vowel
constexpr double VoicingOffsetMs = 20;       // voicing's fade before a voiceless obstruent
constexpr double PauseVoicingOffsetMs = 50;  // and before a pause
// The velar loci's limits and the gap from F2 to F3 (Hz).
constexpr double VelarLocusSlope = 0.75, VelarLocusOffset = 600;  // F2 locus from the vowel's F2
constexpr double VelarLowestF2 = 1200, VelarHighestF2 = 2400, VelarF3Above = 400;
constexpr double BreathBelowVoicing = 24;    // dB: the aspiration that goes with voicing
constexpr double DiphthongBoundary = 0.4;    // of the way to the glide, at the boundary
constexpr double DiphthongVowelShare = 0.6;  // of the vowel that moves towards the glide
constexpr double OffGlideReach = 0.7;        // of the way from the vowel to the glide's target
constexpr double AspirationRunSamples = 40 * SamplesPerMs;  // aspiration into the vowel
constexpr double AspirationRunShare = 0.5;                  // at most this share of the vowel
constexpr double VoicelessRunShare = 0.4;                   // of the run before the voicing starts

constexpr double IhRaisingBeforeNg = 0.35;   // of the way from IH's F1 and F2 to IY's
constexpr double VoicedReleaseShare = 0.35;  // of the way from the stop to the sound after it

// The pitch model: declination over the phrase, and the final contour by punctuation.
constexpr double DeclinationStart = 1.10, DeclinationEnd = 0.90;
constexpr double StatementFallMs = 400, StatementFall = 0.25;
constexpr double QuestionRiseMs = 350, QuestionRise = 0.45;
constexpr double ContinuationRiseMs = 250, ContinuationRise = 0.08;
constexpr double PitchSmoothing = 0.25;  // per update: a time constant of about 10 ms

constexpr double Tilt = 18;  // dB at 3 kHz
constexpr double OpenQuotient = 0.45;

// The values that follow the boundary rules of formants.
struct Shape {
  double f[3], b[3];
};

// The values that cross-fade at boundaries.
enum Faded { AV, AVS, AH, AF, A2, A3, A4, A5, A6, AB, F6, FNZ, Accent, FadedCount };

struct EntryState {
  const TargetRow* row;
  Shape target;
  double faded[FadedCount];
  double start, length;
  Shape left, right;           // boundary values (left: with the entry before)
  double inLeft, inRight;      // samples of transition inside this entry at either end
  double fadeLeft, fadeRight;  // samples of cross-fade inside this entry at either end
  double nasalFadeLeft, nasalFadeRight;
  double voiceFadeLeft, voiceFadeRight;  // of the voicing: longer into a voiceless obstruent
  double accentFadeLeft, accentFadeRight;
  bool trailsOff;  // the voicing dies away over the whole entry
};

Shape shapeOf(const TargetRow& r) {
  return {{double(r.f1), double(r.f2), double(r.f3)}, {double(r.b1), double(r.b2), double(r.b3)}};
}

Shape mix(const Shape& a, const Shape& b, double t) {
  Shape s;
  for (int k = 0; k < 3; ++k) {
    s.f[k] = a.f[k] + (b.f[k] - a.f[k]) * t;
    s.b[k] = a.b[k] + (b.b[k] - a.b[k]) * t;
  }
  return s;
}

bool isSilent(const TargetRow& r) {
  return (r.flags & Silent) != 0;
}

bool voiced(const TargetRow& r) {
  return r.av > 0 || r.avs > 0;
}

const TargetRow& rowOf(uint8_t phoneme) {
  return Targets[phoneme < PhonemeCount ? phoneme : uint8_t{ph::Dash}];
}

// The row an entry sounds with: its phoneme's, but CH and J before R (T and D there) are said
// as alveolar stops whose release is coloured by the R.
const TargetRow& rowInContext(const TrackEntry* entries, int count, int i) {
  // Whether entry `release` is the affricate's release `part` and an R follows it.
  const auto releasedIntoR = [&](int release, uint8_t part) {
    return release + 1 < count && entries[release].phoneme == part &&
           entries[release + 1].phoneme == ph::R;
  };
  // Whether the nearest sounding entries on both sides of entry `at` are voiced.
  const auto voicedAround = [&](int at) {
    int a = at - 1, b = at + 1;
    while (a >= 0 && entries[a].end <= entries[a].start) --a;
    while (b < count && entries[b].end <= entries[b].start) ++b;
    return a >= 0 && b < count && voiced(rowOf(entries[a].phoneme)) &&
           voiced(rowOf(entries[b].phoneme));
  };
  switch (entries[i].phoneme) {
    case ph::CH:
      return releasedIntoR(i + 1, ph::CHPart) ? Targets[ph::T] : Targets[ph::CH];
    case ph::J:
      return releasedIntoR(i + 1, ph::JPart) ? Targets[ph::D] : Targets[ph::J];
    case ph::CHPart:
      return releasedIntoR(i, ph::CHPart) ? ReleaseBeforeR[0] : Targets[ph::CHPart];
    case ph::JPart:
      return releasedIntoR(i, ph::JPart) ? ReleaseBeforeR[1] : Targets[ph::JPart];
    case ph::SlashH:
    case ph::SlashX:
      return voicedAround(i) ? VoicedH : rowOf(entries[i].phoneme);
    default:
      return rowOf(entries[i].phoneme);
  }
}

// The sounds after which an American UW is said front, as the UX the phoneme stages write after
// an alveolar: the palatals and R.
bool frontsUw(uint8_t phoneme) {
  switch (phoneme) {
    case ph::Y:
    case ph::YX:
    case ph::R:
    case ph::SH:
    case ph::ZH:
    case ph::CHPart:
    case ph::JPart:
      return true;
    default:
      return false;
  }
}

double fadeMs(const TargetRow& a, const TargetRow& b) {
  if ((b.flags & Release) || (a.flags & Release)) return ReleaseFadeMs;
  if (isSilent(a) || isSilent(b)) return SilenceFadeMs;
  if ((a.flags & NasalRow) || (b.flags & NasalRow)) return NasalFadeMs;
  return PlainFadeMs;
}

// Sets the boundary between entries x and y (x first).
void setBoundary(EntryState& x, EntryState& y) {
  const double fade = fadeMs(*x.row, *y.row) * 0.5 * SamplesPerMs;
  x.fadeRight = y.fadeLeft = fade;
  x.nasalFadeRight = y.nasalFadeLeft = NasalZeroFadeMs * 0.5 * SamplesPerMs;
  // Voicing dies away before a voiceless obstruent rather than running up to it.
  const bool voicelessNext = !voiced(*y.row) && !isSilent(*y.row) && x.row->av > 0;
  x.voiceFadeRight = voicelessNext ? VoicingOffsetMs * SamplesPerMs : fade;
  // Into a pause it dies away as a speaker's voice does, not at once as at a closure (an
  // abrupt end there is heard as a stop of its own).
  if (isSilent(*y.row) && x.row->av > 0) x.voiceFadeRight = PauseVoicingOffsetMs * SamplesPerMs;
  y.voiceFadeLeft = fade;
  x.accentFadeRight = y.accentFadeLeft = AccentFadeMs * 0.5 * SamplesPerMs;
  if (isSilent(*x.row) || isSilent(*y.row)) {
    // Formants hold into and out of a pause: its own are only placeholders.
    x.right = x.target, y.left = y.target;
    x.inRight = y.inLeft = 0;
    return;
  }
  const double shortest = ShortestTransitionMs * SamplesPerMs;
  if (x.row->rank == y.row->rank) {
    const Shape b = mix(x.target, y.target, 0.5);
    x.right = y.left = b;
    x.inRight = std::max(shortest, x.row->inMs * SamplesPerMs);
    y.inLeft = std::max(shortest, y.row->inMs * SamplesPerMs);
    return;
  }
  const bool xDraws = x.row->rank > y.row->rank;
  EntryState& d = xDraws ? x : y;
  EntryState& o = xDraws ? y : x;
  const Shape b = mix(d.target, o.target, d.row->blend / 100.0);
  x.right = y.left = b;
  const double inside = std::max(shortest, d.row->inMs * SamplesPerMs);
  const double outside = std::max(shortest, d.row->outMs * SamplesPerMs);
  (xDraws ? x.inRight : y.inLeft) = inside;
  (xDraws ? y.inLeft : x.inRight) = outside;
}

// The formants of entry e at u samples after its start.
Shape formantsAt(const EntryState& e, double u) {
  double inL = e.inLeft, inR = e.inRight;
  if (inL + inR > e.length && inL + inR > 0) {
    const double s = e.length / (inL + inR);
    inL *= s, inR *= s;
  }
  const double wl = inL > 0 ? std::max(0.0, 1.0 - u / inL) : 0.0;
  const double wr = inR > 0 ? std::max(0.0, 1.0 - (e.length - u) / inR) : 0.0;
  Shape s;
  for (int k = 0; k < 3; ++k) {
    s.f[k] =
        e.target.f[k] + (e.left.f[k] - e.target.f[k]) * wl + (e.right.f[k] - e.target.f[k]) * wr;
    s.b[k] =
        e.target.b[k] + (e.left.b[k] - e.target.b[k]) * wl + (e.right.b[k] - e.target.b[k]) * wr;
  }
  return s;
}

// A cross-faded value of entry e at u. At a boundary a source level stands at the lower of the
// two sides (voicing, aspiration and frication do not spill into a neighbour that lacks them);
// any other value stands halfway.
double boundaryValue(int k, double a, double b) {
  if (k == AV || k == AVS || k == AH || k == AF) return std::min(a, b);
  return 0.5 * (a + b);
}

double fadedAt(const EntryState* before, const EntryState& e, const EntryState* after, int k,
               double u, double fadeL, double fadeR, bool onset) {
  const double own = e.faded[k];
  fadeL = std::min(fadeL, e.length * 0.5);
  fadeR = std::min(fadeR, e.length * 0.5);
  if (before != nullptr && fadeL > 0 && u < fadeL) {
    const double b = boundaryValue(k, before->faded[k], own);
    return b + (own - b) * (u / fadeL);
  }
  // After a pause a speaker's voice and breath come up over some 25 ms; at once, the
  // first sound of a sentence was heard with a vowel before it ("is a sun" for "the sun").
  if (before == nullptr && onset && (k == AV || k == AVS || k == AH || k == AF) &&
      u < OnsetSamples && e.length > OnsetSamples) {
    return own * (OnsetStart + (1 - OnsetStart) * u / OnsetSamples);
  }
  const double v = e.length - u;
  if (after != nullptr && fadeR > 0 && v < fadeR) {
    const double b = boundaryValue(k, own, after->faded[k]);
    return b + (own - b) * (v / fadeR);
  }
  return own;
}

// A diphthong's second part: the glide that the phoneme stages insert after it.
bool isOffGlide(uint8_t vowel, uint8_t glide) {
  return (classFlags(vowel) & Diphthong) && (glide == ph::WX || glide == ph::YX);
}

// A diphthong moves all the time: from its vowel's target, over the vowel's later part and the
// whole glide, towards the glide's target, which it never quite reaches (OffGlideReach of the
// way, as the glide ends): no steady glide at the end, which would be heard as a consonant or
// a vowel of its own.
void glideThrough(EntryState& vowel, EntryState& glide) {
  glide.target = mix(vowel.target, glide.target, OffGlideReach);
  const Shape b = mix(vowel.target, glide.target, DiphthongBoundary);
  vowel.right = glide.left = b;
  vowel.inRight = vowel.length * DiphthongVowelShare;
  glide.inLeft = glide.length;
}

double finalContour(ContourEnd end, double msBeforeEnd) {
  const auto share = [&](double span) {
    const double x = 1.0 - msBeforeEnd / span;
    return x < 0 ? 0.0 : (x > 1 ? 1.0 : x);
  };
  switch (end) {
    case ContourEnd::Statement:
      return 1.0 - StatementFall * share(StatementFallMs);
    case ContourEnd::Question:
      return 1.0 + QuestionRise * share(QuestionRiseMs);
    case ContourEnd::Continuation:
      return 1.0 + ContinuationRise * share(ContinuationRiseMs);
    case ContourEnd::None:
      break;
  }
  return 1.0;
}

double clampValue(double v, double lo, double hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Keeps the frame inside its contract: formants in band and apart, levels in range.
void keepInRange(ClearFrame& k) {
  k.f[0] = clampValue(k.f[0], LowestFormant, HighestFormant);
  for (int i = 1; i < CascadeFormants; ++i) {
    k.f[i] = clampValue(std::max(k.f[i], k.f[i - 1] + 200), LowestFormant, HighestFormant);
  }
  for (double& b : k.b) b = clampValue(b, NarrowestBandwidth, WidestBandwidth);
  for (double* v : {&k.av, &k.avs, &k.ah, &k.af, &k.ab}) *v = clampValue(*v, 0, LoudestLevel);
  for (double& a : k.a) a = clampValue(a, 0, LoudestLevel);
  k.f0 = clampValue(k.f0, LowestF0, HighestF0);
  k.fnz = clampValue(k.fnz, LowestFormant, HighestFormant);
}

}  // namespace

ContourEnd contourEndOf(const TrackEntry* entries, int count) {
  for (int i = count - 1; i >= 0; --i) {
    switch (entries[i].phoneme) {
      case ph::Period:
        return ContourEnd::Statement;
      case ph::Question:
        return ContourEnd::Question;
      case ph::Comma:
      case ph::Dash:
        return ContourEnd::Continuation;
      default:
        break;
    }
  }
  return ContourEnd::None;
}

void Tracks::draw(const TrackEntry* entries, int count, int32_t length, ContourEnd end,
                  bool afterSilence, std::vector<ClearFrame>& frames,
                  std::vector<int32_t>& positions) {
  frames.clear();
  positions.clear();
  std::vector<EntryState> es(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    EntryState& e = es[i];
    const TargetRow& r = rowInContext(entries, count, i);
    e = EntryState{};
    e.row = &r;
    e.target = shapeOf(r);
    if (r.flags & Sonorant) {
      e.target.f[0] *= units_.f1Factor;
      e.target.f[1] *= units_.f2Factor;
    }
    // A stressed vowel sounds a little louder than an unstressed one.
    const double stressLift = (r.flags & VowelRow) && entries[i].stress > 0 ? StressLevel : 0.0;
    const double levels[FadedCount] = {
        r.av > 0 ? double(r.av) + stressLift : 0.0,
        double(r.avs),
        double(r.ah),
        double(r.af),
        double(r.a2),
        double(r.a3),
        double(r.a4),
        double(r.a5),
        double(r.a6),
        double(r.ab),
        double(r.f6),
        r.fnz ? double(r.fnz) : NasalPole,
        (r.flags & VowelRow) ? units_.accent[entries[i].stress % 10] : 1.0};
    std::copy(levels, levels + FadedCount, e.faded);
    e.start = entries[i].start;
    e.length = std::max<int32_t>(0, entries[i].end - entries[i].start);
  }
  // UW after a palatal or R (you, shoes, juice, true, room) is as front as UX.
  for (int i = 1; i < count; ++i) {
    if (entries[i].phoneme != ph::UW || !frontsUw(entries[i - 1].phoneme)) continue;
    es[i].target.f[1] = Targets[ph::UX].f2 * units_.f2Factor;
  }
  // IH before NG is raised towards IY (sing, king, the -ing ending), as American speakers say
  // it; only its formants move, its bandwidths stay IH's.
  for (int i = 0; i + 1 < count; ++i) {
    if (entries[i].phoneme != ph::IH || entries[i + 1].phoneme != ph::NX) continue;
    double* f = es[i].target.f;
    f[0] += (Targets[ph::IY].f1 * units_.f1Factor - f[0]) * IhRaisingBeforeNg;
    f[1] += (Targets[ph::IY].f2 * units_.f2Factor - f[1]) * IhRaisingBeforeNg;
  }
  // A glottal stop after a voiced sound is not a silence, which would be heard as a stop's
  // closure: between voiced sounds it is a dip of the voice, its formants halfway between;
  // before anything else (a breath pause ending the phrase) the voice trails off through it.
  for (int i = 1; i < count; ++i) {
    if (entries[i].phoneme != ph::Q || !voiced(*es[i - 1].row)) continue;
    EntryState& e = es[i];
    const bool between = i + 1 < count && voiced(*es[i + 1].row);
    e.row = &GlottalDip;
    e.target = between ? mix(es[i - 1].target, es[i + 1].target, 0.5) : es[i - 1].target;
    e.faded[AV] = GlottalDip.av;
    e.faded[Accent] = GlottalDipPitch;
    e.trailsOff = !between;
  }
  // A velar's F2 and F3 loci come from its vowel (the one after its release, else the one
  // before): F2 = 0.75 F2v + 600 Hz (fronter before front vowels), F3 400 Hz above it.
  for (int i = 0; i < count; ++i) {
    if (!(es[i].row->flags & Velar)) continue;
    int j = i;
    while (j < count && (es[j].row->flags & Velar)) ++j;
    int v = j < count && (es[j].row->flags & VowelRow) ? j : -1;
    if (v < 0 && i > 0 && (es[i - 1].row->flags & VowelRow)) v = i - 1;
    if (v >= 0) {
      const Shape& vowel = es[v].target;
      const double f2 = clampValue(VelarLocusSlope * vowel.f[1] + VelarLocusOffset, VelarLowestF2,
                                   VelarHighestF2);
      for (int k = i; k < j; ++k) es[k].target.f[1] = f2, es[k].target.f[2] = f2 + VelarF3Above;
    }
    i = j - 1;
  }
  // After a voiced stop's burst the voicing starts at once with the tongue already on its way
  // to the sound after it: the stop's last part lies partway there rather than holding the
  // locus (a voiced stretch with a low F1 held there is heard as a V or a B).
  for (int i = 0; i + 1 < count; ++i) {
    const uint8_t p = entries[i].phoneme;
    const bool voicedRelease =
        p == ph::BPart2 || p == ph::DPart2 || p == ph::GPart2 || p == ph::GXPart2;
    if (voicedRelease && (es[i + 1].row->flags & Sonorant)) {
      es[i].target = mix(es[i].target, es[i + 1].target, VoicedReleaseShare);
    }
  }
  // /H takes the formants of what follows; a pause holds those of its neighbours.
  for (int i = count - 1; i >= 0; --i) {
    if ((es[i].row->flags & CopyNext) && i + 1 < count && !isSilent(*es[i + 1].row)) {
      for (int k = 0; k < 3; ++k) es[i].target.f[k] = es[i + 1].target.f[k];
    }
  }
  for (int i = 0; i < count; ++i) {
    if (!isSilent(*es[i].row)) continue;
    int j = i + 1;
    while (j < count && isSilent(*es[j].row)) ++j;
    if (j < count) {
      es[i].target = es[j].target;
    } else if (i > 0) {
      es[i].target = es[i - 1].target;
    }
  }
  for (EntryState& e : es) e.left = e.right = e.target;
  for (int i = 0; i + 1 < count; ++i) setBoundary(es[i], es[i + 1]);
  for (int i = 0; i + 1 < count; ++i) {
    if (isOffGlide(entries[i].phoneme, entries[i + 1].phoneme)) glideThrough(es[i], es[i + 1]);
  }

  // Where the phrase's line ends: at its punctuation, else at the chunk's end.
  double phraseEnd = length;
  for (int i = count - 1; i >= 0; --i) {
    if (mannerFlags(entries[i].phoneme) & Punctuation) {
      phraseEnd = entries[i].start;
      break;
    }
  }
  if (phraseEnd <= 0) phraseEnd = length;

  // Frames on the update grid, and on either side of every release, so that a burst starts
  // as suddenly as its cross-fade says and not one update later.
  std::vector<int32_t>& at = positions;
  for (int32_t t = 0; t < length; t += UpdateSamples) at.push_back(t);
  at.push_back(length);
  const int32_t edge = static_cast<int32_t>(ReleaseFadeMs * 0.5 * SamplesPerMs) + 1;
  for (int j = 0; j < count; ++j) {
    if (!(es[j].row->flags & Release)) continue;
    for (int32_t b : {entries[j].start, entries[j].end}) {
      for (int32_t t : {b - edge, b + edge}) {
        if (t > 0 && t < length) at.push_back(t);
      }
    }
  }
  std::sort(at.begin(), at.end());
  at.erase(std::unique(at.begin(), at.end()), at.end());

  int i = 0;
  int32_t previous = 0;
  for (const int32_t t : at) {
    while (i + 1 < count && t >= entries[i].end) ++i;
    ClearFrame k{};
    if (count == 0) {
      k.f0 = units_.f0Base;
      k.f[0] = 500, k.f[1] = 1500, k.f[2] = 2500;
      for (int n = 0; n < 3; ++n) k.b[n] = 100;
      k.fnz = NasalPole;
      k.f[5] = 4900;
    } else {
      const EntryState& e = es[i];
      const EntryState* before = i > 0 ? &es[i - 1] : nullptr;
      const EntryState* after = i + 1 < count ? &es[i + 1] : nullptr;
      const double u = clampValue(t - e.start, 0, e.length);
      const Shape s = formantsAt(e, u);
      for (int n = 0; n < 3; ++n) k.f[n] = s.f[n], k.b[n] = s.b[n];
      double v[FadedCount];
      for (int n = 0; n < FadedCount; ++n) {
        const double fl = n == FNZ      ? e.nasalFadeLeft
                          : n == Accent ? e.accentFadeLeft
                          : n == AV     ? e.voiceFadeLeft
                                        : e.fadeLeft;
        const double fr = n == FNZ      ? e.nasalFadeRight
                          : n == Accent ? e.accentFadeRight
                          : n == AV     ? e.voiceFadeRight
                                        : e.fadeRight;
        v[n] = fadedAt(before, e, after, n, u, fl, fr, afterSilence);
      }
      k.av = v[AV], k.avs = v[AVS], k.ah = v[AH], k.af = v[AF];
      if (e.trailsOff && e.length > 0) k.av *= 1.0 - u / e.length;
      // A little breath in every voiced sound, as in a speaking voice.
      k.ah = std::max(k.ah, k.av - BreathBelowVoicing + units_.breathDb);
      // After a voiceless stop the voicing starts late: the aspiration runs on into the voiced
      // entry and fades while the voicing comes up (a longer voice onset time).
      if ((e.row->flags & Aspirated) && after != nullptr) k.ah = std::max(k.ah, e.faded[AH]);
      const double run = std::min(AspirationRunSamples, e.length * AspirationRunShare);
      if (before != nullptr && (before->row->flags & Aspirated) && u < run) {
        // Levels in dB: the aspiration holds (falling 12 dB) while the voicing, silent at
        // first (the voice onset comes late after a voiceless stop), comes up from 24 dB under
        // its level, so the sound never dips between the two.
        const double x = u / run;
        const double voice =
            x < VoicelessRunShare ? 0.0 : (x - VoicelessRunShare) / (1 - VoicelessRunShare);
        k.av = voice <= 0 ? 0.0 : std::max(0.0, k.av - 24.0 * (1.0 - voice));
        k.ah = std::max(k.ah, before->faded[AH] - 12.0 * x);
      }
      k.a[1] = v[A2], k.a[2] = v[A3], k.a[3] = v[A4], k.a[4] = v[A5], k.a[5] = v[A6];
      k.ab = v[AB];
      k.f[5] = v[F6];
      k.fnz = v[FNZ];
      // The pitch: declination to the phrase's end, the accent, the final contour.
      const double x = std::min(1.0, t / phraseEnd);
      const double line = DeclinationStart + (DeclinationEnd - DeclinationStart) * x;
      const double msBeforeEnd = (phraseEnd - t) / SamplesPerMs;
      k.f0 = units_.f0Base * line * v[Accent] * finalContour(end, msBeforeEnd);
      // The range scales the movement about the base (0: a monotone), never below a quarter
      // of the base.
      if (units_.intonation != 1.0) {
        const double moved = 1.0 + (k.f0 / units_.f0Base - 1.0) * units_.intonation;
        k.f0 = units_.f0Base * std::max(0.25, moved);
      }
    }
    // The smoothing follows the time since the frame before, whatever the spacing.
    const double share = std::min(1.0, PitchSmoothing * (t - previous) / UpdateSamples);
    f0_ = f0_ <= 0 ? k.f0 : f0_ + (k.f0 - f0_) * share;
    previous = t;
    k.f0 = f0_;
    k.f[3] = FixedF4, k.b[3] = FixedB4;
    k.f[4] = FixedF5, k.b[4] = FixedB5;
    k.b[5] = FixedB6;
    k.fnp = NasalPole, k.bnp = NasalBandwidth, k.bnz = NasalBandwidth;
    k.tilt = Tilt;
    k.openQuotient = OpenQuotient;
    // The character's vocal tract: every resonance scaled by its length, the bandwidths by
    // its losses.
    for (double& f : k.f) f *= units_.formantScale;
    k.fnp *= units_.formantScale, k.fnz *= units_.formantScale;
    for (int n = 0; n < 3; ++n) k.b[n] *= units_.bandwidthScale;
    keepInRange(k);
    frames.push_back(k);
  }
}

}  // namespace lofivox::clear
