// Tests of the timed text: subtitles (SubRip and WebVTT) parsed back and checked against the
// words they were made from, on texts with known word times and on real renderings; the
// events of sentences and words; mouth shapes covering the audio, and the phoneme-to-viseme
// table against the man page.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lofivox/lofivox.h"
#include "phonemes/PhonemeTable.h"

namespace lofivox {
namespace {

// ---- Texts with known word times.

// A word of a made-up rendering: its text (found in the input from `from` on), when it
// sounds, and the pause behind it ("" none, else a pause's phoneme name).
struct MadeWord {
  const char* text;
  int64_t startMs, endMs;
  const char* pause = "";
};

int64_t samplesOf(int64_t ms) {
  return ms * SampleRateHz / 1000;
}

// Timings as a rendering gives them: two entries per word (the word's index and byte range),
// pause entries without a word.
RenderResult madeResult(const std::string& text, const std::vector<MadeWord>& words) {
  RenderResult result;
  size_t from = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    const MadeWord& w = words[i];
    const size_t at = text.find(w.text, from);
    EXPECT_NE(at, std::string::npos) << w.text;
    from = at + std::string(w.text).size();
    const int64_t start = samplesOf(w.startMs), end = samplesOf(w.endMs);
    for (int half = 0; half < 2; ++half) {
      PhonemeTiming t{};
      t.name = "AA";
      t.phoneme = ph::AA;
      t.startSample = half == 0 ? start : (start + end) / 2;
      t.endSample = half == 0 ? (start + end) / 2 : end;
      t.word = static_cast<int>(i);
      t.textStart = static_cast<int64_t>(at);
      t.textEnd = static_cast<int64_t>(from);
      result.timings.push_back(t);
    }
    if (*w.pause) {
      PhonemeTiming t{};
      t.name = w.pause;
      t.phoneme = std::string(w.pause) == "." ? ph::Period : ph::Comma;
      t.startSample = end;
      t.endSample = end + samplesOf(100);
      result.timings.push_back(t);
    }
    result.samples = end + samplesOf(200);
  }
  return result;
}

TEST(SubtitlesTest, CuesOfKnownWordsInBothFormats) {
  const std::string text = "  \"Hello,\" world.\n\nHow are   you?";
  const RenderResult result = madeResult(text, {{"Hello", 0, 400, ","},
                                                {"world", 500, 900, "."},
                                                {"How", 1000, 1200},
                                                {"are", 1200, 1400},
                                                {"you", 1400, 1750, "."}});
  EXPECT_EQ(subtitles(result, text, RenderOptions{}, SubtitleFormat::Srt),
            "1\n00:00:00,000 --> 00:00:01,750\n\"Hello,\" world. How are you?\n");
  EXPECT_EQ(subtitles(result, text, RenderOptions{}, SubtitleFormat::WebVtt),
            "WEBVTT\n\n00:00:00.000 --> 00:00:01.750\n\"Hello,\" world. How are you?\n");
  // WebVTT escapes what it reads as markup; SubRip keeps the text as it stands.
  const std::string signs = "a<b & c>d";
  const RenderResult two = madeResult(signs, {{"a<b", 0, 300}, {"c>d", 300, 600}});
  EXPECT_EQ(subtitles(two, signs, RenderOptions{}, SubtitleFormat::WebVtt),
            "WEBVTT\n\n00:00:00.000 --> 00:00:00.600\na&lt;b &amp; c&gt;d\n");
  EXPECT_EQ(subtitles(two, signs, RenderOptions{}, SubtitleFormat::Srt),
            "1\n00:00:00,000 --> 00:00:00,600\na<b & c>d\n");
  // No words, no cues.
  EXPECT_EQ(subtitles(RenderResult{}, "", RenderOptions{}, SubtitleFormat::Srt), "");
  EXPECT_EQ(subtitles(RenderResult{}, "", RenderOptions{}, SubtitleFormat::WebVtt), "WEBVTT\n");
}

// SSML cues are the words alone, joined by single spaces, references decoded: never a tag
// (nor a mark behind one).
TEST(SubtitlesTest, MarkupCuesAreTheWordsAlone) {
  const std::string markup =
      "<speak><s>AT&amp;T <emphasis>rocks</emphasis>,</s><break/><s>caf&#xe9;<mark "
      "name=\"m\"/>s.</s></speak>";
  const RenderResult result = madeResult(
      markup, {{"AT&amp;T", 0, 300}, {"rocks", 300, 600, ","}, {"caf&#xe9;", 800, 1100}});
  RenderOptions options;
  options.ssml = true;
  EXPECT_EQ(subtitles(result, markup, options, SubtitleFormat::Srt),
            "1\n00:00:00,000 --> 00:00:01,100\nAT&T rocks caf\u00e9\n");
}

// A cue's limits: two lines of 42 characters, 7 s; a longer word is a cue of its own; cues
// end at sentence ends before commas, and at commas only past a third of their room.
TEST(SubtitlesTest, CuesKeepTheirLimitsAndEndAtPhraseEnds) {
  const std::string longWord(60, 'x');
  const std::string text = "One, two three four five six seven eight nine ten eleven twelve. " +
                           longWord + " slow and then the end, of it all.";
  std::vector<MadeWord> words;
  const char* names[] = {"One",   "two",  "three", "four",   "five",   "six",  "seven",
                         "eight", "nine", "ten",   "eleven", "twelve", nullptr};
  int64_t ms = 0;
  for (int i = 0; names[i] != nullptr; ++i, ms += 300) {
    words.push_back({names[i], ms, ms + 300, i == 0 ? "," : names[i + 1] ? "" : "."});
  }
  words.push_back({longWord.c_str(), ms, ms + 500});
  words.push_back({"slow", ms + 500, ms + 8000});  // longer than a cue may last
  ms += 8000;
  const char* tail[] = {"and", "then", "the", "end", "of", "it", "all"};
  for (int i = 0; i < 7; ++i, ms += 300) {
    words.push_back({tail[i], ms, ms + 300, i == 3 ? "," : i == 6 ? "." : ""});
  }
  const RenderResult result = madeResult(text, words);
  EXPECT_EQ(subtitles(result, text, RenderOptions{}, SubtitleFormat::Srt),
            "1\n00:00:00,000 --> 00:00:03,600\n"
            "One, two three four five six seven\neight nine ten eleven twelve.\n\n"
            "2\n00:00:03,600 --> 00:00:04,100\n" +
                longWord +
                "\n\n"
                "3\n00:00:04,100 --> 00:00:11,600\nslow\n\n"
                "4\n00:00:11,600 --> 00:00:13,700\nand then the end, of it all.\n");
}

// ---- Subtitles parsed back.

struct ParsedCue {
  int64_t startMs, endMs;
  std::vector<std::string> lines;
};

int64_t parseClock(const std::string& s, char separator, bool& ok) {
  int h = 0, m = 0, sec = 0, ms = 0;
  char sep = 0;
  ok = ok && std::sscanf(s.c_str(), "%d:%d:%d%c%d", &h, &m, &sec, &sep, &ms) == 5 &&
       sep == separator && s.size() >= 12 && m < 60 && sec < 60 && ms < 1000;
  return ((static_cast<int64_t>(h) * 60 + m) * 60 + sec) * 1000 + ms;
}

// Reads SubRip or WebVTT as a player does: blocks between blank lines, numbered in order in
// SubRip, the header first in WebVTT. `problem` says what is wrong with it, if anything.
std::vector<ParsedCue> parseSubtitles(const std::string& file, SubtitleFormat format,
                                      std::string& problem) {
  std::vector<std::string> lines;
  std::istringstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const bool webVtt = format == SubtitleFormat::WebVtt;
  size_t i = 0;
  if (webVtt) {
    if (lines.empty() || lines[0] != "WEBVTT") problem = "no WEBVTT header";
    i = 1;
  }
  std::vector<ParsedCue> cues;
  while (problem.empty() && i < lines.size()) {
    if (lines[i].empty()) {
      ++i;
      continue;
    }
    if (!webVtt && lines[i++] != std::to_string(cues.size() + 1)) problem = "cue number";
    if (i >= lines.size()) {
      problem = "a cue without times";
      break;
    }
    const std::string& times = lines[i++];
    const size_t arrow = times.find(" --> ");
    bool ok = arrow != std::string::npos;
    ParsedCue cue{};
    if (ok) {
      cue.startMs = parseClock(times.substr(0, arrow), webVtt ? '.' : ',', ok);
      cue.endMs = parseClock(times.substr(arrow + 5), webVtt ? '.' : ',', ok);
    }
    if (!ok) problem = "times '" + times + "'";
    while (i < lines.size() && !lines[i].empty()) cue.lines.push_back(lines[i++]);
    if (cue.lines.empty()) problem = "a cue without text";
    cues.push_back(cue);
  }
  return cues;
}

size_t characters(const std::string& s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The text with the references of WebVTT (or of markup: &amp; &lt; &gt; &quot; &apos;) read.
std::string referencesRead(std::string s) {
  const std::pair<const char*, const char*> references[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : references) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) {
      s.replace(at, std::string(from).size(), to);
    }
  }
  return s;
}

std::string unescaped(std::string s, SubtitleFormat format) {
  return format == SubtitleFormat::WebVtt ? referencesRead(std::move(s)) : s;
}

// The rendering's words: each word's first and last sample and its written text.
struct TimedWord {
  int64_t start, end;
  std::string text;
};

std::vector<TimedWord> timedWords(const RenderResult& result, const std::string& text) {
  std::vector<TimedWord> words;
  int last = -1;
  int64_t lastStart = -1;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word < 0) continue;
    // The words of one reading (a say-as spelled letter by letter) share their element's
    // range: one written word.
    if (t.word == last || t.textStart == lastStart) {
      words.back().end = t.endSample;
      last = t.word;
      continue;
    }
    last = t.word;
    lastStart = t.textStart;
    words.push_back({t.startSample, t.endSample,
                     text.substr(static_cast<size_t>(t.textStart),
                                 static_cast<size_t>(t.textEnd - t.textStart))});
  }
  return words;
}

// Parses the subtitles of a rendering back and checks them: times in order and within the
// audio, every word inside its cue (its time and its text, in order), the cues' limits.
void checkSubtitles(const RenderResult& result, const std::string& text,
                    const RenderOptions& options, SubtitleFormat format) {
  std::string problem;
  const std::vector<ParsedCue> cues =
      parseSubtitles(subtitles(result, text, options, format), format, problem);
  ASSERT_EQ(problem, "");
  std::vector<TimedWord> words = timedWords(result, text);
  // Markup's words are taken from the markup as given: its references stand read in the cues.
  if (options.ssml) {
    for (TimedWord& word : words) word.text = referencesRead(word.text);
  }
  const double audioMs = result.samples * 1000.0 / SampleRateHz;
  // Times are rounded to the millisecond.
  const auto ms = [](int64_t sample) { return sample * 1000.0 / SampleRateHz; };
  size_t w = 0;
  int64_t previousEnd = 0;
  for (size_t c = 0; c < cues.size(); ++c) {
    SCOPED_TRACE("cue " + std::to_string(c + 1));
    const ParsedCue& cue = cues[c];
    EXPECT_LE(previousEnd, cue.startMs);
    EXPECT_LE(cue.startMs, cue.endMs);
    EXPECT_LE(cue.endMs, audioMs + 0.5);
    previousEnd = cue.endMs;
    std::string joined;
    for (const std::string& line : cue.lines) {
      joined += (joined.empty() ? "" : " ") + unescaped(line, format);
    }
    size_t inCue = 0, from = 0;
    for (; w < words.size() && ms(words[w].start) <= cue.endMs + 0.5; ++w, ++inCue) {
      SCOPED_TRACE(words[w].text);
      EXPECT_GE(ms(words[w].start), cue.startMs - 0.5);
      EXPECT_LE(ms(words[w].end), cue.endMs + 0.5);
      const size_t at = joined.find(words[w].text, from);
      ASSERT_NE(at, std::string::npos) << joined;
      from = at + words[w].text.size();
    }
    ASSERT_GT(inCue, 0u);
    if (inCue > 1) {
      EXPECT_LE(cue.lines.size(), static_cast<size_t>(SubtitleLines));
      for (const std::string& line : cue.lines) {
        EXPECT_LE(characters(line), static_cast<size_t>(SubtitleLineCharacters)) << line;
      }
      EXPECT_LE(cue.endMs - cue.startMs, SubtitleLongestMs);
    }
  }
  EXPECT_EQ(w, words.size());
}

std::string chapterOfARealText() {
  // Sections 0 and 1 of the GPL: quotes, brackets, parentheses, long sentences.
  std::ifstream file("/usr/share/common-licenses/GPL-3");
  const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const size_t start = whole.find("  0. Definitions.");
  const size_t end = whole.find("  2. Basic Permissions.");
  EXPECT_TRUE(start != std::string::npos && end != std::string::npos)
      << "/usr/share/common-licenses/GPL-3 (Debian's base-files) is needed";
  return start != std::string::npos && end != std::string::npos ? whole.substr(start, end - start)
                                                                : "";
}

const char Paragraph[] =
    "It was a bright cold day in April, and the clocks were striking thirteen. Winston, his chin "
    "nuzzled into his breast in an effort to escape the vile wind, slipped quickly through the "
    "glass doors of Victory Mansions, though not quickly enough to prevent a swirl of gritty "
    "dust from entering along with him. (It cost $3.50 on 4/4/1984!) \u201cYes,\u201d he said.";

TEST(SubtitlesTest, RealRenderingsParseBackWithEveryWordInItsCue) {
  const std::string chapter = chapterOfARealText();
  ASSERT_GT(chapter.size(), 3000u);
  struct Case {
    const char* name;
    std::string text;
    bool rulesOnly, phonetic;
    const char* voice;
  };
  const Case cases[] = {
      {"paragraph", Paragraph, false, false, "classic"},
      {"paragraph, clear voice", Paragraph, false, false, "clear"},
      {"paragraph, letter rules", Paragraph, true, false, "classic"},
      {"chapter", chapter, false, false, "classic"},
      {"chapter, letter rules", chapter, true, false, "classic"},
      {"phoneme text", "/HEH4LOW WERLD.\nDHAX ZUW4 IHZ VEH5RIY BIH4ZIY, AEND JAH4ST KLOWZD.", false,
       true, "classic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderOptions options;
    options.collectTimings = true;
    options.rulesOnly = c.rulesOnly;
    options.phonetic = c.phonetic;
    options.voiceName = c.voice;
    RenderResult result;
    renderWave(c.text, options, &result);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_GT(timedWords(result, c.text).size(), 5u);
    for (SubtitleFormat format : {SubtitleFormat::Srt, SubtitleFormat::WebVtt}) {
      checkSubtitles(result, c.text, options, format);
    }
  }
}

// An SSML document: its cues hold the words whose places in the markup its timings keep, and
// nothing that is no word.
TEST(SubtitlesTest, MarkupRenderingsParseBack) {
  const std::string markup =
      "<speak><p><s>The <emphasis>quick</emphasis> brown fox, <mark name=\"m\"/>you know?</s>"
      "<break time=\"800ms\"/><s>AT&amp;T said <say-as interpret-as=\"characters\">ok</say-as>."
      "</s></p><p>Bye &lt;now&gt;.</p></speak>";
  RenderOptions options;
  options.ssml = true;
  options.collectTimings = true;
  RenderResult result;
  renderWave(markup, options, &result);
  ASSERT_TRUE(result.ok) << result.error;
  size_t placed = 0;
  for (const PhonemeTiming& t : result.timings) placed += t.word >= 0;
  ASSERT_GT(placed, 0u);
  for (SubtitleFormat format : {SubtitleFormat::Srt, SubtitleFormat::WebVtt}) {
    const std::string written = subtitles(result, markup, options, format);
    EXPECT_EQ(written.find("<speak"), std::string::npos);
    EXPECT_EQ(written.find("<emph"), std::string::npos);
    EXPECT_NE(written.find("quick brown fox"), std::string::npos) << written;
    checkSubtitles(result, markup, options, format);
  }
}

// ---- Events.

struct Events {
  std::vector<SpeechEvent> events;
  bool inTheirPiece = true;  // each starts inside the piece that carries it (or at its end)
};

Events eventsOf(std::string_view text, const RenderOptions& options, RenderResult& result) {
  Events got;
  RenderOptions o = options;
  o.collectTimings = true;
  EventState state;
  result = renderPieces(text, o, [&](const AudioPiece& p) {
    for (const SpeechEvent& e : pieceEvents(p, state)) {
      got.events.push_back(e);
      const int64_t end = p.firstSample + static_cast<int64_t>(p.samples);
      if (e.sample < p.firstSample || e.sample > end) got.inTheirPiece = false;
    }
    return SinkReply::Continue;
  });
  return got;
}

// Every word starts once, at its first entry; sentences start at the text's first word and
// after full stops and question marks, on every path into the engine and in both voices.
TEST(EventsTest, SentencesAndWordsStartAtTheirFirstEntry) {
  struct Case {
    std::string text;
    bool rulesOnly, phonetic;
    const char* voice;
    std::vector<std::string> sentenceWords;  // the first word of each sentence
    size_t words;                            // 0: as many as the timings say
  };
  const Case cases[] = {
      {"Hello there. How are you? Fine!  Thanks",
       false,
       false,
       "classic",
       {"Hello", "How", "Fine", "Thanks"},
       7},
      {"Hello there. How are you? Fine!  Thanks",
       false,
       false,
       "clear",
       {"Hello", "How", "Fine", "Thanks"},
       7},
      {"It costs $42.50, you know. Yes.", true, false, "classic", {"It", "Yes"}, 6},
      {"/HEH4LOW WERLD.\nAY7 AE8M? NAAT", false, true, "classic", {"/HEH4LOW", "AY7", "NAAT"}, 5},
      {Paragraph, false, false, "classic", {"It", "Winston", "It", "Yes"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30) + " " + c.voice);
    RenderOptions options;
    options.rulesOnly = c.rulesOnly;
    options.phonetic = c.phonetic;
    options.voiceName = c.voice;
    RenderResult result;
    const Events got = eventsOf(c.text, options, result);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(got.inTheirPiece);
    // The first entry of each word, from the timings.
    std::vector<const PhonemeTiming*> firsts;
    for (const PhonemeTiming& t : result.timings) {
      if (t.word >= 0 && (firsts.empty() || firsts.back()->word != t.word)) firsts.push_back(&t);
    }
    if (c.words > 0) {
      EXPECT_EQ(firsts.size(), c.words);
    }
    std::vector<std::string> sentenceWords;
    size_t word = 0;
    int sentence = -1;
    for (size_t i = 0; i < got.events.size(); ++i) {
      const SpeechEvent& e = got.events[i];
      SCOPED_TRACE(i);
      if (e.kind == SpeechEventKind::SentenceStart) {
        EXPECT_EQ(e.sentence, ++sentence);
        sentenceWords.push_back(c.text.substr(e.textStart, e.textEnd - e.textStart));
        // The sentence's word starts with it, right behind it.
        ASSERT_LT(i + 1, got.events.size());
        EXPECT_EQ(got.events[i + 1].kind, SpeechEventKind::WordStart);
        EXPECT_EQ(got.events[i + 1].sample, e.sample);
        continue;
      }
      ASSERT_LT(word, firsts.size());
      EXPECT_EQ(e.word, firsts[word]->word);
      EXPECT_EQ(e.sample, firsts[word]->startSample);
      EXPECT_EQ(e.textStart, firsts[word]->textStart);
      EXPECT_EQ(e.sentence, sentence);
      ++word;
    }
    EXPECT_EQ(word, firsts.size());
    EXPECT_EQ(sentenceWords, c.sentenceWords);
  }
}

// SSML: the events follow the words that the timings keep, and never go back.
TEST(EventsTest, MarkupEventsFollowTheWordsTheTimingsKeep) {
  RenderOptions options;
  options.ssml = true;
  RenderResult result;
  const Events got = eventsOf(
      "<speak>One two. <break time=\"300ms\"/>Three <prosody rate=\"fast\">four</prosody>."
      "</speak>",
      options, result);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(got.inTheirPiece);
  std::set<int> words;
  for (const PhonemeTiming& t : result.timings) {
    if (t.word >= 0) words.insert(t.word);
  }
  size_t starts = 0;
  int64_t last = -1;
  for (const SpeechEvent& e : got.events) {
    starts += e.kind == SpeechEventKind::WordStart;
    EXPECT_GE(e.sample, last);
    last = e.sample;
  }
  EXPECT_GT(starts, 0u);
  EXPECT_EQ(starts, words.size());
}

// ---- Mouth shapes.

// The spans cover the audio from its first sample to its end, one after another, none empty,
// and neighbours differ.
void checkCoverage(const std::vector<VisemeSpan>& spans, int64_t samples) {
  if (samples == 0) {
    EXPECT_TRUE(spans.empty());
    return;
  }
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().startSample, 0);
  EXPECT_EQ(spans.back().endSample, samples);
  for (size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(spans[i].startSample, spans[i].endSample);
    EXPECT_DOUBLE_EQ(spans[i].startMs, spans[i].startSample * 1000.0 / SampleRateHz);
    if (i > 0) {
      EXPECT_EQ(spans[i].startSample, spans[i - 1].endSample);
      EXPECT_NE(spans[i].viseme, spans[i - 1].viseme);
    }
  }
}

TEST(VisemesTest, TracksCoverTheAudioWithoutGapsOrOverlapsInBothVoices) {
  struct Case {
    std::string text;
    bool ssml, phonetic;
  };
  const Case cases[] = {
      {Paragraph, false, false},
      {"<speak>Wait <break time=\"700ms\"/> now.<break time=\"300ms\"/></speak>", true, false},
      {"/HEH4LOW WERLD.\nMAA4M", false, true},
      {"", false, false},
      {".", false, false},
  };
  for (const char* voice : {"classic", "clear"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(voice) + " " + c.text.substr(0, 30));
      RenderOptions options;
      options.voiceName = voice;
      options.ssml = c.ssml;
      options.phonetic = c.phonetic;
      options.collectTimings = true;
      RenderResult result;
      renderWave(c.text, options, &result);
      const std::vector<VisemeSpan> spans = visemes(result);
      checkCoverage(spans, result.samples);
      if (c.text.size() > 1) {
        std::map<Viseme, int> seen;
        for (const VisemeSpan& s : spans) ++seen[s.viseme];
        EXPECT_GT(seen.size(), 3u);  // lips move
      }
    }
  }
  // A break's silence is one span of silence.
  RenderOptions options;
  options.ssml = true;
  options.collectTimings = true;
  RenderResult result;
  renderWave("<speak>Mama<break time=\"2s\"/>mama</speak>", options, &result);
  bool long_silence = false;
  for (const VisemeSpan& s : visemes(result)) {
    long_silence = long_silence || (s.viseme == Viseme::Sil && s.endMs - s.startMs >= 2000);
  }
  EXPECT_TRUE(long_silence);
}

// Made-up timings: overlaps are cut, short gaps go to the shape before them, long gaps and
// the ends are silence, and timings past the audio's end are cut at it.
TEST(VisemesTest, GapsOverlapsAndEnds) {
  RenderResult result;
  result.samples = 3000;
  const struct {
    int phoneme;
    int64_t start, end;
  } made[] = {{ph::M, 100, 400},
              {ph::AA, 390, 800},
              {ph::AA, 800, 900},
              {ph::S, 1500, 1600},
              {ph::T, 1610, 3500}};
  for (const auto& m : made) {
    PhonemeTiming t{};
    t.phoneme = m.phoneme;
    t.startSample = m.start;
    t.endSample = m.end;
    result.timings.push_back(t);
  }
  std::string track;
  for (const VisemeSpan& s : visemes(result)) {
    track += std::string(visemeName(s.viseme)) + " " + std::to_string(s.startSample) + "-" +
             std::to_string(s.endSample) + " ";
  }
  EXPECT_EQ(track, "PP 0-400 aa 400-900 sil 900-1500 SS 1500-1610 DD 1610-3000 ");
  EXPECT_EQ(visemeTrack(visemes(result), VisemeFormat::Tsv)
                .rfind("viseme\tstart_ms\tend_ms\tstart_sample\tend_sample\n"
                       "PP\t0.000\t18.141\t0\t400\naa\t18.141\t40.816\t400\t900\n",
                       0),
            0u);
  const std::vector<VisemeSpan> one = {{Viseme::Sil, 0, 2205, 0, 100}};
  EXPECT_EQ(
      visemeTrack(one, VisemeFormat::Json),
      "{\"sampleRate\": 22050, \"samples\": 2205, \"visemes\": [\n  {\"viseme\": \"sil\", "
      "\"startMs\": 0.000, \"endMs\": 100.000, \"startSample\": 0, \"endSample\": 2205}\n]}\n");
  EXPECT_EQ(visemeTrack({}, VisemeFormat::Json),
            "{\"sampleRate\": 22050, \"samples\": 0, \"visemes\": [\n]}\n");
}

// The table, by phoneme name, as the man page prints it.
TEST(VisemesTest, EveryPhonemeHasItsDocumentedViseme) {
  // clang-format off
  const std::map<std::string, std::string> table = {
    // phoneme  viseme
    {"IY", "ih"}, {"IH", "ih"}, {"EH", "E"},  {"AE", "aa"}, {"AA", "aa"}, {"AH", "aa"},
    {"AO", "oh"}, {"UH", "ou"}, {"AX", "aa"}, {"IX", "ih"}, {"ER", "RR"}, {"UX", "ou"},
    {"OH", "oh"}, {"RX", "RR"}, {"LX", "nn"}, {"WX", "ou"}, {"YX", "ih"}, {"WH", "ou"},
    {"R", "RR"},  {"L", "nn"},  {"W", "ou"},  {"Y", "ih"},  {"M", "PP"},  {"N", "nn"},
    {"NX", "kk"}, {"DX", "DD"}, {"Q", "sil"}, {"S", "SS"},  {"SH", "CH"}, {"F", "FF"},
    {"TH", "TH"}, {"/H", "kk"}, {"/X", "kk"}, {"Z", "SS"},  {"ZH", "CH"}, {"V", "FF"},
    {"DH", "TH"}, {"CH", "CH"}, {"J", "CH"},  {"EY", "E"},  {"AY", "aa"}, {"OY", "oh"},
    {"AW", "aa"}, {"OW", "oh"}, {"UW", "ou"}, {"B", "PP"},  {"D", "DD"},  {"G", "kk"},
    {"GX", "kk"}, {"P", "PP"},  {"T", "DD"},  {"K", "kk"},  {"KX", "kk"}, {"UL", "nn"},
    {"UM", "PP"}, {"UN", "nn"}, {".", "sil"}, {"?", "sil"}, {",", "sil"}, {"-", "sil"},
  };
  // clang-format on
  std::string named = "";  // the viseme of the last named phoneme: its parts take its shape
  for (int p = 0; p < PhonemeCount; ++p) {
    const std::string name = phonemeName(static_cast<uint8_t>(p));
    SCOPED_TRACE(std::to_string(p) + " " + name);
    const std::string viseme = visemeName(visemeOf(p));
    if (name == " " || p == ph::Unused46 || p == ph::Unused47) {
      EXPECT_EQ(viseme, "sil");
    } else if (name.empty()) {
      EXPECT_EQ(viseme, named);  // a part of CH, J or a stop
    } else {
      ASSERT_EQ(table.count(name), 1u);
      EXPECT_EQ(viseme, table.at(name));
      named = viseme;
    }
  }
  EXPECT_EQ(visemeOf(-1), Viseme::Sil);
  EXPECT_EQ(visemeOf(PhonemeCount), Viseme::Sil);
  EXPECT_STREQ(visemeName(static_cast<Viseme>(VisemeCount)), "");

  // The man page's table says the same: rows "NAME<TAB>VISEME<TAB>..." between its markers.
  std::ifstream page("../man/lofivox-cli.1");
  ASSERT_TRUE(page.good());
  std::string line;
  bool inTable = false;
  size_t rows = 0;
  while (std::getline(page, line)) {
    if (line.rfind(".\\\" visemes", 0) == 0) inTable = !inTable;
    if (!inTable || line.empty() || line[0] == '.' || line[0] == '_') continue;
    std::istringstream row(line);
    std::string phonemes, viseme;
    std::getline(row, viseme, '\t');
    std::getline(row, phonemes, '\t');
    if (viseme == "viseme") continue;  // the header
    std::istringstream names(phonemes);
    for (std::string name; names >> name;) {
      if (name == "\\(em") continue;
      for (size_t at = name.find("\\-"); at != std::string::npos; at = name.find("\\-")) {
        name.replace(at, 2, "-");
      }
      SCOPED_TRACE(line);
      ASSERT_EQ(table.count(name), 1u) << name;
      EXPECT_EQ(table.at(name), viseme);
      ++rows;
    }
  }
  EXPECT_EQ(rows, table.size());
}

}  // namespace
}  // namespace lofivox
