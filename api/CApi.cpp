// The C API: each call checks its arguments, converts the plain structs to the C++ ones,
// forwards to the library and turns the outcome into a status code. Nothing is thrown across
// it: every call catches everything, out-of-memory included. Tested by tests/CApi_test.c.
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dictionary/Dictionary.h"
#include "lofivox/lofivox.h"
#include "lofivox/lofivox_c.h"
#include "voices/VoiceRenderer.h"

// The C header repeats the library's constants as macros, since C callers cannot see the C++ ones.
// These checks stop the build when one side is changed without the other.
static_assert(LOFIVOX_SAMPLE_RATE == lofivox::SampleRateHz, "one sample rate");
static_assert(LOFIVOX_MAX_PIECE_SAMPLES == lofivox::MaxPieceSamples, "one piece limit");
// Formats cross the boundary by a plain static_cast in both directions of naming, with no table
// between, so the numbers themselves must agree.
static_assert(static_cast<int>(lofivox::SampleFormat::U8) == LOFIVOX_FORMAT_U8 &&
                  static_cast<int>(lofivox::SampleFormat::S16LE) == LOFIVOX_FORMAT_S16LE,
              "the formats are numbered alike");

// The handle C callers hold for a cancel token. Renderings receive a pointer to the token inside
// it, so the handle must stay alive until each rendering given it has returned.
struct lofivox_cancel {
  lofivox::CancelToken token;
};

// These are the limits C callers see as macros. lofivox_settings_set_rate tests against
// ClearFastestWordsPerMinute as its upper end, which is a constant of its own.
static_assert(LOFIVOX_SLOWEST_WORDS_PER_MINUTE == lofivox::SlowestWordsPerMinute &&
                  LOFIVOX_DEFAULT_WORDS_PER_MINUTE == lofivox::DefaultWordsPerMinute &&
                  LOFIVOX_FASTEST_WORDS_PER_MINUTE == lofivox::FastestWordsPerMinute,
              "one range of words per minute");
static_assert(LOFIVOX_LOWEST_PITCH_LEVEL == lofivox::LowestPitchLevel &&
                  LOFIVOX_DEFAULT_PITCH_LEVEL == lofivox::DefaultPitchLevel &&
                  LOFIVOX_HIGHEST_PITCH_LEVEL == lofivox::HighestPitchLevel,
              "one range of pitch levels");
// Besides fixing both ends of the numbering, this makes OU the last viseme, so the test against
// VisemeCount in lofivox_viseme_name lets through exactly the codes up to LOFIVOX_VISEME_OU.
static_assert(static_cast<int>(lofivox::Viseme::OU) == LOFIVOX_VISEME_OU &&
                  static_cast<int>(lofivox::Viseme::Sil) == LOFIVOX_VISEME_SIL &&
                  lofivox::VisemeCount == LOFIVOX_VISEME_OU + 1,
              "the visemes are numbered alike");
// The two numbers also serve as indexes into subtitlesMade and subtitles of a result, so a further
// format needs those arrays to grow along with the check in lofivox_result_subtitles.
static_assert(static_cast<int>(lofivox::SubtitleFormat::Srt) == LOFIVOX_SUBTITLES_SRT &&
                  static_cast<int>(lofivox::SubtitleFormat::WebVtt) == LOFIVOX_SUBTITLES_WEBVTT,
              "the subtitle formats are numbered alike");
// eventOf hands the kind over as a bare cast and relies on this.
static_assert(static_cast<int>(lofivox::SpeechEventKind::SentenceStart) == LOFIVOX_EVENT_SENTENCE &&
                  static_cast<int>(lofivox::SpeechEventKind::WordStart) == LOFIVOX_EVENT_WORD,
              "the event kinds are numbered alike");
// What the "_with" calls take beside the options. prepare copies both fields over those of the
// converted options, so a settings object can serve several renderings and is not changed by them.
struct lofivox_settings {
  // 0 means no rate was asked for: makeVoiceRenderer then leaves the speed byte of the classic
  // voice as it is.
  int wordsPerMinute = 0;
  lofivox::VoiceCharacter character;
};

// Everything one call produced, and the owner of the strings and arrays its accessors hand out:
// their pointers hold until lofivox_result_free. After finish has given it to the caller only the
// mutable members change, each filled once behind its own flag, so that several threads can read
// one result.
struct lofivox_result {
  lofivox::RenderResult render;
  // Stays at OK until finish derives it from render.status.
  lofivox_status status = LOFIVOX_OK;
  // Filled by lofivox_render_wave_with alone. After a stream, a playback or a translation it is
  // empty, and lofivox_result_wave answers NULL.
  std::vector<uint8_t> wave;
  // Filled by readUserDictionary before the rendering starts. Problems here do not make the call
  // fail.
  lofivox::ProblemList refused;  // the user dictionary's refused lines and entries
  // Filled by lofivox_trace alone.
  std::vector<lofivox::TraceEntry> trace;
  // What the subtitles are made from: a rendering with collect_timings keeps its text.
  bool timed = false;
  // Whether the kept text is SSML, so that the subtitles read it the way the rendering did.
  bool markup = false;
  // A copy, because the caller's buffer need only last for the rendering call while subtitles may
  // be asked for much later.
  std::string text;
  // Made on the first call that asks, once, whichever thread asks.
  mutable std::once_flag ipaMade;
  // One string for each entry of render.phonemes, at the same index. Mutable because the accessors
  // take a const result.
  mutable std::vector<std::string> ipa;
  // One flag and one string per format, indexed by the LOFIVOX_SUBTITLES_ number: asking for SRT
  // does not make the WebVTT text.
  mutable std::once_flag subtitlesMade[2];
  mutable std::string subtitles[2];
  mutable std::once_flag visemesMade;
  mutable std::vector<lofivox_viseme> visemes;
};

// A piece as the library hands it to a callback: the public struct first, its events behind
// it, so that the event accessors find them from the piece's address.
struct PieceWithEvents {
  // Must stay the first member: lofivox_piece_event_count and lofivox_piece_event cast the address
  // of this member back to the whole struct.
  lofivox_piece piece;
  // Borrowed from the vector in lofivox_render_stream_with, which is cleared for the next piece,
  // so it holds only while the callback runs.
  const lofivox_event* events;
  size_t eventCount;
};
// For a standard-layout type the language guarantees that a pointer to the struct and one to its
// first member convert into each other. A base class with data or a virtual function would end
// that.
static_assert(std::is_standard_layout_v<PieceWithEvents>,
              "a piece's address is its PieceWithEvents' address");

namespace {

// Per thread, so calls on different threads do not overwrite each other's message. Nearly every
// call clears or sets it, so a caller must read it right after the call that failed.
thread_local std::string lastError;  // lofivox_last_error of this thread

// The fixed sentence of each status, in the order of the codes.
// clang-format off
constexpr const char* StatusMessages[] = {
  "done",                                                   /* LOFIVOX_OK */
  "a required argument was NULL",                           /* LOFIVOX_ERROR_NULL_ARGUMENT */
  "a value is outside its limits or a name is unknown",     /* LOFIVOX_ERROR_BAD_VALUE */
  "a piece of the text was refused or cut",                 /* LOFIVOX_ERROR_TEXT */
  "the audio could not be written",                         /* LOFIVOX_ERROR_WRITE */
  "the rendering was cancelled",                            /* LOFIVOX_CANCELLED */
  "the sound device could not play the audio",              /* LOFIVOX_ERROR_PLAYBACK */
  "out of memory",                                          /* LOFIVOX_ERROR_OUT_OF_MEMORY */
  "an index is past the end of the list",                   /* LOFIVOX_ERROR_INDEX */
  "an unexpected failure inside the library",               /* LOFIVOX_ERROR_INTERNAL */
  "the result keeps no timings",                            /* LOFIVOX_ERROR_NO_TIMINGS */
};
// clang-format on
constexpr int LastStatus = LOFIVOX_ERROR_NO_TIMINGS;
// The array is indexed by the code itself. A new status needs its sentence at the matching place
// and LastStatus moved to it; with eleven messages, LastStatus has to be 10.
static_assert(sizeof StatusMessages / sizeof StatusMessages[0] == LastStatus + 1,
              "one message per status");

// The voice list as the command line lists it, kept for the library's lifetime so that the
// strings handed out stay valid.
struct VoiceList {
  // Owns the strings that the entries of infos point into, so it must not be changed once infos is
  // filled. Both lists have the same order and length.
  std::vector<lofivox::VoiceInfo> voices;
  std::vector<lofivox_voice_info> infos;
};

// Built on the first call. The language lets one thread build a function's static while others
// wait, and if building throws, the next call tries again.
const VoiceList& voiceList() {
  static const VoiceList list = [] {
    VoiceList made;
    // The whole list is in place before the loop takes any pointer. Adding voices during the loop
    // could move the strings and leave earlier pointers dangling.
    made.voices = lofivox::voices();
    // By reference, not by value: the pointers taken below must lead into made.voices and not into
    // a copy that ends with the loop step.
    for (const lofivox::VoiceInfo& v : made.voices) {
      lofivox::VoiceKind kind = lofivox::VoiceKind::Classic;
      lofivox::parseVoiceKind(v.engine, kind);
      const int format = lofivox::sampleFormatOf(kind) == lofivox::SampleFormat::S16LE
                             ? LOFIVOX_FORMAT_S16LE
                             : LOFIVOX_FORMAT_U8;
      made.infos.push_back({v.name.c_str(), v.description.c_str(), v.engine.c_str(), v.voice.speed,
                            v.voice.pitch, v.voice.mouth, v.voice.throat, format});
    }
    // Returning moves the vectors at most, and a moved vector keeps its elements where they are,
    // so the pointers in infos stay good.
    return made;
  }();
  return list;
}

// Sets the last error; the copy is made inside, so that no call's message can throw.
lofivox_status failWith(lofivox_status status, std::string_view detail) {
  // guarded calls this from its catch handlers, where a second exception would escape to the C
  // caller. When the copy fails the message is lost, but the status still gets through.
  try {
    lastError.assign(detail);
  } catch (...) {
    lastError.clear();
  }
  return status;
}

// Builds the message from the argument's name, so "text" gives "text is NULL". It returns the
// status so that a check can be written as one return; functions without a status call it for the
// message alone.
lofivox_status nullArgument(const char* name) {
  try {
    lastError.assign(name);
    lastError += " is NULL";
  } catch (...) {
    lastError.clear();
  }
  return LOFIVOX_ERROR_NULL_ARGUMENT;
}

// Runs one call's body and turns whatever it throws into a status.
template <typename Body>
lofivox_status guarded(Body body) {
  // The message is cleared before the body runs, so after a successful call it is empty unless the
  // body set one. Failures the body finds itself are ordinary return values and pass through
  // unchanged.
  try {
    lastError.clear();
    return body();
  } catch (const std::bad_alloc&) {
    return failWith(LOFIVOX_ERROR_OUT_OF_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return failWith(LOFIVOX_ERROR_INTERNAL, e.what());
  } catch (...) {
    return failWith(LOFIVOX_ERROR_INTERNAL, "an unknown failure");
  }
}

// The switch has no default, so that a compiler can warn when a new RenderStatus is not mapped
// here.
lofivox_status statusOf(lofivox::RenderStatus status) {
  switch (status) {
    case lofivox::RenderStatus::Ok:
      return LOFIVOX_OK;
    case lofivox::RenderStatus::TextProblem:
      return LOFIVOX_ERROR_TEXT;
    case lofivox::RenderStatus::InvalidOptions:
      return LOFIVOX_ERROR_BAD_VALUE;
    case lofivox::RenderStatus::WriteFailed:
      return LOFIVOX_ERROR_WRITE;
    case lofivox::RenderStatus::Cancelled:
      return LOFIVOX_CANCELLED;
    case lofivox::RenderStatus::PlaybackFailed:
      return LOFIVOX_ERROR_PLAYBACK;
  }
  // Reached only by a value that is none of the enumerators above.
  return LOFIVOX_ERROR_INTERNAL;
}

// The text as a view: up to its first NUL byte, or `length` bytes.
std::string_view textOf(const char* text, size_t length) {
  // The view borrows the caller's bytes, which must last for the whole call. With an explicit
  // length, NUL bytes inside the text are kept, and 0 gives an empty text. The pointer must have
  // been checked for NULL before, as prepare does for the renderings.
  return length == LOFIVOX_NUL_TERMINATED ? std::string_view(text) : std::string_view(text, length);
}

// The C options as RenderOptions; values outside their limits are refused here, before any
// narrowing to the voice bytes could wrap them.
lofivox_status convertOptions(const lofivox_options* in, lofivox::RenderOptions& out) {
  // Set before the loop below, because checkValue judges each value by the limits of this voice.
  out.voiceName = in->voice_name != nullptr ? in->voice_name : "classic";
  // The names are the ones checkValue knows the values by. The values are still ints here, so
  // numbers too large for a byte are seen as they were given.
  const struct {
    const char* name;
    int value;
  } values[] = {{"speed", in->speed},
                {"pitch", in->pitch},
                {"mouth", in->mouth},
                {"throat", in->throat},
                {"amplitude", in->amplitude}};
  std::string problem;
  for (const auto& v : values) {
    if (!lofivox::checkValue(out.voiceName, v.name, v.value, &problem)) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE, problem);
    }
  }
  // The casts lose nothing once the loop has passed the values. Unchecked, a speed of 300 would
  // arrive as 44, since 300 - 256 = 44.
  out.voice.speed = static_cast<uint8_t>(in->speed);
  out.voice.pitch = static_cast<uint8_t>(in->pitch);
  out.voice.mouth = static_cast<uint8_t>(in->mouth);
  out.voice.throat = static_cast<uint8_t>(in->throat);
  out.amplitude = in->amplitude;
  // The C flags are ints; whatever is not 0 counts as set.
  out.phonetic = in->phonetic != 0;
  out.ssml = in->ssml != 0;
  out.rulesOnly = in->rules_only != 0;
  // A count of 0 is fine with a NULL list. With entries announced, the list must be there.
  if (in->dictionary_entry_count > 0 && in->dictionary_entries == nullptr) {
    return nullArgument("options->dictionary_entries");
  }
  for (size_t i = 0; i < in->dictionary_entry_count; ++i) {
    const lofivox_dictionary_entry& e = in->dictionary_entries[i];
    // readUserDictionary goes through the same entries again without this test, so it relies on
    // convertOptions having run first and succeeded.
    if (e.word == nullptr || e.phonemes == nullptr) {
      return nullArgument("a word or phoneme text of options->dictionary_entries");
    }
    out.dictionaryEntries.push_back({e.word, e.phonemes});
  }
  out.collectTimings = in->collect_timings != 0;
  return LOFIVOX_OK;
}

// The user dictionary file, read here once (not by the rendering), so that one that cannot be
// read fails the call before anything is rendered, as the command line's --dict does; its
// entries go before those given, which win. Refused lines and entries are counted in `bad`.
lofivox_status readUserDictionary(const lofivox_options* in, lofivox::RenderOptions& out,
                                  lofivox::ProblemList& bad) {
  // Needs the options already converted: out.dictionaryEntries holds the caller's entries by now,
  // and the file's are put in front of them.
  if (in->dictionary_path != nullptr) {
    std::vector<lofivox::DictionaryEntry> entries;
    std::string unreadable;
    // Only an unreadable file fails the call. Single bad lines go into `bad` and the rendering
    // goes on without an error status.
    if (!lofivox::readUserDictionary(in->dictionary_path, entries, bad, unreadable)) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE, unreadable);
    }
    // Inserted at the front, not appended: a file with A and B and a given entry C make the order
    // A, B, C, which is what lets C win over an earlier entry for the same word.
    out.dictionaryEntries.insert(out.dictionaryEntries.begin(),
                                 std::make_move_iterator(entries.begin()),
                                 std::make_move_iterator(entries.end()));
  }
  // Looks at the caller's own entries; those of the file were judged while it was read. This loop
  // only reports: the entry stays in the options and the call still succeeds.
  for (size_t i = 0; i < in->dictionary_entry_count; ++i) {
    const lofivox_dictionary_entry& e = in->dictionary_entries[i];
    const std::string why = lofivox::userEntryProblem({e.word, e.phonemes});
    if (!why.empty()) {
      bad.add("dictionary entry " + lofivox::quotedWord(e.word) + ": " + why);
    }
  }
  return LOFIVOX_OK;
}

// Copies the numbers but borrows the name, so the C struct holds only as long as `t` does: until
// the result is freed for a kept timing, and until the callback returns for one in a piece. The
// values are given by position and must follow the field order of lofivox_timing.
lofivox_timing timingOf(const lofivox::PhonemeTiming& t) {
  return {t.name.c_str(), t.phoneme, t.stress, t.piece,     t.startSample, t.endSample,
          t.startMs,      t.endMs,   t.word,   t.textStart, t.textEnd};
}

// The name is borrowed here too, with the same lifetime as in timingOf.
lofivox_mark markOf(const lofivox::MarkTiming& m) {
  return {m.name.c_str(), m.sample, m.ms};
}

lofivox_event eventOf(const lofivox::SpeechEvent& e) {
  return {static_cast<int>(e.kind), e.sample, e.ms, e.sentence, e.word, e.textStart, e.textEnd};
}

// A rendering with collect_timings keeps its text and kind for the subtitles.
void keepText(lofivox_result& made, const char* text, size_t length,
              const lofivox::RenderOptions& options) {
  // Without timings neither subtitles nor visemes can be made, so the copy of the text is spared
  // and `timed` stays false, which makes those accessors answer with noTimings.
  if (!options.collectTimings) return;
  made.timed = true;
  made.markup = options.ssml;
  made.text.assign(textOf(text, length));
}

lofivox_status noTimings() {
  return failWith(LOFIVOX_ERROR_NO_TIMINGS,
                  "the result keeps no timings: render with options.collect_timings set");
}

// Hands the finished result to the caller (or drops it) and returns the call's status.
lofivox_status finish(std::unique_ptr<lofivox_result> made, lofivox_result** result) {
  // A rendering that ended with a text problem, a failed write or a cancel still hands its result
  // over, with what was made until then. Callers therefore have to free the result even when the
  // status is not OK.
  made->status = statusOf(made->render.status);
  // May throw for lack of memory. The result is still held by the unique_ptr at this point, so it
  // is freed and the caller's pointer stays NULL.
  if (!made->render.error.empty()) lastError = made->render.error;
  // Copied out first, because release() leaves `made` empty.
  const lofivox_status status = made->status;
  // From here the caller owns the result. Without a place to put it, it is freed on return and
  // only the status is left.
  if (result != nullptr) *result = made.release();
  return status;
}

// The checks every rendering call makes before it renders, and the result it fills; the
// settings (NULL: the defaults) join the options.
lofivox_status prepare(const char* text, const lofivox_options* options,
                       const lofivox_settings* settings, lofivox::RenderOptions& converted,
                       lofivox_result** result, std::unique_ptr<lofivox_result>& made) {
  // Done before any check, so that on every early failure the caller finds NULL and not a stale
  // pointer.
  if (result != nullptr) *result = nullptr;
  if (text == nullptr) return nullArgument("text");
  if (options == nullptr) return nullArgument("options");
  const lofivox_status converting = convertOptions(options, converted);
  if (converting != LOFIVOX_OK) return converting;
  // The settings replace the rate and character in the converted options. Rate, character and
  // voice meet here for the first time, so the options are checked as a whole once more.
  if (settings != nullptr) {
    converted.wordsPerMinute = settings->wordsPerMinute;
    converted.character = settings->character;
    std::string problem;
    if (!lofivox::checkOptions(converted, &problem)) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE, problem);
    }
  }
  // Made before the dictionary is read, since the refused lines are stored in the result itself.
  made = std::make_unique<lofivox_result>();
  return readUserDictionary(options, converted, made->refused);
}

// A handle just made, or NULL when memory ran out: the last error says which.
template <typename Handle>
Handle* madeHandle(Handle* made) {
  // Fits the nothrow form of new, which reports a failed allocation by NULL instead of an
  // exception.
  if (made == nullptr) {
    failWith(LOFIVOX_ERROR_OUT_OF_MEMORY, "out of memory");
  } else {
    lastError.clear();
  }
  return made;
}

// String `index` of one of a result's lists; NULL past its end, with `missing` as the last
// error.
const char* stringAt(const std::vector<std::string>& list, size_t index, const char* missing) {
  // The pointer leads into the list itself, so it holds as long as the result that owns the list.
  if (index < list.size()) return list[index].c_str();
  failWith(LOFIVOX_ERROR_INDEX, missing);
  return nullptr;
}

// For the calls that do not return a status: the last error cleared, or set when the
// result they read is NULL; whether it was given.
bool resultGiven(const lofivox_result* result) {
  // Clears the message first, so that a later check in the same accessor, such as stringAt's, can
  // set its own.
  if (result != nullptr) {
    lastError.clear();
    return true;
  }
  nullArgument("result");
  return false;
}

}  // namespace

extern "C" {

// Clears the last error like other calls do, so a caller who wants both the sentence and the
// detail must fetch the detail first. Takes an int and checks its range because C code can pass
// any number.
const char* lofivox_status_message(int status) {
  lastError.clear();
  const int code = status;
  if (code < 0 || code > LastStatus) return "an unknown status code";
  return StatusMessages[code];
}

// Does not clear the message, so it can be read repeatedly. The pointer leads into this thread's
// string, and its content may change with the next call on the same thread: copy it to keep it.
const char* lofivox_last_error(void) {
  return lastError.c_str();
}

const char* lofivox_version(void) {
  lastError.clear();
  return LOFIVOX_VERSION_STRING;
}

void lofivox_options_init(lofivox_options* options) {
  if (options == nullptr) {
    nullArgument("options");
    return;
  }
  lastError.clear();
  // The numbers come from the C++ defaults, so both interfaces start out with the same voice. What
  // is not set below stays zero from the blanking: no dictionary, all flags off.
  const lofivox::RenderOptions defaults;
  *options = lofivox_options{};
  options->voice_name = "classic";
  options->speed = defaults.voice.speed;
  options->pitch = defaults.voice.pitch;
  options->mouth = defaults.voice.mouth;
  options->throat = defaults.voice.throat;
  options->amplitude = defaults.amplitude;
}

// Callers can list a voice's values by counting the index up from 0 until LOFIVOX_ERROR_INDEX
// comes back.
lofivox_status lofivox_value_limits_get(const char* voice_name, size_t index,
                                        lofivox_value_limits* limits) {
  return guarded([&] {
    if (limits == nullptr) return nullArgument("limits");
    const std::string voice = voice_name != nullptr ? voice_name : "classic";
    const std::vector<lofivox::ValueLimits> all = lofivox::valueLimits(voice);
    // An empty list is how an unknown voice name shows itself, so it is told apart from an index
    // that is too large.
    if (all.empty()) return failWith(LOFIVOX_ERROR_BAD_VALUE, "there is no voice '" + voice + "'");
    if (index >= all.size()) return failWith(LOFIVOX_ERROR_INDEX, "no voice value of that index");
    *limits = {all[index].name, all[index].minimum, all[index].maximum, all[index].normal};
    return LOFIVOX_OK;
  });
}

// Converts into options that are thrown away. It does not open the dictionary file or judge the
// entries' phonemes, so a rendering can still fail or report problems over the dictionary after
// this said OK.
lofivox_status lofivox_check_options(const lofivox_options* options) {
  return guarded([&] {
    if (options == nullptr) return nullArgument("options");
    lofivox::RenderOptions converted;
    return convertOptions(options, converted);
  });
}

// Has no status to return: if the list cannot be built the count stays 0 and the last error says
// why.
size_t lofivox_voice_count(void) {
  size_t count = 0;
  guarded([&] {
    count = voiceList().infos.size();
    return LOFIVOX_OK;
  });
  return count;
}

// The strings in the copied struct belong to the list kept by voiceList, so the caller frees
// nothing and may keep them.
lofivox_status lofivox_voice_get(size_t index, lofivox_voice_info* voice) {
  return guarded([&] {
    if (voice == nullptr) return nullArgument("voice");
    const VoiceList& list = voiceList();
    if (index >= list.infos.size()) return failWith(LOFIVOX_ERROR_INDEX, "no voice of that index");
    *voice = list.infos[index];
    return LOFIVOX_OK;
  });
}

lofivox_status lofivox_select_voice(lofivox_options* options, const char* voice) {
  return guarded([&] {
    if (options == nullptr) return nullArgument("options");
    if (voice == nullptr) return nullArgument("voice");
    // Worked out on the side: the caller's options are not touched until the voice has been found.
    lofivox::RenderOptions chosen;
    if (options->voice_name != nullptr) chosen.voiceName = options->voice_name;
    std::string problem;
    if (!lofivox::selectVoice(voice, chosen, &problem)) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE, problem);
    }
    // The synthesizer's name as the voice list holds it: a string that outlives the call.
    for (const lofivox_voice_info& v : voiceList().infos) {
      // chosen.voiceName ends with this call, so its c_str() must not be stored in the options.
      if (chosen.voiceName == v.engine) options->voice_name = v.engine;
    }
    // Only values that lofivox_options has room for are taken over. The chosen voice's character
    // is not among them; lofivox_settings_select_voice stores that.
    options->speed = chosen.voice.speed;
    options->pitch = chosen.voice.pitch;
    options->mouth = chosen.voice.mouth;
    options->throat = chosen.voice.throat;
    return LOFIVOX_OK;
  });
}

lofivox_cancel* lofivox_cancel_new(void) {
  return madeHandle(new (std::nothrow) lofivox_cancel);
}

// NULL is allowed, as delete ignores it. Do not free a handle that a rendering still uses.
void lofivox_cancel_free(lofivox_cancel* cancel) {
  lastError.clear();
  delete cancel;
}

// Touches only the calling thread's last error, so a request from another thread leaves the
// rendering thread's message alone. renderPieces looks at the token before each passage and
// between the pieces of one, so audio already being made is finished first.
lofivox_status lofivox_cancel_request(lofivox_cancel* cancel) {
  if (cancel == nullptr) return nullArgument("cancel");
  lastError.clear();
  cancel->token.cancel();
  return LOFIVOX_OK;
}

// Needed before a handle is used again: with the token still cancelled, renderPieces stops before
// its first passage.
lofivox_status lofivox_cancel_reset(lofivox_cancel* cancel) {
  if (cancel == nullptr) return nullArgument("cancel");
  lastError.clear();
  cancel->token.reset();
  return LOFIVOX_OK;
}

// Ends every pointer the result gave out, including the names inside timings, marks and trace
// entries that were copied to the caller.
void lofivox_result_free(lofivox_result* result) {
  lastError.clear();
  delete result;
}

// The status the rendering ended with, which may be an error although reading it worked.
lofivox_status lofivox_result_status(const lofivox_result* result) {
  return resultGiven(result) ? result->status : LOFIVOX_ERROR_NULL_ARGUMENT;
}

const char* lofivox_result_error(const lofivox_result* result) {
  return resultGiven(result) ? result->render.error.c_str() : "";
}

// Not always one per passage: renderPieces adds a string only for a passage whose engine request
// could be made.
size_t lofivox_result_phoneme_count(const lofivox_result* result) {
  return resultGiven(result) ? result->render.phonemes.size() : 0;
}

const char* lofivox_result_phonemes(const lofivox_result* result, size_t index) {
  if (!resultGiven(result)) return nullptr;
  return stringAt(result->render.phonemes, index, "no phoneme text of that index");
}

// The size is written in every case, 0 when there is no image. NULL with an empty last error means
// that the result was there but holds no wave.
const unsigned char* lofivox_result_wave(const lofivox_result* result, size_t* size) {
  const bool has = resultGiven(result) && !result->wave.empty();
  if (size != nullptr) *size = has ? result->wave.size() : 0;
  return has ? result->wave.data() : nullptr;
}

// Counts samples, not bytes: in the 16-bit format 1000 samples are 2000 bytes.
int64_t lofivox_result_samples(const lofivox_result* result) {
  return resultGiven(result) ? result->render.samples : 0;
}

int lofivox_result_format(const lofivox_result* result) {
  return resultGiven(result) ? static_cast<int>(result->render.format) : LOFIVOX_FORMAT_U8;
}

// 0 unless the rendering had collect_timings set, and the same goes for the marks.
size_t lofivox_result_timing_count(const lofivox_result* result) {
  return resultGiven(result) ? result->render.timings.size() : 0;
}

lofivox_status lofivox_result_timing(const lofivox_result* result, size_t index,
                                     lofivox_timing* timing) {
  // resultGiven has already set the message, so only the code is returned.
  if (!resultGiven(result)) return LOFIVOX_ERROR_NULL_ARGUMENT;
  if (timing == nullptr) return nullArgument("timing");
  if (index >= result->render.timings.size()) {
    return failWith(LOFIVOX_ERROR_INDEX, "no timing of that index");
  }
  *timing = timingOf(result->render.timings[index]);
  return LOFIVOX_OK;
}

size_t lofivox_result_mark_count(const lofivox_result* result) {
  return resultGiven(result) ? result->render.marks.size() : 0;
}

lofivox_status lofivox_result_mark(const lofivox_result* result, size_t index, lofivox_mark* mark) {
  if (!resultGiven(result)) return LOFIVOX_ERROR_NULL_ARGUMENT;
  if (mark == nullptr) return nullArgument("mark");
  if (index >= result->render.marks.size()) {
    return failWith(LOFIVOX_ERROR_INDEX, "no mark of that index");
  }
  *mark = markOf(result->render.marks[index]);
  return LOFIVOX_OK;
}

// Reads with default options and no user dictionary; lofivox_translate_with_options is the call
// that takes them.
lofivox_status lofivox_translate(const char* text, size_t length, lofivox_result** result) {
  return guarded([&] {
    if (result != nullptr) *result = nullptr;
    if (text == nullptr) return nullArgument("text");
    auto made = std::make_unique<lofivox_result>();
    std::string problem;
    made->render.phonemes = lofivox::translate(textOf(text, length), &problem);
    if (!problem.empty()) {
      made->render.ok = false;
      made->render.status = lofivox::RenderStatus::TextProblem;
      made->render.error = problem;
    }
    return finish(std::move(made), result);
  });
}

lofivox_settings* lofivox_settings_new(void) {
  return madeHandle(new (std::nothrow) lofivox_settings());
}

void lofivox_settings_free(lofivox_settings* settings) {
  lastError.clear();
  delete settings;
}

// The voice is not known here, so the widest range is accepted; prepare checks the rate again
// together with the voice. A refused rate leaves the earlier one in place.
lofivox_status lofivox_settings_set_rate(lofivox_settings* settings, int words_per_minute) {
  if (settings == nullptr) return nullArgument("settings");
  // 0 lies outside the range and is let through on its own, as it takes a rate set earlier back.
  if (words_per_minute != 0 && (words_per_minute < lofivox::SlowestWordsPerMinute ||
                                words_per_minute > lofivox::ClearFastestWordsPerMinute)) {
    return failWith(LOFIVOX_ERROR_BAD_VALUE,
                    "the rate must be 0 (the speed's) or from " +
                        std::to_string(lofivox::SlowestWordsPerMinute) + " to " +
                        std::to_string(lofivox::ClearFastestWordsPerMinute) +
                        " words per minute, not " + std::to_string(words_per_minute));
  }
  lastError.clear();
  settings->wordsPerMinute = words_per_minute;
  return LOFIVOX_OK;
}

lofivox_status lofivox_settings_select_voice(lofivox_settings* settings, const char* voice) {
  return guarded([&] {
    if (settings == nullptr) return nullArgument("settings");
    if (voice == nullptr) return nullArgument("voice");
    lofivox::RenderOptions chosen;
    std::string problem;
    if (!lofivox::selectVoice(voice, chosen, &problem)) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE, problem);
    }
    // The character alone is kept. The voice's speed, pitch, mouth and throat belong to the
    // options, so choosing a voice completely takes lofivox_select_voice as well.
    settings->character = chosen.character;
    return LOFIVOX_OK;
  });
}

// Uses the same list as lofivox_voice_get, so an index means the same voice in both.
lofivox_status lofivox_voice_character_get(size_t index, lofivox_voice_character* character) {
  return guarded([&] {
    if (character == nullptr) return nullArgument("character");
    const VoiceList& list = voiceList();
    if (index >= list.voices.size()) return failWith(LOFIVOX_ERROR_INDEX, "no voice of that index");
    const lofivox::VoiceCharacter& c = list.voices[index].character;
    *character = {c.f0,        c.formantScale, c.bandwidthScale, c.breathDb,
                  c.own.pitch, c.own.mouth,    c.own.throat};
    return LOFIVOX_OK;
  });
}

lofivox_status lofivox_render_wave(const char* text, size_t length, const lofivox_options* options,
                                   lofivox_cancel* cancel, lofivox_result** result) {
  return lofivox_render_wave_with(text, length, options, nullptr, cancel, result);
}

lofivox_status lofivox_render_wave_with(const char* text, size_t length,
                                        const lofivox_options* options,
                                        const lofivox_settings* settings, lofivox_cancel* cancel,
                                        lofivox_result** result) {
  return guarded([&] {
    lofivox::RenderOptions converted;
    std::unique_ptr<lofivox_result> made;
    const lofivox_status checked = prepare(text, options, settings, converted, result, made);
    if (checked != LOFIVOX_OK) return checked;
    // Has to follow prepare, which makes the result and settles whether timings are wanted.
    keepText(*made, text, length, converted);
    // renderWave returns the image and fills made->render through the pointer; finish then reads
    // the status from there. Even a rendering that stopped early gives an image whose header fits
    // the audio it has.
    made->wave = lofivox::renderWave(textOf(text, length), converted, &made->render,
                                     cancel != nullptr ? &cancel->token : nullptr);
    return finish(std::move(made), result);
  });
}

lofivox_status lofivox_render_stream(const char* text, size_t length,
                                     const lofivox_options* options, lofivox_callback callback,
                                     void* user_data, lofivox_cancel* cancel,
                                     lofivox_result** result) {
  return lofivox_render_stream_with(text, length, options, nullptr, callback, user_data, cancel,
                                    result);
}

lofivox_status lofivox_render_stream_with(const char* text, size_t length,
                                          const lofivox_options* options,
                                          const lofivox_settings* settings,
                                          lofivox_callback callback, void* user_data,
                                          lofivox_cancel* cancel, lofivox_result** result) {
  return guarded([&] {
    lofivox::RenderOptions converted;
    std::unique_ptr<lofivox_result> made;
    const lofivox_status checked = prepare(text, options, settings, converted, result, made);
    if (checked != LOFIVOX_OK) return checked;
    // Tested after prepare, so a NULL text or bad option is reported first; the caller's result
    // pointer is NULL by then.
    if (callback == nullptr) return nullArgument("callback");
    keepText(*made, text, length, converted);
    // These outlive the single piece only to reuse their memory. Each piece overwrites them, so a
    // callback must copy whatever it wants to keep.
    std::vector<lofivox_timing> timings;
    std::vector<lofivox_mark> marks;
    std::vector<lofivox_event> events;
    // Lives across all pieces: a sentence or word may run from one piece into the next, and a
    // fresh state for each piece would lose track of it.
    lofivox::EventState following;  // the sentences and words of the pieces so far
    made->render = lofivox::renderPieces(
        textOf(text, length), converted,
        [&](const lofivox::AudioPiece& piece) {
          timings.clear();
          marks.clear();
          events.clear();
          // Pieces carry their timings even without collect_timings; that option only decides
          // whether the result keeps them too.
          for (size_t i = 0; i < piece.timingCount; ++i)
            timings.push_back(timingOf(piece.timings[i]));
          for (size_t i = 0; i < piece.markCount; ++i) marks.push_back(markOf(piece.marks[i]));
          for (const lofivox::SpeechEvent& e : lofivox::pieceEvents(piece, following)) {
            events.push_back(eventOf(e));
          }
          // The callback gets the address of the inner piece, which is also the address of `out`.
          // It lies on the stack and ends with this call.
          const PieceWithEvents out = {
              {piece.bytes, piece.samples, static_cast<int>(piece.format), piece.firstSample,
               timings.data(), timings.size(), marks.data(), marks.size()},
              events.data(),
              events.size()};
          switch (callback(&out.piece, user_data)) {
            case LOFIVOX_CONTINUE:
              return lofivox::SinkReply::Continue;
            // The piece counts as delivered, and the call ends with LOFIVOX_CANCELLED.
            case LOFIVOX_STOP:
              return lofivox::SinkReply::Stop;
            // Any other answer counts as a failed write: this piece is not added to the sample
            // count and the call returns LOFIVOX_ERROR_WRITE.
            default:
              return lofivox::SinkReply::Failed;
          }
        },
        cancel != nullptr ? &cancel->token : nullptr);
    return finish(std::move(made), result);
  });
}

lofivox_status lofivox_play(const char* text, size_t length, const lofivox_options* options,
                            const char* device, lofivox_cancel* cancel, lofivox_result** result) {
  return lofivox_play_with(text, length, options, nullptr, device, cancel, result);
}

lofivox_status lofivox_play_with(const char* text, size_t length, const lofivox_options* options,
                                 const lofivox_settings* settings, const char* device,
                                 lofivox_cancel* cancel, lofivox_result** result) {
  return guarded([&] {
    lofivox::RenderOptions converted;
    std::unique_ptr<lofivox_result> made;
    const lofivox_status checked = prepare(text, options, settings, converted, result, made);
    if (checked != LOFIVOX_OK) return checked;
    keepText(*made, text, length, converted);
    // The audio goes to the device and the wave of the result stays empty; timings and text are
    // kept as for the other renderings.
    made->render = lofivox::play(textOf(text, length), converted, device != nullptr ? device : "",
                                 cancel != nullptr ? &cancel->token : nullptr);
    return finish(std::move(made), result);
  });
}

// A warning leaves the status alone. An English word too long for the engine on the letter rules'
// path gives one with LOFIVOX_OK, while a phoneme line that had to be cut is an error.
const char* lofivox_result_warning(const lofivox_result* result) {
  return resultGiven(result) ? result->render.warning.c_str() : "";
}

// For plain text the notices come from the reading path, so phoneme text and rules_only renderings
// have none.
size_t lofivox_result_notice_count(const lofivox_result* result) {
  return resultGiven(result) ? result->render.notices.size() : 0;
}

const char* lofivox_result_notice(const lofivox_result* result, size_t index) {
  if (!resultGiven(result)) return nullptr;
  return stringAt(result->render.notices, index, "no notice of that index");
}

lofivox_status lofivox_translate_with_options(const char* text, size_t length,
                                              const lofivox_options* options,
                                              lofivox_result** result) {
  return guarded([&] {
    lofivox::RenderOptions converted;
    std::unique_ptr<lofivox_result> made;
    const lofivox_status checked = prepare(text, options, nullptr, converted, result, made);
    if (checked != LOFIVOX_OK) return checked;
    // Makes phonemes and no audio. keepText is not called, so subtitles and visemes of such a
    // result are refused even with collect_timings set.
    lofivox::phonemePieces(textOf(text, length), converted, &made->render);
    return finish(std::move(made), result);
  });
}

lofivox_status lofivox_result_ipa(const lofivox_result* result, size_t index, const char** ipa) {
  return guarded([&] {
    if (ipa != nullptr) *ipa = nullptr;
    if (result == nullptr) return nullArgument("result");
    if (ipa == nullptr) return nullArgument("ipa");
    // If making the list throws, call_once leaves the flag unset and the next call tries again.
    // The list is built on the side and moved in whole, so no half-made one is ever seen, and
    // since it does not change afterwards the pointers handed out stay good.
    std::call_once(result->ipaMade, [&] {
      std::vector<std::string> made;
      for (const std::string& p : result->render.phonemes) made.push_back(lofivox::ipaText(p));
      result->ipa = std::move(made);
    });
    if (index >= result->ipa.size()) {
      return failWith(LOFIVOX_ERROR_INDEX, "no phoneme string of that index");
    }
    *ipa = result->ipa[index].c_str();
    return LOFIVOX_OK;
  });
}

lofivox_status lofivox_trace(const char* text, size_t length, const lofivox_options* options,
                             lofivox_result** result) {
  return guarded([&] {
    lofivox::RenderOptions converted;
    std::unique_ptr<lofivox_result> made;
    const lofivox_status checked = prepare(text, options, nullptr, converted, result, made);
    if (checked != LOFIVOX_OK) return checked;
    // Fills both the trace and, through the pointer, the render part from which finish takes the
    // status.
    made->trace = lofivox::tracePhonemes(textOf(text, length), converted, &made->render);
    return finish(std::move(made), result);
  });
}

size_t lofivox_result_trace_count(const lofivox_result* result) {
  return resultGiven(result) ? result->trace.size() : 0;
}

lofivox_status lofivox_result_trace(const lofivox_result* result, size_t index,
                                    lofivox_trace_entry* entry) {
  if (!resultGiven(result)) return LOFIVOX_ERROR_NULL_ARGUMENT;
  if (entry == nullptr) return nullArgument("entry");
  if (index >= result->trace.size()) return failWith(LOFIVOX_ERROR_INDEX, "no entry of that index");
  // By reference, so that the name handed out leads into the result and not into a local copy.
  const lofivox::TraceEntry& e = result->trace[index];
  *entry = {e.piece, e.index, e.phoneme, e.length, e.stress, e.name.c_str()};
  return LOFIVOX_OK;
}

// The same conversion makeVoiceRenderer applies to a rate for the classic voice, so a caller can
// store the answer as options->speed.
int lofivox_speed_for_words_per_minute(int words_per_minute) {
  lastError.clear();
  return lofivox::speedForWordsPerMinute(words_per_minute);
}

int lofivox_pitch_for_level(int level) {
  lastError.clear();
  return lofivox::pitchForLevel(level);
}

// The piece must be the very pointer the callback received, and only while it runs. A copied
// lofivox_piece has no events behind it, and the cast would read foreign memory.
size_t lofivox_piece_event_count(const lofivox_piece* piece) {
  if (piece == nullptr) {
    nullArgument("piece");
    return 0;
  }
  lastError.clear();
  return reinterpret_cast<const PieceWithEvents*>(piece)->eventCount;
}

lofivox_status lofivox_piece_event(const lofivox_piece* piece, size_t index, lofivox_event* event) {
  if (piece == nullptr) return nullArgument("piece");
  if (event == nullptr) return nullArgument("event");
  const PieceWithEvents* whole = reinterpret_cast<const PieceWithEvents*>(piece);
  // The event is copied out below, so unlike the piece it can be kept after the callback.
  if (index >= whole->eventCount) return failWith(LOFIVOX_ERROR_INDEX, "no event of that index");
  lastError.clear();
  *event = whole->events[index];
  return LOFIVOX_OK;
}

lofivox_status lofivox_result_subtitles(const lofivox_result* result, int format, const char** text,
                                        size_t* size) {
  return guarded([&] {
    if (text != nullptr) *text = nullptr;
    if (size != nullptr) *size = 0;
    if (result == nullptr) return nullArgument("result");
    if (text == nullptr) return nullArgument("text");
    // Must come before the format is used below, where it indexes arrays of two.
    if (format != LOFIVOX_SUBTITLES_SRT && format != LOFIVOX_SUBTITLES_WEBVTT) {
      return failWith(LOFIVOX_ERROR_BAD_VALUE,
                      "there is no subtitle format " + std::to_string(format));
    }
    if (!result->timed) return noTimings();
    std::call_once(result->subtitlesMade[format], [&] {
      // Only the kind of the text is passed on; times and words come from the result and its kept
      // text.
      lofivox::RenderOptions kind;
      kind.ssml = result->markup;
      result->subtitles[format] = lofivox::subtitles(result->render, result->text, kind,
                                                     static_cast<lofivox::SubtitleFormat>(format));
    });
    *text = result->subtitles[format].c_str();
    // The length without the closing NUL byte.
    if (size != nullptr) *size = result->subtitles[format].size();
    return LOFIVOX_OK;
  });
}

// The array belongs to the result and is not to be freed. With no visemes the pointer may be NULL
// although the call succeeded, so go by the count.
lofivox_status lofivox_result_visemes(const lofivox_result* result, const lofivox_viseme** visemes,
                                      size_t* count) {
  return guarded([&] {
    if (visemes != nullptr) *visemes = nullptr;
    if (count != nullptr) *count = 0;
    if (result == nullptr) return nullArgument("result");
    if (visemes == nullptr) return nullArgument("visemes");
    if (count == nullptr) return nullArgument("count");
    if (!result->timed) return noTimings();
    std::call_once(result->visemesMade, [&] {
      std::vector<lofivox_viseme> made;
      for (const lofivox::VisemeSpan& v : lofivox::visemes(result->render)) {
        made.push_back({static_cast<int>(v.viseme), lofivox::visemeName(v.viseme), v.startSample,
                        v.endSample, v.startMs, v.endMs});
      }
      result->visemes = std::move(made);
    });
    *visemes = result->visemes.data();
    *count = result->visemes.size();
    return LOFIVOX_OK;
  });
}

const char* lofivox_viseme_name(int viseme) {
  lastError.clear();
  // The check comes before the cast, so no number outside the enumeration is looked up. The answer
  // is then an empty string and not NULL, which a caller can print as it is.
  if (viseme < 0 || viseme >= lofivox::VisemeCount) return "";
  return lofivox::visemeName(static_cast<lofivox::Viseme>(viseme));
}

int lofivox_viseme_of_phoneme(int phoneme) {
  lastError.clear();
  return static_cast<int>(lofivox::visemeOf(phoneme));
}

// The count is kept apart from the texts. lofivox_result_dictionary_problem goes by the number of
// texts it holds, so a loop up to this count must be ready for NULL.
size_t lofivox_result_dictionary_problem_count(const lofivox_result* result) {
  return resultGiven(result) ? result->refused.count : 0;
}

const char* lofivox_result_dictionary_problem(const lofivox_result* result, size_t index) {
  if (!resultGiven(result)) return nullptr;
  return stringAt(result->refused.told, index, "no dictionary problem told of that index");
}

}  // extern "C"
