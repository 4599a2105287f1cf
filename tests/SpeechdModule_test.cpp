// The module's protocol side against transcripts: input lines as the server sends them, the
// replies and events expected, the synthesizer replaced by the recording engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/sd_lofivox/Module.h"
#include "programs/sd_lofivox/Protocol.h"
#include "tests/SpeechdRecordingEngine.h"

using namespace lofivox::speechd;

namespace {

// The module's output as short lines: each audio block becomes "audio N" once its framing
// (header lines, NUL, escaped payload of 2N bytes, closing line) has been checked.
std::string dumpOutput(const std::string& out) {
  std::string dump;
  size_t at = 0;
  while (at < out.size()) {
    size_t lf = out.find('\n', at);
    // The marker stays in the returned dump, so broken framing shows up as a failed comparison
    // with the place where reading stopped.
    if (lf == std::string::npos) return dump + "<unended line>";
    std::string line = out.substr(at, lf - at);
    at = lf + 1;
    if (line == "705-bits=16") {
      std::string header;
      // The four header lines after the bits line are joined with semicolons and judged only once
      // the payload has been counted, because the sample count in them has to agree with it.
      for (int i = 0; i < 4; ++i) {
        lf = out.find('\n', at);
        header += out.substr(at, lf - at) + ";";
        at = lf + 1;
      }
      // The NUL is appended as a character of its own: a string built from a literal ends at the
      // first NUL, so one written inside the quotes would be lost.
      const std::string audioStart = std::string("705-AUDIO") + '\0';
      if (out.compare(at, audioStart.size(), audioStart) != 0) return dump + "<bad audio>";
      at += audioStart.size();
      // The first LF ends the payload, which holds only because the writer escapes every LF among
      // the audio bytes.
      lf = out.find('\n', at);
      size_t bytes = 0;
      // An escape byte stands in front of one changed byte and adds nothing to the audio, so it
      // counts as zero. The sample 0x0A7D travels as 7D 5D 7D 2A: four bytes, two of them escapes,
      // leaving the two bytes of one sample.
      for (size_t i = at; i < lf; ++i) bytes += static_cast<uint8_t>(out[i]) == AudioEscape ? 0 : 1;
      at = lf + 1;
      lf = out.find('\n', at);
      if (out.substr(at, lf - at) != "705 AUDIO") return dump + "<unclosed audio>";
      at = lf + 1;
      const std::string n = std::to_string(bytes / 2);
      if (header !=
          "705-num_channels=1;705-sample_rate=22050;705-num_samples=" + n + ";705-big_endian=0;") {
        return dump + "<bad audio header " + header + ">";
      }
      dump += "audio " + n + "\n";
      continue;
    }
    dump += line + "\n";
  }
  return dump;
}

// Runs the module over the whole input as the server would send it.
std::string transcript(const std::string& input) {
  // The recording engine is one global shared by all tests; without this a test that compares its
  // messages would also see those of earlier runs.
  recordingEngine.messages.clear();
  LineReader in(input);
  std::string out;
  // The sink accepts every write, so the module never meets a failed output here.
  Writer writer([&](const char* bytes, size_t count) {
    out.append(bytes, count);
    return true;
  });
  Module module(in, writer);
  if (!module.waitForInit()) return "<no INIT>";
  // A failed initialize skips the serving but not the dump, so the replies that report the failure
  // can still be compared.
  if (module.initialize()) module.serve();
  return dumpOutput(out);
}

// The shortest opening that leads to speech: INIT, then the audio settings as a block closed by a
// line with a single dot.
const std::string Start = "INIT\nAUDIO\naudio_output_method=server\n.\n";
const std::string Started =
    "299-lofivox: ready\n299 OK LOADED SUCCESSFULLY\n207 OK RECEIVING AUDIO SETTINGS\n"
    "203 OK AUDIO INITIALIZED\n";
// 100 blocks of audio from the recording engine.
const std::string LongText(BlockSamples, 'x');

// One run of the module: the test puts Start before the input and Started before the expected
// replies, so a case holds only what is its own.
struct TranscriptCase {
  const char* name;
  std::string input;     // after INIT and the AUDIO block
  std::string expected;  // after their replies
};

// Audio counts follow from the engine's 100 samples per byte. It does not strip tags, so they
// count too: "<speak>One" is 10 bytes and gives 1000, "two." gives 400, "x</speak>" gives 900. The
// whole input is there from the start, so a command behind a SPEAK block is already waiting when
// speech begins; that is why STOP shows no audio between 701 and 703.
TEST(SpeechdModule, Transcripts) {
  const TranscriptCase cases[] = {
      // The start-up sequence.
      {"log level and voices", "LOGLEVEL\nlog_level=4\n.\nLIST VOICES\nQUIT\n",
       "207 OK RECEIVING LOGLEVEL SETTINGS\n203 OK LOGLEVEL SET\n200-classic\ten\tnone\n"
       "200-second\ten\tnone\n200 OK VOICE LIST SENT\n210 OK QUIT\n"},
      {"settings", "SET\nrate=20\npitch=-5\n.\n",
       "203 OK RECEIVING SETTINGS\n203 OK SETTINGS RECEIVED\n"},
      {"settings with a line that is not one", "SET\nrate=20\nnonsense\n.\n",
       "203 OK RECEIVING SETTINGS\n302 ERROR BAD SYNTAX\n"},

      // Messages.
      {"plain text", "SPEAK\n<speak>Hi</speak>\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 1700\n702 END\n"},
      {"marks in order, each before the audio after it",
       "SPEAK\n<speak>One<mark name=\"m1\"/>two.<mark name=\"__spd_0\"/>x</speak>\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 1000\n700-m1\n"
       "700 INDEX MARK\naudio 400\n700-__spd_0\n700 INDEX MARK\naudio 900\n702 END\n"},
      {"long audio in blocks", "SPEAK\n" + LongText + "\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n" +
           [] {
             std::string blocks;
             // 2048 bytes of text at 100 samples each make 204800 samples, which is 100 full
             // blocks of 2048 with no shorter one at the end.
             for (int i = 0; i < 100; ++i) blocks += "audio 2048\n";
             return blocks;
           }() +
           "702 END\n"},
      {"a character", "CHAR\na\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 100\n702 END\n"},
      {"a key", "KEY\nctrl_a\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 600\n702 END\n"},
      {"a sound icon", "SOUND_ICON\nmessage\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 700\n702 END\n"},
      {"a character of two lines", "CHAR\na\nb\n.\n",
       "202 OK RECEIVING MESSAGE\n305 DATA MORE THAN ONE LINE\n"},
      {"an empty message", "SPEAK\n.\n", "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n"},

      // Stopping and pausing.
      {"STOP during a long text", "SPEAK\n" + LongText + "\n.\nSTOP\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n703 STOP\n"},
      {"PAUSE goes on to the next sentence mark",
       "SPEAK\n<speak>a<mark name=\"m1\"/>b<mark name=\"__spd_0\"/>c</speak>\n.\nPAUSE\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 800\n700-m1\n"
       "700 INDEX MARK\naudio 100\n700-__spd_0\n700 INDEX MARK\n704 PAUSE\n"},
      {"PAUSE with no mark left ends the message", "SPEAK\nabc\n.\nPAUSE\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 300\n702 END\n"},
      {"STOP and PAUSE when idle get no reply", "STOP\nPAUSE\nLIST VOICES\n",
       "200-classic\ten\tnone\n200-second\ten\tnone\n200 OK VOICE LIST SENT\n"},
      {"a command during speech is answered before the next audio", "SPEAK\nab\n.\nLIST VOICES\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n"
       "200-classic\ten\tnone\n200-second\ten\tnone\n200 OK VOICE LIST SENT\naudio 200\n"
       "702 END\n"},
      {"STOP after settings during speech", "SPEAK\n" + LongText + "\n.\nSET\nrate=20\n.\nSTOP\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n203 OK RECEIVING SETTINGS\n"
       "203 OK SETTINGS RECEIVED\n703 STOP\n"},
      {"a message during speech waits with its block, whose lines are data",
       "SPEAK\n" + LongText + "\n.\nCHAR\nSTOP\n.\nLIST VOICES\nSTOP\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n703 STOP\n"
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\naudio 400\n702 END\n"
       "200-classic\ten\tnone\n200-second\ten\tnone\n200 OK VOICE LIST SENT\n"},
      {"commands after a STOP wait for its 703",
       "SPEAK\n" + LongText + "\n.\nSTOP\nSET\nrate=1\n.\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n703 STOP\n"
       "203 OK RECEIVING SETTINGS\n203 OK SETTINGS RECEIVED\n"},
      {"QUIT during speech stops it first", "SPEAK\n" + LongText + "\n.\nQUIT\n",
       "202 OK RECEIVING MESSAGE\n200 OK SPEAKING\n701 BEGIN\n703 STOP\n210 OK QUIT\n"},

      // Other commands and wrong input.
      {"debugging", "DEBUG ON /tmp/whatever\nDEBUG OFF\n",
       "200 OK DEBUGGING ON\n200 OK DEBUGGING OFF\n"},
      {"unknown commands", "HELLO\nspeak\n\n",
       "300 ERR UNKNOWN COMMAND\n300 ERR UNKNOWN COMMAND\n300 ERR UNKNOWN COMMAND\n"},
      {"input ending inside a block", "SPEAK\n<speak>Hi", "202 OK RECEIVING MESSAGE\n"},
      {"a last line without its end", "LIST VOICES",
       "200-classic\ten\tnone\n200-second\ten\tnone\n200 OK VOICE LIST SENT\n"},
  };
  for (const TranscriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new Module, so settings from one do not carry into the next, and a mismatch
    // does not keep the later cases from running.
    EXPECT_EQ(transcript(Start + c.input), Started + c.expected);
  }
}

// A refused audio method does not end the module: it goes on reading commands, but answers a
// message that has text with 301 instead of speaking it.
TEST(SpeechdModule, AudioOnlyThroughTheServer) {
  EXPECT_EQ(transcript("INIT\nAUDIO\naudio_output_method=alsa\n.\nSPEAK\nHi\n.\n"),
            "299-lofivox: ready\n299 OK LOADED SUCCESSFULLY\n207 OK RECEIVING AUDIO SETTINGS\n"
            "300-lofivox sends its audio through the server only\n300 UNKNOWN ERROR\n"
            "202 OK RECEIVING MESSAGE\n301 ERROR CANT SPEAK\n");
}

TEST(SpeechdModule, StartsOnlyWithInit) {
  EXPECT_EQ(transcript("LIST VOICES\n"), "<no INIT>");
  EXPECT_EQ(transcript(""), "<no INIT>");
  // This flag is outside what transcript() clears, so it has to be set back below or every later
  // test would fail to start.
  recordingEngine.initFails = true;
  EXPECT_EQ(transcript("INIT\nLIST VOICES\n"),
            "399-no synthesizer here\n399 ERR CANT INIT MODULE\n");
  recordingEngine.initFails = false;
}

// Settings last from one SET block to the next, and a bad value does not spoil the rest of its
// block. Pitch -120 is held at -100, the voice type arrives in lower case, NULL empties the
// synthesis voice, and "maybe" leaves spelling on.
TEST(SpeechdModule, SettingsReachTheEngine) {
  transcript(Start +
             "SET\nrate=50\npitch=-120\nvolume=x\npunctuation_mode=most\nspelling_mode=on\n"
             "cap_let_recogn=icon\nvoice=FEMALE1\nlanguage=de\nsynthesis_voice=second\n.\n"
             "CHAR\nA\n.\nSET\nsynthesis_voice=NULL\nspelling_mode=maybe\n.\nKEY\nx\n.\n");
  // Punctuation and capitals are recorded as the numbers of their enum values, so reordering those
  // enums changes these strings.
  const std::vector<std::string> expected = {
      "char [A] rate=50 pitch=-100 volume=100 voice=female1 synthesis=second language=de "
      "punctuation=2 spelling=1 capitals=2",
      "key [x] rate=50 pitch=-100 volume=100 voice=female1 synthesis= language=de "
      "punctuation=2 spelling=1 capitals=2",
  };
  EXPECT_EQ(recordingEngine.messages, expected);
}

TEST(SpeechdModule, TextLinesAsSent) {
  // A leading dot comes doubled, so that no line of text can end the block.
  transcript(Start + "SPEAK\nfirst\n..second\n.\n");
  // Stops the test here if nothing was recorded, since the next line reads the first message.
  ASSERT_EQ(recordingEngine.messages.size(), 1u);
  // The first 20 characters are the kind and the bracketed text; the settings after them are not
  // at issue. The lines are joined by LF, with none after the last.
  EXPECT_EQ(recordingEngine.messages[0].substr(0, 20), "text [first\n.second]");
}

// The framing of one block, byte for byte: LF and the escape byte escaped, little-endian.
TEST(SpeechdProtocol, AudioFraming) {
  std::string out;
  Writer writer([&](const char* bytes, size_t count) {
    out.append(bytes, count);
    return true;
  });
  // The first sample has both special bytes: low byte 7D becomes 7D 5D and high byte 0A becomes 7D
  // 2A. The other two pass unchanged as 02 01 and FF FF, and the header still says 3 samples, not
  // the escaped length.
  const int16_t samples[] = {0x0A7D, 0x0102, -1};
  writer.audio(samples, 3, 22050);
  const std::string expected =
      std::string(
          "705-bits=16\n705-num_channels=1\n705-sample_rate=22050\n705-num_samples=3\n"
          "705-big_endian=0\n705-AUDIO") +
      '\0' + "\x7D\x5D\x7D\x2A\x02\x01\xFF\xFF" + "\n705 AUDIO\n";
  EXPECT_EQ(out, expected);
}

TEST(SpeechdProtocol, LinesAndBlocks) {
  // An over-long line keeps its head; the next line is whole.
  const std::string longLine(LineReader::MaxLine + 10, 'a');
  LineReader reader(longLine + "\nnext\n..dotted\n.\n");
  std::string line;
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line.size(), LineReader::MaxLine);
  // The ten characters over the limit must be dropped, not handed out as a line of their own.
  ASSERT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "next");
  std::vector<std::string> block;
  // The block ends at the single dot, which is consumed but not returned, and "..dotted" loses one
  // of its dots.
  EXPECT_TRUE(readBlock(reader, block));
  EXPECT_EQ(block, std::vector<std::string>{".dotted"});
  EXPECT_FALSE(reader.readLine(line));
}

TEST(SpeechdProtocol, MarkNamesStayOneLine) {
  std::string out;
  Writer writer([&](const char* bytes, size_t count) {
    out.append(bytes, count);
    return true;
  });
  // A line break kept in the name would end the 700 line early and leave "lines" standing as a
  // reply of its own, so it is sent as a blank.
  writer.mark("two\nlines");
  EXPECT_EQ(out, "700-two lines\n700 INDEX MARK\n");
}

}  // namespace
