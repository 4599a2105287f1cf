// The page's door into the engine: C functions over the library API. Every buffer handed
// across is checked against its stated size and against the module's memory before it is
// touched. Covered by web/test/page.test.js.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"

namespace {

// What lofivox_render returns.
enum RenderStatus : int {
  RenderSpoken = 0,       // every passage was spoken whole
  RenderProblem = 1,      // rendered, but something was refused or cut: see OutputError
  RenderBadArgument = 2,  // nothing rendered: text outside memory, a voice byte off 0..255,
                          // speed 0 (as lofivox-cli, the slowest speed is 255), or a voice
                          // number that is no Voice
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

// A JSON string; phoneme names are short ASCII, but any byte is escaped safely.
void appendJsonString(std::vector<uint8_t>& out, const std::string& text) {
  out.push_back('"');
  for (const char ch : text) {
    const uint8_t c = static_cast<uint8_t>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c < 0x20 || c >= 0x7F) {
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

// The bytes of one output: the last rendering's, or the inventory.
const std::vector<uint8_t>& outputBytes(int output) {
  return output == OutputInventory ? Inventory : outputs[output];
}

void storeResult(std::vector<uint8_t> wave, const lofivox::RenderResult& result) {
  outputs[OutputWave] = std::move(wave);

  std::vector<uint8_t>& phonemes = outputs[OutputPhonemes];
  for (const std::string& passage : result.phonemes) {
    appendText(phonemes, passage);
    phonemes.push_back('\n');
  }

  std::vector<uint8_t>& timings = outputs[OutputTimings];
  timings.push_back('[');
  for (size_t i = 0; i < result.timings.size(); ++i) {
    const lofivox::PhonemeTiming& t = result.timings[i];
    if (i > 0) timings.push_back(',');
    timings.push_back('[');
    appendJsonString(timings, t.name);
    appendText(timings, "," + std::to_string(t.phoneme) + "," + std::to_string(t.stress) + "," +
                            std::to_string(t.piece) + "," + std::to_string(t.startSample) + "," +
                            std::to_string(t.endSample) + "]");
  }
  timings.push_back(']');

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

  // A word spoken only in part is no failure, but the page still tells of it.
  appendText(outputs[OutputError], result.error.empty() ? result.warning : result.error);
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
  for (std::vector<uint8_t>& output : outputs) output.clear();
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

  lofivox::RenderResult result;
  std::vector<uint8_t> wave = lofivox::renderWave(std::string_view(text, length), options, &result);
  storeResult(std::move(wave), result);
  return result.ok ? RenderSpoken : RenderProblem;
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
