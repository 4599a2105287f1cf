// Mouth shapes from a rendering's timings: each phoneme's viseme by one table, the spans made
// to cover the audio without gaps or overlaps, written as JSON or TSV. Tested by
// tests/TimedText_test.cpp.
#include <cstdio>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {

namespace {

// The set's names, in the order of Viseme.
constexpr const char* VisemeNames[] = {"sil", "PP", "FF", "TH", "DD", "kk", "CH", "SS",
                                       "nn",  "RR", "aa", "E",  "ih", "oh", "ou"};
static_assert(sizeof VisemeNames / sizeof VisemeNames[0] == VisemeCount, "one name per viseme");
static_assert(static_cast<int>(Viseme::OU) + 1 == VisemeCount, "the visemes are numbered 0..14");

// The viseme of each phoneme, in inventory order (phonemes/PhonemeTable.cpp). Diphthongs take
// their first vowel's shape; the unnamed release parts of CH, J and the stops their own
// phoneme's; the glottal stop Q, which also stands for breath pauses, is silence.
// clang-format off
constexpr Viseme PhonemeVisemes[] = {
  //  viseme         number phoneme  as in
  Viseme::Sil,    //  0  (space)
  Viseme::Sil,    //  1  .
  Viseme::Sil,    //  2  ?
  Viseme::Sil,    //  3  ,
  Viseme::Sil,    //  4  -
  Viseme::IH,     //  5  IY     beet
  Viseme::IH,     //  6  IH     bit
  Viseme::E,      //  7  EH     bet
  Viseme::AA,     //  8  AE     bat
  Viseme::AA,     //  9  AA     hot
  Viseme::AA,     // 10  AH     but
  Viseme::OH,     // 11  AO     bought
  Viseme::OU,     // 12  UH     book
  Viseme::AA,     // 13  AX     about
  Viseme::IH,     // 14  IX     roses
  Viseme::RR,     // 15  ER     bird
  Viseme::OU,     // 16  UX     new
  Viseme::OH,     // 17  OH     open
  Viseme::RR,     // 18  RX     car
  Viseme::NN,     // 19  LX     bell
  Viseme::OU,     // 20  WX     the glide in bow
  Viseme::IH,     // 21  YX     the glide in boy
  Viseme::OU,     // 22  WH     which
  Viseme::RR,     // 23  R      red
  Viseme::NN,     // 24  L      let
  Viseme::OU,     // 25  W      wet
  Viseme::IH,     // 26  Y      yes
  Viseme::PP,     // 27  M      man
  Viseme::NN,     // 28  N      no
  Viseme::KK,     // 29  NX     sing
  Viseme::DD,     // 30  DX     butter
  Viseme::Sil,    // 31  Q      uh-oh
  Viseme::SS,     // 32  S      sit
  Viseme::CH,     // 33  SH     she
  Viseme::FF,     // 34  F      fan
  Viseme::TH,     // 35  TH     thin
  Viseme::KK,     // 36  /H     hat
  Viseme::KK,     // 37  /X     loch
  Viseme::SS,     // 38  Z      zoo
  Viseme::CH,     // 39  ZH     measure
  Viseme::FF,     // 40  V      van
  Viseme::TH,     // 41  DH     this
  Viseme::CH,     // 42  CH     church
  Viseme::CH,     // 43  (CH's second part)
  Viseme::CH,     // 44  J      judge
  Viseme::CH,     // 45  (J's second part)
  Viseme::Sil,    // 46  (none)
  Viseme::Sil,    // 47  (none)
  Viseme::E,      // 48  EY     bait
  Viseme::AA,     // 49  AY     bite
  Viseme::OH,     // 50  OY     boy
  Viseme::AA,     // 51  AW     bout
  Viseme::OH,     // 52  OW     boat
  Viseme::OU,     // 53  UW     boot
  Viseme::PP,     // 54  B      bat
  Viseme::PP,     // 55  (B's release)
  Viseme::PP,     // 56  (B's release)
  Viseme::DD,     // 57  D      dog
  Viseme::DD,     // 58  (D's release)
  Viseme::DD,     // 59  (D's release)
  Viseme::KK,     // 60  G      geese
  Viseme::KK,     // 61  (G's release)
  Viseme::KK,     // 62  (G's release)
  Viseme::KK,     // 63  GX     got
  Viseme::KK,     // 64  (GX's release)
  Viseme::KK,     // 65  (GX's release)
  Viseme::PP,     // 66  P      pet
  Viseme::PP,     // 67  (P's release)
  Viseme::PP,     // 68  (P's release)
  Viseme::DD,     // 69  T      top
  Viseme::DD,     // 70  (T's release)
  Viseme::DD,     // 71  (T's release)
  Viseme::KK,     // 72  K      kit
  Viseme::KK,     // 73  (K's release)
  Viseme::KK,     // 74  (K's release)
  Viseme::KK,     // 75  KX     cot
  Viseme::KK,     // 76  (KX's release)
  Viseme::KK,     // 77  (KX's release)
  Viseme::NN,     // 78  UL     bottle
  Viseme::PP,     // 79  UM     rhythm
  Viseme::NN,     // 80  UN     button
};
// clang-format on
static_assert(sizeof PhonemeVisemes / sizeof PhonemeVisemes[0] == PhonemeCount,
              "one viseme per phoneme of the inventory");
static_assert(ph::UN == 80 && ph::KX == 75 && ph::B == 54 && ph::CH == 42 && ph::Q == 31,
              "the rows follow the inventory's numbers");

// A gap between two timings shorter than this is no silence to show: the classic voice leaves
// a few samples between some entries.
constexpr int64_t ShortGapSamples = SampleRateHz / 50;

double milliseconds(int64_t samples) {
  return samples * 1000.0 / SampleRateHz;
}

// Adds [start, end) with `viseme` behind the spans, joined to the last one when it has the
// same shape.
void extend(std::vector<VisemeSpan>& spans, Viseme viseme, int64_t start, int64_t end) {
  if (!spans.empty() && spans.back().viseme == viseme) {
    spans.back().endSample = end;
    return;
  }
  spans.push_back({viseme, start, end, 0, 0});
}

}  // namespace

const char* visemeName(Viseme viseme) {
  const int v = static_cast<int>(viseme);
  return v >= 0 && v < VisemeCount ? VisemeNames[v] : "";
}

Viseme visemeOf(int phoneme) {
  return phoneme >= 0 && phoneme < PhonemeCount ? PhonemeVisemes[phoneme] : Viseme::Sil;
}

std::vector<VisemeSpan> visemes(const RenderResult& result) {
  std::vector<VisemeSpan> spans;
  const int64_t total = result.samples;
  int64_t covered = 0;  // spans reach this far
  for (const PhonemeTiming& t : result.timings) {
    const int64_t start = t.startSample > covered ? t.startSample : covered;
    const int64_t end = t.endSample < total ? t.endSample : total;
    if (end <= start) continue;
    if (start - covered >= ShortGapSamples) {
      extend(spans, Viseme::Sil, covered, start);
    } else if (!spans.empty()) {
      spans.back().endSample = start;  // a short gap goes to the shape before it
    }
    // The first span reaches back to the audio's start.
    extend(spans, visemeOf(t.phoneme), spans.empty() ? 0 : start, end);
    covered = end;
  }
  if (covered < total) {
    if (total - covered >= ShortGapSamples || spans.empty()) {
      extend(spans, Viseme::Sil, covered, total);
    } else {
      spans.back().endSample = total;
    }
  }
  for (VisemeSpan& s : spans) {
    s.startMs = milliseconds(s.startSample);
    s.endMs = milliseconds(s.endSample);
  }
  return spans;
}

std::string visemeTrack(const std::vector<VisemeSpan>& spans, VisemeFormat format) {
  std::string out;
  char row[160];
  if (format == VisemeFormat::Tsv) {
    out = "viseme\tstart_ms\tend_ms\tstart_sample\tend_sample\n";
    for (const VisemeSpan& s : spans) {
      std::snprintf(row, sizeof row, "%s\t%.3f\t%.3f\t%lld\t%lld\n", visemeName(s.viseme),
                    s.startMs, s.endMs, static_cast<long long>(s.startSample),
                    static_cast<long long>(s.endSample));
      out += row;
    }
    return out;
  }
  const long long samples = spans.empty() ? 0 : static_cast<long long>(spans.back().endSample);
  std::snprintf(row, sizeof row, "{\"sampleRate\": %d, \"samples\": %lld, \"visemes\": [",
                SampleRateHz, samples);
  out = row;
  for (size_t i = 0; i < spans.size(); ++i) {
    const VisemeSpan& s = spans[i];
    std::snprintf(row, sizeof row,
                  "%s\n  {\"viseme\": \"%s\", \"startMs\": %.3f, \"endMs\": %.3f, "
                  "\"startSample\": %lld, \"endSample\": %lld}",
                  i ? "," : "", visemeName(s.viseme), s.startMs, s.endMs,
                  static_cast<long long>(s.startSample), static_cast<long long>(s.endSample));
    out += row;
  }
  out += "\n]}\n";
  return out;
}

}  // namespace lofivox
