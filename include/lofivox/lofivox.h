// lofivox: English text to speech as 8-bit mono samples at 22050 Hz, in a WAV image or as a
// stream of samples.
//
// The engine keeps its state in single global tables, by design: it is single-threaded and
// not re-entrant. Call these functions from one thread at a time, and never from inside a
// SampleSink.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lofivox {

constexpr int SampleRateHz = 22050;

// The four voice bytes.
struct Voice {
  uint8_t speed = 72;    // generator steps per frame: larger is slower
  uint8_t pitch = 64;    // glottal period: larger is lower
  uint8_t mouth = 128;   // factor on the first formant of vowels and sonorants
  uint8_t throat = 128;  // factor on the second formant of vowels and sonorants
};

struct RenderOptions {
  Voice voice;
  bool phonetic = false;        // the text is phoneme text, one piece per line
  bool collectTimings = false;  // fill RenderResult::timings
  bool collectFrames = false;   // fill RenderResult::frames
};

// When one rendered phoneme entry sounds, in samples of the produced audio and milliseconds.
struct PhonemeTiming {
  std::string name;  // as phoneme text writes it; "*" for an entry without a name of its own
  int phoneme;       // phoneme number
  int stress;        // 0 unstressed, 1..9
  int piece;         // which piece of the text (0-based)
  int64_t startSample;
  int64_t endSample;  // one past the entry's last sample
  double startMs;
  double endMs;
};

// One frame as the waveform generator reads it (after the amplitude curve).
struct FrameRow {
  int chunk;  // rendered chunks counted over the whole text
  int frame;
  uint8_t pitch, f1, f2, f3, a1, a2, a3, noise;
};

struct RenderResult {
  bool ok = true;                     // every piece was spoken whole
  std::string error;                  // the first problem met, one sentence; empty when ok
  std::vector<std::string> phonemes;  // the phoneme text of every piece, without its end byte
  std::vector<PhonemeTiming> timings;
  std::vector<FrameRow> frames;
  int64_t samples = 0;  // samples produced
};

// English text to phoneme text, one string per piece (a piece is what the engine takes in one
// request). Long texts are cut at sentence ends, then commas, then between words. `error`
// tells of a word too long for the engine, which is translated as far as it fits.
std::vector<std::string> translate(std::string_view english, std::string* error = nullptr);

// Renders the text into a complete RIFF/WAVE image in memory.
std::vector<uint8_t> renderWave(std::string_view text, const RenderOptions& options,
                                RenderResult* result = nullptr);

// Renders the text piece by piece, handing each piece's samples to `sink` as soon as they are
// rendered, so memory stays bounded whatever the text's length. A sink that returns false
// stops the rendering (RenderResult::ok is then false).
using SampleSink = std::function<bool(const uint8_t* samples, size_t count)>;
RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& sink);

// The 44-byte RIFF/WAVE header of an 8-bit mono image at 22050 Hz with `samples` samples.
std::vector<uint8_t> waveHeader(int64_t samples);

}  // namespace lofivox
