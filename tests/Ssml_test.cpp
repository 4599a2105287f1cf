// Tests of the SSML stage alone: markup in, one text with its places out, and the values of its
// attributes.
#include "markup/Ssml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "api/VoiceScales.h"
#include "markup/PlainMath.h"

namespace lofivox {
namespace {

// The text with the markup's places written into it: "{here}" a mark, "{500ms}" a break,
// "{*0.5,1,1}" the prosody from there on (rate pitch volume), "//" the blank line of a sentence
// end; a <say-as> is read by a reader that shows what it was given: "(cardinal,mdy,12)".
std::string dump(const SsmlText& ssml) {
  if (!ssml.ok) return "error: " + ssml.error;
  std::string out;
  size_t event = 0, change = 0;
  for (size_t at = 0; at <= ssml.text.size(); ++at) {
    for (; change < ssml.prosody.size() && ssml.prosody[change].at == at; ++change) {
      const Prosody& p = ssml.prosody[change].prosody;
      char prosody[64];
      std::snprintf(prosody, sizeof prosody, "{*%g,%g,%g}", p.rate, p.pitch, p.volume);
      out += prosody;
    }
    for (; event < ssml.events.size() && ssml.events[event].at == at; ++event) {
      const MarkupEvent& e = ssml.events[event];
      out += e.kind == MarkupEventKind::Mark ? "{" + e.name + "}"
                                             : "{" + std::to_string(e.breakMs) + "ms}";
    }
    if (at == ssml.text.size()) break;
    if (ssml.text.compare(at, 2, "\n\n") == 0) {
      out += "//";
      ++at;
    } else {
      out += ssml.text[at];
    }
  }
  return out;
}

std::string shownSayAs(std::string_view interpretAs, std::string_view format,
                       std::string_view content) {
  return "(" + std::string(interpretAs) + "," + std::string(format) + "," + std::string(content) +
         ")";
}

std::string read(const char* markup) {
  return dump(readSsml(markup, shownSayAs));
}

TEST(ReadSsmlTest, OneTextWithItsPlaces) {
  struct Case {
    const char* markup;
    const char* text;
  };
  const Case cases[] = {
      // -- Plain text, with and without the root.
      {"Hello world", "Hello world"},
      {"<speak>Hello world</speak>", "Hello world"},
      {"<?xml version=\"1.0\"?><speak>Hi</speak>", "Hi"},
      {"", ""},
      {"<speak>  \n </speak>", "    "},
      // -- Structure: sentences and paragraphs end a sentence; the SSML text's line breaks are
      // blanks, so its layout ends none.
      {"<speak><p><s>One.</s><s>Two.</s></p><p>Three.</p></speak>", "One.//Two.//Three."},
      {"<s>One</s> two <p>three</p>four", "One// two //three//four"},
      {"<p>\n  A short line\n  Another line\n</p>", "   A short line   Another line "},
      // -- Breaks, by time and by strength, between words.
      {"Hello <break time=\"500ms\"/> world", "Hello {500ms} world"},
      {"a<break time=\"1.5s\"/>b", "a {1500ms}b"},
      {"a<break strength=\"x-strong\"/>b<break/>c", "a {1200ms}b {400ms}c"},
      {"a<break strength=\"none\"/>b", "a {0ms}b"},
      {"<s>One</s><break time=\"2s\"/><s>Two</s>", "One {2000ms}//Two"},
      // -- Marks change nothing of the text.
      {"Go <mark name=\"here\"/>now", "Go {here}now"},
      {"The <mark name=\"a\"/>quick <mark name=\"b\"/>brown fox jumps.",
       "The {a}quick {b}brown fox jumps."},
      {"<s>One</s><mark name=\"m\"/><s>Two</s>", "One{m}//Two"},
      // -- Prosody and emphasis as factors from the first word they cover; nested values
      // multiply, and values that change nothing are not noted.
      {"<prosody rate=\"x-slow\">slow</prosody>", "{*0.5,1,1}slow"},
      {"<prosody rate=\"50%\"><prosody rate=\"+100%\">x</prosody></prosody>", "x"},
      {"<prosody pitch=\"+12st\" volume=\"-6dB\">x</prosody>", "{*1,2,0.501187}x"},
      {"a <emphasis level=\"strong\">b</emphasis> c", "a {*0.8,1.15,1.4}b {*1,1,1}c"},
      {"a <emphasis level=\"none\">b</emphasis> <prosody rate=\"100%\">c</prosody>", "a b c"},
      {"a <prosody rate=\"bogus\">b</prosody> c", "a b c"},
      {"a<prosody rate=\"slow\"> </prosody> b", "a  b"},
      // -- Readings: say-as, sub, phoneme; each a word of its own.
      {"<say-as interpret-as=\"characters\">Abc</say-as>", "(characters,,Abc)"},
      {"on <say-as interpret-as=\"date\" format=\"dmy\">1/2/2020</say-as>.",
       "on (date,dmy,1/2/2020)."},
      {"<say-as interpret-as=\"digits\">1<x>2</x><say-as interpret-as=\"x\">3</say-as></say-as>",
       "(digits,,123)"},
      {"<sub alias=\"World Wide Web\">WWW</sub>", "World Wide Web"},
      {"a<sub alias=\"b\">x</sub>c", "a b c"},
      {"<sub alias=\"x\">y</sub>.", "x."},
      {"<phoneme alphabet=\"x-lofivox\" ph=\"/HEH4LOW\">hello</phoneme>", "[[/HEH4LOW]]"},
      {"say<phoneme alphabet=\"x-lofivox\" ph=\" HAY \">hi</phoneme>there", "say [[HAY]] there"},
      {"<phoneme alphabet=\"ipa\" ph=\"h\">hello</phoneme>", "hello"},
      {"<phoneme alphabet=\"x-lofivox\" ph=\"]] a [[\">x</phoneme>", ""},
      // -- Entities, CDATA, unknown elements (their text is spoken, never the tags).
      {"<speak>fish &amp; chips &lt;3 &#65;</speak>", "fish & chips <3 A"},
      {"<speak><![CDATA[a < b]]></speak>", "a < b"},
      {"<speak><audio src=\"x.wav\">inside</audio><voice name=\"x\">v</voice></speak>", "insidev"},
      {"<ssml:speak xmlns:ssml=\"x\">a<ssml:break time=\"20ms\"/></ssml:speak>", "a {20ms}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(read(c.markup), c.text);
  }
}

// Every stretch of the text maps back to the bytes of the SSML text it came from: byte for byte
// where it stands as written, else the whole entity, line end or element content it reads.
TEST(ReadSsmlTest, TextPlacesInTheDocument) {
  const char* documents[] = {
      "Hi &amp; bye\r\n<sub alias=\"World Wide Web\">WWW</sub>, <phoneme alphabet=\"x-lofivox\" "
      "ph=\"HAY\">hi</phoneme> <say-as interpret-as=\"cardinal\">12</say-as> <sub alias=\"x\"/>",
      "<speak>Hi &amp; bye\r\n<sub alias=\"World Wide Web\">WWW</sub>, <phoneme "
      "alphabet=\"x-lofivox\" ph=\"HAY\">hi</phoneme> <say-as "
      "interpret-as=\"cardinal\">12</say-as> "
      "<sub alias=\"x\"/></speak>",
  };
  struct Place {
    const char* text;
    const char* document;
  };
  const Place places[] = {
      {"Hi", "Hi"},
      {"&", "&amp;"},
      {"bye", "bye"},
      {"World Wide Web", "WWW"},
      {"Wide", "WWW"},
      {"[[HAY]]", "hi"},
      {"(cardinal,,12)", "12"},
      {"x", "<sub alias=\"x\"/>"},
      {"& bye", "&amp; bye"},
  };
  for (const char* document : documents) {
    SCOPED_TRACE(document);
    const std::string markup = document;
    const SsmlText ssml = readSsml(markup, shownSayAs);
    ASSERT_TRUE(ssml.ok) << ssml.error;
    ASSERT_EQ(ssml.phonemes.size(), 1u);
    EXPECT_EQ(
        ssml.text.substr(ssml.phonemes[0].start, ssml.phonemes[0].end - ssml.phonemes[0].start),
        "[[HAY]]");
    for (const Place& p : places) {
      SCOPED_TRACE(p.text);
      const size_t at = ssml.text.find(p.text);
      ASSERT_NE(at, std::string::npos) << ssml.text;
      size_t start = 0, end = 0;
      documentRange(ssml, at, at + std::strlen(p.text), start, end);
      EXPECT_EQ(markup.substr(start, end - start), p.document);
    }
  }
}

TEST(ReadSsmlTest, ALongBreakIsHeldAndTold) {
  const SsmlText ssml = readSsml("a <break time=\"99999s\"/> b");
  ASSERT_EQ(ssml.events.size(), 1u);
  EXPECT_EQ(ssml.events[0].breakMs, LongestBreakMs);
  ASSERT_EQ(ssml.notices.size(), 1u);
  EXPECT_EQ(ssml.notices[0], "a break of 99999s was held at 60 s");
  EXPECT_TRUE(readSsml("a <break time=\"60s\"/> b").notices.empty());
}

TEST(ReadSsmlTest, MarkupThatIsNotReadIsAnError) {
  const char* cases[] = {
      "<speak>unclosed",
      "<speak><b></speak>",
      "a < b",
      "<!DOCTYPE speak [<!ENTITY lol \"lol\">]><speak>&lol;</speak>",
  };
  for (const char* markup : cases) {
    SCOPED_TRACE(markup);
    const SsmlText ssml = readSsml(markup);
    EXPECT_FALSE(ssml.ok);
    EXPECT_EQ(ssml.error.rfind("SSML line ", 0), 0u) << ssml.error;
    EXPECT_TRUE(ssml.text.empty() && ssml.events.empty() && ssml.origins.empty());
  }
  EXPECT_NE(readSsml("<!DOCTYPE speak [<!ENTITY a \"b\">]><speak/>").error.find("entity"),
            std::string::npos);
}

// A document in the encoding it declares or its byte order mark says: the same text as in
// UTF-8. Encodings the parser does not read are refused by name.
TEST(ReadSsmlTest, DocumentsInTheirOwnEncoding) {
  const std::string utf8 = "<speak>caf\xC3\xA9 ol\xC3\xA9</speak>";
  const std::string expected = dump(readSsml(utf8));
  ASSERT_EQ(expected, "caf\xC3\xA9 ol\xC3\xA9");
  // UTF-16 with each byte order, from the same characters.
  auto utf16 = [&](bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const std::u16string text = u"<speak>caf\u00E9 ol\u00E9</speak>";
    for (char16_t c : text) {
      const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
      out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
  };
  const std::string documents[] = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8,
      "\xEF\xBB\xBF" + utf8,
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><speak>caf\xE9 ol\xE9</speak>",
      utf16(false),
      utf16(true),
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    EXPECT_EQ(dump(readSsml(document)), expected);
  }
  const SsmlText refused =
      readSsml("<?xml version=\"1.0\" encoding=\"windows-1252\"?><speak>caf\xE9</speak>");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error,
            "SSML in the encoding 'windows-1252' is not read; UTF-8, UTF-16 and ISO-8859-1 are");
  // Plain text after UTF-8's mark is still wrapped as a document.
  EXPECT_TRUE(readSsml("\xEF\xBB\xBFHello there.").ok);
}

TEST(ProsodyValueTest, NamedAndRelativeValues) {
  struct Case {
    ProsodyValue which;
    const char* value;
    double before;
    bool read;
    double after;
  };
  const Case cases[] = {
      {ProsodyValue::Rate, "medium", 2, true, 1},
      {ProsodyValue::Rate, "x-fast", 1, true, 2},
      {ProsodyValue::Rate, "+50%", 2, true, 3},
      {ProsodyValue::Rate, "-50%", 1, true, 0.5},
      {ProsodyValue::Rate, "150%", 1, true, 1.5},
      {ProsodyValue::Rate, "1.25", 2, true, 2.5},
      {ProsodyValue::Rate, "-300%", 1, true, 0},
      {ProsodyValue::Pitch, "-12st", 1, true, 0.5},
      {ProsodyValue::Pitch, "246Hz", 1, true, 2},
      {ProsodyValue::Pitch, "+123Hz", 1, true, 2},
      {ProsodyValue::Pitch, "x-low", 1, true, 0.7},
      {ProsodyValue::Volume, "+6dB", 1, true, 1.99526},
      {ProsodyValue::Volume, "silent", 1, true, 0},
      {ProsodyValue::Volume, "50", 1, true, 0.5},
      {ProsodyValue::Volume, "+10", 1, true, 1.1},
      // Former faults of number reading: hexadecimal, infinity and not-a-number.
      {ProsodyValue::Rate, "0x10", 1, false, 1},
      {ProsodyValue::Rate, "inf", 1, false, 1},
      {ProsodyValue::Volume, "nandB", 1, false, 1},
      {ProsodyValue::Volume, "+1000dB", 1, false, 1},
      {ProsodyValue::Pitch, "12", 1, false, 1},
      // Nested values stay finite: held at 100.
      {ProsodyValue::Rate, "1e300", 1e300, true, 100},
      {ProsodyValue::Volume, "+60dB", 50, true, 100},
      {ProsodyValue::Pitch, "", 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    double factor = c.before;
    EXPECT_EQ(readProsodyValue(c.which, c.value, factor), c.read);
    EXPECT_NEAR(factor, c.after, 1e-4);
  }
}

TEST(BreakTest, TimeThenStrength) {
  EXPECT_EQ(breakMilliseconds("250ms", "strong"), 250);
  EXPECT_EQ(breakMilliseconds("2s", ""), 2000);
  EXPECT_EQ(breakMilliseconds("", "weak"), 200);
  EXPECT_EQ(breakMilliseconds("soon", "x-weak"), 100);
  EXPECT_EQ(breakMilliseconds("", ""), 400);
  EXPECT_EQ(breakMilliseconds("-5ms", ""), 400);
  bool held = false;
  EXPECT_EQ(breakMilliseconds("99999s", "", &held), 60000);  // held at a minute
  EXPECT_TRUE(held);
  EXPECT_EQ(breakMilliseconds("60s", "", &held), 60000);
  EXPECT_FALSE(held);
}

// -- The powers of the units, without the C library's maths ----------------------------------

// Against the C library's exp2 and pow: within a unit in the last place, and exact at whole
// powers (10^0..10^22 are doubles).
TEST(PlainMathTest, PowersFollowTheLibrarysAndAreExactAtWholePowers) {
  for (int i = -20000; i <= 20000; ++i) {
    const double x = i / 997.0;
    SCOPED_TRACE(x);
    EXPECT_NEAR(powerOfTwo(x), std::exp2(x), 2.3e-16 * std::exp2(x));
    EXPECT_NEAR(powerOfTen(x / 3), std::pow(10.0, x / 3), 2.3e-16 * std::pow(10.0, x / 3));
  }
  for (int n = -1022; n < 1024; ++n) EXPECT_EQ(powerOfTwo(n), std::ldexp(1.0, n)) << n;
  for (int n = 0; n <= 22; ++n) EXPECT_EQ(powerOfTen(n), std::pow(10.0, n)) << n;
  EXPECT_EQ(powerOfTwo(1024), HUGE_VAL);
  EXPECT_EQ(powerOfTwo(-1100), 0.0);
  EXPECT_EQ(powerOfTen(400), HUGE_VAL);
  EXPECT_EQ(powerOfTen(-400), 0.0);
}

// What the powers are for: the voice bytes of every semitone and decibel value written with two
// decimals, at every pitch and amplitude, are those that the C library's powers give.
TEST(PlainMathTest, VoiceBytesOfTheUnitsAreTheLibrarysOwn) {
  for (int i = -3600; i <= 3600; ++i) {
    const double semitones = i / 100.0;
    const double ours = powerOfTwo(semitones / 12), library = std::exp2(semitones / 12);
    for (int pitch = 0; pitch < 256; ++pitch) {
      ASSERT_EQ(scaledPitch(static_cast<uint8_t>(pitch), ours),
                scaledPitch(static_cast<uint8_t>(pitch), library))
          << semitones << " st at pitch " << pitch;
    }
  }
  for (int i = -6000; i <= 6000; ++i) {
    const double decibels = i / 100.0;
    const double ours = powerOfTen(decibels / 20), library = std::pow(10.0, decibels / 20);
    for (int amplitude = 0; amplitude <= 200; ++amplitude) {
      ASSERT_EQ(scaledAmplitude(amplitude, ours), scaledAmplitude(amplitude, library))
          << decibels << " dB at amplitude " << amplitude;
    }
  }
}

TEST(PlainMathTest, NearestWholeRoundsAsLround) {
  const double cases[] = {
      0,           0.49999999999999994, 0.5, 1.5, 2.5, -0.5, -1.5, -2.4, 59999.5, 1e15 + 0.5,
      -1e15 - 0.5, 3.0000000000000004};
  for (double x : cases) EXPECT_EQ(nearestWhole(x), std::lround(x)) << x;
}

}  // namespace
}  // namespace lofivox
