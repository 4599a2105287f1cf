/* A C program on the lofivox C API: renders a text into a WAV file, then streams it once more
 * piece by piece and tells how the pieces came (or plays it with --play).
 * usage: speak [--play] OUT.wav [TEXT] */
#include <lofivox/lofivox_c.h>
#include <stdio.h>
#include <string.h>

/* The text is synthesised twice with the same options: first into a complete WAV image that is
   written out and freed, then through a callback that adds up each piece in a Stream on main's
   stack. With --play, main returns right after playing and writes no file. */
typedef struct Stream {
  size_t pieces;
  size_t samples;
  size_t largest;
  size_t timings;
} Stream;

/* Keeps totals only, no audio: pieces of 100, 300 and 200 samples leave samples at 600 and largest
   at 300. */
static int count_piece(const lofivox_piece* piece, void* user_data) {
  Stream* stream = (Stream*)user_data;
  ++stream->pieces;
  stream->samples += piece->samples;
  if (piece->samples > stream->largest) stream->largest = piece->samples;
  stream->timings += piece->timing_count;
  return LOFIVOX_CONTINUE;
}

static int report(const char* what, lofivox_status status) {
  fprintf(stderr, "speak: %s: %s (%s)\n", what, lofivox_status_message(status),
          lofivox_last_error());
  return 1;
}

int main(int argc, char** argv) {
  /* play is 0 or 1 and shifts the later arguments: after --play the path is argv[2] and the text
     argv[3], so a text to play still needs a path before it. */
  int play = argc > 1 && strcmp(argv[1], "--play") == 0;
  const char* path = argc > 1 + play ? argv[1 + play] : "speak.wav";
  const char* text = argc > 2 + play ? argv[2 + play] : "Hello from a C program.";
  lofivox_options options;
  lofivox_result* result = NULL;
  lofivox_status status;
  const unsigned char* image;
  size_t size = 0;
  Stream stream = {0, 0, 0, 0};
  FILE* file;

  /* The struct starts uninitialised, so this call must come before the fields set below. */
  lofivox_options_init(&options);
  options.pitch = 70;
  options.collect_timings = 1;
  if (play) {
    status = lofivox_play(text, LOFIVOX_NUL_TERMINATED, &options, NULL, NULL, NULL);
    return status == LOFIVOX_OK ? 0 : report("play", status);
  }

  status = lofivox_render_wave(text, LOFIVOX_NUL_TERMINATED, &options, NULL, &result);
  if (status != LOFIVOX_OK) {
    lofivox_result_free(result);
    return report("render", status);
  }
  image = lofivox_result_wave(result, &size);
  file = fopen(path, "wb");
  /* fclose is checked too, since buffered bytes may reach the disk only then and a full disk can
     first show there. */
  if (file == NULL || fwrite(image, 1, size, file) != size || fclose(file) != 0) {
    fprintf(stderr, "speak: cannot write %s\n", path);
    lofivox_result_free(result);
    return 1;
  }
  printf("%s: %lld samples, %lu timings, phonemes:%s\n", path,
         (long long)lofivox_result_samples(result),
         (unsigned long)lofivox_result_timing_count(result), lofivox_result_phonemes(result, 0));
  lofivox_result_free(result);

  status = lofivox_render_stream(text, LOFIVOX_NUL_TERMINATED, &options, count_piece, &stream, NULL,
                                 NULL);
  if (status != LOFIVOX_OK) return report("stream", status);
  printf("streamed: %lu pieces, %lu samples, largest %lu, %lu timings\n",
         (unsigned long)stream.pieces, (unsigned long)stream.samples, (unsigned long)stream.largest,
         (unsigned long)stream.timings);
  return 0;
}
