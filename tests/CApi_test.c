/* Tests of the C API as a C program sees it, through the public header only: every call's
 * main path, its errors and misuse (NULL handles, values outside their limits). Run by
 * tests/capi_test.sh, which sends the default sound device to a file given as argument 1. */
#include <lofivox/lofivox_c.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

/* Both counters are file-wide because CHECK changes them from the test functions and also from
   collect_events, which the library calls in the middle of a rendering. Test functions return
   nothing: main runs them one after another, prints the totals and turns failures into the exit
   code. */
static int failures = 0;
static int checks = 0;

/* The condition is evaluated once, so a call with side effects, such as a rendering, can stand
   inside it. The do/while wrapper makes it a single statement, which the unbraced loop and if
   bodies below rely on. A failed check is counted and printed but does not leave the function, so
   a test that cannot go on has to return by itself, as test_dictionary_problems does when its file
   cannot be opened. */
#define CHECK(condition)                                                            \
  do {                                                                              \
    ++checks;                                                                       \
    if (!(condition)) {                                                             \
      ++failures;                                                                   \
      fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #condition); \
    }                                                                               \
  } while (0)

/* Shared by the rendering tests. It must stay long enough to give more than two pieces: the stop
   and cancel tests expect exactly one piece, which a shorter text could reach without being
   stopped at all. */
static const char Sentence[] = "Hello there, how are you today? I am fine.";

/* What a callback saw. */
typedef struct Collected {
  /* One mebibyte, 1048576 bytes, which makes the struct too large to put on the stack lightly; the
     tests share the static instance below. */
  unsigned char bytes[1 << 20];
  /* Bytes copied so far. It falls behind the audio delivered when a piece did not fit, and the
     comparison with the wave's size then fails. */
  size_t length;
  size_t pieces;
  size_t largest;
  size_t timings;
  /* Where the next piece has to start. It is zeroed by reset_collected, so the first piece must
     start at sample 0. */
  int64_t next_sample;
  int ordered;                     /* every piece starts where the one before ended */
  int timings_inside;              /* every timing starts at or after its piece's start */
  int reply;                       /* what to answer */
  lofivox_cancel* cancel_on_first; /* requested from inside the first call, if set */
} Collected;

/* The callback for the streaming tests. It uses no CHECK itself: it gathers counts and flags in
   the Collected behind user_data, and the test judges them once the rendering has returned. The
   struct must have gone through reset_collected, since the flags are only ever cleared here. */
static int collect(const lofivox_piece* piece, void* user_data) {
  Collected* c = (Collected*)user_data;
  size_t i;
  /* A piece that would overrun the buffer is dropped whole, while the counting below goes on. The
     sample count serves as the byte count, which fits the 8-bit format that the byte comparison
     with the wave is made in. */
  if (c->length + piece->samples <= sizeof c->bytes) {
    memcpy(c->bytes + c->length, piece->bytes, piece->samples);
    c->length += piece->samples;
  }
  /* After a piece of 500 samples from 0 the next must start at 500; one from 400 (overlap) or 600
     (gap) clears the flag for good. The expected position then follows the piece actually
     received. */
  if (piece->first_sample != c->next_sample) c->ordered = 0;
  c->next_sample = piece->first_sample + (int64_t)piece->samples;
  if (piece->samples > c->largest) c->largest = piece->samples;
  for (i = 0; i < piece->timing_count; ++i) {
    if (piece->timings[i].start_sample < piece->first_sample) c->timings_inside = 0;
    if (piece->timings[i].name == NULL) c->timings_inside = 0;
  }
  c->timings += piece->timing_count;
  /* The count is tested before it is raised, so only the first call makes the request. The answer
     is still the configured reply, so with LOFIVOX_CONTINUE a stop can come from the cancel object
     alone. */
  if (c->pieces++ == 0 && c->cancel_on_first != NULL) lofivox_cancel_request(c->cancel_on_first);
  return c->reply;
}

static Collected collected;

/* Must run before each rendering whose counts are checked. The memset also puts cancel_on_first
   back to NULL, so a test that wants a cancel sets it after this call, not before. The two flags
   start at 1 because collect can only clear them. */
static void reset_collected(int reply) {
  memset(&collected, 0, sizeof collected);
  collected.ordered = 1;
  collected.timings_inside = 1;
  collected.reply = reply;
}

static void test_messages_and_version(void) {
  /* The codes are pinned: programs built against an older header keep their meaning. */
  const int pinned[][2] = {
      {LOFIVOX_OK, 0},
      {LOFIVOX_ERROR_NULL_ARGUMENT, 1},
      {LOFIVOX_ERROR_BAD_VALUE, 2},
      {LOFIVOX_ERROR_TEXT, 3},
      {LOFIVOX_ERROR_WRITE, 4},
      {LOFIVOX_CANCELLED, 5},
      {LOFIVOX_ERROR_PLAYBACK, 6},
      {LOFIVOX_ERROR_OUT_OF_MEMORY, 7},
      {LOFIVOX_ERROR_INDEX, 8},
      {LOFIVOX_ERROR_INTERNAL, 9},
      {LOFIVOX_ERROR_NO_TIMINGS, 10},
      {LOFIVOX_CONTINUE, 0},
      {LOFIVOX_STOP, 1},
      {LOFIVOX_FAILED, 2},
      {LOFIVOX_FORMAT_U8, 0},
      {LOFIVOX_FORMAT_S16LE, 1},
  };
  size_t i;
  int code;
  for (i = 0; i < sizeof pinned / sizeof pinned[0]; ++i) CHECK(pinned[i][0] == pinned[i][1]);
  /* Walks the status codes as one unbroken range, 0 to 10, as the table above pins them; each must
     have a text of its own rather than NULL or an empty string. */
  for (code = LOFIVOX_OK; code <= LOFIVOX_ERROR_NO_TIMINGS; ++code) {
    const char* message = lofivox_status_message(code);
    CHECK(message != NULL && message[0] != '\0');
  }
  CHECK(strcmp(lofivox_status_message(99), "an unknown status code") == 0);
  /* 11 is the first number past the last status. A new status would take it, and then this check,
     the loop's upper bound and the pinned table have to change together. */
  CHECK(strcmp(lofivox_status_message(11), "an unknown status code") == 0);
  CHECK(strcmp(lofivox_status_message(LOFIVOX_ERROR_NO_TIMINGS), "the result keeps no timings") ==
        0);
  CHECK(strcmp(lofivox_status_message(LOFIVOX_CANCELLED), "the rendering was cancelled") == 0);
  /* The same version text is compared again at the end of test_dictionary_problems, so a new
     version number has to be entered in both places. */
  CHECK(strcmp(lofivox_version(), "0.1.0") == 0);
  /* No error is an empty string, not NULL, which is what allows the tests below to pass the last
     error straight to strcmp. */
  CHECK(lofivox_last_error() != NULL);
}

/* Checks that the defaults, the published limits and the checks made by the calls agree with one
   another: a set of options that lofivox_check_options refuses must be refused by rendering,
   streaming and playing with the same status. */
static void test_limits_and_options(void) {
  lofivox_options options;
  lofivox_value_limits limits;
  size_t i;
  int normals[5];
  /* Each row has one wrong field and good values elsewhere, so the message can only be about that
     field. The numbers lie one step outside their ranges: 0 and 256 for 1 to 255, -1 for 0 to 255,
     201 for 0 to 200. */
  struct {
    const char* what;
    int speed, pitch, amplitude;
    const char* voice;
    const char* error;
  } bad[] = {
      {"speed 0", 0, 64, 100, "classic", "speed must be from 1 to 255, not 0"},
      {"speed 256", 256, 64, 100, "classic", "speed must be from 1 to 255, not 256"},
      {"pitch -1", 72, -1, 100, "classic", "pitch must be from 0 to 255, not -1"},
      {"amplitude 201", 72, 64, 201, "classic", "amplitude must be from 0 to 200, not 201"},
      {"unknown voice", 72, 64, 100, "robot", "there is no voice 'robot'"},
  };

  lofivox_options_init(&options);
  lofivox_options_init(NULL); /* does nothing */
  /* The order is that of the limit indexes: 0 speed, 1 pitch, 2 mouth, 3 throat, 4 amplitude. The
     loop below pairs them by position, so a swapped line here would compare one value with
     another's limits. */
  normals[0] = options.speed;
  normals[1] = options.pitch;
  normals[2] = options.mouth;
  normals[3] = options.throat;
  normals[4] = options.amplitude;
  for (i = 0; i < 5; ++i) {
    /* A NULL voice name is accepted here, and the normal values it gives must equal those
       lofivox_options_init has just set. */
    CHECK(lofivox_value_limits_get(NULL, i, &limits) == LOFIVOX_OK);
    CHECK(limits.normal == normals[i]);
    CHECK(limits.minimum <= limits.normal && limits.normal <= limits.maximum);
  }
  CHECK(lofivox_value_limits_get("classic", 0, &limits) == LOFIVOX_OK);
  CHECK(strcmp(limits.name, "speed") == 0 && limits.minimum == 1 && limits.maximum == 255);
  CHECK(lofivox_value_limits_get("clear", 4, &limits) == LOFIVOX_OK);
  /* There are five values, so index 5 is the first one refused. */
  CHECK(lofivox_value_limits_get(NULL, 5, &limits) == LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_value_limits_get("robot", 0, &limits) == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(lofivox_value_limits_get(NULL, 0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(strcmp(lofivox_last_error(), "limits is NULL") == 0);

  CHECK(lofivox_check_options(&options) == LOFIVOX_OK);
  /* The call with NULL limits left a message behind; a successful check has to clear it, not just
     return LOFIVOX_OK. */
  CHECK(strcmp(lofivox_last_error(), "") == 0);
  CHECK(lofivox_check_options(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  for (i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
    lofivox_result* result = (lofivox_result*)&options; /* must become NULL */
    /* Starts each row from the defaults again, so that the wrong value of the row before does not
       stay in the options. */
    lofivox_options_init(&options);
    options.speed = bad[i].speed;
    options.pitch = bad[i].pitch;
    options.amplitude = bad[i].amplitude;
    options.voice_name = bad[i].voice;
    CHECK(lofivox_check_options(&options) == LOFIVOX_ERROR_BAD_VALUE);
    CHECK(strcmp(lofivox_last_error(), bad[i].error) == 0);
    /* Repeats the comparison to print the text actually received, which CHECK cannot show. It has
       to come before the next library call, which would replace the last error. */
    if (strcmp(lofivox_last_error(), bad[i].error) != 0) {
      fprintf(stderr, "  %s: \"%s\"\n", bad[i].what, lofivox_last_error());
    }
    CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
          LOFIVOX_ERROR_BAD_VALUE);
    CHECK(result == NULL);
    reset_collected(LOFIVOX_CONTINUE);
    CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                                NULL, NULL) == LOFIVOX_ERROR_BAD_VALUE);
    /* The options are checked before any audio is made, so the callback must not have run even
       once. */
    CHECK(collected.pieces == 0);
    CHECK(lofivox_play(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL) ==
          LOFIVOX_ERROR_BAD_VALUE);
  }
  lofivox_options_init(&options);
  options.dictionary_entry_count = 1; /* but no entries */
  CHECK(lofivox_check_options(&options) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

/* Ties the voice list to the options: what lofivox_voice_get tells of a voice is what
   lofivox_select_voice must put into the options, and the outcome must pass the options check. */
static void test_voices(void) {
  lofivox_voice_info voice;
  lofivox_options options;
  size_t i;
  int presets = 0;
  /* A lower bound, so voices can be added freely; the tests here need "classic" and "clear" by
     name. */
  CHECK(lofivox_voice_count() >= 2);
  CHECK(lofivox_voice_get(0, &voice) == LOFIVOX_OK);
  CHECK(strcmp(voice.name, "classic") == 0 && voice.format == LOFIVOX_FORMAT_U8);
  /* 72 and 64 are also what the options are expected to hold after lofivox_options_init further
     down, so a change of the classic defaults touches both checks. */
  CHECK(strcmp(voice.engine, "classic") == 0 && voice.speed == 72 && voice.pitch == 64);
  /* Every voice of the list can be chosen by its name and renders with checked values. */
  for (i = 0; i < lofivox_voice_count(); ++i) {
    CHECK(lofivox_voice_get(i, &voice) == LOFIVOX_OK);
    lofivox_options_init(&options);
    CHECK(lofivox_select_voice(&options, voice.name) == LOFIVOX_OK);
    /* Selecting stores the engine's name in the options, not the name the voice has in the list,
       and copies the four values beside it. */
    CHECK(strcmp(options.voice_name, voice.engine) == 0);
    CHECK(options.speed == voice.speed && options.pitch == voice.pitch &&
          options.mouth == voice.mouth && options.throat == voice.throat);
    CHECK(lofivox_check_options(&options) == LOFIVOX_OK);
    /* A preset is told by the plus sign in its name, as in "clear+child". */
    if (strchr(voice.name, '+') != NULL) ++presets;
  }
  CHECK(presets > 0);
  lofivox_options_init(&options);
  CHECK(lofivox_select_voice(&options, "robot") == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(strcmp(lofivox_last_error(), "no voice 'robot'") == 0);
  /* A failed selection must leave the options as they were: these are still the defaults, not a
     half-made choice. */
  CHECK(options.speed == 72 && strcmp(options.voice_name, "classic") == 0);
  CHECK(lofivox_select_voice(NULL, "classic") == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_select_voice(&options, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* The count itself is the first index outside the list. */
  CHECK(lofivox_voice_get(lofivox_voice_count(), &voice) == LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_voice_get(0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

static void test_translate(void) {
  lofivox_result* result = NULL;
  CHECK(lofivox_translate("hello world", LOFIVOX_NUL_TERMINATED, &result) == LOFIVOX_OK);
  /* Both words come back in one string, so index 1 is already past the end and gives NULL below. */
  CHECK(lofivox_result_phoneme_count(result) == 1);
  CHECK(strstr(lofivox_result_phonemes(result, 0), "LOW") != NULL);
  CHECK(strstr(lofivox_result_phonemes(result, 0), "WER") != NULL);
  CHECK(lofivox_result_phonemes(result, 1) == NULL);
  /* A translation makes no audio, so its result has no wave. The size pointer may be NULL. */
  CHECK(lofivox_result_wave(result, NULL) == NULL);
  lofivox_result_free(result);
  /* A length cuts the text short. */
  CHECK(lofivox_translate("hello world", 5, &result) == LOFIVOX_OK);
  /* A length of 5 keeps "hello" and must stop there although more text follows it in memory. */
  CHECK(strstr(lofivox_result_phonemes(result, 0), "WER") == NULL);
  lofivox_result_free(result);
  CHECK(lofivox_translate(NULL, 0, &result) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* The variable still held the address of the result freed above. The refused call has to
     overwrite it with NULL, or a caller that frees it on every path would free it twice. */
  CHECK(result == NULL);
  /* The result pointer is optional here: the call still does its work and reports by status alone. */
  CHECK(lofivox_translate("hello", LOFIVOX_NUL_TERMINATED, NULL) == LOFIVOX_OK);
}

/* Renders the same sentence as a whole wave and as a stream and demands the same audio, sample
   count and number of timings from both. The wave result has to live until the comparison is done,
   because image points to its data. */
static void test_render_wave_and_stream(void) {
  lofivox_options options;
  lofivox_result* wave = NULL;
  lofivox_result* streamed = NULL;
  lofivox_timing timing;
  lofivox_mark mark;
  const unsigned char* image;
  size_t size = 1;

  lofivox_options_init(&options);
  /* Needed for the timing checks; without it the results keep no timings. Both renderings take
     these same options, or their counts could not be compared. */
  options.collect_timings = 1;
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, &wave) == LOFIVOX_OK);
  image = lofivox_result_wave(wave, &size);
  CHECK(image != NULL && size > 44 && memcmp(image, "RIFF", 4) == 0);
  /* A 44-byte header is followed by one byte per sample in the 8-bit format, so 1000 samples make
     an image of 1044 bytes. The equality leaves no room for a padding byte. */
  CHECK((int64_t)size == 44 + lofivox_result_samples(wave));
  CHECK(lofivox_result_format(wave) == LOFIVOX_FORMAT_U8);
  CHECK(lofivox_result_status(wave) == LOFIVOX_OK);
  CHECK(strcmp(lofivox_result_error(wave), "") == 0);
  CHECK(lofivox_result_timing_count(wave) > 10);
  CHECK(lofivox_result_timing(wave, 0, &timing) == LOFIVOX_OK);
  CHECK(timing.start_sample >= 0 && timing.end_sample >= timing.start_sample);
  CHECK(lofivox_result_timing(wave, lofivox_result_timing_count(wave), &timing) ==
        LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_result_timing(wave, 0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* The sentence carries no marks, so index 0 is already outside the list. */
  CHECK(lofivox_result_mark_count(wave) == 0);
  CHECK(lofivox_result_mark(wave, 0, &mark) == LOFIVOX_ERROR_INDEX);

  reset_collected(LOFIVOX_CONTINUE);
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected, NULL,
                              &streamed) == LOFIVOX_OK);
  /* More than two pieces shows that the audio really comes in parts; the next check bounds the
     size of each part. */
  CHECK(collected.pieces > 2);
  CHECK(collected.largest <= LOFIVOX_MAX_PIECE_SAMPLES);
  CHECK(collected.ordered && collected.timings_inside);
  /* The sum over the pieces must equal the wave's count, so a timing lost or given twice where two
     pieces meet shows up here. */
  CHECK(collected.timings == lofivox_result_timing_count(wave));
  /* The lengths are compared first, and memcmp runs only when they agree; otherwise it could read
     past the end of the image. */
  CHECK(collected.length + 44 == size &&
        memcmp(collected.bytes, image + 44, collected.length) == 0);
  CHECK(lofivox_result_samples(streamed) == lofivox_result_samples(wave));
  /* size still held the wave's size, so the 0 shows that the call writes it even when there is no
     wave to return. */
  CHECK(lofivox_result_wave(streamed, &size) == NULL && size == 0);
  lofivox_result_free(streamed);
  lofivox_result_free(wave);

  /* Misuse. */
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL,
                              &streamed) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(streamed == NULL);
  CHECK(strcmp(lofivox_last_error(), "callback is NULL") == 0);
  CHECK(lofivox_render_wave(NULL, 0, &options, NULL, &wave) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* Rendering insists on options: NULL is refused, not taken to mean the defaults. */
  CHECK(lofivox_render_wave(Sentence, 0, NULL, NULL, &wave) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* The rule for a NULL result: functions that return a status answer LOFIVOX_ERROR_NULL_ARGUMENT,
     counts are 0, the error text is empty, the wave is NULL with size 0, and freeing does nothing. */
  CHECK(lofivox_result_status(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_timing_count(NULL) == 0 && lofivox_result_phoneme_count(NULL) == 0);
  CHECK(lofivox_result_wave(NULL, &size) == NULL && size == 0);
  CHECK(strcmp(lofivox_result_error(NULL), "") == 0);
  CHECK(lofivox_result_timing(NULL, 0, &timing) == LOFIVOX_ERROR_NULL_ARGUMENT);
  lofivox_result_free(NULL);
}

/* Covers renderings that end early or only partly succeed. They differ from refused arguments in
   that a result is still handed out, with its own status and error, and has to be freed. */
static void test_stop_cancel_and_text_problems(void) {
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_cancel* cancel = lofivox_cancel_new();
  /* The callback's answer decides the status: LOFIVOX_STOP counts as a cancel, LOFIVOX_FAILED as a
     write error. 7 is none of the defined answers and is treated like a failure, not like
     LOFIVOX_CONTINUE. */
  struct {
    int reply;
    lofivox_status status;
    const char* error;
  } replies[] = {
      {LOFIVOX_STOP, LOFIVOX_CANCELLED, "the rendering was cancelled"},
      {LOFIVOX_FAILED, LOFIVOX_ERROR_WRITE, "the audio could not be written"},
      {7, LOFIVOX_ERROR_WRITE, "the audio could not be written"},
  };
  size_t i;

  lofivox_options_init(&options);
  for (i = 0; i < sizeof replies / sizeof replies[0]; ++i) {
    reset_collected(replies[i].reply);
    CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                                NULL, &result) == replies[i].status);
    CHECK(strcmp(lofivox_last_error(), replies[i].error) == 0); /* until the next call */
    CHECK(collected.pieces == 1);
    /* The result keeps its status and message for itself, so they can still be read here although
       later calls have replaced the last error. */
    CHECK(lofivox_result_status(result) == replies[i].status);
    CHECK(strcmp(lofivox_result_error(result), replies[i].error) == 0);
    lofivox_result_free(result);
  }

  /* A cancel requested during the first piece: no second piece follows. */
  CHECK(cancel != NULL);
  reset_collected(LOFIVOX_CONTINUE);
  /* Set after the reset, which would have cleared it. The same object is passed to the rendering
     below, so the request made inside the callback reaches the rendering that is running. */
  collected.cancel_on_first = cancel;
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                              cancel, NULL) == LOFIVOX_CANCELLED);
  CHECK(collected.pieces == 1);
  /* Still cancelled: nothing is rendered until it is reset. */
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, cancel, &result) ==
        LOFIVOX_CANCELLED);
  /* A cancelled rendering still gives a result, here one with no samples. */
  CHECK(lofivox_result_samples(result) == 0);
  lofivox_result_free(result);
  CHECK(lofivox_cancel_reset(cancel) == LOFIVOX_OK);
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, cancel, NULL) ==
        LOFIVOX_OK);
  CHECK(lofivox_cancel_request(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_cancel_reset(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  lofivox_cancel_free(cancel);
  lofivox_cancel_free(NULL);

  /* A refused line of phoneme text: the rest is spoken, the result says why. */
  options.phonetic = 1;
  CHECK(lofivox_render_wave("KAET\nX\nDOHG", LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
        LOFIVOX_ERROR_TEXT);
  CHECK(result != NULL && lofivox_result_samples(result) > 0);
  /* Lines and characters count from 1, and the character is counted within its own line. With a
     single line of text the message names no line, as test_ipa_and_trace shows. */
  CHECK(strcmp(lofivox_result_error(result),
               "phoneme text refused at character 1 ('X') of line 2") == 0);
  /* The refused line keeps its place among the strings: three lines, three entries. */
  CHECK(lofivox_result_phoneme_count(result) == 3);
  lofivox_result_free(result);
}

/* ---- The later additions. */

/* The phoneme strings of a result, joined with '|'. */
static const char* joined_phonemes(const lofivox_result* result) {
  /* One buffer serves all calls, so a returned string lasts only until the next call. To compare
     two results, the first has to be copied out before the second is joined. */
  static char text[4096];
  size_t i;
  text[0] = '\0';
  for (i = 0; i < lofivox_result_phoneme_count(result); ++i) {
    /* Nothing is put before the first string, so "AA4" and "/HEH4LOW" become "AA4|/HEH4LOW". The
       last argument of strncat is the room left without the terminator; longer text is cut at 4095
       characters. */
    if (i > 0) strncat(text, "|", sizeof text - strlen(text) - 1);
    strncat(text, lofivox_result_phonemes(result, i), sizeof text - strlen(text) - 1);
  }
  return text;
}

/* Works through the options that change how text is read, one group at a time, mostly starting
   again from the defaults so that one case does not leak into the next. */
static void test_translate_with_options(void) {
  lofivox_options options;
  lofivox_result* result = (lofivox_result*)&options; /* must become NULL on errors */
  lofivox_result* plain = NULL;
  lofivox_dictionary_entry entries[1];
  char expected[4096];
  const char* markup = "<speak>Speak <emphasis>greater</emphasis> than.</speak>";

  /* SSML: the tags are no text; plain, they would be read. */
  lofivox_options_init(&options);
  options.ssml = 1;
  CHECK(lofivox_translate_with_options(markup, LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_OK);
  CHECK(strstr(joined_phonemes(result), "SPIY4K") != NULL);
  CHECK(strstr(joined_phonemes(result), "EHMFAX") == NULL); /* no "emphasis" */
  CHECK(lofivox_translate(markup, LOFIVOX_NUL_TERMINATED, &plain) == LOFIVOX_OK);
  /* The copy is necessary: joined_phonemes reuses its buffer, and without it the next check would
     compare that buffer with itself. expected has the same size as the buffer, so the text fits. */
  strcpy(expected, joined_phonemes(plain));
  CHECK(strcmp(joined_phonemes(result), expected) != 0);
  lofivox_result_free(result);
  lofivox_result_free(plain);

  /* Without options that change the reading, what lofivox_translate gives. */
  lofivox_options_init(&options);
  CHECK(lofivox_translate_with_options("Dr. Smith paid $42.", LOFIVOX_NUL_TERMINATED, &options,
                                       &result) == LOFIVOX_OK);
  CHECK(lofivox_translate("Dr. Smith paid $42.", LOFIVOX_NUL_TERMINATED, &plain) == LOFIVOX_OK);
  strcpy(expected, joined_phonemes(plain));
  CHECK(strcmp(joined_phonemes(result), expected) == 0);
  lofivox_result_free(result);
  lofivox_result_free(plain);

  /* A user's entry; the letter rules alone; phoneme text line by line. */
  entries[0].word = "lofivox";
  entries[0].phonemes = "LOW4FIYVAAKS";
  options.dictionary_entries = entries;
  options.dictionary_entry_count = 1;
  CHECK(lofivox_translate_with_options("say lofivox", LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_OK);
  CHECK(strstr(joined_phonemes(result), "LOW4FIYVAAKS") != NULL);
  lofivox_result_free(result);
  lofivox_options_init(&options);
  options.rules_only = 1;
  CHECK(lofivox_translate_with_options("42", LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_OK);
  /* By the letter rules alone the number is read digit by digit, as "four two". */
  CHECK(strstr(joined_phonemes(result), "FOH4R TUW4") != NULL);
  lofivox_result_free(result);
  lofivox_options_init(&options);
  options.phonetic = 1;
  CHECK(lofivox_translate_with_options("AA4\n\n/HEH4LOW", LOFIVOX_NUL_TERMINATED, &options,
                                       &result) == LOFIVOX_OK);
  /* The empty line in the middle adds no string, so three lines give two. A refused line, by
     contrast, does count, as the test before this one shows. */
  CHECK(strcmp(joined_phonemes(result), "AA4|/HEH4LOW") == 0);
  lofivox_result_free(result);

  /* A dictionary file that cannot be read fails the call, as it fails a rendering. */
  lofivox_options_init(&options);
  options.dictionary_path = "/nonexistent/dict.tsv";
  CHECK(lofivox_translate_with_options("hello", LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_ERROR_BAD_VALUE);
  CHECK(result == NULL);
  CHECK(strstr(lofivox_last_error(), "/nonexistent/dict.tsv") != NULL);

  /* Errors: markup that is not well-formed, values outside their limits, NULLs. */
  lofivox_options_init(&options);
  options.ssml = 1;
  CHECK(lofivox_translate_with_options("<speak>hello", LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_ERROR_TEXT);
  {
    /* The call's error is the last error, until the next call sets or clears it. */
    char last[256];
    snprintf(last, sizeof last, "%s", lofivox_last_error());
    CHECK(strstr(lofivox_result_error(result), "SSML line 1") != NULL);
    CHECK(strcmp(last, lofivox_result_error(result)) == 0);
    CHECK(strcmp(lofivox_last_error(), "") == 0);
  }
  lofivox_result_free(result);
  /* Two kinds of failure meet here. Bad markup gave a result that carries the message and had to
     be freed; a value outside its limits gives no result at all, so the stale address in the
     variable must become NULL. */
  options.speed = 0;
  CHECK(lofivox_translate_with_options("hello", LOFIVOX_NUL_TERMINATED, &options, &result) ==
        LOFIVOX_ERROR_BAD_VALUE);
  CHECK(result == NULL);
  /* The options still hold speed 0, so this also fixes the order of the checks: the NULL text is
     reported ahead of the bad value. */
  CHECK(lofivox_translate_with_options(NULL, 0, &options, &result) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_translate_with_options("hello", 5, NULL, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

static void test_ipa_and_trace(void) {
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_trace_entry entry;
  const char* ipa = "x";
  const char* again = NULL;

  CHECK(lofivox_translate("hello world", LOFIVOX_NUL_TERMINATED, &result) == LOFIVOX_OK);
  CHECK(lofivox_result_ipa(result, 0, &ipa) == LOFIVOX_OK);
  CHECK(ipa != NULL && strstr(ipa, "\xcb\x88") != NULL); /* a stress mark */
  /* In phoneme text the digit 4 marks stress, as in /HEH4LOW. IPA has its own mark for that, so no
     digit may be left over. */
  CHECK(strstr(ipa, "w") != NULL && strchr(ipa, '4') == NULL);
  CHECK(lofivox_result_ipa(result, 0, &again) == LOFIVOX_OK && again == ipa); /* made once */
  /* ipa pointed to a good string before this call, so the NULL shows that a failure clears it. */
  CHECK(lofivox_result_ipa(result, 1, &ipa) == LOFIVOX_ERROR_INDEX && ipa == NULL);
  CHECK(lofivox_result_ipa(result, 0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_ipa(NULL, 0, &ipa) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_trace_count(result) == 0); /* a translation keeps no trace */
  lofivox_result_free(result);

  lofivox_options_init(&options);
  options.phonetic = 1;
  CHECK(lofivox_trace("-AA", LOFIVOX_NUL_TERMINATED, &options, &result) == LOFIVOX_OK);
  /* Two phonemes are written but three entries are traced: "-", then a "|" that does not stand in
     the text, then "AA". Entry indexes count it too, which is why "AA" has index 2 below. */
  CHECK(lofivox_result_trace_count(result) == 3);
  CHECK(lofivox_result_trace(result, 0, &entry) == LOFIVOX_OK && strcmp(entry.name, "-") == 0);
  CHECK(lofivox_result_trace(result, 1, &entry) == LOFIVOX_OK && strcmp(entry.name, "|") == 0 &&
        entry.phoneme == 254);
  CHECK(lofivox_result_trace(result, 2, &entry) == LOFIVOX_OK);
  CHECK(strcmp(entry.name, "AA") == 0 && entry.length > 0 && entry.piece == 0 && entry.index == 2);
  CHECK(lofivox_result_trace(result, 3, &entry) == LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_result_trace(result, 0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_phoneme_count(result) == 1);
  lofivox_result_free(result);
  /* English, and a refusal. */
  options.phonetic = 0;
  CHECK(lofivox_trace("Hi there.", LOFIVOX_NUL_TERMINATED, &options, &result) == LOFIVOX_OK);
  CHECK(lofivox_result_trace_count(result) > 5);
  lofivox_result_free(result);
  options.phonetic = 1;
  CHECK(lofivox_trace("AAX", LOFIVOX_NUL_TERMINATED, &options, &result) == LOFIVOX_ERROR_TEXT);
  /* "AA" takes characters 1 and 2, so the X is character 3. */
  CHECK(strcmp(lofivox_result_error(result), "phoneme text refused at character 3 ('X')") == 0);
  /* A refusal leaves a result with the message but no partial trace. */
  CHECK(lofivox_result_trace_count(result) == 0);
  lofivox_result_free(result);
  CHECK(lofivox_trace(NULL, 0, &options, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_trace(NULL, 0, &entry) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_trace_count(NULL) == 0);
}

static void test_conversions(void) {
  CHECK(lofivox_speed_for_words_per_minute(LOFIVOX_DEFAULT_WORDS_PER_MINUTE) == 65);
  /* The engine's speed value runs against the rate: more words per minute give a smaller number. */
  CHECK(lofivox_speed_for_words_per_minute(80) > lofivox_speed_for_words_per_minute(175));
  CHECK(lofivox_speed_for_words_per_minute(175) > lofivox_speed_for_words_per_minute(450));
  /* Rates outside 80 to 450 are moved to the nearer end, so 10 counts as 80 and 1000 as 450.
     lofivox_settings_set_rate behaves differently and refuses what is outside its range. */
  CHECK(lofivox_speed_for_words_per_minute(10) == lofivox_speed_for_words_per_minute(80));
  CHECK(lofivox_speed_for_words_per_minute(1000) == lofivox_speed_for_words_per_minute(450));
  CHECK(lofivox_pitch_for_level(LOFIVOX_DEFAULT_PITCH_LEVEL) == 64);
  /* Pitch values fall as the level rises, from 86 at the lowest level to 50 at the highest; levels
     beyond the ends, such as -5 and 500, are held there as well. */
  CHECK(lofivox_pitch_for_level(LOFIVOX_LOWEST_PITCH_LEVEL) == 86);
  CHECK(lofivox_pitch_for_level(LOFIVOX_HIGHEST_PITCH_LEVEL) == 50);
  CHECK(lofivox_pitch_for_level(-5) == 86 && lofivox_pitch_for_level(500) == 50);
}

/* What the event callback saw. */
typedef struct Events {
  char words[256]; /* the words' texts, each followed by a blank */
  int sentences;
  int words_seen;
  int inside;  /* every event inside its piece */
  int checked; /* the accessors' errors behaved */
  /* The text being rendered. Events give positions in it, so it must be set before the rendering
     starts and be the very string passed to it. */
  const char* text;
} Events;

/* Reads the events through the piece while the callback runs and rebuilds the spoken words from
   their positions in the source text. The test then compares the rebuilt text, which shows a wrong
   position, a missing word or a wrong order all at once. */
static int collect_events(const lofivox_piece* piece, void* user_data) {
  Events* e = (Events*)user_data;
  size_t i;
  lofivox_event event;
  for (i = 0; i < lofivox_piece_event_count(piece); ++i) {
    CHECK(lofivox_piece_event(piece, i, &event) == LOFIVOX_OK);
    /* Both ends are allowed: for a piece of 500 samples from 1000, events from 1000 to 1500 count
       as inside, the last being just after the final sample. */
    if (event.sample < piece->first_sample ||
        event.sample > piece->first_sample + (int64_t)piece->samples) {
      e->inside = 0;
    }
    if (event.kind == LOFIVOX_EVENT_SENTENCE) {
      /* Sentences are numbered from 0, so the number of the new one equals the count of those seen
         before it. */
      CHECK(event.sentence == e->sentences);
      ++e->sentences;
      continue;
    }
    /* A word belongs to the sentence announced last. The first sentence event raises the count to
       1, and its words must then say 0; a word arriving ahead of its sentence would fail here. */
    CHECK(event.kind == LOFIVOX_EVENT_WORD && event.sentence == e->sentences - 1);
    ++e->words_seen;
    /* A negative start gives no place in the text to copy from, so such a word is counted but not
       added. The end is exclusive: "there" in "Hello there." runs from 6 to 11, which is 5
       characters. */
    if (event.text_start >= 0 && event.text_end - event.text_start < 32) {
      strncat(e->words, e->text + event.text_start, (size_t)(event.text_end - event.text_start));
      strcat(e->words, " ");
    }
  }
  /* Runs for each piece, including one without events, where the count is 0 and index 0 must
     already be refused. The NULL event has to be reported as such even then, ahead of the index. */
  if (lofivox_piece_event(piece, lofivox_piece_event_count(piece), &event) != LOFIVOX_ERROR_INDEX ||
      lofivox_piece_event(piece, 0, NULL) != LOFIVOX_ERROR_NULL_ARGUMENT) {
    e->checked = 0;
  }
  return LOFIVOX_CONTINUE;
}

static void test_events(void) {
  lofivox_options options;
  lofivox_event event;
  Events e;
  /* Each text stands beside the words expected from it. Punctuation belongs to no word, and "42"
     comes back as written, not as the words it is spoken with. */
  const char* texts[][2] = {
      {"Hello there. How are you?", "Hello there How are you "},
      {"It's 42, ok.", "It's 42 ok "},
  };
  size_t i;
  for (i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
    memset(&e, 0, sizeof e);
    e.inside = e.checked = 1;
    e.text = texts[i][0];
    lofivox_options_init(&options);
    /* The index doubles as the switch: the first text is read normally, the second with the letter
       rules alone. */
    options.rules_only = (int)i; /* the letter rules keep words too */
    CHECK(lofivox_render_stream(e.text, LOFIVOX_NUL_TERMINATED, &options, collect_events, &e, NULL,
                                NULL) == LOFIVOX_OK);
    CHECK(strcmp(e.words, texts[i][1]) == 0);
    CHECK(e.sentences == (i == 0 ? 2 : 1));
    CHECK(e.inside && e.checked);
  }
  CHECK(lofivox_piece_event_count(NULL) == 0);
  CHECK(lofivox_piece_event(NULL, 0, &event) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

/* Subtitles and mouth shapes are both derived from the timings a result keeps, so the option to
   collect them is on until the last part, which checks what happens without them. */
static void test_subtitles_and_visemes(void) {
  lofivox_options options;
  lofivox_result* wave = NULL;
  lofivox_result* streamed = NULL;
  lofivox_result* untimed = NULL;
  const char* srt = NULL;
  const char* again = NULL;
  const char* vtt = NULL;
  const lofivox_viseme* spans = NULL;
  size_t size = 0, count = 0, i;
  /* The first 25 characters end with the question mark: 12 for "Hello there.", one blank and 12
     for "How are you?". */
  const char* text = "Hello there. How are you?  And so on";

  lofivox_options_init(&options);
  options.collect_timings = 1;
  /* The length leaves "  And so on" out. */
  CHECK(lofivox_render_wave(text, 25, &options, NULL, &wave) == LOFIVOX_OK);
  CHECK(lofivox_result_subtitles(wave, LOFIVOX_SUBTITLES_SRT, &srt, &size) == LOFIVOX_OK);
  /* The size leaves out the terminating NUL. */
  CHECK(srt != NULL && size == strlen(srt));
  /* The 26 characters are the cue number and its line end (2), the start time (12), the arrow with
     its blanks (5) and the first 7 characters of the end time. The rest of the end time is left
     open, apart from lying below ten seconds. */
  CHECK(strncmp(srt, "1\n00:00:00,000 --> 00:00:0", 26) == 0);
  CHECK(strstr(srt, "\nHello there. How are you?\n") != NULL && strstr(srt, "And") == NULL);
  CHECK(lofivox_result_subtitles(wave, LOFIVOX_SUBTITLES_SRT, &again, NULL) == LOFIVOX_OK);
  CHECK(again == srt); /* made once */
  CHECK(lofivox_result_subtitles(wave, LOFIVOX_SUBTITLES_WEBVTT, &vtt, NULL) == LOFIVOX_OK);
  /* WebVTT has a header, no cue number here, and a full stop instead of the comma before the
     milliseconds. */
  CHECK(strncmp(vtt, "WEBVTT\n\n00:00:00.000 --> ", 25) == 0);
  CHECK(lofivox_result_subtitles(wave, 2, &vtt, &size) == LOFIVOX_ERROR_BAD_VALUE);
  /* vtt held a good string from the call before, so both outputs must have been cleared by the
     failing one. */
  CHECK(vtt == NULL && size == 0);
  CHECK(strcmp(lofivox_last_error(), "there is no subtitle format 2") == 0);
  CHECK(lofivox_result_subtitles(wave, LOFIVOX_SUBTITLES_SRT, NULL, NULL) ==
        LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_subtitles(NULL, LOFIVOX_SUBTITLES_SRT, &vtt, NULL) ==
        LOFIVOX_ERROR_NULL_ARGUMENT);

  /* The mouth shapes cover the audio, one after another. */
  CHECK(lofivox_result_visemes(wave, &spans, &count) == LOFIVOX_OK);
  CHECK(spans != NULL && count > 5);
  /* Together these checks leave no gap and no overlap: the first shape starts at 0, each later one
     starts where its neighbour ended, none is empty, and the last ends with the audio. */
  CHECK(spans[0].start_sample == 0);
  CHECK(spans[count - 1].end_sample == lofivox_result_samples(wave));
  for (i = 0; i < count; ++i) {
    CHECK(spans[i].start_sample < spans[i].end_sample);
    CHECK(strcmp(spans[i].name, lofivox_viseme_name(spans[i].viseme)) == 0);
    if (i > 0) CHECK(spans[i].start_sample == spans[i - 1].end_sample);
  }
  CHECK(lofivox_result_visemes(wave, NULL, &count) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_visemes(wave, &spans, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);

  /* A streamed rendering gives the same; the clear voice covers its audio too. */
  CHECK(lofivox_render_stream(text, 25, &options, collect, &collected, NULL, &streamed) ==
        LOFIVOX_OK);
  CHECK(lofivox_result_subtitles(streamed, LOFIVOX_SUBTITLES_SRT, &again, NULL) == LOFIVOX_OK);
  /* Compared by content, as each result has a string of its own. srt comes from wave, which is why
     wave is freed only after this. */
  CHECK(strcmp(again, srt) == 0);
  lofivox_result_free(streamed);
  options.voice_name = "clear";
  reset_collected(LOFIVOX_CONTINUE);
  CHECK(lofivox_render_stream(text, LOFIVOX_NUL_TERMINATED, &options, collect, &collected, NULL,
                              &streamed) == LOFIVOX_OK);
  CHECK(lofivox_result_visemes(streamed, &spans, &count) == LOFIVOX_OK && count > 5);
  CHECK(spans[count - 1].end_sample == lofivox_result_samples(streamed));
  lofivox_result_free(streamed);
  lofivox_result_free(wave);

  /* Phoneme text: its cues are the phoneme text. */
  lofivox_options_init(&options);
  options.collect_timings = 1;
  options.phonetic = 1;
  CHECK(lofivox_render_wave("/HEH4LOW WERLD.", LOFIVOX_NUL_TERMINATED, &options, NULL, &wave) ==
        LOFIVOX_OK);
  CHECK(lofivox_result_subtitles(wave, LOFIVOX_SUBTITLES_WEBVTT, &vtt, NULL) == LOFIVOX_OK);
  CHECK(strstr(vtt, "\n/HEH4LOW WERLD.\n") != NULL);
  lofivox_result_free(wave);

  /* Results that keep no timings. */
  lofivox_options_init(&options);
  CHECK(lofivox_render_wave("Hello.", LOFIVOX_NUL_TERMINATED, &options, NULL, &untimed) ==
        LOFIVOX_OK);
  CHECK(lofivox_result_subtitles(untimed, LOFIVOX_SUBTITLES_SRT, &srt, NULL) ==
        LOFIVOX_ERROR_NO_TIMINGS);
  /* srt still held the address of a string from a result freed above; the failing call must
     replace it with NULL. */
  CHECK(srt == NULL);
  CHECK(lofivox_result_visemes(untimed, &spans, &count) == LOFIVOX_ERROR_NO_TIMINGS);
  CHECK(spans == NULL && count == 0);
  lofivox_result_free(untimed);
  CHECK(lofivox_translate("Hello.", LOFIVOX_NUL_TERMINATED, &untimed) == LOFIVOX_OK);
  CHECK(lofivox_result_visemes(untimed, &spans, &count) == LOFIVOX_ERROR_NO_TIMINGS);
  lofivox_result_free(untimed);

  /* The table. */
  CHECK(lofivox_viseme_of_phoneme(27) == LOFIVOX_VISEME_PP); /* M */
  CHECK(lofivox_viseme_of_phoneme(32) == LOFIVOX_VISEME_SS); /* S */
  CHECK(lofivox_viseme_of_phoneme(9) == LOFIVOX_VISEME_AA);  /* AA */
  /* Numbers outside the phoneme table, below or above, count as silence and are no error. */
  CHECK(lofivox_viseme_of_phoneme(-1) == LOFIVOX_VISEME_SIL);
  CHECK(lofivox_viseme_of_phoneme(81) == LOFIVOX_VISEME_SIL);
  CHECK(strcmp(lofivox_viseme_name(LOFIVOX_VISEME_KK), "kk") == 0);
  CHECK(strcmp(lofivox_viseme_name(LOFIVOX_VISEME_OU), "ou") == 0);
  /* Outside the range of visemes the name is an empty string, not NULL, so it can be compared or
     printed directly. */
  CHECK(strcmp(lofivox_viseme_name(15), "") == 0 && strcmp(lofivox_viseme_name(-1), "") == 0);
}

static void test_warning_and_notices(void) {
  lofivox_options options;
  lofivox_result* result = NULL;
  char text[600];
  /* 599 letters without a blank make one single word, far longer than the engine takes. The
     rendering still succeeds, and the cut is told only by the warning. */
  memset(text, 'k', sizeof text - 1);
  text[sizeof text - 1] = '\0';
  lofivox_options_init(&options);
  options.rules_only = 1;
  CHECK(lofivox_render_wave(text, LOFIVOX_NUL_TERMINATED, &options, NULL, &result) == LOFIVOX_OK);
  CHECK(strcmp(lofivox_result_warning(result), "a word too long for the engine was cut short") ==
        0);
  CHECK(lofivox_result_notice_count(result) == 0);
  lofivox_result_free(result);
  lofivox_options_init(&options);
  CHECK(lofivox_render_wave("ok \xf0\x9f\x98\x80 ok", LOFIVOX_NUL_TERMINATED, &options, NULL,
                            &result) == LOFIVOX_OK);
  /* Warnings and notices are separate: the word cut short above gave a warning and no notice,
     while the character here gives a notice and no warning. */
  CHECK(strcmp(lofivox_result_warning(result), "") == 0);
  CHECK(lofivox_result_notice_count(result) == 1);
  /* The four bytes are one UTF-8 character and must be counted as one. */
  CHECK(strstr(lofivox_result_notice(result, 0), "1 character") != NULL);
  lofivox_result_free(result);
  CHECK(strcmp(lofivox_result_warning(NULL), "") == 0);
  CHECK(lofivox_result_notice_count(NULL) == 0 && lofivox_result_notice(NULL, 0) == NULL);
}

/* A missing file gives -1, which can never equal a sample count, so it cannot pass for a finished
   playing. */
static long file_size(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 ? (long)status.st_size : -1;
}

/* played is the file the default sound device writes to. The test compares its size with the
   number of samples, one byte each, so it must hold this one playing and nothing from before. */
static void test_play(const char* played) {
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_cancel* cancel = lofivox_cancel_new();
  long before;

  lofivox_options_init(&options);
  CHECK(lofivox_play("Hello.", LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, &result) ==
        LOFIVOX_OK);
  CHECK(lofivox_result_samples(result) > 1000);
  /* Everything was heard: the file plugin holds every sample. */
  CHECK(file_size(played) == (long)lofivox_result_samples(result));
  lofivox_result_free(result);

  before = file_size(played);
  /* Requested before the call, so playing must end before it touches the device. */
  lofivox_cancel_request(cancel);
  CHECK(lofivox_play("Hello.", LOFIVOX_NUL_TERMINATED, &options, NULL, cancel, NULL) ==
        LOFIVOX_CANCELLED);
  CHECK(file_size(played) == before); /* the device was not even opened */
  lofivox_cancel_free(cancel);

  /* A device that cannot be opened is a failure of playback, not of the arguments, so a result
     with the message is handed out and has to be freed. */
  CHECK(lofivox_play("Hello.", LOFIVOX_NUL_TERMINATED, &options, "no_such_device", NULL, &result) ==
        LOFIVOX_ERROR_PLAYBACK);
  CHECK(strstr(lofivox_result_error(result), "cannot play") != NULL);
  lofivox_result_free(result);
}

/* Settings: the rate in words per minute, refused outside 0 and 80..900, and against the
 * voice of the call; NULL settings and the calls without them are the same rendering. */
static void test_settings(void) {
  lofivox_settings* settings = lofivox_settings_new();
  lofivox_options options;
  lofivox_result* slow = NULL;
  lofivox_result* fast = NULL;
  lofivox_result* plain = NULL;
  lofivox_result* with_null = NULL;
  CHECK(settings != NULL);
  lofivox_settings_free(NULL);
  CHECK(lofivox_settings_set_rate(NULL, 175) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* 79 and 901 lie one step outside the range. Zero is accepted, as a later call in this test
     shows, but -1 is not. */
  CHECK(lofivox_settings_set_rate(settings, 79) == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(strstr(lofivox_last_error(), "words per minute") != NULL);
  CHECK(lofivox_settings_set_rate(settings, 901) == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(lofivox_settings_set_rate(settings, -1) == LOFIVOX_ERROR_BAD_VALUE);
  lofivox_options_init(&options);
  options.voice_name = "clear";
  CHECK(lofivox_settings_set_rate(settings, 120) == LOFIVOX_OK);
  CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, settings, NULL,
                                 &slow) == LOFIVOX_OK);
  /* The same settings object is used again with a new rate. If the slow rendering has 90000
     samples, the fast one must lie between 27000 and 33000; the products below say this without a
     division. */
  CHECK(lofivox_settings_set_rate(settings, 360) == LOFIVOX_OK);
  CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, settings, NULL,
                                 &fast) == LOFIVOX_OK);
  /* Three times the rate, a third of the time (within a tenth). */
  CHECK(slow != NULL && fast != NULL &&
        lofivox_result_samples(fast) * 30 > lofivox_result_samples(slow) * 9 &&
        lofivox_result_samples(fast) * 30 < lofivox_result_samples(slow) * 11);
  /* The classic voice's rates end at 450. */
  options.voice_name = "classic";
  /* Setting the rate knows nothing of the voice, so 900 is accepted here. Only the rendering can
     hold it against the limit of the voice in the options, and there it fails. */
  CHECK(lofivox_settings_set_rate(settings, 900) == LOFIVOX_OK);
  CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, settings, NULL,
                                 &plain) == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(plain == NULL);
  CHECK(strstr(lofivox_last_error(), "450") != NULL);
  /* The settings still hold 900, but this call does not receive them and therefore succeeds. */
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, &plain) ==
        LOFIVOX_OK);
  CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL,
                                 &with_null) == LOFIVOX_OK);
  {
    size_t a = 0, b = 0;
    const unsigned char* x = lofivox_result_wave(plain, &a);
    const unsigned char* y = lofivox_result_wave(with_null, &b);
    CHECK(a == b && a > 44 && memcmp(x, y, a) == 0);
  }
  CHECK(lofivox_render_stream_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL,
                                   NULL, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  /* The character of a preset, which the options cannot hold, goes through the settings. */
  {
    lofivox_voice_character c;
    /* child starts at n, which is no valid index, to mean not found; the check after the loop
       relies on that. */
    size_t i, n = lofivox_voice_count(), child = n;
    lofivox_voice_info info;
    lofivox_result* man = NULL;
    lofivox_result* boy = NULL;
    CHECK(lofivox_voice_character_get(n, &c) == LOFIVOX_ERROR_INDEX);
    CHECK(lofivox_voice_character_get(0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
    for (i = 0; i < n; ++i) {
      CHECK(lofivox_voice_get(i, &info) == LOFIVOX_OK);
      if (strcmp(info.name, "clear+child") == 0) child = i;
    }
    CHECK(child < n);
    CHECK(lofivox_voice_get(child, &info) == LOFIVOX_OK);
    CHECK(lofivox_voice_character_get(child, &c) == LOFIVOX_OK);
    /* Wide bounds instead of exact numbers, so the preset can be tuned a little without breaking
       the test. */
    CHECK(c.f0 > 250 && c.formant_scale > 1.2 && c.pitch == info.pitch);
    CHECK(lofivox_settings_select_voice(settings, "clear+nope") == LOFIVOX_ERROR_BAD_VALUE);
    CHECK(lofivox_settings_select_voice(NULL, "clear") == LOFIVOX_ERROR_NULL_ARGUMENT);
    /* The settings still carry the 900 from above. Rate 0 replaces it, so that the two renderings
       below differ by the voice's character and not by a rate. */
    CHECK(lofivox_settings_set_rate(settings, 0) == LOFIVOX_OK);
    lofivox_options_init(&options);
    CHECK(lofivox_select_voice(&options, "clear+child") == LOFIVOX_OK);
    /* Rendered with the options alone, which take the preset's four values but not its character.
       The next rendering adds the settings and must sound different. */
    CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, &man) ==
          LOFIVOX_OK);
    CHECK(lofivox_settings_select_voice(settings, "clear+child") == LOFIVOX_OK);
    CHECK(lofivox_render_wave_with(Sentence, LOFIVOX_NUL_TERMINATED, &options, settings, NULL,
                                   &boy) == LOFIVOX_OK);
    {
      size_t a = 0, b = 0;
      const unsigned char* x = lofivox_result_wave(man, &a);
      const unsigned char* y = lofivox_result_wave(boy, &b);
      /* Different sizes already prove a difference; memcmp is reached only with equal sizes, so it
         stays within both images. */
      CHECK(a > 44 && b > 44 && (a != b || memcmp(x, y, a) != 0));
    }
    lofivox_result_free(man);
    lofivox_result_free(boy);
  }
  lofivox_result_free(slow);
  lofivox_result_free(fast);
  lofivox_result_free(plain);
  lofivox_result_free(with_null);
  lofivox_settings_free(settings);
}

/* The user dictionary's problems: a file that cannot be read fails the call with nothing
 * rendered; refused lines and entries are counted, the first 20 told; the good ones are said. */
static void test_dictionary_problems(void) {
  /* Three ways to be unreadable: a file that is not there, a directory, and a device that opens
     but never comes to an end, which must be refused instead of being read forever. */
  static const char* const Unreadable[] = {"/nonexistent/dict.tsv", "/", "/dev/zero"};
  static const char DictFile[] = "capi_test_dict.tsv";
  /* The first entry is refused for the blank in its word, the second is good. */
  const lofivox_dictionary_entry entries[] = {{"two words", "AX"}, {"lofivox", "LOW4FIYVAAKS"}};
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_result* direct = NULL;
  size_t i, size = 0, direct_size = 0;
  const unsigned char* wave;
  const unsigned char* direct_wave;
  FILE* file;

  lofivox_options_init(&options);
  for (i = 0; i < sizeof Unreadable / sizeof Unreadable[0]; ++i) {
    options.dictionary_path = Unreadable[i];
    reset_collected(LOFIVOX_CONTINUE);
    CHECK(lofivox_render_wave("lofivox", LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
          LOFIVOX_ERROR_BAD_VALUE);
    CHECK(result == NULL);
    /* The message starts with the path as it was given, followed by the reason, so the user can
       see which file is meant. */
    CHECK(strncmp(lofivox_last_error(), Unreadable[i], strlen(Unreadable[i])) == 0);
    CHECK(strstr(lofivox_last_error(), ": cannot be read: ") != NULL);
    CHECK(lofivox_render_stream("lofivox", LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                                NULL, NULL) == LOFIVOX_ERROR_BAD_VALUE);
    CHECK(collected.pieces == 0);
  }

  /* 25 bad lines and a good one, then the entries given: one bad, one good. */
  file = fopen(DictFile, "w");
  CHECK(file != NULL);
  if (file == NULL) return;
  /* The words bad0 to bad24 are refused for their digits; only letters and apostrophes make a
     word. */
  for (i = 0; i < 25; ++i) fprintf(file, "bad%u\tAX\n", (unsigned)i);
  fprintf(file, "hello\t/HEH4LOW\n");
  fclose(file);
  options.dictionary_path = DictFile;
  options.dictionary_entries = entries;
  options.dictionary_entry_count = 2;
  CHECK(lofivox_render_wave("hello lofivox", LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
        LOFIVOX_OK);
  /* 25 lines of the file and one entry make 26 problems, but only the first 20 are kept as texts,
     at indexes 0 to 19. Code that lists them must expect NULL below the count. */
  CHECK(lofivox_result_dictionary_problem_count(result) == 26);
  CHECK(strcmp(lofivox_result_dictionary_problem(result, 0),
               "capi_test_dict.tsv:1: not a word of letters and apostrophes: \"bad0\"") == 0);
  CHECK(lofivox_result_dictionary_problem(result, 19) != NULL);
  CHECK(lofivox_result_dictionary_problem(result, 20) == NULL);
  CHECK(strcmp(lofivox_last_error(), "no dictionary problem told of that index") == 0);
  /* The good line and entry are said as given directly. */
  options.dictionary_path = NULL;
  /* Skips the bad entry, leaving one entry and no problems. */
  options.dictionary_entries = entries + 1;
  options.dictionary_entry_count = 1;
  /* Double square brackets put phonemes into ordinary text. They are those the file gives for
     "hello", so equal waves prove that the file's last line was used although 25 lines before it
     were refused. */
  CHECK(lofivox_render_wave("[[/HEH4LOW]] lofivox", LOFIVOX_NUL_TERMINATED, &options, NULL,
                            &direct) == LOFIVOX_OK);
  CHECK(lofivox_result_dictionary_problem_count(direct) == 0);
  wave = lofivox_result_wave(result, &size);
  direct_wave = lofivox_result_wave(direct, &direct_size);
  CHECK(size == direct_size && size > 44 && memcmp(wave, direct_wave, size) == 0);
  lofivox_result_free(direct);
  lofivox_result_free(result);
  remove(DictFile);

  /* Every call sets or clears the last error, those without a status too. */
  CHECK(lofivox_result_status(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(strcmp(lofivox_last_error(), "result is NULL") == 0);
  /* The count cannot report a status, so the last error is the only way to tell a NULL result from
     one without problems. */
  CHECK(lofivox_result_dictionary_problem_count(NULL) == 0);
  CHECK(strcmp(lofivox_last_error(), "result is NULL") == 0);
  CHECK(strcmp(lofivox_version(), "0.1.0") == 0);
  CHECK(strcmp(lofivox_last_error(), "") == 0);
}

/* test_play runs only when the path of the device's output file is given, since it needs a sound
   device that writes there; the other tests need none. Any failed check gives exit code 1. */
int main(int argc, char** argv) {
  test_messages_and_version();
  test_limits_and_options();
  test_voices();
  test_translate();
  test_render_wave_and_stream();
  test_stop_cancel_and_text_problems();
  test_translate_with_options();
  test_ipa_and_trace();
  test_conversions();
  test_events();
  test_subtitles_and_visemes();
  test_warning_and_notices();
  test_settings();
  test_dictionary_problems();
  if (argc > 1) test_play(argv[1]);
  printf("%d checks, %d failed\n", checks, failures);
  return failures == 0 ? 0 : 1;
}
