/* A C program that follows the words as they are spoken: it streams a text, printing each
 * sentence and word as it starts, then writes the subtitles and the mouth shapes of the same
 * rendering. usage: read_along OUT.vtt [TEXT] */
#include <lofivox/lofivox_c.h>
#include <stdio.h>
#include <string.h>

typedef struct Follow {
  const char* text;
  long words;
} Follow;

static int follow(const lofivox_piece* piece, void* user_data) {
  Follow* f = (Follow*)user_data;
  size_t i;
  lofivox_event event;
  for (i = 0; i < lofivox_piece_event_count(piece); ++i) {
    if (lofivox_piece_event(piece, i, &event) != LOFIVOX_OK) return LOFIVOX_FAILED;
    if (event.kind == LOFIVOX_EVENT_SENTENCE) {
      printf("sentence %d at %.0f ms\n", event.sentence + 1, event.ms);
    } else if (event.text_start >= 0) {
      printf("  %8.0f ms  %.*s\n", event.ms, (int)(event.text_end - event.text_start),
             f->text + event.text_start);
      ++f->words;
    }
  }
  return LOFIVOX_CONTINUE;
}

static int report(const char* what, lofivox_status status) {
  fprintf(stderr, "read_along: %s: %s (%s)\n", what, lofivox_status_message(status),
          lofivox_last_error());
  return 1;
}

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "read_along.vtt";
  const char* text = argc > 2 ? argv[2] : "Hello there. Shall we read along, word by word?";
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_status status;
  const char* subtitles = NULL;
  const lofivox_viseme* visemes = NULL;
  size_t size = 0, count = 0;
  Follow f;
  FILE* file;

  f.text = text;
  f.words = 0;
  lofivox_options_init(&options);
  options.collect_timings = 1; /* the result keeps the timings: subtitles and visemes */
  status = lofivox_render_stream(text, LOFIVOX_NUL_TERMINATED, &options, follow, &f, NULL, &result);
  if (status != LOFIVOX_OK) {
    lofivox_result_free(result);
    return report("render", status);
  }
  status = lofivox_result_subtitles(result, LOFIVOX_SUBTITLES_WEBVTT, &subtitles, &size);
  if (status == LOFIVOX_OK) status = lofivox_result_visemes(result, &visemes, &count);
  if (status != LOFIVOX_OK) {
    lofivox_result_free(result);
    return report("timed text", status);
  }
  file = fopen(path, "wb");
  if (file == NULL || fwrite(subtitles, 1, size, file) != size || fclose(file) != 0) {
    fprintf(stderr, "read_along: cannot write %s\n", path);
    lofivox_result_free(result);
    return 1;
  }
  /* The mouth shapes cover the audio: the last one ends where the audio does. */
  printf("%ld words, subtitles in %s, %lu mouth shapes to %.0f ms of %.0f ms\n", f.words, path,
         (unsigned long)count, count > 0 ? visemes[count - 1].end_ms : 0.0,
         lofivox_result_samples(result) * 1000.0 / LOFIVOX_SAMPLE_RATE);
  lofivox_result_free(result);
  return 0;
}
