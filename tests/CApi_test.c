/* Tests of the C API as a C program sees it, through the public header only: every call's
 * main path, its errors and misuse (NULL handles, values outside their limits). Run by
 * tests/capi_test.sh, which sends the default sound device to a file given as argument 1. */
#include <lofivox/lofivox_c.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

static int failures = 0;
static int checks = 0;

#define CHECK(condition)                                                            \
  do {                                                                              \
    ++checks;                                                                       \
    if (!(condition)) {                                                             \
      ++failures;                                                                   \
      fprintf(stderr, "%s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #condition); \
    }                                                                               \
  } while (0)

static const char Sentence[] = "Hello there, how are you today? I am fine.";

/* What a callback saw. */
typedef struct Collected {
  unsigned char bytes[1 << 20];
  size_t length;
  size_t pieces;
  size_t largest;
  size_t timings;
  int64_t next_sample;
  int ordered;                     /* every piece starts where the one before ended */
  int timings_inside;              /* every timing starts at or after its piece's start */
  int reply;                       /* what to answer */
  lofivox_cancel* cancel_on_first; /* requested from inside the first call, if set */
} Collected;

static int collect(const lofivox_piece* piece, void* user_data) {
  Collected* c = (Collected*)user_data;
  size_t i;
  if (c->length + piece->samples <= sizeof c->bytes) {
    memcpy(c->bytes + c->length, piece->bytes, piece->samples);
    c->length += piece->samples;
  }
  if (piece->first_sample != c->next_sample) c->ordered = 0;
  c->next_sample = piece->first_sample + (int64_t)piece->samples;
  if (piece->samples > c->largest) c->largest = piece->samples;
  for (i = 0; i < piece->timing_count; ++i) {
    if (piece->timings[i].start_sample < piece->first_sample) c->timings_inside = 0;
    if (piece->timings[i].name == NULL) c->timings_inside = 0;
  }
  c->timings += piece->timing_count;
  if (c->pieces++ == 0 && c->cancel_on_first != NULL) lofivox_cancel_request(c->cancel_on_first);
  return c->reply;
}

static Collected collected;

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
      {LOFIVOX_CONTINUE, 0},
      {LOFIVOX_STOP, 1},
      {LOFIVOX_FAILED, 2},
      {LOFIVOX_FORMAT_U8, 0},
      {LOFIVOX_FORMAT_S16LE, 1},
  };
  size_t i;
  int code;
  for (i = 0; i < sizeof pinned / sizeof pinned[0]; ++i) CHECK(pinned[i][0] == pinned[i][1]);
  for (code = LOFIVOX_OK; code <= LOFIVOX_ERROR_INTERNAL; ++code) {
    const char* message = lofivox_status_message(code);
    CHECK(message != NULL && message[0] != '\0');
  }
  CHECK(strcmp(lofivox_status_message(99), "an unknown status code") == 0);
  CHECK(strcmp(lofivox_status_message(LOFIVOX_CANCELLED), "the rendering was cancelled") == 0);
  CHECK(strcmp(lofivox_version(), "0.1.0") == 0);
  CHECK(lofivox_last_error() != NULL);
}

static void test_limits_and_options(void) {
  lofivox_options options;
  lofivox_value_limits limits;
  size_t i;
  int normals[5];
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
  normals[0] = options.speed;
  normals[1] = options.pitch;
  normals[2] = options.mouth;
  normals[3] = options.throat;
  normals[4] = options.amplitude;
  for (i = 0; i < 5; ++i) {
    CHECK(lofivox_value_limits_get(NULL, i, &limits) == LOFIVOX_OK);
    CHECK(limits.normal == normals[i]);
    CHECK(limits.minimum <= limits.normal && limits.normal <= limits.maximum);
  }
  CHECK(lofivox_value_limits_get("classic", 0, &limits) == LOFIVOX_OK);
  CHECK(strcmp(limits.name, "speed") == 0 && limits.minimum == 1 && limits.maximum == 255);
  CHECK(lofivox_value_limits_get("clear", 4, &limits) == LOFIVOX_OK);
  CHECK(lofivox_value_limits_get(NULL, 5, &limits) == LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_value_limits_get("robot", 0, &limits) == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(lofivox_value_limits_get(NULL, 0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(strcmp(lofivox_last_error(), "limits is NULL") == 0);

  CHECK(lofivox_check_options(&options) == LOFIVOX_OK);
  CHECK(strcmp(lofivox_last_error(), "") == 0);
  CHECK(lofivox_check_options(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  for (i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
    lofivox_result* result = (lofivox_result*)&options; /* must become NULL */
    lofivox_options_init(&options);
    options.speed = bad[i].speed;
    options.pitch = bad[i].pitch;
    options.amplitude = bad[i].amplitude;
    options.voice_name = bad[i].voice;
    CHECK(lofivox_check_options(&options) == LOFIVOX_ERROR_BAD_VALUE);
    CHECK(strcmp(lofivox_last_error(), bad[i].error) == 0);
    if (strcmp(lofivox_last_error(), bad[i].error) != 0) {
      fprintf(stderr, "  %s: \"%s\"\n", bad[i].what, lofivox_last_error());
    }
    CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
          LOFIVOX_ERROR_BAD_VALUE);
    CHECK(result == NULL);
    reset_collected(LOFIVOX_CONTINUE);
    CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                                NULL, NULL) == LOFIVOX_ERROR_BAD_VALUE);
    CHECK(collected.pieces == 0);
    CHECK(lofivox_play(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL) ==
          LOFIVOX_ERROR_BAD_VALUE);
  }
  lofivox_options_init(&options);
  options.dictionary_entry_count = 1; /* but no entries */
  CHECK(lofivox_check_options(&options) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

static void test_voices(void) {
  lofivox_voice_info voice;
  lofivox_options options;
  size_t i;
  int presets = 0;
  CHECK(lofivox_voice_count() >= 2);
  CHECK(lofivox_voice_get(0, &voice) == LOFIVOX_OK);
  CHECK(strcmp(voice.name, "classic") == 0 && voice.format == LOFIVOX_FORMAT_U8);
  CHECK(strcmp(voice.engine, "classic") == 0 && voice.speed == 72 && voice.pitch == 64);
  /* Every voice of the list can be chosen by its name and renders with checked values. */
  for (i = 0; i < lofivox_voice_count(); ++i) {
    CHECK(lofivox_voice_get(i, &voice) == LOFIVOX_OK);
    lofivox_options_init(&options);
    CHECK(lofivox_select_voice(&options, voice.name) == LOFIVOX_OK);
    CHECK(strcmp(options.voice_name, voice.engine) == 0);
    CHECK(options.speed == voice.speed && options.pitch == voice.pitch &&
          options.mouth == voice.mouth && options.throat == voice.throat);
    CHECK(lofivox_check_options(&options) == LOFIVOX_OK);
    if (strchr(voice.name, '+') != NULL) ++presets;
  }
  CHECK(presets > 0);
  lofivox_options_init(&options);
  CHECK(lofivox_select_voice(&options, "robot") == LOFIVOX_ERROR_BAD_VALUE);
  CHECK(strcmp(lofivox_last_error(), "no voice 'robot'") == 0);
  CHECK(options.speed == 72 && strcmp(options.voice_name, "classic") == 0);
  CHECK(lofivox_select_voice(NULL, "classic") == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_select_voice(&options, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_voice_get(lofivox_voice_count(), &voice) == LOFIVOX_ERROR_INDEX);
  CHECK(lofivox_voice_get(0, NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
}

static void test_translate(void) {
  lofivox_result* result = NULL;
  CHECK(lofivox_translate("hello world", LOFIVOX_NUL_TERMINATED, &result) == LOFIVOX_OK);
  CHECK(lofivox_result_phoneme_count(result) == 1);
  CHECK(strstr(lofivox_result_phonemes(result, 0), "LOW") != NULL);
  CHECK(strstr(lofivox_result_phonemes(result, 0), "WER") != NULL);
  CHECK(lofivox_result_phonemes(result, 1) == NULL);
  CHECK(lofivox_result_wave(result, NULL) == NULL);
  lofivox_result_free(result);
  /* A length cuts the text short. */
  CHECK(lofivox_translate("hello world", 5, &result) == LOFIVOX_OK);
  CHECK(strstr(lofivox_result_phonemes(result, 0), "WER") == NULL);
  lofivox_result_free(result);
  CHECK(lofivox_translate(NULL, 0, &result) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(result == NULL);
  CHECK(lofivox_translate("hello", LOFIVOX_NUL_TERMINATED, NULL) == LOFIVOX_OK);
}

static void test_render_wave_and_stream(void) {
  lofivox_options options;
  lofivox_result* wave = NULL;
  lofivox_result* streamed = NULL;
  lofivox_timing timing;
  lofivox_mark mark;
  const unsigned char* image;
  size_t size = 1;

  lofivox_options_init(&options);
  options.collect_timings = 1;
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, &wave) == LOFIVOX_OK);
  image = lofivox_result_wave(wave, &size);
  CHECK(image != NULL && size > 44 && memcmp(image, "RIFF", 4) == 0);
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
  CHECK(lofivox_result_mark_count(wave) == 0);
  CHECK(lofivox_result_mark(wave, 0, &mark) == LOFIVOX_ERROR_INDEX);

  reset_collected(LOFIVOX_CONTINUE);
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected, NULL,
                              &streamed) == LOFIVOX_OK);
  CHECK(collected.pieces > 2);
  CHECK(collected.largest <= LOFIVOX_MAX_PIECE_SAMPLES);
  CHECK(collected.ordered && collected.timings_inside);
  CHECK(collected.timings == lofivox_result_timing_count(wave));
  CHECK(collected.length + 44 == size &&
        memcmp(collected.bytes, image + 44, collected.length) == 0);
  CHECK(lofivox_result_samples(streamed) == lofivox_result_samples(wave));
  CHECK(lofivox_result_wave(streamed, &size) == NULL && size == 0);
  lofivox_result_free(streamed);
  lofivox_result_free(wave);

  /* Misuse. */
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL,
                              &streamed) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(streamed == NULL);
  CHECK(strcmp(lofivox_last_error(), "callback is NULL") == 0);
  CHECK(lofivox_render_wave(NULL, 0, &options, NULL, &wave) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_render_wave(Sentence, 0, NULL, NULL, &wave) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_status(NULL) == LOFIVOX_ERROR_NULL_ARGUMENT);
  CHECK(lofivox_result_timing_count(NULL) == 0 && lofivox_result_phoneme_count(NULL) == 0);
  CHECK(lofivox_result_wave(NULL, &size) == NULL && size == 0);
  CHECK(strcmp(lofivox_result_error(NULL), "") == 0);
  CHECK(lofivox_result_timing(NULL, 0, &timing) == LOFIVOX_ERROR_NULL_ARGUMENT);
  lofivox_result_free(NULL);
}

static void test_stop_cancel_and_text_problems(void) {
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_cancel* cancel = lofivox_cancel_new();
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
    CHECK(lofivox_result_status(result) == replies[i].status);
    CHECK(strcmp(lofivox_result_error(result), replies[i].error) == 0);
    lofivox_result_free(result);
  }

  /* A cancel requested during the first piece: no second piece follows. */
  CHECK(cancel != NULL);
  reset_collected(LOFIVOX_CONTINUE);
  collected.cancel_on_first = cancel;
  CHECK(lofivox_render_stream(Sentence, LOFIVOX_NUL_TERMINATED, &options, collect, &collected,
                              cancel, NULL) == LOFIVOX_CANCELLED);
  CHECK(collected.pieces == 1);
  /* Still cancelled: nothing is rendered until it is reset. */
  CHECK(lofivox_render_wave(Sentence, LOFIVOX_NUL_TERMINATED, &options, cancel, &result) ==
        LOFIVOX_CANCELLED);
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
  CHECK(strcmp(lofivox_result_error(result),
               "phoneme text refused at character 1 ('X') of line 2") == 0);
  CHECK(lofivox_result_phoneme_count(result) == 3);
  lofivox_result_free(result);
}

static long file_size(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 ? (long)status.st_size : -1;
}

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
  lofivox_cancel_request(cancel);
  CHECK(lofivox_play("Hello.", LOFIVOX_NUL_TERMINATED, &options, NULL, cancel, NULL) ==
        LOFIVOX_CANCELLED);
  CHECK(file_size(played) == before); /* the device was not even opened */
  lofivox_cancel_free(cancel);

  CHECK(lofivox_play("Hello.", LOFIVOX_NUL_TERMINATED, &options, "no_such_device", NULL, &result) ==
        LOFIVOX_ERROR_PLAYBACK);
  CHECK(strstr(lofivox_result_error(result), "cannot play") != NULL);
  lofivox_result_free(result);
}

/* The user dictionary's problems: a file that cannot be read fails the call with nothing
 * rendered; refused lines and entries are counted, the first 20 told; the good ones are said. */
static void test_dictionary_problems(void) {
  static const char* const Unreadable[] = {"/nonexistent/dict.tsv", "/", "/dev/zero"};
  static const char DictFile[] = "capi_test_dict.tsv";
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
  for (i = 0; i < 25; ++i) fprintf(file, "bad%u\tAX\n", (unsigned)i);
  fprintf(file, "hello\t/HEH4LOW\n");
  fclose(file);
  options.dictionary_path = DictFile;
  options.dictionary_entries = entries;
  options.dictionary_entry_count = 2;
  CHECK(lofivox_render_wave("hello lofivox", LOFIVOX_NUL_TERMINATED, &options, NULL, &result) ==
        LOFIVOX_OK);
  CHECK(lofivox_result_dictionary_problem_count(result) == 26);
  CHECK(strcmp(lofivox_result_dictionary_problem(result, 0),
               "capi_test_dict.tsv:1: not a word of letters and apostrophes: \"bad0\"") == 0);
  CHECK(lofivox_result_dictionary_problem(result, 19) != NULL);
  CHECK(lofivox_result_dictionary_problem(result, 20) == NULL);
  CHECK(strcmp(lofivox_last_error(), "no dictionary problem told of that index") == 0);
  /* The good line and entry are said as given directly. */
  options.dictionary_path = NULL;
  options.dictionary_entries = entries + 1;
  options.dictionary_entry_count = 1;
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
  CHECK(lofivox_result_dictionary_problem_count(NULL) == 0);
  CHECK(strcmp(lofivox_last_error(), "result is NULL") == 0);
  CHECK(strcmp(lofivox_version(), "0.1.0") == 0);
  CHECK(strcmp(lofivox_last_error(), "") == 0);
}

int main(int argc, char** argv) {
  test_messages_and_version();
  test_limits_and_options();
  test_voices();
  test_translate();
  test_render_wave_and_stream();
  test_stop_cancel_and_text_problems();
  test_dictionary_problems();
  if (argc > 1) test_play(argv[1]);
  printf("%d checks, %d failed\n", checks, failures);
  return failures == 0 ? 0 : 1;
}
