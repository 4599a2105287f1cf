// The door of the package and the page into the engine: C functions over the library API.
// Every buffer handed across is checked against its stated size and against the module's
// memory before it is touched. Covered by web/test/page.test.js and web/test/package.test.js.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/TableFile.h"
#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"
#include "tagger/TaggerFile.h"

namespace {

// What lofivox_render, lofivox_speak and lofivox_load_tables return.
enum RenderStatus : int {
  RenderSpoken = 0,       // every passage was spoken whole
  RenderProblem = 1,      // rendered, but something was refused or cut: see OutputError
  RenderBadArgument = 2,  // nothing rendered: text outside memory, a voice byte off 0..255,
                          // speed 0 (as lofivox-cli, the slowest speed is 255), a voice
                          // number that is no Voice, a request that is not one or asks for
                          // values off their ranges, a table file refused: see OutputError
};

// Which voice lofivox_render speaks in.
enum Voice : int {
  VoiceClassic = 0,  // 8-bit samples
  VoiceClear = 1,    // 16-bit samples; a script built without it renders nothing and says so
};

// What lofivox_output_size and lofivox_copy_output hand out.
enum Output : int {
  OutputWave = 0,         // the RIFF/WAVE image
  OutputPhonemes = 1,     // the phoneme text of every passage, one line each, newline-ended
  OutputTimings = 2,      // JSON: [[name, phoneme, stress, piece, startSample, endSample], ...]
  OutputFrames = 3,       // FrameFields little-endian int32 per frame row, in FrameRow's order
  OutputError = 4,        // the first problem met, else a warning, one sentence; empty for none
  OutputInventory = 5,    // JSON: [[number, name, owner, classFlags, mannerFlags], ...] for every
                          // row; independent of the renderings
  OutputClearFrames = 6,  // the clear voice's track: ClearFrameFields little-endian float64
                          // per update, in ClearFrameRow's order; empty in the classic voice
  OutputWarnings = 7,     // JSON: [sentence, ...] what lofivox-cli warns of: a voice name read
                          // as another, a word cut short, what the reading left unsaid, clipping
  OutputMarks = 8,        // JSON: [[name, sample], ...]
  OutputSrt = 9,          // the subtitles as SubRip (lofivox-cli --subtitles FILE.srt)
  OutputVtt = 10,         // the subtitles as WebVTT
  OutputVisemes = 11,     // the mouth shapes as lofivox-cli --visemes FILE.json writes them
  OutputIpa = 12,         // the phoneme text in IPA, one line per passage (lofivox-cli --ipa)
  OutputVoices = 13,      // JSON: [[name, description, engine, speed, pitch, mouth, throat], ...]
                          // independent of the renderings
  OutputEngine = 14,      // the synthesizer a request's voice selects: "classic" or "clear"
  OutputCount
};

constexpr int FrameFields = 10;  // chunk frame pitch f1 f2 f3 a1 a2 a3 noise
// chunk sample f0 f1 f2 f3 f4 f5 f6 b1 b2 b3 fnz av avs ah af a2 a3 a4 a5 a6 ab
constexpr int ClearFrameFields = 23;

// The last rendering's outputs, one byte string each (OutputInventory's stays empty); the
// module is single-threaded, as the engine is.
std::vector<uint8_t> outputs[OutputCount];

// True when [address, address + size) lies inside the module's linear memory. A null
// address is refused even for size 0, so that a missing buffer never passes.
bool insideMemory(const void* address, size_t size) {
  if (address == nullptr) return false;
#if defined(__wasm__)
  const size_t memoryBytes = __builtin_wasm_memory_size(0) * size_t{65536};
#else
  const size_t memoryBytes = SIZE_MAX;
#endif
  const size_t at = reinterpret_cast<size_t>(address);
  return at <= memoryBytes && size <= memoryBytes - at;
}

bool isVoiceByte(int value) {
  return value >= 0 && value <= 255;
}

constexpr int SlowestSpeed = 255;  // steps per frame; 0 would count 256, and is refused

bool isSpeed(int value) {
  return value >= 1 && value <= SlowestSpeed;
}

void appendInt32(std::vector<uint8_t>& out, int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// Every field of a clear frame row fits a float64 exactly: the chunk and sample counts are far
// below 2^53.
void appendFloat64(std::vector<uint8_t>& out, double value) {
  uint64_t bits;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

void appendText(std::vector<uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A JSON string of UTF-8 text: quotes, backslashes and control bytes escaped, the rest as it
// stands (a byte that is no UTF-8 becomes U+FFFD where the page decodes it).
void appendJsonString(std::vector<uint8_t>& out, std::string_view text) {
  out.push_back('"');
  for (const char ch : text) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c < 0x20) {
      static const char Hex[] = "0123456789abcdef";
      appendText(out, "\\u00");
      out.push_back(Hex[c >> 4]);
      out.push_back(Hex[c & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

// The phoneme inventory for the page's list of names and its timeline labels. A row without a
// name of its own (the second part of CH or J, the parts of a stop) belongs to the nearest
// named row before it; the two rows of neither kind have no flags and no owner.
std::vector<uint8_t> buildInventory() {
  std::vector<uint8_t> out;
  out.push_back('[');
  for (int p = 0; p < lofivox::PhonemeCount; ++p) {
    const uint8_t number = static_cast<uint8_t>(p);
    std::string owner;
    if (*lofivox::phonemeName(number) == '\0' && lofivox::classFlags(number) != 0) {
      for (int q = p - 1; q >= 0 && owner.empty(); --q) {
        owner = lofivox::phonemeName(static_cast<uint8_t>(q));
      }
    }
    if (p > 0) out.push_back(',');
    appendText(out, "[" + std::to_string(p) + ",");
    appendJsonString(out, lofivox::phonemeName(number));
    out.push_back(',');
    appendJsonString(out, owner);
    appendText(out, "," + std::to_string(lofivox::classFlags(number)) + "," +
                        std::to_string(lofivox::mannerFlags(number)) + "]");
  }
  out.push_back(']');
  return out;
}

const std::vector<uint8_t> Inventory = buildInventory();

// Every voice and preset, for the package's voices().
std::vector<uint8_t> buildVoices() {
  std::vector<uint8_t> out;
  out.push_back('[');
  for (const lofivox::VoiceInfo& v : lofivox::voices()) {
    if (out.size() > 1) out.push_back(',');
    out.push_back('[');
    appendJsonString(out, v.name);
    out.push_back(',');
    appendJsonString(out, v.description);
    out.push_back(',');
    appendJsonString(out, v.engine);
    appendText(out, "," + std::to_string(v.voice.speed) + "," + std::to_string(v.voice.pitch) +
                        "," + std::to_string(v.voice.mouth) + "," + std::to_string(v.voice.throat) +
                        "]");
  }
  out.push_back(']');
  return out;
}

const std::vector<uint8_t> VoiceList = buildVoices();

// The bytes of one output: the last rendering's, or a list that never changes.
const std::vector<uint8_t>& outputBytes(int output) {
  if (output == OutputInventory) return Inventory;
  if (output == OutputVoices) return VoiceList;
  return outputs[output];
}

void appendJsonStrings(std::vector<uint8_t>& out, const std::vector<std::string>& texts) {
  out.push_back('[');
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out.push_back(',');
    appendJsonString(out, texts[i]);
  }
  out.push_back(']');
}

// The phoneme text's outputs: as written and in IPA, one line per passage.
void storePhonemes(const std::vector<std::string>& passages) {
  for (const std::string& passage : passages) {
    appendText(outputs[OutputPhonemes], passage);
    outputs[OutputPhonemes].push_back('\n');
    appendText(outputs[OutputIpa], lofivox::ipaText(passage));
    outputs[OutputIpa].push_back('\n');
  }
}

// What lofivox-cli warns of after a rendering, in its order, each as one sentence.
std::vector<std::string> warningsOf(const lofivox::RenderResult& result, int amplitude) {
  std::vector<std::string> warnings;
  if (!result.warning.empty()) warnings.push_back(result.warning);
  warnings.insert(warnings.end(), result.notices.begin(), result.notices.end());
  if (result.clippedSamples > 0) {
    warnings.push_back("amplitude " + std::to_string(amplitude) +
                       " is more than 8-bit samples hold: " +
                       std::to_string(result.clippedSamples) + " samples were clipped");
  }
  return warnings;
}

void storeResult(std::vector<uint8_t> wave, const lofivox::RenderResult& result,
                 std::string_view text, const lofivox::RenderOptions& options) {
  outputs[OutputWave] = std::move(wave);
  storePhonemes(result.phonemes);

  std::vector<uint8_t>& timings = outputs[OutputTimings];
  timings.push_back('[');
  for (size_t i = 0; i < result.timings.size(); ++i) {
    const lofivox::PhonemeTiming& t = result.timings[i];
    if (i > 0) timings.push_back(',');
    timings.push_back('[');
    appendJsonString(timings, t.name);
    appendText(timings, "," + std::to_string(t.phoneme) + "," + std::to_string(t.stress) + "," +
                            std::to_string(t.piece) + "," + std::to_string(t.startSample) + "," +
                            std::to_string(t.endSample) + "," + std::to_string(t.word) + "," +
                            std::to_string(t.textStart) + "," + std::to_string(t.textEnd) + "]");
  }
  timings.push_back(']');

  std::vector<uint8_t>& marks = outputs[OutputMarks];
  marks.push_back('[');
  for (size_t i = 0; i < result.marks.size(); ++i) {
    if (i > 0) marks.push_back(',');
    marks.push_back('[');
    appendJsonString(marks, result.marks[i].name);
    appendText(marks, "," + std::to_string(result.marks[i].sample) + "]");
  }
  marks.push_back(']');

  std::vector<uint8_t>& frames = outputs[OutputFrames];
  frames.reserve(result.frames.size() * FrameFields * 4);
  for (const lofivox::FrameRow& r : result.frames) {
    for (const int value : {r.chunk, r.frame, int{r.pitch}, int{r.f1}, int{r.f2}, int{r.f3},
                            int{r.a1}, int{r.a2}, int{r.a3}, int{r.noise}}) {
      appendInt32(frames, value);
    }
  }

  std::vector<uint8_t>& clearFrames = outputs[OutputClearFrames];
  clearFrames.reserve(result.clearFrames.size() * ClearFrameFields * 8);
  for (const lofivox::ClearFrameRow& r : result.clearFrames) {
    const double fields[] = {double(r.chunk),
                             double(r.sample),
                             r.f0,
                             r.f1,
                             r.f2,
                             r.f3,
                             r.f4,
                             r.f5,
                             r.f6,
                             r.b1,
                             r.b2,
                             r.b3,
                             r.fnz,
                             r.av,
                             r.avs,
                             r.ah,
                             r.af,
                             r.a2,
                             r.a3,
                             r.a4,
                             r.a5,
                             r.a6,
                             r.ab};
    static_assert(std::size(fields) == ClearFrameFields);
    for (const double value : fields) appendFloat64(clearFrames, value);
  }

  appendText(outputs[OutputSrt],
             lofivox::subtitles(result, text, options, lofivox::SubtitleFormat::Srt));
  appendText(outputs[OutputVtt],
             lofivox::subtitles(result, text, options, lofivox::SubtitleFormat::WebVtt));
  appendText(outputs[OutputVisemes],
             lofivox::visemeTrack(lofivox::visemes(result), lofivox::VisemeFormat::Json));
  appendJsonStrings(outputs[OutputWarnings], warningsOf(result, options.amplitude));
  // A word spoken only in part is no failure, but the page still tells of it.
  appendText(outputs[OutputError], result.error.empty() ? result.warning : result.error);
}

void clearOutputs() {
  for (std::vector<uint8_t>& output : outputs) output.clear();
}

int refuse(const std::string& why) {
  clearOutputs();
  appendText(outputs[OutputError], why);
  return RenderBadArgument;
}

int render(std::string_view text, const lofivox::RenderOptions& options) {
  lofivox::RenderResult result;
  std::vector<uint8_t> wave = lofivox::renderWave(text, options, &result);
  storeResult(std::move(wave), result, text, options);
  return result.ok ? RenderSpoken : RenderProblem;
}

// ---- The package's requests.

// A request is a run of fields, each `key TAB length TAB value` with the value's exact length
// in decimal, so that a value may hold any bytes; the keys:
//   job        "render" (the default), "phonemes" (the phoneme text alone) or "voice" (only
//              which synthesizer the voice selects: OutputEngine)
//   voice      a voice name as lofivox-cli -v takes it
//   rate       words per minute, as lofivox-cli -s (80..450 classic, 80..900 clear)
//   pitch      the pitch level 0..99, as -p
//   volume     the amplitude 0..200, as -a
//   speed, pitchByte, mouth, throat   the voice bytes, as --speed, --pitch, --mouth, --throat
//   phonetic, ssml, rulesOnly, frames   "1" to set
//   word, phonemes   one user dictionary entry: a word field, then its phonemes field
//   dictionary, dictionaryName   a user dictionary file's contents and the name its problems
//              give (as lofivox-cli --dict), before the entries, which win
struct Request {
  std::string job = "render";
  lofivox::RenderOptions options;
  std::string error;  // why the request is refused; empty when it is not
  std::vector<std::string> warnings;
};

bool readField(std::string_view& rest, std::string_view& key, std::string_view& value) {
  const size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return false;
  key = rest.substr(0, tab);
  size_t at = tab + 1, length = 0;
  constexpr size_t MostDigits = 9;  // under 1 GB: more than memory holds
  const size_t digitsFrom = at;
  while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && at - digitsFrom < MostDigits) {
    length = length * 10 + static_cast<size_t>(rest[at++] - '0');
  }
  if (at == digitsFrom || at >= rest.size() || rest[at] != '\t') return false;
  ++at;
  if (length > rest.size() - at) return false;
  value = rest.substr(at, length);
  rest.remove_prefix(at + length);
  return true;
}

// A whole number from `low` to `high`, or false.
bool readNumber(std::string_view text, long low, long high, long& value) {
  if (text.empty() || text.size() > 9) return false;
  long n = 0;
  for (size_t i = text[0] == '-' ? 1 : 0; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  if (text[0] == '-') {
    if (text.size() == 1) return false;
    n = -n;
  }
  value = n;
  return n >= low && n <= high;
}

// Words per minute as lofivox-cli -s takes them: the voice's rate, which the options' check
// holds to the voice's range (the classic voice's ends at 450).
void applyRate(lofivox::RenderOptions& options, int wordsPerMinute) {
  options.wordsPerMinute = wordsPerMinute;
}

bool readRange(Request& r, std::string_view key, std::string_view value, long low, long high,
               const char* unit, long& number) {
  if (readNumber(value, low, high, number)) return true;
  r.error = std::string(key) + " must be " + unit + " from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + std::string(value) + "'";
  return false;
}

Request readRequest(std::string_view bytes) {
  Request r;
  lofivox::RenderOptions& o = r.options;
  o.collectTimings = true;
  // The voice first, wherever it stands, so that the values given one by one win over its preset.
  std::string_view rest = bytes, key, value;
  while (!rest.empty() && r.error.empty()) {
    if (!readField(rest, key, value)) {
      r.error = "the request is not one";
    } else if (key == "voice") {
      std::string readAs;
      if (!lofivox::selectVoice(value, o, &r.error, &readAs)) break;
      if (!readAs.empty()) r.warnings.push_back(readAs);
    }
  }
  std::vector<lofivox::DictionaryEntry> fileEntries;
  std::string fileName = "dictionary", fileText;
  bool hasFile = false;
  rest = bytes;
  long n = 0;
  while (!rest.empty() && r.error.empty() && readField(rest, key, value)) {
    if (key == "job") {
      r.job = value;
      if (r.job != "render" && r.job != "phonemes" && r.job != "voice") {
        r.error = "the request asks for no job of the engine";
      }
    } else if (key == "rate") {
      if (readRange(r, key, value, lofivox::SlowestWordsPerMinute,
                    lofivox::ClearFastestWordsPerMinute, "words per minute", n)) {
        applyRate(o, static_cast<int>(n));
      }
    } else if (key == "pitch") {
      if (readRange(r, key, value, lofivox::LowestPitchLevel, lofivox::HighestPitchLevel, "a level",
                    n)) {
        o.voice.pitch = lofivox::pitchForLevel(static_cast<int>(n));
      }
    } else if (key == "volume") {
      if (readRange(r, key, value, 0, 200, "an amplitude", n)) o.amplitude = static_cast<int>(n);
    } else if (key == "speed" || key == "pitchByte" || key == "mouth" || key == "throat") {
      if (readRange(r, key, value, key == "speed" ? 1 : 0, 255, "a byte", n)) {
        uint8_t& byte = key == "speed"       ? o.voice.speed
                        : key == "pitchByte" ? o.voice.pitch
                        : key == "mouth"     ? o.voice.mouth
                                             : o.voice.throat;
        byte = static_cast<uint8_t>(n);
        if (key == "speed") o.wordsPerMinute = 0;  // the speed byte wins over the rate
      }
    } else if (key == "phonetic" || key == "ssml" || key == "rulesOnly" || key == "frames") {
      bool& flag = key == "phonetic" ? o.phonetic
                   : key == "ssml"   ? o.ssml
                   : key == "frames" ? o.collectFrames
                                     : o.rulesOnly;
      flag = value == "1";
    } else if (key == "word") {
      std::string_view phonemesKey, phonemes;
      if (!readField(rest, phonemesKey, phonemes) || phonemesKey != "phonemes") {
        r.error = "the request gives a word without its phonemes";
      } else {
        o.dictionaryEntries.push_back({std::string(value), std::string(phonemes)});
      }
    } else if (key == "dictionary") {
      fileText = value;
      hasFile = true;
    } else if (key == "dictionaryName") {
      fileName = value;
    } else if (key != "voice") {
      r.error = "the request has a field the engine does not know: " + std::string(key);
    }
  }
  if (r.error.empty() && o.phonetic && o.ssml) r.error = "choose one of phonetic and ssml";
  if (r.error.empty() && hasFile && !o.rulesOnly && !o.phonetic) {
    // As lofivox-cli reads --dict: the file's problems are told, its good lines kept, and the
    // entries given one by one win.
    lofivox::parseUserDictionary(fileText, fileName, fileEntries, r.warnings);
    fileEntries.insert(fileEntries.end(), o.dictionaryEntries.begin(), o.dictionaryEntries.end());
    o.dictionaryEntries = std::move(fileEntries);
  }
  std::string why;
  if (r.error.empty() && !lofivox::checkOptions(o, &why)) r.error = why;
  return r;
}

}  // namespace

extern "C" {

// Renders `length` bytes of English (or, with `phonetic`, phoneme text, one passage per line)
// with the four voice bytes; every rendering starts from the engine's program-start state, so
// a rendering in the page equals one by a freshly started program; `rulesOnly` reads English with
// the letter rules alone, `voice` is a Voice (a caller that leaves either out passes 0: the whole
// reading, the classic voice). The outputs stay until the next call.
int lofivox_render(const char* text, size_t length, int phonetic, int speed, int pitch, int mouth,
                   int throat, int rulesOnly, int voice) {
  clearOutputs();
  if (!insideMemory(text, length)) return RenderBadArgument;
  if (!isSpeed(speed) || !isVoiceByte(pitch) || !isVoiceByte(mouth) || !isVoiceByte(throat)) {
    return RenderBadArgument;
  }
  if (voice != VoiceClassic && voice != VoiceClear) return RenderBadArgument;

  lofivox::RenderOptions options;
  options.voice.speed = static_cast<uint8_t>(speed);
  options.voice.pitch = static_cast<uint8_t>(pitch);
  options.voice.mouth = static_cast<uint8_t>(mouth);
  options.voice.throat = static_cast<uint8_t>(throat);
  options.phonetic = phonetic != 0;
  options.rulesOnly = rulesOnly != 0;
  options.voiceName = voice == VoiceClear ? "clear" : "classic";
  options.collectTimings = true;
  options.collectFrames = true;
  return render(std::string_view(text, length), options);
}

// Carries out a request (see Request) on `length` bytes of text: a rendering, the phoneme text
// alone, or which synthesizer a voice name selects. 2 with the reason in OutputError when the
// request is refused; the outputs stay until the next call. A voice name read as another adds
// its warning to OutputWarnings.
int lofivox_speak(const char* text, size_t length, const char* request, size_t requestLength) {
  clearOutputs();
  if (!insideMemory(text, length) || !insideMemory(request, requestLength)) {
    return RenderBadArgument;
  }
  Request r = readRequest(std::string_view(request, requestLength));
  if (!r.error.empty()) return refuse(r.error);
  const std::string_view input(text, length);
  int status = RenderSpoken;
  if (r.job == "render") {
    status = render(input, r.options);
  } else if (r.job == "phonemes") {
    lofivox::RenderResult result;
    storePhonemes(lofivox::phonemePieces(input, r.options, &result));
    appendJsonStrings(outputs[OutputWarnings], warningsOf(result, r.options.amplitude));
    appendText(outputs[OutputError], result.error);
    status = result.ok ? RenderSpoken : RenderProblem;
  }
  appendText(outputs[OutputEngine], r.options.voiceName);
  if (!r.warnings.empty()) {
    // The request's own warnings come first, as lofivox-cli tells them before it renders.
    std::vector<uint8_t>& list = outputs[OutputWarnings];
    std::vector<uint8_t> before;
    appendJsonStrings(before, r.warnings);
    if (list.size() > 2) {
      before.back() = ',';
      before.insert(before.end(), list.begin() + 1, list.end());
    }
    list = std::move(before);
  }
  return status;
}

// Gives the engine the table file (the pronouncing dictionary's and the tagger's tables), once:
// 0 when both were taken, 2 with the reason in OutputError when the file is refused or the
// tables were given already (nothing changes then).
int lofivox_load_tables(const char* file, size_t length) {
  clearOutputs();
  if (!insideMemory(file, length)) return RenderBadArgument;
  const std::string_view bytes(file, length);
  std::string error;
  lofivox::LoadedGeneratedTables tables;
  lofivox::LoadedTaggerModel model;
  // Both are read first, so that a file refused leaves the engine as it was.
  if (!lofivox::readGeneratedTables(bytes, tables, error) ||
      !lofivox::readTaggerModel(bytes, model, error) ||
      !lofivox::useGeneratedTables(bytes, error) || !lofivox::useTaggerModel(bytes, error)) {
    return refuse(error);
  }
  return RenderSpoken;
}

// Bytes in one output of the last rendering; 0 for an unknown output.
size_t lofivox_output_size(int output) {
  if (output < 0 || output >= OutputCount) return 0;
  return outputBytes(output).size();
}

// Copies at most `capacity` bytes of one output into `destination`; returns the bytes
// copied, 0 for an unknown output or a destination outside memory.
size_t lofivox_copy_output(int output, void* destination, size_t capacity) {
  if (output < 0 || output >= OutputCount) return 0;
  if (!insideMemory(destination, capacity)) return 0;
  const std::vector<uint8_t>& bytes = outputBytes(output);
  const size_t n = bytes.size() < capacity ? bytes.size() : capacity;
  if (n > 0) std::memmove(destination, bytes.data(), n);  // memmove: any address may come in
  return n;
}

}  // extern "C"
