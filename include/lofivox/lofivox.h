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

// The classic voice's glottal periods that sound as a voice. Below 40 a stressed vowel's period
// shrinks to a few generator steps, a whistle; above 90 the voice falls under about 75 Hz, a
// creak that listeners and pitch trackers no longer hear as a voice. The classic voice holds a
// pitch outside to the nearer end, so that a larger pitch is never a higher voice; the clear
// voice scales the whole byte range.
constexpr int ClassicHighestPitch = 40;
constexpr int ClassicLowestPitch = 90;

// The four voice bytes.
struct Voice {
  uint8_t speed = 72;    // generator steps per frame: larger is slower
  uint8_t pitch = 64;    // glottal period: larger is lower (classic: held to 40..90)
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

// Reads a user dictionary file: `word<TAB>phoneme text` lines; blank lines and lines starting
// with '#' are skipped. Each bad line adds "FILE:LINE: why" to `problems` and is skipped; the
// good ones are appended to `entries`. False when the file cannot be read (`problems` says
// why). For RenderOptions::dictionaryEntries; the library reads no file of its own accord.
bool readUserDictionary(const std::string& path, std::vector<DictionaryEntry>& entries,
                        std::vector<std::string>& problems);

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
  int word = -1;           // index of the input word it belongs to (whitespace-separated
                           // words, 0-based); -1 for none: a pause, or phonetic, SSML
                           // and rules-only renderings, which keep no words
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

// One update of the clear voice's parameter track (every 96 samples, around each stop release
// and at each chunk's end).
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
  bool ok = true;       // every piece was spoken (a cut word still counts)
  std::string error;    // the first problem met, one sentence; empty when ok
  std::string warning;  // something spoken only in part, one sentence: LongWordWarning
  std::vector<std::string> phonemes;  // the phoneme text of every piece, without its end byte
  std::vector<PhonemeTiming> timings;
  std::vector<MarkTiming> marks;
  std::vector<std::string> notices;  // what the reading left unsaid or could not use: characters
                                     // it cannot say, refused inline phonemes, bad user
                                     // dictionary lines; one sentence each; ok stays as it is
  std::vector<FrameRow> frames;      // the classic voice's frames
  std::vector<ClearFrameRow> clearFrames;  // the clear voice's track (collectFrames)
  SampleFormat format = SampleFormat::U8;  // of the samples handed out
  int64_t samples = 0;                     // samples produced
  int64_t clippedSamples = 0;  // samples held at 0 or 255 because the amplitude asked for more
};

// The one wording of a word too long for the engine, which is spoken as far as it fits.
constexpr char LongWordWarning[] = "a word too long for the engine was cut short";

// English text to phoneme text, one string per piece (a piece is what the engine takes in one
// request), read as renderWave reads it by default: normaliser, dictionaries, letter rules.
// Long texts are cut at sentence ends, then commas, then between words. `error` is cleared:
// the reading stages never cut a word (phonemePieces with rulesOnly gives the letter rules').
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

// The phoneme text of every piece, as renderWave would speak it, without rendering: English
// (or SSML when options.ssml is set) translated, phoneme text cut into lines. `result`, when
// given, gets ok, error, warning and notices as a rendering would.
std::vector<std::string> phonemePieces(std::string_view text, const RenderOptions& options,
                                       RenderResult* result = nullptr);

// Phoneme text written in the International Phonetic Alphabet (UTF-8): a stress mark for each
// stress digit, before its syllable; words kept apart, pause marks as punctuation. Names it
// does not know are kept as they stand.
std::string ipaText(std::string_view phonemeText);

// One entry of the processed phoneme list, after rewriting, stress, lengths and plosives:
// what the engine is about to render.
struct TraceEntry {
  int piece;         // which piece of the text (0-based)
  int index;         // position in the piece's phoneme list
  int phoneme;       // phoneme number; 0 a word gap, 254 a phrase boundary
  int length;        // frames
  int stress;        // 0 unstressed, 1..9
  std::string name;  // "_" word gap, "|" phrase boundary, "*" an entry without a name
};

// The processed phoneme list of every piece, without rendering. `result`, when given, gets
// ok, error and warning as a rendering would.
std::vector<TraceEntry> tracePhonemes(std::string_view text, const RenderOptions& options,
                                      RenderResult* result = nullptr);

// One entry of the voice list: a synthesizer, or a synthesizer with a preset of voice values
// (written "NAME+PRESET", as espeak-ng writes its variants).
struct VoiceInfo {
  std::string name;         // "classic", "classic+croak", "clear", ...
  std::string description;  // one line
  std::string engine;       // the RenderOptions::voiceName it selects
  Voice voice;              // the voice values it sets
};

// Every voice and preset, in the order --voices lists them.
std::vector<VoiceInfo> voices();

// Sets options.voiceName and options.voice for a voice written as "classic", "classic+croak",
// "clear", "clear+f1", the default voice's language names "en" and "en-us" (optionally with a
// preset), or a preset alone ("+croak", as espeak-ng accepts it). False with one sentence in
// `error` when it names no voice; `options` is then unchanged.
bool selectVoice(std::string_view voice, RenderOptions& options, std::string* error = nullptr);

// Words per minute as espeak-ng counts them (80..450, clamped) onto the speed byte, measured on
// bench/sentences.txt: 175 is the default speed 72.
constexpr int SlowestWordsPerMinute = 80, DefaultWordsPerMinute = 175, FastestWordsPerMinute = 450;
uint8_t speedForWordsPerMinute(int wordsPerMinute);

// espeak-ng's pitch level 0..99 (clamped) onto the pitch byte: 50 is the default pitch 64, and
// a larger level gives a higher voice (a smaller period), monotonically: 0 is 86, 99 is 50.
constexpr int LowestPitchLevel = 0, DefaultPitchLevel = 50, HighestPitchLevel = 99;
uint8_t pitchForLevel(int level);

// The 44-byte RIFF/WAVE header of a mono image at 22050 Hz with `samples` samples: 8-bit
// unsigned, or 16-bit signed for SampleFormat::S16LE.
std::vector<uint8_t> waveHeader(int64_t samples, SampleFormat format = SampleFormat::U8);

}  // namespace lofivox
