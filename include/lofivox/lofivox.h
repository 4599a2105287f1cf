// lofivox: English text to speech as mono samples at 22050 Hz, in a WAV image or as a stream
// of samples: 8-bit in the classic voice, 16-bit in the clear voice.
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

// The sample format of the rendered audio: the classic voice's 8-bit unsigned samples or the
// clear voice's 16-bit signed little-endian ones.
enum class SampleFormat : uint8_t {
  U8,     // unsigned 8-bit, silence at 128
  S16LE,  // signed 16-bit little-endian, silence at 0
};

// One entry of a user dictionary: a single word (matched without regard to case) and the
// phoneme text it is said as.
struct DictionaryEntry {
  std::string word;
  std::string phonemes;
};

// Every choice of a rendering. The voice values, the voice and the reading stages are all set
// here, so that the command line, the C API and the page pass the same things.
struct RenderOptions {
  Voice voice;
  std::string voiceName = "classic";  // which synthesizer: "classic" or "clear"
  int amplitude = 100;                // 0..200; 100 is the voice's normal level
  bool phonetic = false;              // the text is phoneme text, one piece per line
  bool ssml = false;                  // the text is SSML markup
  bool rulesOnly = false;             // English goes straight to the letter rules: no normaliser,
                                      // dictionaries or inline phonemes
  std::string dictionaryPath;         // a user dictionary file, read per rendering
  std::vector<DictionaryEntry> dictionaryEntries;  // user entries; they win over the file's
  bool collectTimings = false;                     // fill RenderResult::timings (and marks)
  bool collectFrames = false;                      // fill RenderResult::frames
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
  int word = -1;           // index of the input word it belongs to; -1 for none (a pause)
  int64_t textStart = -1;  // byte range of that word in the input text, end exclusive;
  int64_t textEnd = -1;    // -1 for none
};

// Where a named mark of the input (an SSML <mark>) falls in the audio.
struct MarkTiming {
  std::string name;
  int64_t sample;
  double ms;
};

// One frame as the waveform generator reads it (after the amplitude curve).
struct FrameRow {
  int chunk;  // rendered chunks counted over the whole text
  int frame;
  uint8_t pitch, f1, f2, f3, a1, a2, a3, noise;
};

// One update of the clear voice's parameter track (every 64 samples and at each chunk's end).
struct ClearFrameRow {
  int chunk;                      // rendered chunks counted over the whole text
  int64_t sample;                 // where the update falls in the produced audio
  double f0;                      // Hz
  double f1, f2, f3, f4, f5, f6;  // formants, Hz
  double b1, b2, b3;              // their bandwidths, Hz
  double fnz;                     // nasal zero, Hz (270: no nasal murmur)
  double av, avs, ah, af;         // voicing, sinusoidal voicing, aspiration, frication, dB
  double a2, a3, a4, a5, a6, ab;  // parallel-branch amplitudes and bypass, dB
};

struct RenderResult {
  bool ok = true;                     // every piece was spoken whole
  std::string error;                  // the first problem met, one sentence; empty when ok
  std::vector<std::string> phonemes;  // the phoneme text of every piece, without its end byte
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
  std::vector<FrameRow> frames;            // the classic voice's frames
  std::vector<ClearFrameRow> clearFrames;  // the clear voice's track (collectFrames)
  SampleFormat format = SampleFormat::U8;  // of the samples handed out
  int64_t samples = 0;                     // samples produced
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
// stops the rendering (RenderResult::ok is then false). `count` is in bytes: one per sample in
// the classic voice, two (little-endian) in the clear voice, as RenderResult::format says.
using SampleSink = std::function<bool(const uint8_t* samples, size_t count)>;
RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& sink);

// The 44-byte RIFF/WAVE header of a mono image at 22050 Hz with `samples` samples: 8-bit
// unsigned, or 16-bit signed for SampleFormat::S16LE.
std::vector<uint8_t> waveHeader(int64_t samples, SampleFormat format = SampleFormat::U8);

}  // namespace lofivox
