// The voice list (synthesizers and their presets), voice names such as "classic+croak" (and
// espeak-ng's, read as the nearest), and the espeak-ng scales of rate and pitch mapped onto the
// voice bytes. Tested by tests/Voices_test.cpp.
#include <iterator>
#include <string>

#include "api/SampleLevel.h"
#include "api/VoiceScales.h"
#include "lofivox/lofivox.h"
#include "markup/PlainMath.h"

namespace lofivox {

namespace {

// The synthesizers: the name a voice is written with, the RenderOptions::voiceName it selects.
struct Engine {
  const char* name;
  const char* description;
};
const Engine Engines[] = {
    {"classic", "the classic three-formant voice, 8-bit"},  // the default
    {"clear", "the clear cascade/parallel formant voice, 16-bit"},
};

// Presets of the four voice bytes for a few distinct characters; they apply to every
// synthesizer. Pitch stays inside the range the engine's period arithmetic handles at the
// preset's speed; the fundamental of a stressed AA in the classic voice (tests/voice_f0.py) is
// in the comments. The clear voice takes the character beside the bytes: its mid pitch, a
// vocal tract shorter by the formant scale, wider bandwidths and more breath for the higher
// voices (the median F0 of speech, bench/voice-presets.sh, in the comments; the default clear
// voice 128 Hz).
struct Preset {
  const char* name;
  const char* description;
  Voice voice;  // speed pitch mouth throat
  VoiceCharacter character;
};
// clang-format off
const Preset Presets[] = {
  // name     description                                   speed pitch mouth throat      classic AA4
  //          f0  formants bandwidths breath  its own bytes                             clear median F0
  {"m1",    "a deeper, slower man's voice",             {80, 74, 120, 118},             // 139 Hz
            {100, 0.96, 1.00, 0, {80, 74, 120, 118}}},                                  // 108 Hz
  {"f1",    "a higher, brighter woman's voice",         {70, 54, 140, 146},             // 252 Hz
            {189, 1.16, 1.12, 5, {70, 54, 140, 146}}},                                  // 205 Hz
  {"f2",    "a high, quick woman's voice",              {62, 52, 150, 152},             // 283 Hz
            {207, 1.19, 1.15, 6, {62, 52, 150, 152}}},                                  // 225 Hz
  {"child", "a small child's voice",                    {66, 51, 165, 165},             // 324 Hz
            {253, 1.32, 1.25, 6, {66, 51, 165, 165}}},                                  // 275 Hz
  {"croak", "a slow, low, hoarse voice",                {92, 86, 108, 104},             // 110 Hz
            {82, 0.93, 1.10, 8, {92, 86, 108, 104}}},                                   // 89 Hz
};
// clang-format on

// Language names that mean the default voice, as espeak-ng users write them.
const char* const DefaultVoiceNames[] = {"en", "en-us", "english", "default"};

// espeak-ng's (and the older espeak's) other names of English voices, which scripts pass: each
// is read as the default voice, with a warning, since no voice of ours speaks their accent.
// clang-format off
const char* const EspeakEnglishNames[] = {
  "en-gb", "en-uk", "en-029", "en-gb-scotland", "en-gb-x-gbclan", "en-gb-x-gbcwmd",
  "en-gb-x-rp", "en-sc", "en-n", "en-rp", "en-wm", "en-wi", "english-us", "english_rp",
  "english-north", "english_wmids",
};

// espeak-ng's variants ("en+f3") read as the nearest preset of ours, or as a synthesizer.
struct Variant {
  const char* name;
  const char* preset;  // null: the variant names a synthesizer
  const char* engine;  // null: the synthesizer stays
};
const Variant EspeakVariants[] = {
  // variant   preset   synthesizer
  {"m2",       "m1",    nullptr},  // the men's voices m1..m7: our man's voice
  {"m3",       "m1",    nullptr},
  {"m4",       "m1",    nullptr},
  {"m5",       "m1",    nullptr},
  {"m6",       "m1",    nullptr},
  {"m7",       "m1",    nullptr},
  {"f3",       "f1",    nullptr},  // the lower women's voices: f1
  {"f4",       "f1",    nullptr},
  {"f5",       "f2",    nullptr},  // the higher one: f2
  {"klatt",    nullptr, "clear"},  // the formant synthesizers: the clear voice
  {"klatt2",   nullptr, "clear"},
  {"klatt3",   nullptr, "clear"},
  {"klatt4",   nullptr, "clear"},
  {"klatt5",   nullptr, "clear"},
  {"klatt6",   nullptr, "clear"},
};
// clang-format on

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names are matched as written, or without regard to case (which is not exact).
bool sameName(std::string_view a, std::string_view b, bool foldCase) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && !(foldCase && lowerCase(a[i]) == lowerCase(b[i]))) return false;
  }
  return true;
}

// The synthesizer a voice name (the part before any '+') selects; `exact` tells whether it
// was written as one of our own names.
const Engine* findEngine(std::string_view name, bool& exact) {
  exact = true;
  for (bool foldCase : {false, true}) {
    for (const Engine& engine : Engines) {
      if (sameName(name, engine.name, foldCase)) return &engine;
    }
    for (const char* alias : DefaultVoiceNames) {
      if (sameName(name, alias, foldCase)) return &Engines[0];
    }
    exact = false;
  }
  for (const char* alias : EspeakEnglishNames) {
    if (sameName(name, alias, true)) return &Engines[0];
  }
  return nullptr;
}

const Preset* findPreset(std::string_view name, bool foldCase) {
  for (const Preset& preset : Presets) {
    if (sameName(name, preset.name, foldCase)) return &preset;
  }
  return nullptr;
}

// What the part after '+' selects: a preset of ours, or one of espeak-ng's variants read as
// one of ours (a preset, or another synthesizer). False for none.
bool findVariant(std::string_view name, const Preset*& preset, const Engine*& engine, bool& exact) {
  preset = findPreset(name, false);
  engine = nullptr;
  exact = preset != nullptr;
  if (preset == nullptr) preset = findPreset(name, true);
  if (preset != nullptr) return true;
  for (const Variant& variant : EspeakVariants) {
    if (!sameName(name, variant.name, true)) continue;
    if (variant.preset != nullptr) preset = findPreset(variant.preset, false);
    if (variant.engine != nullptr) {
      for (const Engine& e : Engines) {
        if (std::string_view(variant.engine) == e.name) engine = &e;
      }
    }
    return true;
  }
  return false;
}

std::string presetNames() {
  std::string names;
  for (const Preset& preset : Presets)
    names += std::string(names.empty() ? "" : ", ") + preset.name;
  return names;
}

// The part of the sentence set that does not follow the speed byte (unvoiced fricatives and
// bursts keep their noise lengths), in speed steps: bench/words-per-minute.sh measured the set
// at 7.77 s + 1.2843 s per speed step, and 7.77 / 1.2843 = 6.05.
constexpr double FixedShareInSteps = 6.05;
constexpr double DefaultSpeed = 72;
// The words per minute the default speed speaks the set at: its 269 words in 100.24 s give
// 161; 158.3 centres the rates measured over 80..450 (the byte's rounding loses a little at
// every rate).
constexpr double DefaultSpeedWordsPerMinute = 158.3;

// A vowel's period is the pitch byte less its own lowering (its stress and half its first
// formant: 26 steps for a stressed AA of the default voice); a factor on the fundamental is a
// factor on that period.
constexpr double VowelLowering = 26;

}  // namespace

std::vector<VoiceInfo> voices() {
  std::vector<VoiceInfo> list;
  for (const Engine& engine : Engines) {
    list.push_back({engine.name, engine.description, engine.name, Voice{}, VoiceCharacter{}});
    for (const Preset& preset : Presets) {
      list.push_back({std::string(engine.name) + "+" + preset.name, preset.description, engine.name,
                      preset.voice, preset.character});
    }
  }
  return list;
}

bool selectVoice(std::string_view voice, RenderOptions& options, std::string* error,
                 std::string* warning) {
  const size_t plus = voice.find('+');
  const bool hasPreset = plus != std::string_view::npos;
  const std::string_view name = voice.substr(0, plus);
  // "+croak" alone keeps the synthesizer already chosen.
  const Engine* engine = nullptr;
  bool exactName = true, exactVariant = true;
  if (!name.empty() || !hasPreset) {
    engine = findEngine(name, exactName);
    if (engine == nullptr) {
      if (error != nullptr) *error = "no voice '" + std::string(name) + "'";
      return false;
    }
  }
  const Preset* preset = nullptr;
  if (hasPreset) {
    const Engine* variantEngine = nullptr;
    if (!findVariant(voice.substr(plus + 1), preset, variantEngine, exactVariant)) {
      if (error != nullptr) {
        *error = "no voice preset '" + std::string(voice.substr(plus + 1)) + "'; the presets are " +
                 presetNames();
      }
      return false;
    }
    if (variantEngine != nullptr) engine = variantEngine;
  }
  if (engine != nullptr) options.voiceName = engine->name;
  options.voice = preset != nullptr ? preset->voice : Voice{};
  options.character = preset != nullptr ? preset->character : VoiceCharacter{};
  if (warning != nullptr) {
    warning->clear();
    if (!exactName || !exactVariant) {
      std::string read = engine != nullptr ? engine->name : "";
      if (preset != nullptr) read += std::string("+") + preset->name;
      *warning = "voice '" + std::string(voice) + "' is read as '" + read + "'";
    }
  }
  return true;
}

uint8_t speedForWordsPerMinute(int wordsPerMinute) {
  const int w = wordsPerMinute < SlowestWordsPerMinute   ? SlowestWordsPerMinute
                : wordsPerMinute > FastestWordsPerMinute ? FastestWordsPerMinute
                                                         : wordsPerMinute;
  // The rendering lasts (steps + fixed share) per word; the default speed speaks at about 161.
  const double steps =
      (DefaultSpeed + FixedShareInSteps) * DefaultSpeedWordsPerMinute / w - FixedShareInSteps;
  return static_cast<uint8_t>(nearestWhole(steps));
}

uint8_t pitchForLevel(int level) {
  const int l = level < LowestPitchLevel    ? LowestPitchLevel
                : level > HighestPitchLevel ? HighestPitchLevel
                                            : level;
  // A level step is an equal step of the vowels' period: it halves over 75 levels, so 0..99
  // spans the pitch bytes 86..50, about 113..283 Hz on a stressed AA, inside the range the
  // period arithmetic handles.
  constexpr double DefaultPeriod = 64 - VowelLowering, LevelsPerOctave = 75;
  return static_cast<uint8_t>(nearestWhole(
      VowelLowering + DefaultPeriod * powerOfTwo((DefaultPitchLevel - l) / LevelsPerOctave)));
}

namespace {

uint8_t byteIn(double value, double low, double high) {
  const double v = value < low ? low : value > high ? high : value;
  return static_cast<uint8_t>(nearestWhole(v));
}

}  // namespace

uint8_t scaledSpeed(uint8_t speed, double rate) {
  if (!(rate > 0)) return 255;
  return byteIn((speed + FixedShareInSteps) / rate - FixedShareInSteps, 1, 255);
}

int scaledWordsPerMinute(int wordsPerMinute, double rate, int fastest) {
  const double w = rate > 0 ? wordsPerMinute * rate : SlowestWordsPerMinute;
  return static_cast<int>(nearestWhole(w < SlowestWordsPerMinute ? SlowestWordsPerMinute
                                       : w > fastest             ? fastest
                                                                 : w));
}

uint8_t scaledPitch(uint8_t pitch, double factor) {
  if (!(factor > 0)) return 255;
  if (pitch <= VowelLowering) return byteIn(pitch / factor, 1, 255);
  return byteIn(VowelLowering + (pitch - VowelLowering) / factor, 1, 255);
}

int scaledAmplitude(int amplitude, double factor) {
  if (!(factor > 0)) return 0;
  return byteIn(amplitude * factor, 0, LargestAmplitude);
}

}  // namespace lofivox
