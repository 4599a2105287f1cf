// The module's engine: speech-dispatcher's settings into lofivox's render options, and each
// message rendered through the library's public API into 16-bit audio, marks and pauses.
// Tested by tests/SpeechdEngine_test.cpp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "programs/sd_lofivox/Echo.h"
#include "programs/sd_lofivox/Engine.h"
#include "programs/sd_lofivox/MessageText.h"
#include "programs/sd_lofivox/Names.h"
#include "programs/sd_lofivox/RateMap.h"
#include "programs/sd_lofivox/ReadingAids.h"
#include "programs/sd_lofivox/VoiceTypes.h"

namespace lofivox::speechd {

namespace {

// Pitch: espeak-ng's level 1..99, 50 normal.
int pitchLevel(int pitch) {
  return static_cast<int>(50 + 0.49 * std::clamp(pitch, -100, 100));
}
// Volume: amplitude 0..100, so that the server's default volume 100 is the normal level.
int amplitudeLevel(int volume) {
  return static_cast<int>(50 + 0.5 * std::clamp(volume, -100, 100));
}

// Pitch range: -100 a monotone, 0 the voice's own intonation, +100 twice its movement.
double intonationRangeOf(int pitchRange) {
  return 1.0 + std::clamp(pitchRange, -100, 100) / 100.0;
}

uint8_t byteOf(double value) {
  return static_cast<uint8_t>(std::clamp(std::lround(value), 1L, 255L));
}

// The settings and the markup's prosody as lofivox's render options. The pitch level moves
// the preset's own pitch (level 50 keeps it); the markup's pitch is a factor on the
// frequency, so it divides the glottal period.
// An echoed message (a character, a key, spelled text) goes at the brisker echo rate.
RenderOptions renderOptions(const Settings& settings, const Prosody& prosody, bool echo) {
  RenderOptions options = messageVoice(settings.voiceType, settings.synthesisVoice);
  const double wordsPerMinute = echo ? echoWordsPerMinute(settings.rate, settings.config)
                                     : wordsPerMinuteForRate(settings.rate, settings.config);
  setWordsPerMinute(options, wordsPerMinute * prosody.rate);
  options.voice.pitch =
      byteOf(static_cast<double>(options.voice.pitch) * pitchForLevel(pitchLevel(settings.pitch)) /
             pitchForLevel(DefaultPitchLevel) / prosody.pitch);
  options.amplitude = static_cast<int>(
      std::lround(std::clamp(amplitudeLevel(settings.volume) * prosody.volume, 0.0, 200.0)));
  options.intonationRange = intonationRangeOf(settings.pitchRange);
  return options;
}

// Gain of the module's own sounds (the capitals' beep) in hundredths, as the voice's.
int gainOf(const Settings& settings) {
  return amplitudeLevel(settings.volume);
}

constexpr int BeepHz = 1760;  // the capital letters' cue: short and high
constexpr int BeepMs = 40;
constexpr int BeepPeak = 6000;  // about a third of speech's loudest
constexpr int GapAfterBeepMs = 20;

// One message on its way out: each call says whether to go on.
class Speaker {
 public:
  Speaker(const Settings& settings, const SpeechOutput& output, bool echo)
      : settings_(settings), output_(output), echo_(echo) {}

  bool say(std::string_view text, const Prosody& prosody = {}) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
    bool going = true;
    renderPieces(text, renderOptions(settings_, prosody, echo_), [&](const AudioPiece& piece) {
      going = send(piece, 0, piece.samples);
      return going ? SinkReply::Continue : SinkReply::Stop;
    });
    return going;
  }

  // A message's markup through the library's markup stage; each piece is cut at the marks
  // that fall in it, so that every mark goes out after the audio before it. False when the
  // library could not read the markup and nothing was said.
  bool sayMarkup(std::string_view ssml) {
    RenderOptions options = renderOptions(settings_, {}, echo_);
    options.ssml = true;
    bool going = true, said = false;
    const RenderResult result = renderPieces(ssml, options, [&](const AudioPiece& piece) {
      said = true;
      size_t at = 0;
      for (size_t m = 0; m < piece.markCount && going; ++m) {
        const int64_t inPiece = piece.marks[m].sample - piece.firstSample;
        const size_t cut = static_cast<size_t>(std::clamp<int64_t>(inPiece, at, piece.samples));
        going = send(piece, at, cut) && mark(piece.marks[m].name);
        at = cut;
      }
      going = going && send(piece, at, piece.samples);
      return going ? SinkReply::Continue : SinkReply::Stop;
    });
    return said || result.ok;
  }

  bool silence(int ms) {
    samples16_.assign(static_cast<size_t>(ms) * SampleRateHz / 1000, 0);
    return samples16_.empty() || output_.audio(samples16_.data(), samples16_.size());
  }

  bool beep() {
    const size_t count = static_cast<size_t>(BeepMs) * SampleRateHz / 1000;
    const size_t fade = count / 8;
    const int gain = gainOf(settings_);
    samples16_.resize(count);
    for (size_t i = 0; i < count; ++i) {
      const double edge = std::min({1.0, double(i) / fade, double(count - i) / fade});
      const double wave = std::sin(2 * M_PI * BeepHz * double(i) / SampleRateHz);
      samples16_[i] = static_cast<int16_t>(std::lround(BeepPeak * edge * wave * gain / 100));
    }
    return output_.audio(samples16_.data(), count) && silence(GapAfterBeepMs);
  }

  // A mark of the message goes out; the capitals' mark sounds the tone instead.
  bool mark(std::string_view name) { return name == CapitalToneMark ? beep() : output_.mark(name); }

  // A character as its name, its capital said or sounded as the settings ask.
  bool sayNamed(const NamedCharacter& named, const Prosody& prosody = {}) {
    if (!named.capital || settings_.capitals == Capitals::None) return say(named.words, prosody);
    if (settings_.capitals == Capitals::Spell) return say("cap " + named.words, prosody);
    return beep() && say(named.words, prosody);
  }

  // Letter by letter: the names of a word's characters run on, a comma between words.
  bool spell(std::string_view text, const Prosody& prosody) {
    std::string run;
    bool wordGap = false;
    for (const NamedCharacter& named : spellOut(text)) {
      if (named.words.empty()) {
        wordGap = true;
        continue;
      }
      if (named.capital && settings_.capitals == Capitals::Icon) {
        if (!say(run, prosody) || !beep()) return false;
        run.clear();
      }
      if (!run.empty()) run += wordGap ? ", " : " ";
      wordGap = false;
      run += named.capital && settings_.capitals == Capitals::Spell ? "cap " + named.words
                                                                    : named.words;
    }
    return say(run, prosody);
  }

 private:
  // Samples [from, to) of a piece, as 16-bit samples.
  bool send(const AudioPiece& piece, size_t from, size_t to) {
    if (to <= from) return true;
    samples16_.resize(to - from);
    for (size_t i = from; i < to; ++i) {
      samples16_[i - from] =
          piece.format == SampleFormat::S16LE
              ? static_cast<int16_t>(piece.bytes[2 * i] | piece.bytes[2 * i + 1] << 8)
              : static_cast<int16_t>((piece.bytes[i] - 128) * 256);  // U8 to S16
    }
    return output_.audio(samples16_.data(), samples16_.size());
  }

  const Settings& settings_;
  const SpeechOutput& output_;
  bool echo_;
  std::vector<int16_t> samples16_;
};

// The symbols each punctuation level reads by name, every level those of the one before too.
// A server that rewrites symbols itself (as speech-dispatcher does by default) asks for
// none, so that nothing is said twice.
constexpr std::string_view SymbolsRead[] = {
    "",                    // None
    "#$%&*+/<=>@\\^_|~`",  // Some: symbols that are not punctuation
    "\"'()-:;[]{}",        // Most: brackets, quotes, dashes and the like
    "!,.?",                // All: sentence punctuation as well
};

// The text with each symbol of the level said by name before it, the symbol kept for the
// pause it makes.
std::string withSymbolNames(std::string_view text, Punctuation level) {
  std::string out;
  for (char c : text) {
    bool read = false;
    for (int l = 1; l <= static_cast<int>(level); ++l) {
      read = read || SymbolsRead[l].find(c) != std::string_view::npos;
    }
    if (read) out.append(" ").append(characterName(std::string_view(&c, 1)).words).append(" ");
    out.push_back(c);
  }
  return out;
}

// The scripts read by name go to the log, each once per message.
void logScriptsNamed(const std::vector<std::string>& scripts) {
  std::vector<std::string> logged;
  for (const std::string& script : scripts) {
    if (std::find(logged.begin(), logged.end(), script) != logged.end()) continue;
    logged.push_back(script);
    std::fprintf(stderr, "sd_lofivox: %s text read as \"%s text\": no voice reads it\n",
                 script.c_str(), script.c_str());
  }
}

void speakText(Speaker& speaker, std::string_view ssml, const Settings& settings) {
  std::vector<std::string> scripts;
  std::string text = nameOtherScripts(ssml, scripts);
  logScriptsNamed(scripts);
  if (!settings.spelling) text = markCapitals(text, settings.capitals);
  // Plain reading goes through the library's markup stage. Spelling and spoken punctuation
  // need the text itself, and markup the library cannot read is still read loosely here:
  // both take the module's own reading of the markup.
  if (!settings.spelling && settings.punctuation == Punctuation::None &&
      speaker.sayMarkup(groupLongRuns(text, longRunRatePercent(settings.rate, settings.config)))) {
    return;
  }
  for (const Segment& segment : readMessageText(text)) {
    bool going = true;
    switch (segment.type) {
      case Segment::Type::Text:
        going =
            settings.spelling ? speaker.spell(segment.text, segment.prosody)
            : settings.punctuation == Punctuation::None
                ? speaker.say(segment.text, segment.prosody)
                : speaker.say(withSymbolNames(segment.text, settings.punctuation), segment.prosody);
        break;
      case Segment::Type::Spell:
        going = speaker.spell(segment.text, segment.prosody);
        break;
      case Segment::Type::Mark:
        going = speaker.mark(segment.text);
        break;
      case Segment::Type::Break:
        going = speaker.silence(segment.breakMs);
        break;
    }
    if (!going) return;
  }
}

}  // namespace

bool engineInit(std::string& error) {
  // One short rendering brings the engine's tables into memory, so that the first message
  // starts as fast as the others.
  const RenderResult warmUp =
      renderStream("a.", RenderOptions{}, [](const uint8_t*, size_t) { return true; });
  if (!warmUp.ok) error = "the engine could not render: " + warmUp.error;
  return warmUp.ok;
}

int engineSampleRate() {
  return SampleRateHz;
}

std::vector<VoiceEntry> engineVoices() {
  // The module's default voice and its presets first: the server takes the first as the
  // default.
  std::vector<VoiceEntry> list;
  for (bool defaults : {true, false}) {
    for (const VoiceInfo& voice : voices()) {
      if ((voice.engine == ModuleDefaultVoice) == defaults)
        list.push_back({voice.name, "en", "none"});
    }
  }
  return list;
}

bool engineHasLanguage(std::string_view language) {
  if (language.size() < 2) return false;
  const bool english =
      (language[0] == 'e' || language[0] == 'E') && (language[1] == 'n' || language[1] == 'N');
  return english && (language.size() == 2 || language[2] == '-' || language[2] == '_');
}

void engineSpeak(MessageKind kind, std::string_view text, const Settings& settings,
                 const SpeechOutput& output) {
  const bool echo = kind == MessageKind::Character || kind == MessageKind::Key ||
                    (kind == MessageKind::Text && (settings.spelling || isNamedCharacter(text)));
  QuietEdges edges(output, static_cast<size_t>(EchoEdgeMs) * SampleRateHz / 1000);
  const SpeechOutput trimmed = edges.output();
  Speaker speaker(settings, echo ? trimmed : output, echo);
  bool going = true;
  switch (kind) {
    case MessageKind::Text:
      speakText(speaker, text, settings);
      break;
    case MessageKind::Character:
      going = speaker.sayNamed(characterName(text));
      break;
    case MessageKind::Key:
      going = speaker.say(keyName(text));
      break;
    case MessageKind::SoundIcon:
      speaker.say(soundIconWords(text));
      break;
  }
  if (echo && going) edges.finish();
}

}  // namespace lofivox::speechd
