// Tests of the clear voice (voices/clear/): resonators against their analytic response, the target
// table against the frame's ranges, a sustained vowel's formants and pitch in the rendered
// samples, no clicks at parameter updates, the loops for wide vectors against the plain ones,
// the pitch setting, and the library paths (timings the same as the classic voice's, 16-bit
// WAV header, unknown voices refused).
#include "voices/clear/ClearVoice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/Chunk.h"
#include "phonemes/Engine.h"
#include "phonemes/PhonemeTable.h"
#include "voices/clear/ClearFrame.h"
#include "voices/clear/ClearMath.h"
#include "voices/clear/Durations.h"
#include "voices/clear/EngineUnits.h"
#include "voices/clear/Resonator.h"
#include "voices/clear/Synthesizer.h"
#include "voices/clear/Targets.h"
#include "voices/clear/Tracks.h"

namespace lofivox::clear {
namespace {

constexpr double Pi = 3.14159265358979323846;

// |H| of an impulse response at a frequency (a plain DFT).
double magnitudeAt(const std::vector<double>& h, double frequency) {
  double re = 0, im = 0;
  const double w = 2 * Pi * frequency / SampleRateHz;
  for (size_t n = 0; n < h.size(); ++n) {
    re += h[n] * std::cos(w * static_cast<double>(n));
    im -= h[n] * std::sin(w * static_cast<double>(n));
  }
  return std::sqrt(re * re + im * im);
}

std::vector<double> impulseResponse(const Coefficients& k, int length) {
  Resonator r;
  std::vector<double> h;
  for (int n = 0; n < length; ++n) h.push_back(r.step(k, n == 0 ? 1.0 : 0.0));
  return h;
}

// -- Function tables --------------------------------------------------------------------------

TEST(ClearMath, TablesFollowTheFunctions) {
  for (double x = 0; x <= 3.0; x += 0.0137) {
    SCOPED_TRACE(x);
    EXPECT_NEAR(cosHalfTurns(x), std::cos(Pi * x), 1e-5);
    EXPECT_NEAR(expNegative(x), std::exp(-x), 5e-5);
  }
  EXPECT_NEAR(sinHalfTurns(0.25), std::sin(Pi / 4), 1e-5);
  EXPECT_DOUBLE_EQ(decibelGain(60), 1.0);
  EXPECT_NEAR(decibelGain(66), std::pow(10.0, 0.3), 1e-9);
  EXPECT_EQ(decibelGain(0), 0.0);
}

// -- Resonators ---------------------------------------------------------------------------------

struct ResonatorCase {
  double frequency, bandwidth;
};
const ResonatorCase ResonatorCases[] = {
    {270, 50}, {730, 130}, {1090, 70}, {2290, 100}, {3300, 250}, {4900, 1000}, {6500, 300},
};

TEST(Resonator, PeakAndBandwidthOfTheImpulseResponse) {
  for (const ResonatorCase& c : ResonatorCases) {
    SCOPED_TRACE(c.frequency);
    const std::vector<double> h =
        impulseResponse(peakResonatorCoefficients(c.frequency, c.bandwidth), 8192);
    // The peak: highest magnitude on a 1 Hz grid around the formant.
    double peakFrequency = 0, peak = 0;
    for (double f = c.frequency - c.bandwidth; f <= c.frequency + c.bandwidth; f += 1) {
      const double m = magnitudeAt(h, f);
      if (m > peak) peak = m, peakFrequency = f;
    }
    EXPECT_NEAR(peakFrequency, c.frequency, std::max(3.0, 0.02 * c.bandwidth));
    EXPECT_NEAR(peak, 1.0, 0.02);  // the parallel form has unit gain at its formant
    // The -3 dB points on either side, a bandwidth apart.
    const double half = peak / std::sqrt(2.0);
    double low = c.frequency, high = c.frequency;
    while (magnitudeAt(h, low) > half) low -= 1;
    while (magnitudeAt(h, high) > half) high += 1;
    EXPECT_NEAR(high - low, c.bandwidth, 0.06 * c.bandwidth + 2);
  }
}

TEST(Resonator, CascadeFormHasUnitGainAtZeroHertz) {
  for (const ResonatorCase& c : ResonatorCases) {
    SCOPED_TRACE(c.frequency);
    const std::vector<double> h =
        impulseResponse(resonatorCoefficients(c.frequency, c.bandwidth), 8192);
    EXPECT_NEAR(magnitudeAt(h, 0), 1.0, 1e-6);
  }
}

TEST(Antiresonator, NotchAtItsFrequencyAndInverseOfTheResonator) {
  for (const ResonatorCase& c : {ResonatorCase{450, 100}, ResonatorCase{270, 100}}) {
    SCOPED_TRACE(c.frequency);
    const Coefficients zk = antiresonatorCoefficients(c.frequency, c.bandwidth);
    Antiresonator zero;
    std::vector<double> h;
    for (int n = 0; n < 64; ++n) h.push_back(zero.step(zk, n == 0 ? 1.0 : 0.0));
    double notchFrequency = 0, notch = 1e9;
    for (double f = 50; f <= 2000; f += 1) {
      const double m = magnitudeAt(h, f);
      if (m < notch) notch = m, notchFrequency = f;
    }
    EXPECT_NEAR(notchFrequency, c.frequency, 0.05 * c.frequency);
    EXPECT_NEAR(magnitudeAt(h, 0), 1.0, 1e-9);
    // Zero pair after pole pair of the same values: the impulse comes back alone.
    const Coefficients pk = resonatorCoefficients(c.frequency, c.bandwidth);
    Resonator pole;
    Antiresonator inverse;
    for (int n = 0; n < 200; ++n) {
      EXPECT_NEAR(inverse.step(zk, pole.step(pk, n == 0 ? 1.0 : 0.0)), n == 0 ? 1.0 : 0.0, 1e-9);
    }
  }
}

// -- The target table -------------------------------------------------------------------------

void expectRowInFrameRanges(const TargetRow& r) {
  EXPECT_GE(r.f1, LowestFormant);
  EXPECT_GE(r.f2, r.f1 + 200);
  EXPECT_GE(r.f3, r.f2 + 200);
  EXPECT_LE(r.f3 + 200, FixedF4);
  EXPECT_GE(r.f6, FixedF5 + 200);
  EXPECT_LE(r.f6, HighestFormant);
  for (int b : {r.b1, r.b2, r.b3}) {
    EXPECT_GE(b, NarrowestBandwidth);
    EXPECT_LE(b, WidestBandwidth);
  }
  for (int level : {r.av, r.avs, r.ah, r.af, r.a2, r.a3, r.a4, r.a5, r.a6, r.ab}) {
    EXPECT_LE(level, LoudestLevel);
  }
  EXPECT_LE(r.blend, 100);
  // The nasal zero is set exactly for the nasal rows.
  EXPECT_EQ(r.fnz != 0, (r.flags & NasalRow) != 0);
  if (r.fnz != 0) {
    EXPECT_GT(r.fnz, NasalPole);
  }
  // A pause sounds nothing; every vowel is voiced; frication has somewhere to go.
  if (r.flags & Silent) {
    EXPECT_EQ(r.av + r.avs + r.ah + r.af, 0);
  }
  if ((r.flags & VowelRow) && !(r.flags & NasalRow)) {
    EXPECT_GT(r.av, 50);
  }
  if (r.af > 0) {
    EXPECT_GT(r.a2 + r.a3 + r.a4 + r.a5 + r.a6 + r.ab, 0);
  }
}

TEST(Targets, RowsKeepTheFrameRanges) {
  for (int p = 0; p < PhonemeCount; ++p) {
    SCOPED_TRACE(p);
    expectRowInFrameRanges(Targets[p]);
  }
  SCOPED_TRACE("rows the rules choose by context");
  expectRowInFrameRanges(GlottalDip);
  for (const TargetRow& r : ReleaseBeforeR) expectRowInFrameRanges(r);
}

// -- Rendered sound -----------------------------------------------------------------------------

std::vector<int16_t> renderEntries(std::vector<TrackEntry> entries, uint8_t pitch = 64) {
  ClearVoice voice(convertEngineUnits(pitch, 128, 128, 100));
  std::vector<int16_t> out;
  voice.renderChunk(entries.data(), static_cast<int>(entries.size()), entries.back().end, out);
  return out;
}

// The strongest spectral peak between two frequencies (Hann window, 5 Hz grid): the harmonic
// nearest a formant.
double strongestBetween(const std::vector<double>& x, double low, double high) {
  std::vector<double> w(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    w[i] = x[i] * (0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(i) / x.size()));
  }
  double best = 0, bestFrequency = 0;
  for (double f = low; f <= high; f += 5) {
    const double m = magnitudeAt(w, f);
    if (m > best) best = m, bestFrequency = f;
  }
  return bestFrequency;
}

double measuredF0(const std::vector<double>& x) {
  // Highest normalised autocorrelation between 60 and 400 Hz.
  double best = -1;
  int bestLag = 0;
  for (int lag = SampleRateHz / 400; lag < SampleRateHz / 60; ++lag) {
    double c = 0, e = 0;
    for (size_t i = 0; i + lag < x.size(); ++i) c += x[i] * x[i + lag], e += x[i] * x[i];
    if (c / e > best) best = c / e, bestLag = lag;
  }
  return static_cast<double>(SampleRateHz) / bestLag;
}

TEST(ClearVoice, SustainedVowelHasItsFormantsAndPitch) {
  struct VowelCase {
    uint8_t phoneme;
    double f1, f2;
  };
  for (const VowelCase& v :
       {VowelCase{ph::AA, 730, 1090}, VowelCase{ph::IY, 270, 2290}, VowelCase{ph::AE, 720, 1660}}) {
    SCOPED_TRACE(static_cast<int>(v.phoneme));
    const std::vector<int16_t> s = renderEntries({{v.phoneme, 0, 0, 22050}});
    // The middle of the vowel, away from its onset.
    const std::vector<double> x(s.begin() + 8000, s.begin() + 8000 + 4096);
    const double f0 = measuredF0(x);
    const VoiceUnits units = convertEngineUnits(64, 128, 128, 100);
    EXPECT_NEAR(f0, units.f0Base, 0.15 * units.f0Base);
    EXPECT_NEAR(strongestBetween(x, 150, 1000), v.f1, 0.6 * f0 + 0.05 * v.f1);
    EXPECT_NEAR(strongestBetween(x, (v.f1 + v.f2) / 2, 2800), v.f2, 0.6 * f0 + 0.05 * v.f2);
  }
}

TEST(ClearVoice, NoClickAtUpdatesOfASlowGlide) {
  // IY gliding to AA over a second: the formants move a little at every update.
  const std::vector<int16_t> s = renderEntries({{ph::IY, 0, 0, 22050}, {ph::AA, 0, 22050, 44100}});
  const int period = static_cast<int>(SampleRateHz / convertEngineUnits(64, 128, 128, 100).f0Base);
  // Four periods on each side: the breath noise on the pulses' edges makes their steps differ
  // by several per cent, so that fewer periods may all fall short of the one at the update.
  for (int n = 4 * period + 1; n + 4 * period < static_cast<int>(s.size()); n += UpdateSamples) {
    SCOPED_TRACE(n);
    const int step = std::abs(s[n] - s[n - 1]);
    int largest = 0;
    for (int i = n - 4 * period; i < n + 4 * period; ++i) {
      if (i != n) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    }
    // A step at the update no larger than the glottal pulses' own (which grow slowly as the
    // formants move: a few per cent of room).
    EXPECT_LE(step, 1.05 * largest);
  }
}

// The synthesizer's loops compiled for AVX2 and the plain ones give the same samples: the
// golden sums check whichever this machine runs, this test the other against it. A text that
// reaches every loop: voicing, aspiration, frication with and without voicing, nasals, stops,
// silence between them, and a segment shorter than a block.
TEST(ClearVoice, WideAndPlainLoopsGiveTheSameSamples) {
  if (!Synthesizer::wideVectorsAvailable()) GTEST_SKIP() << "no AVX2 on this processor";
  const std::vector<TrackEntry> entries = {
      {ph::SlashH, 0, 0, 1500},      {ph::EH, 4, 1500, 4000},       {ph::L, 0, 4000, 5000},
      {ph::OW, 0, 5000, 8000},       {ph::Comma, 0, 8000, 10000},   {ph::S, 0, 10000, 12500},
      {ph::IH, 0, 12500, 14000},     {ph::Z, 0, 14000, 16500},      {ph::M, 0, 16500, 18500},
      {ph::AA, 5, 18500, 21000},     {ph::N, 0, 21000, 23000},      {ph::T, 0, 23000, 23700},
      {ph::TPart1, 0, 23700, 23750}, {ph::TPart2, 0, 23750, 24500}, {ph::Period, 0, 24500, 26000}};
  const VoiceUnits units = convertEngineUnits(64, 128, 128, 100);
  Tracks tracks(units);
  std::vector<ClearFrame> frames;
  std::vector<int32_t> positions;
  tracks.draw(entries.data(), static_cast<int>(entries.size()), entries.back().end,
              ContourEnd::Statement, true, frames, positions);
  std::vector<int16_t> samples[2];
  for (int wide = 0; wide < 2; ++wide) {
    Synthesizer synthesizer(units.gain);
    synthesizer.useWideVectors(wide == 1);
    synthesizer.begin(frames[0]);
    samples[wide].resize(static_cast<size_t>(positions.back()));
    for (size_t j = 1; j < frames.size(); ++j) {
      synthesizer.render(frames[j], positions[j] - positions[j - 1],
                         samples[wide].data() + positions[j - 1]);
    }
  }
  EXPECT_EQ(samples[0], samples[1]);
  EXPECT_TRUE(std::any_of(samples[0].begin(), samples[0].end(), [](int16_t v) { return v != 0; }));
}

// A glottal stop after a voiced sound is never a silence (which would be heard as a stop's
// closure): between two voiced sounds the voicing dips and comes back; where the phrase ends
// on it, or something voiceless follows, the voicing dies away over it.
// The tracks of a list of entries at the default voice: frames and where each one stands.
struct DrawnTracks {
  std::vector<ClearFrame> frames;
  std::vector<int32_t> positions;
};

DrawnTracks drawTracks(const std::vector<TrackEntry>& entries) {
  Tracks tracks(convertEngineUnits(64, 128, 128, 100));
  DrawnTracks d;
  tracks.draw(entries.data(), static_cast<int>(entries.size()), entries.back().end,
              contourEndOf(entries.data(), static_cast<int>(entries.size())), true, d.frames,
              d.positions);
  return d;
}

TEST(Tracks, GlottalStopAfterVoicingIsNoSilence) {
  struct GlottalCase {
    const char* name;
    std::vector<TrackEntry> entries;
    bool voicedAtEnd;  // whether the voicing is on at the glottal stop's end
  };
  const GlottalCase cases[] = {
      {"between vowels",
       {{ph::AA, 4, 0, 3000}, {ph::Q, 0, 3000, 4000}, {ph::IY, 4, 4000, 7000}},
       true},
      {"before a voiceless sound",
       {{ph::AA, 4, 0, 3000}, {ph::Q, 0, 3000, 4000}, {ph::S, 0, 4000, 7000}},
       false},
      {"ending the chunk", {{ph::AA, 4, 0, 3000}, {ph::Q, 0, 3000, 4000}}, false},
  };
  for (const GlottalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnTracks drawn = drawTracks(c.entries);
    const std::vector<ClearFrame>& frames = drawn.frames;
    const std::vector<int32_t>& positions = drawn.positions;
    double last = LoudestLevel;
    for (size_t j = 0; j < frames.size(); ++j) {
      if (positions[j] < 3000 || positions[j] >= 4000) continue;
      SCOPED_TRACE(positions[j]);
      // Voiced all through its first half; dying away, it only falls.
      if (positions[j] < 3500) {
        EXPECT_GT(frames[j].av, 0);
      }
      if (!c.voicedAtEnd) {
        EXPECT_LE(frames[j].av, last);
      }
      last = frames[j].av;
    }
    EXPECT_EQ(last > 20, c.voicedAtEnd);
  }
}

// /h/ between voiced sounds is breathy voice all through (a voiceless gap there was heard as a
// stop), also across a word boundary's empty entry; elsewhere it stays voiceless.
TEST(Tracks, HBetweenVoicedSoundsIsVoiced) {
  struct HCase {
    const char* name;
    std::vector<TrackEntry> entries;  // the /h/ spans samples 3000..4000
    bool voiced;
  };
  const HCase cases[] = {
      {"between vowels",
       {{ph::AX, 0, 0, 3000}, {ph::SlashH, 0, 3000, 4000}, {ph::EH, 4, 4000, 7000}},
       true},
      {"across a word boundary",
       {{ph::EY, 4, 0, 3000},
        {ph::Space, 0, 3000, 3000},
        {ph::SlashH, 0, 3000, 4000},
        {ph::OW, 4, 4000, 7000}},
       true},
      {"after a pause",
       {{ph::Period, 0, 0, 3000}, {ph::SlashH, 0, 3000, 4000}, {ph::EH, 4, 4000, 7000}},
       false},
      {"after a voiceless sound",
       {{ph::S, 0, 0, 3000}, {ph::SlashH, 0, 3000, 4000}, {ph::EH, 4, 4000, 7000}},
       false},
  };
  for (const HCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnTracks drawn = drawTracks(c.entries);
    double least = LoudestLevel;
    for (size_t j = 0; j < drawn.frames.size(); ++j) {
      const int32_t at = drawn.positions[j];
      if (at >= 3200 && at < 3800) least = std::min(least, drawn.frames[j].av);
    }
    EXPECT_EQ(least > 30, c.voiced) << least;
  }
}

// Rows and targets that depend on the neighbours: UW is front after a palatal or R but not
// after /h/, and CH before R is released as an alveolar stop with an R-coloured frication.
TEST(Tracks, ContextChoosesTheSound) {
  struct ContextCase {
    const char* name;
    std::vector<TrackEntry> entries;  // the entry of interest spans samples 3000..6000
    int formant;                      // 0..2: F1..F3 at its middle
    double low, high;                 // where that formant must lie (Hz)
  };
  const ContextCase cases[] = {
      {"UW after Y", {{ph::Y, 0, 0, 3000}, {ph::UW, 4, 3000, 6000}}, 1, 1400, 1600},
      {"UW after R", {{ph::R, 0, 0, 3000}, {ph::UW, 4, 3000, 6000}}, 1, 1400, 1600},
      {"UW after /h/", {{ph::SlashH, 0, 0, 3000}, {ph::UW, 4, 3000, 6000}}, 1, 800, 950},
      {"IH before NG",
       {{ph::S, 0, 0, 3000}, {ph::IH, 4, 3000, 6000}, {ph::NX, 0, 6000, 9000}},
       1,
       1950,
       2100},
      {"IH before N",
       {{ph::S, 0, 0, 3000}, {ph::IH, 4, 3000, 6000}, {ph::N, 0, 6000, 9000}},
       1,
       1800,
       1900},
      {"CH release before R",
       {{ph::CH, 0, 0, 3000}, {ph::CHPart, 0, 3000, 6000}, {ph::R, 0, 6000, 9000}},
       2,
       1700,
       2300},
      {"CH release before a vowel",
       {{ph::CH, 0, 0, 3000}, {ph::CHPart, 0, 3000, 6000}, {ph::IY, 4, 6000, 9000}},
       2,
       2600,
       3000},
  };
  for (const ContextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawnTracks drawn = drawTracks(c.entries);
    const std::vector<ClearFrame>& frames = drawn.frames;
    const std::vector<int32_t>& positions = drawn.positions;
    size_t middle = 0;
    while (middle + 1 < positions.size() && positions[middle] < 4500) ++middle;
    EXPECT_GE(frames[middle].f[c.formant], c.low);
    EXPECT_LE(frames[middle].f[c.formant], c.high);
  }
}

// The rendering hands the clear voice's samples out as they are reached: a chunk spoken a few
// frames at a time, in steps of any size, gives the samples of the chunk spoken at once, also
// in the chunk after it (the synthesizer and the pitch go on from one to the next).
TEST(ClearVoice, ChunkSpokenInStepsGivesTheSameSamples) {
  const std::vector<TrackEntry> chunks[2] = {
      {{ph::SlashH, 0, 0, 1500},
       {ph::EH, 4, 1500, 4000},
       {ph::L, 0, 4000, 5000},
       {ph::OW, 0, 5000, 8000},
       {ph::T, 0, 8000, 8700},
       {ph::TPart1, 0, 8700, 8750},
       {ph::TPart2, 0, 8750, 9500},
       {ph::Comma, 0, 9500, 10000}},
      {{ph::S, 0, 0, 2500}, {ph::IH, 0, 2500, 4000}, {ph::Period, 0, 4000, 6001}}};
  const VoiceUnits units = convertEngineUnits(64, 128, 128, 100);
  ClearVoice whole(units);
  std::vector<int16_t> expected;
  for (const std::vector<TrackEntry>& c : chunks) {
    whole.renderChunk(c.data(), static_cast<int>(c.size()), c.back().end, expected);
  }
  for (int32_t step : {1, 50, 96, 700, 100000}) {
    SCOPED_TRACE(step);
    ClearVoice voice(units);
    std::vector<int16_t> spoken;
    for (const std::vector<TrackEntry>& c : chunks) {
      const int n = static_cast<int>(c.size());
      voice.startChunk(c.data(), n, c.back().end, contourEndOf(c.data(), n));
      while (!voice.chunkSpoken()) {
        const size_t before = spoken.size();
        const int32_t made = voice.continueChunk(step, spoken);
        EXPECT_EQ(static_cast<size_t>(made), spoken.size() - before);
        EXPECT_GE(made, std::min(step, 1));
        EXPECT_LT(made, step + UpdateSamples);  // whole frames, the last one past the step
      }
    }
    EXPECT_EQ(spoken, expected);
  }
}

TEST(ClearVoice, SilenceStaysSilent) {
  const std::vector<int16_t> s = renderEntries({{ph::Period, 0, 0, 5000}});
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](int16_t v) { return v == 0; }));
}

// The -p levels span about an octave and a half around the voice's own pitch, -p 50 keeps it,
// and a preset's own pitch byte is its own pitch.
TEST(EngineUnits, PitchLevelsSpanAnOctaveAndAHalfAroundThePreset) {
  EXPECT_DOUBLE_EQ(pitchFactor(64, 64), 1.0);
  EXPECT_DOUBLE_EQ(pitchFactor(54, 54), 1.0);
  const double low = pitchFactor(pitchForLevel(LowestPitchLevel), 64);
  const double high = pitchFactor(pitchForLevel(HighestPitchLevel), 64);
  EXPECT_NEAR(high / low, 3.1, 0.2);  // 70 .. 220 Hz for the default voice
  EXPECT_NEAR(VoiceCharacter{}.f0 * low, 70, 5);
  EXPECT_NEAR(VoiceCharacter{}.f0 * high, 220, 10);
  RenderOptions f1;
  ASSERT_TRUE(selectVoice("clear+f1", f1));
  EXPECT_DOUBLE_EQ(convertEngineUnits(f1.voice, f1.character, 100).f0Base, f1.character.f0);
}

TEST(EngineUnits, LargerPitchIsLowerOverTheWholeRange) {
  double previous = 1e9;
  for (int p = 0; p <= 255; ++p) {
    const double f0 = convertEngineUnits(static_cast<uint8_t>(p), 128, 128, 100).f0Base;
    EXPECT_LT(f0, previous) << p;
    EXPECT_GE(f0, LowestF0);
    EXPECT_LE(f0 * 1.5, HighestF0);  // room for accents and the rise of a question
    previous = f0;
  }
}

// -- Durations ----------------------------------------------------------------------------------

// The durations the rules give the entries of phoneme text (every chunk), ms at the voice's own
// tempo, and a dump of them ("AE:180 D:60 ...") for the trace.
std::vector<double> ruleMs(const char* text, std::string* dump = nullptr) {
  PhonemeEngine engine;
  std::string input = std::string(text) + static_cast<char>(TextEnd);
  setInput(engine, reinterpret_cast<const uint8_t*>(input.c_str()));
  std::vector<double> ms;
  if (!preparePhonemes(engine)) return ms;
  ChunkCursor cursor;
  RenderChunk chunk;
  while (nextChunk(engine.list, cursor, chunk)) {
    Duration d[RenderChunkSize];
    ruleDurations(chunk, d);
    for (int k = 0; k < chunk.count; ++k) {
      ms.push_back(msAtTempo(d[k], 1.0));
      if (dump != nullptr) {
        const char* name = phonemeName(chunk.phoneme[k]);
        *dump += std::string(*name ? name : "*") + ":" + std::to_string(int(ms.back())) + " ";
      }
    }
  }
  return ms;
}

// Contexts and the order of durations they give: entry `longer` of the first text lasts
// longer than entry `shorter` of the second.
TEST(Durations, ContextsOrderTheDurations) {
  struct Case {
    const char* first;
    int longer;
    const char* second;
    int shorter;
    const char* why;
  };
  const Case cases[] = {
      // A vowel before a voiced consonant, against the same vowel before a voiceless one.
      {"/HAE4D.", 1, "/HAE4T.", 1, "before /d/ longer than before /t/"},
      {"PLIY4Z SEY5 REY4Z AXGEH4N.", 11, "PLIY4Z SEY5 REY4S AXGEH4N.", 11, "raise, race"},
      {"KIH4D AXGEH4N.", 3, "KIH4T AXGEH4N.", 3, "kid again, kit again"},
      {"BAE4G.", 3, "BAE4K.", 3, "bag, back"},
      // Phrase-final lengthening.
      {"SIY4 DHAX BAE4D.", 7, "DHAX BAE4D IHZ /HIY4R.", 5, "final longer than medial"},
      {"WAH4N, TUW4.", 1, "WAH4N TUW4.", 1, "before a comma longer than inside"},
      // Stress, longer words.
      {"PIH4T SIY4.", 3, "PIHT SIY4.", 3, "stressed longer than unstressed"},
      {"PAE4S.", 3, "PAE4SIHNX.", 3, "a word's only syllable longer than the first of two"},
      // Voice-onset times: aspirated at a stressed syllable's start, not after /s/, shorter
      // before an unstressed vowel.
      {"TIH4P.", 2, "STIH4P.", 3, "t of tip aspirated, of stip not"},
      {"TAA4P.", 2, "TAXMAA4ROW.", 2, "t aspirated before a stressed vowel"},
      {"KIH4T.", 2, "PIH4T.", 2, "velar voice onset longer than labial"},
      // Consonants: a voiceless fricative longer than a voiced one, clusters shorter.
      {"/HIY4S.", 2, "/HIY4Z.", 2, "s longer than z"},
      {"SAA4T.", 0, "SPAA4T.", 0, "s alone longer than in a cluster"},
      // A flap inside a word, a stop between words.
      {"KIH4T AXGEH4N.", 2, "SIH4TIY.", 2, "t between words a stop, inside a word a flap"},
  };
  for (const Case& c : cases) {
    std::string a, b;
    const std::vector<double> first = ruleMs(c.first, &a), second = ruleMs(c.second, &b);
    SCOPED_TRACE(std::string(c.why) + ": " + a + "| " + b);
    ASSERT_LT(static_cast<size_t>(c.longer), first.size());
    ASSERT_LT(static_cast<size_t>(c.shorter), second.size());
    EXPECT_GT(first[c.longer], second[c.shorter]);
  }
}

// The tempo that a chunk's durations are given always adds up to the time asked, when the
// voice's tempi reach it; faster rates take most from pauses.
TEST(Durations, TempoMeetsTheTimeAskedAndSpareMinimums) {
  std::string dump;
  PhonemeEngine engine;
  std::string input = std::string("/HEH4LOW, WER4LD.") + static_cast<char>(TextEnd);
  setInput(engine, reinterpret_cast<const uint8_t*>(input.c_str()));
  ASSERT_TRUE(preparePhonemes(engine));
  ChunkCursor cursor;
  RenderChunk chunk;
  ASSERT_TRUE(nextChunk(engine.list, cursor, chunk));
  Duration d[RenderChunkSize];
  ruleDurations(chunk, d);
  double natural = 0;
  for (int k = 0; k < chunk.count; ++k) natural += msAtTempo(d[k], 1.0);
  for (double share : {0.25, 0.5, 1.0, 2.0}) {
    SCOPED_TRACE(share);
    const double q = tempoFor(d, chunk.count, natural * share);
    double sum = 0;
    for (int k = 0; k < chunk.count; ++k) sum += msAtTempo(d[k], q);
    EXPECT_NEAR(sum, natural * share, 0.01);
    for (int k = 0; k < chunk.count; ++k) {
      if (d[k].pause || share >= 1) continue;
      // A sounding entry keeps more than the share of time asked of the whole.
      EXPECT_GT(msAtTempo(d[k], q), msAtTempo(d[k], 1.0) * share) << k;
    }
  }
}

// -- The library with the clear voice -----------------------------------------------------------

// The clear voice times its entries itself: the classic voice's entries in the same order,
// one after another without gaps from the first sample to the last, and the word of each
// entry where the classic voice has it.
TEST(ClearVoiceApi, TimingsAreTheVoicesOwnAndCoverItsSamples) {
  for (const char* text : {"Can you hear me now?",
                           "She sells six thick fresh fish, and the judge "
                           "says: this is the gist of it."}) {
    SCOPED_TRACE(text);
    for (uint8_t speed : {uint8_t{72}, uint8_t{40}, uint8_t{150}}) {
      RenderOptions options;
      options.collectTimings = true;
      options.voice.speed = speed;
      RenderResult classic, clear;
      const std::vector<uint8_t> a = renderWave(text, options, &classic);
      options.voiceName = "clear";
      const std::vector<uint8_t> b = renderWave(text, options, &clear);
      ASSERT_TRUE(clear.ok) << clear.error;
      EXPECT_EQ(clear.format, SampleFormat::S16LE);
      EXPECT_EQ(b.size() - 44, 2 * static_cast<size_t>(clear.samples));
      ASSERT_EQ(clear.timings.size(), classic.timings.size());
      int64_t at = 0;
      for (size_t i = 0; i < clear.timings.size(); ++i) {
        const PhonemeTiming& t = clear.timings[i];
        EXPECT_EQ(t.name, classic.timings[i].name);
        EXPECT_EQ(t.word, classic.timings[i].word);
        EXPECT_EQ(t.startSample, at) << i;
        EXPECT_GT(t.endSample, t.startSample) << i << " " << t.name;
        EXPECT_DOUBLE_EQ(t.startMs, t.startSample * 1000.0 / SampleRateHz);
        at = t.endSample;
      }
      EXPECT_EQ(at, clear.samples);
    }
  }
}

// The rate asked for, in words per minute (whitespace-separated words of the text over the
// length of its audio), within 5 % from the slowest to the fastest, for everyday sentences
// and for a text of long words alike. (A short text keeps more of its own pace: the rate is
// kept over the words said so far.)
TEST(ClearVoiceApi, RateIsTheOneAsked) {
  const char* const texts[] = {
      "The sun is out and the wind is warm. We walked down to the lake and sat on the dock. "
      "A boat went by with two men in it. They waved, and we waved back. Then we went home "
      "for lunch, and the dog came with us. It was a good day, and nobody wanted it to end.",
      "The licensee shall distribute corresponding documentation, notwithstanding any "
      "additional restrictions, and the copyright holders explicitly disclaim responsibility "
      "for consequential damages arising from the modification, installation or operation of "
      "covered works, unless applicable legislation requires otherwise. Conveying modified "
      "versions requires prominent notices identifying the relevant alterations."};
  for (const char* paragraph : texts) {
    // The rate holds over a text: a paragraph read three times over.
    const std::string repeated = std::string(paragraph) + " " + paragraph + " " + paragraph;
    const char* text = repeated.c_str();
    int words = 0;
    for (const char* c = text; *c; ++c) words += (c == text || c[-1] == ' ') && *c != ' ';
    for (int wpm : {SlowestWordsPerMinute, 175, 450, ClearFastestWordsPerMinute}) {
      SCOPED_TRACE(std::to_string(wpm) + " " + std::string(text).substr(0, 20));
      RenderOptions options;
      options.voiceName = "clear";
      options.wordsPerMinute = wpm;
      RenderResult result;
      renderWave(text, options, &result);
      ASSERT_TRUE(result.ok) << result.error;
      const double measured = words / (result.samples / double(SampleRateHz) / 60.0);
      EXPECT_NEAR(measured, wpm, wpm * 0.05);
    }
  }
}

// Without a rate the speed byte sets it, as in the classic voice: a larger byte is slower.
TEST(ClearVoiceApi, SpeedByteSetsTheRateWhenNoneIsAsked) {
  RenderOptions options;
  options.voiceName = "clear";
  RenderResult normal, slow, fast;
  renderWave("Good morning, how are you today?", options, &normal);
  options.voice.speed = 144;
  renderWave("Good morning, how are you today?", options, &slow);
  options.voice.speed = 36;
  renderWave("Good morning, how are you today?", options, &fast);
  EXPECT_GT(slow.samples, normal.samples * 17 / 10);
  EXPECT_LT(fast.samples, normal.samples * 6 / 10);
  options.voice.speed = 72;
  options.wordsPerMinute = 175;  // the default speed's rate, asked for
  RenderResult asked;
  EXPECT_EQ(renderWave("Good morning, how are you today?", options, &asked),
            renderWave("Good morning, how are you today?", [] {
              RenderOptions o;
              o.voiceName = "clear";
              return o;
            }()));
}

// The median F0 of the voiced frames of a rendering.
double medianF0(const char* text, const RenderOptions& options) {
  RenderOptions o = options;
  o.collectFrames = true;
  RenderResult result;
  renderWave(text, o, &result);
  std::vector<double> f0;
  for (const ClearFrameRow& row : result.clearFrames) {
    if (row.av > 30) f0.push_back(row.f0);
  }
  if (f0.empty()) return 0;
  std::sort(f0.begin(), f0.end());
  return f0[f0.size() / 2];
}

// The presets sound as named: each higher than the one before, a woman's voices and a child's
// well above the default man's, and at the pitches the voice list gives them.
TEST(ClearVoiceApi, PresetsPitchesInOrder) {
  const char* const text = "The children played in the garden until it was dark.";
  double previous = 0;
  for (const char* name :
       {"clear+croak", "clear+m1", "clear", "clear+f1", "clear+f2", "clear+child"}) {
    SCOPED_TRACE(name);
    RenderOptions options;
    ASSERT_TRUE(selectVoice(name, options));
    const double f0 = medianF0(text, options);
    EXPECT_GT(f0, previous);
    EXPECT_NEAR(f0, options.character.f0, options.character.f0 * 0.2);
    previous = f0;
  }
}

// A statement and a question asked with a wh-word fall at their end, a yes/no question rises:
// the last voiced frame against the phrase's median.
TEST(ClearVoiceApi, QuestionsRiseOrFallAsTheyAsk) {
  struct Case {
    const char* text;
    bool rises;
  };
  const Case cases[] = {
      {"Are you going home?", true},   {"Is it what you want?", true},
      {"Where are you going?", false}, {"Why not?", false},
      {"You are going home.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RenderOptions options;
    options.voiceName = "clear";
    options.collectFrames = true;
    RenderResult result;
    renderWave(c.text, options, &result);
    double last = 0;
    for (const ClearFrameRow& row : result.clearFrames) {
      if (row.av > 30) last = row.f0;
    }
    const double median = medianF0(c.text, options);
    if (c.rises) {
      EXPECT_GT(last, median * 1.05);
    } else {
      EXPECT_LT(last, median * 0.85);
    }
  }
}

// A stop after S that the phoneme stages voiced (the rewrite writes D for the T of "store")
// is said voiceless, without the voice bar of the closure; a D written after S keeps it.
TEST(ClearVoiceApi, StopAfterSIsVoicelessWhereItWasWrittenSo) {
  struct Case {
    const char* phonemes;
    bool voiceBar;  // in the middle of the stop's closure, the entry after S
  };
  const Case cases[] = {
      {"STAO4R.", false}, {"SDAO4R.", true}, {"SPIY4K.", false},
      {"SBIY4K.", true},  {"SKAY4.", false}, {"SGAY4.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phonemes);
    RenderOptions options;
    options.voiceName = "clear";
    options.phonetic = true;
    options.collectTimings = true;
    options.collectFrames = true;
    RenderResult result;
    renderWave(c.phonemes, options, &result);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_GE(result.timings.size(), 2u);
    const PhonemeTiming& closure = result.timings[1];
    const int64_t middle = (closure.startSample + closure.endSample) / 2;
    const ClearFrameRow* row = nullptr;
    for (const ClearFrameRow& r : result.clearFrames) {
      if (r.sample <= middle) row = &r;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->avs > 0, c.voiceBar) << closure.name << " avs " << row->avs;
  }
}

TEST(ClearVoiceApi, SameBytesEveryTimeAndFramesWhenAsked) {
  RenderOptions options;
  options.voiceName = "clear";
  options.collectFrames = true;
  RenderResult first;
  const std::vector<uint8_t> a = renderWave("Hello world.", options, &first);
  const std::vector<uint8_t> b = renderWave("Hello world.", options);
  EXPECT_EQ(a, b);
  ASSERT_FALSE(first.clearFrames.empty());
  EXPECT_TRUE(first.frames.empty());
  EXPECT_LE(first.clearFrames.back().sample, first.samples);
  for (size_t i = 1; i < first.clearFrames.size(); ++i) {
    EXPECT_LE(first.clearFrames[i - 1].sample, first.clearFrames[i].sample);
  }
}

// The intonation range scales the pitch's movement in semitones about the voice's base: the
// voiced frames' spread of log F0 goes with it, a monotone at 0; 1 is the voice as drawn.
TEST(ClearVoiceApi, IntonationRangeScalesThePitchMovement) {
  auto spread = [](double range) {
    RenderOptions options;
    options.voiceName = "clear";
    options.collectFrames = true;
    options.intonationRange = range;
    RenderResult result;
    renderWave("Is it ready? Yes, it is quite ready now.", options, &result);
    double low = 1e9, high = 0;
    for (const ClearFrameRow& row : result.clearFrames) {
      if (row.av <= 0) continue;
      low = std::min(low, row.f0), high = std::max(high, row.f0);
    }
    return std::log2(high / low) * 12;  // semitones
  };
  const double normal = spread(1.0);
  EXPECT_GT(normal, 4.0);
  EXPECT_LT(spread(0.0), 0.1);
  EXPECT_NEAR(spread(0.5), normal / 2, normal * 0.1);
  EXPECT_NEAR(spread(2.0), normal * 2, normal * 0.2);
  // Outside 0..2 held to the nearer end.
  EXPECT_DOUBLE_EQ(spread(5.0), spread(2.0));
  EXPECT_DOUBLE_EQ(spread(-1.0), spread(0.0));
}

TEST(ClearVoiceApi, SixteenBitHeader) {
  const std::vector<uint8_t> h = waveHeader(1000, SampleFormat::S16LE);
  ASSERT_EQ(h.size(), 44u);
  const auto le = [&](int at, int width) {
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= uint32_t{h[at + i]} << (8 * i);
    return v;
  };
  EXPECT_EQ(le(4, 4), 2000u + 36);  // RIFF size
  EXPECT_EQ(le(20, 2), 1u);         // PCM
  EXPECT_EQ(le(22, 2), 1u);         // mono
  EXPECT_EQ(le(24, 4), 22050u);
  EXPECT_EQ(le(28, 4), 44100u);  // bytes per second
  EXPECT_EQ(le(32, 2), 2u);      // block align
  EXPECT_EQ(le(34, 2), 16u);     // bits
  EXPECT_EQ(le(40, 4), 2000u);   // data size
  // The classic header is what it always was.
  const std::vector<uint8_t> c = waveHeader(1000);
  EXPECT_EQ(c[34], 8);
  EXPECT_EQ(c[32], 1);
  EXPECT_EQ(c[40] | (c[41] << 8), 1000);
  // A length past what the size field holds says the most it can, a whole number of samples.
  const std::vector<uint8_t> huge = waveHeader(int64_t{1} << 40, SampleFormat::S16LE);
  EXPECT_EQ(huge[40] % 2, 0);
}

TEST(ClearVoiceApi, UnknownVoiceIsRefused) {
  RenderOptions options;
  options.voiceName = "shiny";
  RenderResult result;
  const std::vector<uint8_t> image = renderWave("hello", options, &result);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("shiny"), std::string::npos);
  EXPECT_EQ(result.samples, 0);
}

}  // namespace
}  // namespace lofivox::clear
