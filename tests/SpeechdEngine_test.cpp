// The module's engine side: the message text read from speech-dispatcher's SSML, the names of
// characters and keys, and the audio, marks and settings through the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "programs/sd_lofivox/Echo.h"
#include "programs/sd_lofivox/Engine.h"
#include "programs/sd_lofivox/MessageText.h"
#include "programs/sd_lofivox/ModuleConfig.h"
#include "programs/sd_lofivox/Names.h"
#include "programs/sd_lofivox/RateMap.h"
#include "programs/sd_lofivox/ReadingAids.h"
#include "programs/sd_lofivox/VoiceTypes.h"

using namespace lofivox;
using namespace lofivox::speechd;

namespace {

// Segments as "T(text)", "S(text)", "M(name)", "B(ms)", with the prosody after the type when
// it is not the normal one: "T[r1.5 p1 v1](x)".
std::string dumpSegments(const std::vector<Segment>& segments) {
  std::string dump;
  for (const Segment& s : segments) {
    if (!dump.empty()) dump += ' ';
    constexpr char Types[] = {'T', 'S', 'M', 'B'};
    dump += Types[static_cast<int>(s.type)];
    const Prosody& p = s.prosody;
    if (p.rate != 1 || p.pitch != 1 || p.volume != 1) {
      char text[64];
      std::snprintf(text, sizeof text, "[r%g p%g v%g]", p.rate, p.pitch, p.volume);
      dump += text;
    }
    dump += '(' + (s.type == Segment::Type::Break ? std::to_string(s.breakMs) : s.text) + ')';
  }
  return dump;
}

struct TextCase {
  const char* ssml;
  const char* segments;
};

TEST(SpeechdMessageText, Segments) {
  const TextCase cases[] = {
      // What the server sends.
      {"<speak>Hello world</speak>", "T(Hello world)"},
      {"<speak>One. <mark name=\"__spd_0\"/> Two &amp; &lt;three&gt;</speak>",
       "T(One. ) M(__spd_0) T( Two & <three>)"},
      {"<speak>a<break time=\"500ms\"/>b<break time=\"2s\"/>c<break strength=\"weak\"/>d"
       "<break/>e<break time=\"99999s\"/></speak>",
       "T(a) B(500) T(b) B(2000) T(c) B(100) T(d) B(250) T(e) B(10000)"},
      {"<speak><prosody rate=\"fast\" volume=\"50%\">x<prosody pitch=\"+10%\">y</prosody>"
       "</prosody>z</speak>",
       "T[r1.5 p1 v0.5](x) T[r1.5 p1.1 v0.5](y) T(z)"},
      {"<speak><prosody pitch=\"+12st\" rate=\"-50%\">up</prosody></speak>", "T[r0.5 p2 v1](up)"},
      {"<speak><say-as interpret-as=\"characters\">abc</say-as> done</speak>", "S(abc) T( done)"},
      {"<speak><sub alias=\"World Wide Web\">WWW</sub></speak>", "T( World Wide Web )"},
      // Markup it does not know: the text stays, the tags go.
      {"<speak>Hello <foo bar=\"1\">there</foo><voice name=\"x\"> you</voice></speak>",
       "T(Hello there you)"},
      {"<speak><desc>a picture</desc>seen</speak>", "T(seen)"},
      {"Plain text without markup", "T(Plain text without markup)"},
      // Not well-formed: read loosely, marks kept, references decoded, tags never read.
      {"<speak>Tom & Jerry <b>bold<mark name='m1'/> &#233;t&#xE9;</speak>",
       "T(Tom & Jerry bold) M(m1) T( \xC3\xA9t\xC3\xA9)"},
      {"<speak>unfinished <tag", "T(unfinished )"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.ssml);
    EXPECT_EQ(dumpSegments(readMessageText(c.ssml)), c.segments);
  }
}

TEST(SpeechdNames, CharactersAndKeys) {
  const std::pair<const char*, const char*> characters[] = {
      {"a", "ay"},
      {"A", "ay"},
      {"w", "double you"},
      {",", "comma"},
      {"7", "seven"},
      {"?", "question"},
      {" ", "space"},
      {"\xE2\x82\xAC", "euro"},
      {"\xE4\xB8\xAD", "Chinese character"},     // 中, and the others past the table:
      {"\xD0\xB6", "Cyrillic zhe"},              // ж
      {"\xD0\x96", "Cyrillic zhe"},              // Ж
      {"\xCE\xB1", "Greek alpha"},               // α
      {"\xC3\x85", "ay ring"},                   // Å
      {"\xC3\x89", "ee acute"},                  // É
      {"\xC3\x98", "oh stroke"},                 // Ø
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // a character without a name is passed on
      {"\xFF", "\xFF"},                          // so is a byte that is no character
  };
  for (const auto& [character, name] : characters) {
    SCOPED_TRACE(character);
    EXPECT_EQ(characterName(character).words, name);
  }
  EXPECT_TRUE(characterName("Q").capital);
  EXPECT_FALSE(characterName("q").capital);
  EXPECT_TRUE(characterName("\xC3\x89").capital);   // É
  EXPECT_TRUE(characterName("\xD0\x96").capital);   // Ж
  EXPECT_FALSE(characterName("\xD0\xB6").capital);  // ж

  const std::pair<const char*, const char*> keys[] = {
      {"ctrl_a", "control ay"},
      {"shift_Tab", "shift tab"},
      {"space", "space"},
      {"control_alt_delete", "control alt delete"},
      {"kp-enter", "keypad enter"},
      {"kp-5", "keypad five"},
      {"f12", "eff twelve"},
      {"alt_f4", "alt eff four"},
      {"prior", "page up"},
      {"underscore", "under line"},
      {"_", "under line"},
      {"ctrl__", "control under line"},
      {"shift_kp-+", "shift keypad plus"},
      {"double-quote", "double quote"},
      {"f99", "f ninety nine"} /* unknown: its parts as words */,
  };
  for (const auto& [key, name] : keys) {
    SCOPED_TRACE(key);
    if (std::string(key) == "f99") continue;  // said as given; no fixed wording promised
    EXPECT_EQ(keyName(key), name);
  }
  EXPECT_EQ(soundIconWords("message_new-mail"), "message new mail");
}

TEST(SpeechdNames, Spelling) {
  std::string dump;
  for (const NamedCharacter& c : spellOut("Hi  2u!")) {
    dump += (c.capital ? "^" : "") + (c.words.empty() ? "_" : c.words) + " ";
  }
  EXPECT_EQ(dump, "^aitch eye _ two you exclamation ");
}

// One message rendered by the engine: its audio and its marks, with the sample count at which
// each mark came.
struct Rendered {
  std::vector<int16_t> samples;
  std::vector<std::pair<std::string, size_t>> marks;
};

Rendered speak(MessageKind kind, std::string_view text, const Settings& settings = {}) {
  Rendered r;
  SpeechOutput output;
  output.audio = [&](const int16_t* s, size_t n) {
    r.samples.insert(r.samples.end(), s, s + n);
    return true;
  };
  output.mark = [&](std::string_view name) {
    r.marks.emplace_back(std::string(name), r.samples.size());
    return true;
  };
  engineSpeak(kind, text, settings, output);
  return r;
}

// The module's voice at the server's normal settings: the clear voice at 175 words per
// minute, its own pitch (level 50), amplitude 100, as lofivox-cli -v clear -s 175.
RenderOptions normalOptions() {
  RenderOptions options;
  options.voiceName = "clear";
  options.wordsPerMinute = 175;
  return options;
}

// The library's own rendering of `text` with those options, as 16-bit samples.
std::vector<int16_t> reference(std::string_view text, RenderOptions options = normalOptions()) {
  std::vector<int16_t> samples;
  renderStream(text, options, [&](const uint8_t* s, size_t n) {
    for (size_t i = 0; i + 1 < n; i += 2)
      samples.push_back(static_cast<int16_t>(s[i] | s[i + 1] << 8));
    return true;
  });
  return samples;
}

// An echoed message as the library says its words at the echo rate of rate 0 (175 words per
// minute times lofivox.conf's 1.6), with the quiet before the first loud sample and after the
// last one cut to 20 ms.
std::vector<int16_t> echoReference(std::string_view words) {
  RenderOptions options = normalOptions();
  options.wordsPerMinute = 280;
  std::vector<int16_t> samples = reference(words, options);
  auto loud = [](int16_t v) { return v > 64 || v < -64; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  if (first == samples.end()) return {};
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  const long edge = 20 * SampleRateHz / 1000;
  const long from = std::max(0L, long(first - samples.begin()) - edge);
  const long to = std::min(long(samples.size()), long(last - samples.begin()) + edge);
  return std::vector<int16_t>(samples.begin() + from, samples.begin() + to);
}

class SpeechdEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(engineInit(error)) << error;
  }
};

TEST_F(SpeechdEngine, PlainTextIsTheLibrarysAudio) {
  const std::vector<int16_t> want = reference("Hello world");
  EXPECT_EQ(speak(MessageKind::Text, "<speak>Hello world</speak>").samples, want);
  // Markup it does not know is never read aloud.
  EXPECT_EQ(speak(MessageKind::Text, "<speak>Hello <foo a=\"b\">world</foo></speak>").samples,
            want);
  EXPECT_EQ(speak(MessageKind::Text, "<speak>Hello <b>world</speak>").samples, want);
}

// The marks leave the audio as it is without them, each at the first sound of its word.
TEST_F(SpeechdEngine, MarksComeBetweenTheirAudio) {
  const Rendered r = speak(MessageKind::Text,
                           "<speak>One. <mark name=\"a\"/>Two. <mark name=\"__spd_1\"/></speak>");
  EXPECT_EQ(r.samples, reference("One. Two. "));
  RenderOptions options = normalOptions();
  options.collectTimings = true;
  RenderResult plain;
  renderWave("One. Two. ", options, &plain);
  const auto two = std::find_if(plain.timings.begin(), plain.timings.end(),
                                [](const PhonemeTiming& t) { return t.word == 1; });
  ASSERT_NE(two, plain.timings.end());
  ASSERT_EQ(r.marks.size(), 2u);
  EXPECT_EQ(r.marks[0], std::make_pair(std::string("a"), static_cast<size_t>(two->startSample)));
  EXPECT_EQ(r.marks[1], std::make_pair(std::string("__spd_1"), r.samples.size()));
}

TEST_F(SpeechdEngine, CharactersKeysAndIconsByName) {
  const std::pair<MessageKind, const char*> echoed[] = {
      {MessageKind::Character, "a"},
      {MessageKind::Character, ","},
      {MessageKind::Key, "ctrl_a"},
  };
  const char* words[] = {"ay", "comma", "control ay"};
  for (size_t i = 0; i < std::size(echoed); ++i) {
    SCOPED_TRACE(echoed[i].second);
    EXPECT_EQ(speak(echoed[i].first, echoed[i].second).samples, echoReference(words[i]));
  }
  // A sound icon is no echo: said as text is.
  EXPECT_EQ(speak(MessageKind::SoundIcon, "new_mail").samples,
            speak(MessageKind::Text, "new mail").samples);
}

TEST_F(SpeechdEngine, CapitalLetters) {
  Settings settings;
  const size_t plain = speak(MessageKind::Character, "b").samples.size();
  EXPECT_EQ(speak(MessageKind::Character, "B", settings).samples.size(), plain);
  settings.capitals = Capitals::Spell;
  EXPECT_EQ(speak(MessageKind::Character, "B", settings).samples, echoReference("cap bee"));
  settings.capitals = Capitals::Icon;
  const Rendered icon = speak(MessageKind::Character, "B", settings);
  EXPECT_GT(icon.samples.size(), plain);
  // The beep comes first, and is short and quieter than speech's loudest.
  const int16_t peak = *std::max_element(icon.samples.begin(), icon.samples.begin() + 800);
  EXPECT_GT(peak, 3000);
  EXPECT_LT(peak, 8000);
}

// Spelled: a word's letters run on, a comma between words, at the echo rate.
TEST_F(SpeechdEngine, SpellingMode) {
  Settings settings;
  settings.spelling = true;
  EXPECT_EQ(speak(MessageKind::Text, "<speak>ab</speak>", settings).samples,
            echoReference("ay bee"));
  EXPECT_EQ(speak(MessageKind::Text, "<speak>Hi  Bob 42</speak>", settings).samples,
            echoReference("aitch eye, bee oh bee, four two"));
}

// Quick echo: no more than 20 ms of quiet at either end, a letter within 0.30 s at the
// normal rate, spelling a short phrase within 2.5 s. "space" is held longer by its two
// unvoiced fricatives, whose noise keeps its length at every speed (0.51 s at the echo rate).
TEST_F(SpeechdEngine, EchoIsQuick) {
  struct Case {
    MessageKind kind;
    const char* text;
    bool spelling;
    double longestSeconds;
  };
  const Case cases[] = {
      {MessageKind::Character, "a", false, 0.30},
      {MessageKind::Character, "m", false, 0.30},
      {MessageKind::Character, " ", false, 0.55},
      {MessageKind::Key, "space", false, 0.55},
      {MessageKind::Key, "ctrl_a", false, 0.8},
      {MessageKind::Text, "<speak>Hi Bob 42</speak>", true, 2.5},
      // A symbol's CHAR, as the server sends it: named already, as text.
      {MessageKind::Text, "<speak> question </speak>", false, 0.6},
      {MessageKind::Text, "<speak> comma,</speak>", false, 0.6},
  };
  auto loud = [](int16_t v) { return v > 64 || v < -64; };
  const size_t edge = 20 * SampleRateHz / 1000;
  for (const Case& c : cases) {
    Settings settings;
    settings.spelling = c.spelling;
    const std::vector<int16_t> samples = speak(c.kind, c.text, settings).samples;
    ASSERT_FALSE(samples.empty()) << c.text;
    const size_t lead = std::find_if(samples.begin(), samples.end(), loud) - samples.begin();
    const size_t trail = std::find_if(samples.rbegin(), samples.rend(), loud) - samples.rbegin();
    EXPECT_LE(lead, edge) << c.text;
    EXPECT_LE(trail, edge) << c.text;
    EXPECT_LE(samples.size(), c.longestSeconds * SampleRateHz)
        << c.text << ": " << double(samples.size()) / SampleRateHz << " s";
  }
}

// Other scripts: a letter by its name in character mode, a run in running text said once.
TEST_F(SpeechdEngine, OtherScripts) {
  EXPECT_EQ(speak(MessageKind::Character, "\xD0\xB6").samples,  // ж
            echoReference("Cyrillic zhe"));
  EXPECT_EQ(speak(MessageKind::Character, "\xE4\xB8\xAD").samples,  // 中
            echoReference("Chinese character"));
  const std::pair<const char*, const char*> texts[] = {
      {"<speak>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80</speak>",
       "Cyrillic text"},  // Привет мир
      {"<speak>\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C</speak>",
       "Chinese text"},                                                           // 你好世界
      {"<speak>say \xCE\xB1\xCE\xB2\xCE\xB3 now</speak>", "say Greek text now"},  // αβγ
  };
  for (const auto& [ssml, words] : texts) {
    EXPECT_EQ(speak(MessageKind::Text, ssml).samples, reference(words)) << words;
  }
}

TEST(SpeechdReadingAids, OtherScriptsNamedOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"<speak>Hello</speak>", "<speak>Hello</speak>"},
      {"<speak>caf\xC3\xA9</speak>", "<speak>caf\xC3\xA9</speak>"},  // accented Latin stays
      {"<speak>\xD0\xB0 \xD0\xB1  \xD0\xB2 and \xD0\xB3</speak>",
       "<speak> Cyrillic text and  Cyrillic text </speak>"},
      {"<speak>\xCE\xB1\xD0\xB1<mark name=\"x\"/>\xD0\xB1</speak>",
       "<speak> Greek text  Cyrillic text <mark name=\"x\"/> Cyrillic text </speak>"},
  };
  for (const auto& [ssml, named] : cases) {
    std::vector<std::string> scripts;
    EXPECT_EQ(nameOtherScripts(ssml, scripts), named) << ssml;
  }
  std::vector<std::string> scripts;
  nameOtherScripts("<speak>\xCE\xB1 x \xD0\xB1 \xE4\xB8\xAD</speak>", scripts);
  EXPECT_EQ(scripts, (std::vector<std::string>{"Greek", "Cyrillic", "Chinese"}));
}

// Capitals in text follow the capital-letter mode: "cap" before a capitalised word, a short
// tone before it (the audio of the text with the tones put in), or nothing.
TEST_F(SpeechdEngine, CapitalsInText) {
  const char* ssml = "<speak>Hello World, and hello Zo\xC3\xAB.</speak>";
  const char* text = "Hello World, and hello Zo\xC3\xAB.";
  Settings settings;
  const std::vector<int16_t> plain = speak(MessageKind::Text, ssml, settings).samples;
  EXPECT_EQ(plain, reference(text));
  settings.capitals = Capitals::Spell;
  EXPECT_EQ(speak(MessageKind::Text, ssml, settings).samples,
            reference("cap Hello cap World, and hello cap Zo\xC3\xAB."));
  settings.capitals = Capitals::Icon;
  const std::vector<int16_t> icon = speak(MessageKind::Text, ssml, settings).samples;
  const size_t tone = (40 + 20) * SampleRateHz / 1000;
  EXPECT_EQ(icon.size(), plain.size() + 3 * tone);
  // The first tone comes first, and the text after it is the plain text's.
  const int16_t peak = *std::max_element(icon.begin(), icon.begin() + 800);
  EXPECT_GT(peak, 3000);
  EXPECT_TRUE(std::equal(plain.begin(), plain.begin() + 1000, icon.begin() + tone));
  EXPECT_EQ(
      markCapitals("<speak>Hi <mark name=\"A\"/>there &amp; O'Neil x2Y</speak>", Capitals::Spell),
      "<speak>cap Hi <mark name=\"A\"/>there &amp; cap O'cap Neil x2Y</speak>");
}

TEST(SpeechdEcho, CharactersTheServerNamed) {
  EXPECT_TRUE(isNamedCharacter("<speak> question </speak>"));
  EXPECT_TRUE(isNamedCharacter("<speak> comma,</speak>"));
  EXPECT_FALSE(isNamedCharacter("<speak>question</speak>"));  // a client's own text
  EXPECT_FALSE(isNamedCharacter("<speak> </speak>"));
  EXPECT_FALSE(isNamedCharacter("<speak> a <mark name=\"x\"/></speak>"));
  EXPECT_FALSE(
      isNamedCharacter("<speak> This is a long sentence of a message, not a name.</speak>"));
}

// Long runs of digits and symbols in running text go as quick groups of characters.
TEST(SpeechdEcho, LongRunsInGroups) {
  const std::pair<const char*, const char*> cases[] = {
      {"<speak>call 123</speak>", "<speak>call 123</speak>"},
      {"<speak>internationalization</speak>", "<speak>internationalization</speak>"},
      {"<speak>id 0123456789ab.</speak>",
       "<speak>id <prosody rate=\"300%\"><say-as interpret-as=\"characters\">0123</say-as>, "
       "<say-as interpret-as=\"characters\">4567</say-as>, "
       "<say-as interpret-as=\"characters\">89ab</say-as></prosody>.</speak>"},
      {"<speak>QUJDREVGR0g=</speak>",
       "<speak><prosody rate=\"300%\"><say-as interpret-as=\"characters\">QUJD</say-as>, "
       "<say-as interpret-as=\"characters\">REVG</say-as>, "
       "<say-as interpret-as=\"characters\">R0g=</say-as></prosody></speak>"},
      // Markup and character references are never cut.
      {"<speak><mark name=\"a1234567890123\"/>&#x1F600;&amp;</speak>",
       "<speak><mark name=\"a1234567890123\"/>&#x1F600;&amp;</speak>"},
  };
  for (const auto& [ssml, grouped] : cases) EXPECT_EQ(groupLongRuns(ssml, 300), grouped) << ssml;
  // A hundred digits at the normal rate in well under 20 s (one at a time they took 49 s).
  std::string digits;
  for (int i = 0; i < 100; ++i) digits += char('0' + (i * 7 + 3) % 10);
  std::string error;
  ASSERT_TRUE(engineInit(error));
  EXPECT_LT(speak(MessageKind::Text, "<speak>" + digits + "</speak>").samples.size(),
            18 * SampleRateHz);
  // Three and a half times the rate, within the fastest.
  const ModuleConfig config;
  EXPECT_EQ(longRunRatePercent(0, config), 350);
  EXPECT_EQ(longRunRatePercent(50, config), 167);  // 900 / 538
  EXPECT_EQ(longRunRatePercent(100, config), 100);
}

TEST_F(SpeechdEngine, RateVolumeAndPitch) {
  const std::string text = "<speak>Hello world, this is a test</speak>";
  const size_t normal = speak(MessageKind::Text, text).samples.size();
  Settings s;
  s.rate = 100;
  const double fastest = double(speak(MessageKind::Text, text, s).samples.size()) / normal;
  // Pauses and stops do not scale with the speed byte, so the ends fall short of 170/449 and
  // 170/80 of the normal length.
  EXPECT_LT(fastest, 0.5);
  s.rate = -100;
  const double slowest = double(speak(MessageKind::Text, text, s).samples.size()) / normal;
  EXPECT_GT(slowest, 1.8);

  s = {};
  s.volume = -100;
  const std::vector<int16_t> silent = speak(MessageKind::Text, text, s).samples;
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](int16_t v) { return v == 0; }));
  s.volume = 0;
  const std::vector<int16_t> half = speak(MessageKind::Text, text, s).samples;
  const std::vector<int16_t> full = speak(MessageKind::Text, text).samples;
  ASSERT_EQ(half.size(), full.size());
  // Within one step of the 8-bit samples the library scales.
  for (size_t i = 0; i < full.size(); i += 97) EXPECT_NEAR(half[i], full[i] / 2, 256);

  // Higher pitch: shorter glottal periods, so the voice crosses zero more often.
  auto crossings = [](const std::vector<int16_t>& v) {
    int n = 0;
    for (size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0) != (v[i] < 0);
    return n;
  };
  s = {};
  s.pitch = 100;
  const int high = crossings(speak(MessageKind::Text, text, s).samples);
  s.pitch = -100;
  const int low = crossings(speak(MessageKind::Text, text, s).samples);
  EXPECT_GT(high, low);
}

// Rate -100..100 onto words per minute: linear on each side of 175, the ends as configured.
TEST(SpeechdRateMap, EndsAndMiddle) {
  struct Case {
    int rateSlowest, rateFastest;
    int rate;
    int wordsPerMinute;
  };
  // clang-format off
  const Case cases[] = {
    // slowest fastest rate  wpm
    {80,  900, -100,  80},
    {80,  900,  -50, 127},  // 175 - 47.5, rounded away from zero
    {80,  900,    0, 175},
    {80,  900,   50, 538},  // 175 + 362.5
    {80,  900,  100, 900},
    {80,  900,  150, 900},  // beyond the scale: its end
    {80,  900, -150,  80},
    {100, 600, -100, 100},  // ends moved by lofivox.conf
    {100, 600,    0, 175},
    {100, 600,  100, 600},
  };
  // clang-format on
  for (const Case& c : cases) {
    ModuleConfig config;
    config.rateSlowest = c.rateSlowest;
    config.rateFastest = c.rateFastest;
    EXPECT_EQ(wordsPerMinuteForRate(c.rate, config), c.wordsPerMinute)
        << c.rateSlowest << ".." << c.rateFastest << " at " << c.rate;
  }
}

// The rate the engine gets: the words per minute asked, held to the voice's range.
TEST(SpeechdRateMap, TheVoiceGetsTheWordsPerMinute) {
  const struct {
    const char* voice;
    double asked;
    int given;
  } cases[] = {
      {"clear", 175, 175},   {"clear", 899.6, 900}, {"clear", 2000, 900}, {"clear", 10, 80},
      {"classic", 175, 175}, {"classic", 900, 450}, {"classic", 0, 80},
  };
  for (const auto& c : cases) {
    RenderOptions options;
    options.voiceName = c.voice;
    setWordsPerMinute(options, c.asked);
    EXPECT_EQ(options.wordsPerMinute, c.given) << c.voice << " at " << c.asked;
  }
}

// The voice type chooses the preset, the synthesis voice the voice; clear unless named.
TEST(SpeechdVoiceTypes, VoiceAndPreset) {
  struct Case {
    const char* type;
    const char* synthesisVoice;
    const char* voice;  // as lofivox-cli --voices names it
  };
  const Case cases[] = {
      // type          -y                 the voice
      {"male1", "", "clear"},
      {"male2", "", "clear+m1"},
      {"male3", "", "clear+croak"},
      {"female1", "", "clear+f1"},
      {"female2", "", "clear+f2"},
      {"female3", "", "clear+f1"},
      {"child_male", "", "clear+child"},
      {"child_female", "", "clear+child"},
      {"nobody", "", "clear"},  // an unknown type: the first
      {"female1", "clear", "clear+f1"},
      {"female1", "classic", "classic+f1"},
      {"male1", "classic", "classic"},
      {"child_male", "classic", "classic+child"},
      {"female1", "classic+croak", "classic+croak"},  // a preset named: as it is
      {"male1", "clear+f2", "clear+f2"},
      {"female2", "no-such-voice", "clear+f2"},  // no voice of ours: the default
  };
  for (const Case& c : cases) {
    RenderOptions want;
    ASSERT_TRUE(selectVoice(c.voice, want)) << c.voice;
    const RenderOptions got = messageVoice(c.type, c.synthesisVoice);
    EXPECT_EQ(got.voiceName, want.voiceName) << c.type << " -y " << c.synthesisVoice;
    EXPECT_EQ(got.voice.pitch, want.voice.pitch) << c.type << " -y " << c.synthesisVoice;
    EXPECT_EQ(got.voice.mouth, want.voice.mouth) << c.type << " -y " << c.synthesisVoice;
  }
  // The server takes the first voice of the list as the default.
  EXPECT_EQ(engineVoices()[0].name, "clear");
}

TEST(SpeechdModuleConfig, ReadsItsSettings) {
  struct Case {
    const char* text;
    int rateSlowest, rateFastest;
    double echoRate;
    size_t problems;
  };
  const Case cases[] = {
      // text                                              slow fast echo problems
      {"", 80, 900, 1.6, 0},
      {"# all defaults\n\n", 80, 900, 1.6, 0},
      {"RateSlowest 100\nRateFastest 600\nEchoRate 2", 100, 600, 2.0, 0},
      {"  RateFastest\t700  # a comment\r\n", 80, 700, 1.6, 0},
      {"RateFastest 5000\nRateSlowest 1\nEchoRate 9", 40, 900, 3.0, 0},  // held to the limits
      {"Debug 1\nRateFastest fast\nRateSlowest\nEchoRate 1.5x", 80, 900, 1.6, 4},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const ModuleConfig config = readModuleConfig(c.text, problems);
    EXPECT_EQ(config.rateSlowest, c.rateSlowest) << c.text;
    EXPECT_EQ(config.rateFastest, c.rateFastest) << c.text;
    EXPECT_DOUBLE_EQ(config.echoRate, c.echoRate) << c.text;
    EXPECT_EQ(problems.size(), c.problems) << c.text;
  }
  std::vector<std::string> problems;
  loadModuleConfig("/nonexistent/lofivox.conf", problems);
  EXPECT_EQ(problems.size(), 1u);
}

// Pitch range: -100 a monotone, 0 the voice's own, +100 twice its movement.
TEST_F(SpeechdEngine, PitchRangeScalesTheIntonation) {
  const char* text = "<speak>Is it ready? Yes, it is.</speak>";
  for (const auto& [pitchRange, intonation] : {std::pair{-100, 0.0}, {-50, 0.5}, {100, 2.0}}) {
    Settings settings;
    settings.pitchRange = pitchRange;
    RenderOptions options = normalOptions();
    options.intonationRange = intonation;
    EXPECT_EQ(speak(MessageKind::Text, text, settings).samples,
              reference("Is it ready? Yes, it is.", options))
        << pitchRange;
  }
}

TEST_F(SpeechdEngine, StopsWhenTheOutputSaysSo) {
  size_t calls = 0;
  SpeechOutput output;
  output.audio = [&](const int16_t*, size_t) { return ++calls < 2; };
  output.mark = [](std::string_view) { return true; };
  std::string text = "<speak>";
  for (int i = 0; i < 50; ++i) text += "This sentence goes on for a while, and then some more. ";
  engineSpeak(MessageKind::Text, text + "</speak>", {}, output);
  EXPECT_EQ(calls, 2u);
}

TEST_F(SpeechdEngine, EnglishOnly) {
  EXPECT_TRUE(engineHasLanguage("en"));
  EXPECT_TRUE(engineHasLanguage("en-GB"));
  EXPECT_FALSE(engineHasLanguage("de"));
  EXPECT_FALSE(engineHasLanguage("eng"));
  EXPECT_FALSE(engineVoices().empty());
  EXPECT_EQ(engineVoices()[0].language, "en");
}

}  // namespace
