/* The library's stream call on a text file read into memory: how soon the first piece comes,
 * and how much audio it gives (all of it, or the first SECONDS of it). Peak memory is read
 * from /proc/self/status at the end; the text in memory is part of it.
 * usage: stream_call FILE [SECONDS]
 * Built and run by bench/stream-memory.sh against the shared library. */
#define _POSIX_C_SOURCE 200809L /* clock_gettime */
#include <lofivox/lofivox_c.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct Progress {
  double started;  /* seconds, monotonic */
  double first;    /* when the first piece came; negative before */
  int64_t samples;
  int64_t limit; /* samples wanted; 0 for all */
} Progress;

static double now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The peak resident memory of this process so far. */
static double highWaterMegabytes(void) {
  char line[256];
  double kb = -1;
  FILE* status = fopen("/proc/self/status", "r");
  if (status == NULL) return -1;
  while (fgets(line, sizeof line, status) != NULL) {
    if (sscanf(line, "VmHWM: %lf", &kb) == 1) break;
  }
  fclose(status);
  return kb / 1024;
}

static int take(const lofivox_piece* piece, void* data) {
  Progress* p = (Progress*)data;
  if (p->first < 0) p->first = now();
  p->samples += (int64_t)piece->samples;
  return p->limit > 0 && p->samples >= p->limit ? LOFIVOX_STOP : LOFIVOX_CONTINUE;
}

int main(int argc, char** argv) {
  FILE* file;
  char* text;
  long size;
  lofivox_options options;
  Progress progress = {0, -1, 0, 0};
  lofivox_status status;
  if (argc < 2 || (file = fopen(argv[1], "rb")) == NULL) {
    fprintf(stderr, "usage: stream_call FILE [SECONDS]\n");
    return 2;
  }
  fseek(file, 0, SEEK_END);
  size = ftell(file);
  fseek(file, 0, SEEK_SET);
  text = malloc((size_t)size);
  if (text == NULL || fread(text, 1, (size_t)size, file) != (size_t)size) return 1;
  fclose(file);
  if (argc > 2) progress.limit = (int64_t)(atof(argv[2]) * LOFIVOX_SAMPLE_RATE);
  lofivox_options_init(&options);
  progress.started = now();
  status = lofivox_render_stream(text, (size_t)size, &options, take, &progress, NULL, NULL);
  printf("first piece %.1f ms, %.0f s of audio in %.2f s, status %d, peak %.1f MB (the text "
         "in memory included)\n",
         (progress.first - progress.started) * 1000, (double)progress.samples / 22050,
         now() - progress.started, (int)status, highWaterMegabytes());
  free(text);
  return status == LOFIVOX_OK || status == LOFIVOX_CANCELLED ? 0 : 1;
}
