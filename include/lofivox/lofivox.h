// lofivox: English text to speech as mono samples at 22050 Hz, in a WAV image or as a stream
// of samples: 8-bit in the classic voice, 16-bit in the clear voice.
//
// Threads: every function here may be called from any thread at any time, also from inside a
// sink, and renderings run in parallel. Each rendering owns its engine state, made fresh from
// the program-start state, so its result is the same whatever ran before it or beside it, and
// a slow sink (playback, a socket) holds up only its own rendering.
#pragma once

#include <atomic>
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

// What a voice preset is beyond its four bytes, for the clear voice (the classic voice reads the
// bytes alone): the pitch, the length of the vocal tract and the breath of a man's, a woman's
// or a child's voice. The clear voice reads the voice bytes relative to the character's own:
// at those it speaks as the character is; another pitch byte moves its pitch from the
// character's (so do -p levels), another mouth or throat byte its first or second formant.
struct VoiceCharacter {
  double f0 = 118;              // Hz: the voice's mid pitch at its own pitch byte, 40..330
  double formantScale = 1.0;    // on every formant, 0.8..1.5: a shorter vocal tract is higher
  double bandwidthScale = 1.0;  // on the formants' bandwidths, 0.8..1.5
  double breathDb = 0;          // dB more breath noise beside the voicing, 0..12
  Voice own;                    // the voice bytes at which it is itself (speed unused)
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
  VoiceCharacter character;           // the clear voice's preset; selectVoice sets it
  std::string voiceName = "classic";  // which synthesizer: "classic" or "clear"
  int wordsPerMinute = 0;             // the rate: 0 takes it from voice.speed; else
                                      // SlowestWordsPerMinute .. fastestWordsPerMinute(voice)
  int amplitude = 100;                // 0..200; 100 is the voice's normal level
  bool phonetic = false;              // the text is phoneme text, one passage per line
  bool ssml = false;                  // the text is SSML markup
  bool rulesOnly = false;             // English goes straight to the letter rules: no normaliser,
                                      // dictionaries or inline phonemes
  std::string dictionaryPath;         // a user dictionary file, read per rendering
  std::vector<DictionaryEntry> dictionaryEntries;  // user entries; they win over the file's
  bool collectTimings = false;                     // fill RenderResult::timings
  bool collectFrames = false;                      // fill RenderResult::frames
  bool collectPhonemes = true;   // fill RenderResult::phonemes; a stream that keeps nothing of
                                 // a long text leaves it off
  double intonationRange = 1.0;  // clear voice: factor on how far the pitch moves from the
                                 // voice's own in semitones (accents, phrase ends); 0 is a
                                 // monotone, 2 twice the movement (held to 0..2)
};

// When one rendered phoneme entry sounds, in samples of the produced audio and milliseconds.
struct PhonemeTiming {
  std::string name;  // as phoneme text writes it; "*" for an entry without a name of its own
  int phoneme;       // phoneme number
  int stress;        // 0 unstressed, 1..9
  int piece;         // which passage of the text (0-based)
  int64_t startSample;
  int64_t endSample;  // one past the entry's last sample
  double startMs;
  double endMs;
  int word = -1;           // index of the input word it belongs to (0-based): the reading
                           // path's words; of SSML, the words its text reads; with rulesOnly
                           // or phonetic, the text's blank-separated words. -1 for none: a
                           // pause
  int64_t textStart = -1;  // byte range of that word in the input text (SSML: in the markup
  int64_t textEnd = -1;    // as given), end exclusive; -1 for none
};

// Where a named mark of the input (an SSML <mark>) falls in the audio: where the first phoneme
// of the word after it starts, where the silence of a <break> after it starts, or at the end.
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

// How a rendering ended. Values are only appended.
enum class RenderStatus : uint8_t {
  Ok,              // every passage was spoken whole
  TextProblem,     // a passage was refused or a line cut; the rest was spoken
  InvalidOptions,  // a voice value outside its limits or an unknown voice: nothing rendered
  WriteFailed,     // the sink could not take the audio ("the audio could not be written")
  Cancelled,       // stopped on purpose: by the sink's reply or by a CancelToken
  PlaybackFailed,  // the sound device could not be opened or written
};

struct RenderResult {
  bool ok = true;                          // every passage was spoken (a cut word still counts)
  RenderStatus status = RenderStatus::Ok;  // how it ended; Ok exactly when `ok`
  std::string error;                       // the first problem met, one sentence; empty when ok
  std::string warning;  // something spoken only in part, one sentence: LongWordWarning
  std::vector<std::string> phonemes;  // the phoneme text of every passage, without its end byte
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

// The range of one voice value and its normal setting. One checker (checkValue) serves the
// library and the command line, so both refuse the same values.
struct ValueLimits {
  const char* name;  // "speed", "pitch", "mouth", "throat" or "amplitude"
  int minimum;
  int maximum;
  int normal;
};

// The limits of every voice value of a voice ("classic" or "clear"), in the order speed,
// pitch, mouth, throat, amplitude; empty for a voice that does not exist.
std::vector<ValueLimits> valueLimits(std::string_view voiceName = "classic");

// True when the named value of the voice lies within its limits; else false with one sentence
// in `error` (such as "speed must be from 1 to 255, not 0").
bool checkValue(std::string_view voiceName, std::string_view name, long long value,
                std::string* error = nullptr);

// checkValue for every voice value of the options, the voice name itself and the rate.
bool checkOptions(const RenderOptions& options, std::string* error = nullptr);

// Stops a rendering or a playback from any thread: the rendering ends within one passage and
// its result says Cancelled. One token may serve several renderings; reset() re-arms it.
class CancelToken {
 public:
  void cancel() noexcept { requested.store(true, std::memory_order_relaxed); }
  void reset() noexcept { requested.store(false, std::memory_order_relaxed); }
  bool cancelled() const noexcept { return requested.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested{false};
};

// The one wording of a word too long for the engine, which is spoken as far as it fits.
constexpr char LongWordWarning[] = "a word too long for the engine was cut short";

// English text to phoneme text, one string per passage (a passage is what the engine takes in one
// request), read as renderWave reads it by default: normaliser, dictionaries, letter rules.
// Long texts are cut at sentence ends, then commas, then between words. `error` is cleared:
// the reading stages never cut a word (phonemePieces with rulesOnly gives the letter rules').
std::vector<std::string> translate(std::string_view english, std::string* error = nullptr);

// Renders the text into a complete RIFF/WAVE image in memory.
std::vector<uint8_t> renderWave(std::string_view text, const RenderOptions& options,
                                RenderResult* result = nullptr,
                                const CancelToken* cancel = nullptr);

// Renders the text, handing its samples to `sink` as soon as they are rendered, in pieces of
// at most MaxPieceSamples, so memory stays bounded whatever the text's length. A sink that
// returns false could not write the audio: the rendering stops with WriteFailed ("the audio
// could not be written"). To stop on purpose, use renderPieces or a CancelToken. `count` is in
// bytes: one per sample in the classic voice, two (little-endian) in the clear voice, as
// RenderResult::format says.
using SampleSink = std::function<bool(const uint8_t* samples, size_t count)>;
RenderResult renderStream(std::string_view text, const RenderOptions& options,
                          const SampleSink& sink, const CancelToken* cancel = nullptr);

// The longest piece handed to a PieceSink: a quarter of a second.
constexpr size_t MaxPieceSamples = SampleRateHz / 4;

// A short stretch of the audio with the timings and marks that start in it (and so the
// sentences and words that start in it: pieceEvents). The pointers are valid during the
// sink's call only.
struct AudioPiece {
  const uint8_t* bytes;  // `samples` samples in `format` (two bytes each for S16LE)
  size_t samples;        // at most MaxPieceSamples
  SampleFormat format;
  int64_t firstSample;           // where the piece starts in the whole rendering's audio
  const PhonemeTiming* timings;  // the entries whose sound starts in this piece
  size_t timingCount;
  const MarkTiming* marks;  // the marks that fall in this piece
  size_t markCount;
};

// What a PieceSink tells the rendering after each piece.
enum class SinkReply : uint8_t {
  Continue,  // go on
  Stop,      // this piece was taken, and no more are wanted: the result says Cancelled
  Failed,    // this piece could not be written: the result says WriteFailed
};
using PieceSink = std::function<SinkReply(const AudioPiece& piece)>;

// Renders the text and hands its audio to `sink` in pieces of at most MaxPieceSamples, each
// with its timings (word offsets included) and marks, as soon as they are rendered. Voice
// values outside their limits are refused before anything is rendered (InvalidOptions). The
// rendering stops within one piece when the sink replies Stop or Failed, or when `cancel` is
// cancelled from any thread. RenderResult::timings holds all of them only when
// options.collectTimings is set, RenderResult::marks always; the pieces carry theirs always.
RenderResult renderPieces(std::string_view text, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel = nullptr);

// What a TextSource says after each call.
enum class TextArrival : uint8_t {
  More,    // the next bytes were appended (perhaps none): more will come
  Paused,  // nothing came for a while: the lines that have come are read and spoken now, as
           // though the text ended there, and the text goes on with what comes next
  Ended,   // the text is done; its last bytes may have been appended
};

// A text handed over a part at a time, as a file or a pipe is read: each call of `read`
// appends the next bytes to `text` and says whether more will come. The reading then holds
// one block of it at a time, whatever its length, and the first sound comes after the first
// block; SSML and the letter rules alone (rulesOnly), which are read whole, collect it first.
struct TextSource {
  std::function<TextArrival(std::string& text)> read;
  bool live = false;  // written while it is read (a pipe, a terminal): each line that ends a
                      // sentence is read, and ends a passage, as soon as the start of the next
                      // line shows that it does; a pause reads the lines that have come whole
};

// renderPieces for a text from a source: the same audio as for the whole text in memory
// (unless the source is live or pauses); word ranges in bytes of the whole text.
RenderResult renderPieces(const TextSource& source, const RenderOptions& options,
                          const PieceSink& sink, const CancelToken* cancel = nullptr);

// Renders the text and plays it on the sound device `device` ("" for the default one) as it
// is rendered; returns once the audio has been heard, or soon after `cancel` was cancelled
// (the sound then stops at once and the result says Cancelled).
RenderResult play(std::string_view text, const RenderOptions& options,
                  const std::string& device = "", const CancelToken* cancel = nullptr);

// play for a text from a source (renderPieces takes it so).
RenderResult play(const TextSource& source, const RenderOptions& options,
                  const std::string& device = "", const CancelToken* cancel = nullptr);

// "name<TAB>description" of each playback device the sound back-end knows.
std::vector<std::string> playbackDevices();

// The phoneme text of every passage, as renderWave would speak it, without rendering: English
// (or SSML when options.ssml is set) translated, phoneme text cut into lines. `result`, when
// given, gets ok, error, warning and notices as a rendering would.
std::vector<std::string> phonemePieces(std::string_view text, const RenderOptions& options,
                                       RenderResult* result = nullptr);

// The same for a text from a source, each passage's phoneme text handed to `line` as soon as
// it is read; the result's phonemes stay empty.
RenderResult phonemePieces(const TextSource& source, const RenderOptions& options,
                           const std::function<void(const std::string& phonemes)>& line);

// Phoneme text written in the International Phonetic Alphabet (UTF-8): a stress mark for each
// stress digit, before its syllable; words kept apart, pause marks as punctuation. Names it
// does not know are kept as they stand.
std::string ipaText(std::string_view phonemeText);

// One entry of the processed phoneme list, after rewriting, stress, lengths and plosives:
// what the engine is about to render.
struct TraceEntry {
  int piece;         // which passage of the text (0-based)
  int index;         // position in the passage's phoneme list
  int phoneme;       // phoneme number; 0 a word gap, 254 a phrase boundary
  int length;        // frames
  int stress;        // 0 unstressed, 1..9
  std::string name;  // "_" word gap, "|" phrase boundary, "*" an entry without a name
};

// The processed phoneme list of every passage, without rendering. `result`, when given, gets
// ok, error and warning as a rendering would.
std::vector<TraceEntry> tracePhonemes(std::string_view text, const RenderOptions& options,
                                      RenderResult* result = nullptr);

// One entry of the voice list: a synthesizer, or a synthesizer with a preset of voice values
// (written "NAME+PRESET", as espeak-ng writes its variants).
struct VoiceInfo {
  std::string name;          // "classic", "classic+croak", "clear", ...
  std::string description;   // one line
  std::string engine;        // the RenderOptions::voiceName it selects
  Voice voice;               // the voice values it sets
  VoiceCharacter character;  // the character it sets (the clear voice's)
};

// Every voice and preset, in the order --voices lists them.
std::vector<VoiceInfo> voices();

// Sets options.voiceName, options.voice and options.character for a voice written as
// "classic", "classic+croak", "clear", "clear+f1", the default voice's language names "en" and
// "en-us" (optionally with a preset), or a preset alone ("+croak", as espeak-ng accepts it).
// espeak-ng's names are read
// as the nearest of ours, and every name without regard to case: its other English names
// ("en-gb", "en-029") as the default voice, its variants m1..m7 as m1, f1, f3 and f4 as f1, f2
// and f5 as f2, klatt and klatt2..klatt6 as the clear voice. Then `warning`, when given, gets
// one sentence saying what the name was read as (it is cleared for an exact name). False with
// one sentence in `error` when it names no voice; `options` is then unchanged.
bool selectVoice(std::string_view voice, RenderOptions& options, std::string* error = nullptr,
                 std::string* warning = nullptr);

// Words per minute as espeak-ng counts them. The classic voice keeps its speed byte and takes
// a rate through it (80..450); the clear voice times its speech for the rate asked, up to 900
// for listeners used to fast speech (screen readers).
constexpr int SlowestWordsPerMinute = 80, DefaultWordsPerMinute = 175, FastestWordsPerMinute = 450;
constexpr int ClearFastestWordsPerMinute = 900;

// The fastest RenderOptions::wordsPerMinute of a voice ("classic" 450, "clear" 900); 0 for a
// name of no voice.
int fastestWordsPerMinute(std::string_view voiceName);

// The classic voice's speed byte for a rate (80..450, clamped), fitted on bench/sentences.txt
// so that its words per minute are the ones asked for within the byte's steps.
uint8_t speedForWordsPerMinute(int wordsPerMinute);

// espeak-ng's pitch level 0..99 (clamped) onto the pitch byte: 50 is the default pitch 64, and
// a larger level gives a higher voice (a smaller period), monotonically: 0 is 86, 99 is 50.
constexpr int LowestPitchLevel = 0, DefaultPitchLevel = 50, HighestPitchLevel = 99;
uint8_t pitchForLevel(int level);

// ---- Characters by name.

// The character at the start of a UTF-8 text by a short spoken name, for reading it alone,
// where the voices cannot say it as it stands: an accented Latin letter as its letter and
// accents ("ee acute", "oh stroke"), a letter of another script as the script and its name
// ("Cyrillic zhe", "Greek alpha"), an ideograph as "Chinese character". The names come from
// Unicode's character data.
struct CharacterName {
  std::string words;     // empty when the character has no such name (ASCII among them)
  std::string script;    // "Cyrillic", "Greek", "Chinese", ...; "Latin" for accented letters
  bool capital = false;  // a capital letter, named as its small one
  size_t length = 0;     // its bytes; 0 for an empty text, 1 for a byte that is no UTF-8
};
CharacterName nameCharacter(std::string_view text);

// ---- Timed text: events, subtitles and mouth shapes from a rendering's timings.

// Where a sentence or a word of the text starts in the audio: what a reader that follows the
// words (highlighting, a talking character) waits for.
enum class SpeechEventKind : uint8_t {
  SentenceStart,  // a sentence's first word starts: the text's first word, and the first word
                  // after a full stop or question mark of the phoneme text (which the reading
                  // writes for . ! ? ; and :)
  WordStart,      // a word starts; a sentence's first word has both, the sentence's first
};

struct SpeechEvent {
  SpeechEventKind kind;
  int64_t sample;  // the start of the word's first phoneme entry
  double ms;
  int sentence;            // sentences counted from 0
  int word;                // the word as the timings give it (PhonemeTiming::word)
  int64_t textStart = -1;  // the word's byte range as the timings give it
  int64_t textEnd = -1;
};

// What the events of one rendering's pieces so far have seen; fresh for each rendering.
struct EventState {
  int lastWord = -1;          // the word of the last entry that had one
  bool sentenceEnded = true;  // a full stop or question mark since that word
  int sentence = -1;          // the current sentence
};

// The events of the sentences and words that start in a piece, in order, from its timings: a
// word starts at the first entry of another word. Call it on every piece of a rendering in
// turn with the same state.
std::vector<SpeechEvent> pieceEvents(const AudioPiece& piece, EventState& state);

// The formats of subtitles.
enum class SubtitleFormat : uint8_t {
  Srt,     // SubRip: numbered cues, times as 00:00:01,250
  WebVtt,  // WebVTT: the WEBVTT header, times as 00:00:01.250, & < and > escaped
};

// One cue holds at most two lines of 42 characters (Unicode characters, not bytes) and lasts
// at most 7.0 s; a single word longer than that is a cue of its own.
constexpr int SubtitleLineCharacters = 42, SubtitleLines = 2;
constexpr int64_t SubtitleLongestMs = 7000;

// The subtitles of a rendering made with collectTimings, from the text and the options it
// was rendered with. A cue holds whole words, as many as its limits allow, and ends at the
// last sentence end that it holds, else at its last comma or pause past a third of its room,
// else behind its last word. Its time is from its first word's start to its last word's end
// (rounded to the millisecond), its text the input as written from its first word to its
// last (their byte ranges, with the marks that cling to them: "Hello," and "“Yes”"), blanks
// and line breaks made single spaces; for phoneme text that is the phoneme text. SSML cues
// are the words alone (their ranges in the markup, entities decoded) joined by single spaces,
// never tags.
std::string subtitles(const RenderResult& result, std::string_view text,
                      const RenderOptions& options, SubtitleFormat format);

// The mouth shapes of the viseme set that animation and lip-sync tools read.
enum class Viseme : uint8_t {
  Sil,  // silence: lips closed at rest
  PP,   // p b m
  FF,   // f v
  TH,   // th (thin, this)
  DD,   // t d
  KK,   // k g
  CH,   // ch j sh zh
  SS,   // s z
  NN,   // n l
  RR,   // r
  AA,   // the open vowels (father, cat, but)
  E,    // bet, bait
  IH,   // bit, beet, and y
  OH,   // bought, boat
  OU,   // book, boot, and w
};
constexpr int VisemeCount = 15;

// The set's name of a viseme: "sil", "PP", "FF", "TH", "DD", "kk", "CH", "SS", "nn", "RR",
// "aa", "E", "ih", "oh", "ou"; "" for a value outside the set.
const char* visemeName(Viseme viseme);

// The viseme of a phoneme number (PhonemeTiming::phoneme): one documented row per phoneme
// (man page lofivox-cli(1)); a diphthong takes its first vowel's shape, a stop's release
// parts their stop's; Sil for the pauses and for numbers outside the inventory.
Viseme visemeOf(int phoneme);

// A stretch of audio spoken with one mouth shape.
struct VisemeSpan {
  Viseme viseme;
  int64_t startSample;
  int64_t endSample;  // one past its last sample: the next span's start
  double startMs;
  double endMs;
};

// The mouth shapes of a rendering made with collectTimings, covering its audio from sample 0
// to its end without gaps or overlaps: each timing's viseme, neighbours of one shape joined,
// a gap shorter than 20 ms given to the shape before it and a longer one silence.
std::vector<VisemeSpan> visemes(const RenderResult& result);

enum class VisemeFormat : uint8_t {
  Json,  // {"sampleRate": 22050, "samples": N, "visemes": [{"viseme": "PP", "startMs": ...}]}
  Tsv,   // a header line, then viseme, start_ms, end_ms, start_sample, end_sample per span
};
std::string visemeTrack(const std::vector<VisemeSpan>& spans, VisemeFormat format);

// The 44-byte RIFF/WAVE header of a mono image at 22050 Hz with `samples` samples: 8-bit
// unsigned, or 16-bit signed for SampleFormat::S16LE.
std::vector<uint8_t> waveHeader(int64_t samples, SampleFormat format = SampleFormat::U8);

}  // namespace lofivox
