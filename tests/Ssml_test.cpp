// Tests of the SSML stage alone: markup in, segments out, and the values of its attributes.
#include "markup/Ssml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "api/VoiceScales.h"
#include "markup/PlainMath.h"

namespace lofivox {
namespace {

// "T(Hello)" text, "T*0.5(Hi)" text at another prosody (rate pitch volume written when not 1),
// "P(/HEH4LOW)" phoneme text, "B500" a break of 500 ms, "M(here)" a mark; space-separated.
std::string dump(const SsmlReading& reading) {
  if (!reading.ok) return "error: " + reading.error;
  std::string out;
  for (const Segment& s : reading.segments) {
    if (!out.empty()) out += ' ';
    char prosody[64] = "";
    const Prosody& p = s.prosody;
    if (p.rate != 1 || p.pitch != 1 || p.volume != 1) {
      std::snprintf(prosody, sizeof prosody, "*%g,%g,%g", p.rate, p.pitch, p.volume);
    }
    switch (s.kind) {
      case SegmentKind::Text:
        out += "T" + std::string(prosody) + "(" + s.text + ")";
        break;
      case SegmentKind::Phonemes:
        out += "P" + std::string(prosody) + "(" + s.text + ")";
        break;
      case SegmentKind::Break:
        out += "B" + std::to_string(s.breakMs);
        break;
      case SegmentKind::Mark:
        out += "M(" + s.text + ")";
        break;
    }
  }
  return out;
}

TEST(ReadSsmlTest, SegmentsInOrder) {
  struct Case {
    const char* markup;
    const char* segments;
  };
  const Case cases[] = {
      // -- Plain text, with and without the root.
      {"Hello world", "T(Hello world)"},
      {"<speak>Hello world</speak>", "T(Hello world)"},
      {"<?xml version=\"1.0\"?><speak>Hi</speak>", "T(Hi)"},
      {"", ""},
      {"<speak>  \n </speak>", ""},
      // -- Structure: sentences and paragraphs end a segment.
      {"<speak><p><s>One.</s><s>Two.</s></p><p>Three.</p></speak>", "T(One.) T(Two.) T(Three.)"},
      {"<s>One</s> two <p>three</p>four", "T(One) T( two ) T(three) T(four)"},
      // -- Breaks, by time and by strength.
      {"Hello <break time=\"500ms\"/> world", "T(Hello ) B500 T( world)"},
      {"a<break time=\"1.5s\"/>b", "T(a) B1500 T(b)"},
      {"a<break strength=\"x-strong\"/>b<break/>c", "T(a) B1200 T(b) B400 T(c)"},
      {"a<break strength=\"none\"/>b", "T(a) B0 T(b)"},
      // -- Marks.
      {"Go <mark name=\"here\"/>now", "T(Go ) M(here) T(now)"},
      // -- Prosody and emphasis as factors; nested values multiply.
      {"<prosody rate=\"x-slow\">slow</prosody>", "T*0.5,1,1(slow)"},
      {"<prosody rate=\"50%\"><prosody rate=\"+100%\">x</prosody></prosody>", "T(x)"},
      {"<prosody pitch=\"+12st\" volume=\"-6dB\">x</prosody>", "T*1,2,0.501187(x)"},
      {"a <emphasis level=\"strong\">b</emphasis>", "T(a ) T*0.8,1.15,1.4(b)"},
      {"a <prosody rate=\"bogus\">b</prosody> c", "T(a b c)"},
      // -- Readings: say-as, sub, phoneme.
      {"<say-as interpret-as=\"characters\">Abc</say-as>", "T(ay B C)"},
      {"<say-as interpret-as=\"digits\">2024</say-as>", "T(two zero two four)"},
      {"<say-as interpret-as=\"telephone\">555-12</say-as>", "T(five five five one two)"},
      {"<say-as interpret-as=\"unknown\">as is</say-as>", "T(as is)"},
      {"<say-as interpret-as=\"digits\">1<x>2</x><say-as interpret-as=\"x\">3</say-as></say-as>",
       "T(one two three)"},
      {"<sub alias=\"World Wide Web\">WWW</sub>", "T(World Wide Web)"},
      {"<phoneme alphabet=\"x-lofivox\" ph=\"/HEH4LOW\">hello</phoneme>", "P(/HEH4LOW)"},
      {"<phoneme alphabet=\"ipa\" ph=\"h\">hello</phoneme>", "T(hello)"},
      // -- Entities, CDATA, unknown elements (their text is spoken, never the tags).
      {"<speak>fish &amp; chips &lt;3 &#65;</speak>", "T(fish & chips <3 A)"},
      {"<speak><![CDATA[a < b]]></speak>", "T(a < b)"},
      {"<speak><audio src=\"x.wav\">inside</audio><voice name=\"x\">v</voice></speak>",
       "T(insidev)"},
      {"<ssml:speak xmlns:ssml=\"x\">a<ssml:break time=\"20ms\"/></ssml:speak>", "T(a) B20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    EXPECT_EQ(dump(readSsml(c.markup)), c.segments);
  }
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
    const SsmlReading reading = readSsml(markup);
    EXPECT_FALSE(reading.ok);
    EXPECT_EQ(reading.error.rfind("SSML line ", 0), 0u) << reading.error;
    EXPECT_TRUE(reading.segments.empty());
  }
  EXPECT_NE(readSsml("<!DOCTYPE speak [<!ENTITY a \"b\">]><speak/>").error.find("entity"),
            std::string::npos);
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
  EXPECT_EQ(breakMilliseconds("99999s", ""), 60000);  // held at a minute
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

TEST(SayAsTest, SpelledReadings) {
  EXPECT_EQ(sayAsWords("characters", "R2-D2"), "R two D two");
  EXPECT_EQ(sayAsWords("ordinal", "3"), "three");
  EXPECT_EQ(sayAsWords("date", "1/2"), "one two");
  EXPECT_EQ(sayAsWords("verbatim", "x"), "x");
}

}  // namespace
}  // namespace lofivox
