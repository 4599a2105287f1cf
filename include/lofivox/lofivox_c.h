/* lofivox C API: English text to speech from C and from other languages' foreign-function
 * interfaces. Plain structs, opaque handles and status codes; nothing here throws.
 *
 * Threads: every function may be called from any thread at any time, also from inside a
 * callback, and renderings run in parallel: each owns its engine state, so a slow callback
 * holds up only its own rendering. Equal calls give equal results whatever runs beside them.
 *
 * Strings are UTF-8 (or plain bytes) and NUL-terminated unless a length is given. Every
 * handle this library returns is freed by its free function, which accepts NULL. */
#ifndef LOFIVOX_LOFIVOX_C_H
#define LOFIVOX_LOFIVOX_C_H

#include <stddef.h>
#include <stdint.h>

#if defined(LOFIVOX_BUILDING)
#define LOFIVOX_API __attribute__((visibility("default")))
#else
#define LOFIVOX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. Their values are pinned: new ones are only appended. Memory that runs out is
 * never an abort: every call that returns a lofivox_status may return
 * LOFIVOX_ERROR_OUT_OF_MEMORY (with "out of memory" in lofivox_last_error), having left
 * nothing half done and freed what it had taken; lofivox_cancel_new returns NULL and
 * lofivox_voice_count 0 then. The other calls take no memory. */
typedef enum lofivox_status {
  LOFIVOX_OK = 0,                  /* done */
  LOFIVOX_ERROR_NULL_ARGUMENT = 1, /* a pointer that must be given was NULL */
  LOFIVOX_ERROR_BAD_VALUE = 2,     /* a voice value outside its limits, or an unknown name */
  LOFIVOX_ERROR_TEXT = 3,          /* a passage of the text was refused or cut; the rest spoken */
  LOFIVOX_ERROR_WRITE = 4,         /* the callback could not take the audio */
  LOFIVOX_CANCELLED = 5,           /* stopped on purpose: by the callback or lofivox_cancel */
  LOFIVOX_ERROR_PLAYBACK = 6,      /* the sound device could not be opened or written */
  LOFIVOX_ERROR_OUT_OF_MEMORY = 7, /* memory ran out; nothing is left half done */
  LOFIVOX_ERROR_INDEX = 8,         /* an index past the end of a list */
  LOFIVOX_ERROR_INTERNAL = 9       /* an unexpected failure inside the library */
} lofivox_status;

/* One sentence for a status code (also for unknown codes); never NULL, never freed. It takes
 * an int, as any number may reach it. */
LOFIVOX_API const char* lofivox_status_message(int status);

/* The details of the last failure of a call made on this thread, such as
 * "speed must be from 1 to 255, not 0"; "" when there was none. Every other call sets it or
 * clears it (a call that returns no status sets it when it is given a NULL result or an index
 * past the end). Valid until the next call. */
LOFIVOX_API const char* lofivox_last_error(void);

/* "0.1.0" */
LOFIVOX_API const char* lofivox_version(void);

/* The sample rate of all audio, in Hz. */
#define LOFIVOX_SAMPLE_RATE 22050
/* The longest piece handed to a callback, in samples (a quarter of a second). */
#define LOFIVOX_MAX_PIECE_SAMPLES 5512
/* For a text length: the text ends at its first NUL byte. */
#define LOFIVOX_NUL_TERMINATED ((size_t)-1)

typedef enum lofivox_format {
  LOFIVOX_FORMAT_U8 = 0,   /* unsigned 8-bit, silence at 128 (the classic voice) */
  LOFIVOX_FORMAT_S16LE = 1 /* signed 16-bit little-endian, silence at 0 (the clear voice) */
} lofivox_format;

/* One entry of a user dictionary: a word and the phoneme text it is said as. */
typedef struct lofivox_dictionary_entry {
  const char* word;
  const char* phonemes;
} lofivox_dictionary_entry;

/* Every choice of a rendering. Fill it with lofivox_options_init, then change what you need.
 * The values are ints so that one outside its limits is refused, never wrapped. */
typedef struct lofivox_options {
  const char* voice_name;      /* "classic" or "clear"; NULL is "classic" */
  int speed;                   /* generator steps per frame: larger is slower */
  int pitch;                   /* glottal period: larger is lower */
  int mouth;                   /* factor on the first formant */
  int throat;                  /* factor on the second formant */
  int amplitude;               /* 100 is the voice's normal level */
  int phonetic;                /* nonzero: the text is phoneme text, one passage per line */
  int ssml;                    /* nonzero: the text is SSML markup */
  int rules_only;              /* nonzero: English goes straight to the letter rules */
  const char* dictionary_path; /* a user dictionary file; NULL for none */
  const lofivox_dictionary_entry* dictionary_entries; /* user entries; they win over the file */
  size_t dictionary_entry_count;
  int collect_timings; /* nonzero: results keep the timings and marks of the whole rendering */
} lofivox_options;

LOFIVOX_API void lofivox_options_init(lofivox_options* options);

/* The range of one voice value and its normal setting. */
typedef struct lofivox_value_limits {
  const char* name; /* "speed", "pitch", "mouth", "throat", "amplitude" */
  int minimum;
  int maximum;
  int normal;
} lofivox_value_limits;

/* The limits of value `index` (0, 1, ... in the order above) of a voice (NULL for "classic"):
 * LOFIVOX_ERROR_INDEX past the last value, LOFIVOX_ERROR_BAD_VALUE for an unknown voice. */
LOFIVOX_API lofivox_status lofivox_value_limits_get(const char* voice_name, size_t index,
                                                    lofivox_value_limits* limits);

/* LOFIVOX_OK when every value of the options is within its limits, else
 * LOFIVOX_ERROR_BAD_VALUE and the reason in lofivox_last_error(). Every rendering checks
 * this first; the command line refuses the same values. */
LOFIVOX_API lofivox_status lofivox_check_options(const lofivox_options* options);

/* One voice, as `lofivox-cli --voices` lists them: a synthesizer, or a synthesizer with a
 * preset of voice values. Its strings live as long as the library is loaded. */
typedef struct lofivox_voice_info {
  const char* name;                /* "classic", "clear", ... */
  const char* description;         /* one line */
  const char* engine;              /* the synthesizer: what lofivox_options.voice_name takes */
  int speed, pitch, mouth, throat; /* the voice values it sets */
  int format;                      /* lofivox_format of its audio */
} lofivox_voice_info;

LOFIVOX_API size_t lofivox_voice_count(void);
LOFIVOX_API lofivox_status lofivox_voice_get(size_t index, lofivox_voice_info* voice);

/* Sets voice_name and the four voice values of `options` for a voice as the command line's
 * -v takes it: "classic", "clear+f1", "en", or a preset alone ("+croak", which keeps the
 * synthesizer); espeak-ng's names ("en-gb+f3", "en-us+klatt") and names in another case are
 * read as the nearest voice, as -v reads them. LOFIVOX_ERROR_BAD_VALUE for a name of no voice;
 * `options` is then unchanged. */
LOFIVOX_API lofivox_status lofivox_select_voice(lofivox_options* options, const char* voice);

/* When one rendered phoneme entry sounds, in samples of the audio and milliseconds. */
typedef struct lofivox_timing {
  const char* name; /* as phoneme text writes it; "*" for an entry without a name */
  int phoneme;      /* phoneme number */
  int stress;       /* 0 unstressed, 1..9 */
  int piece;        /* which passage of the text (0-based) */
  int64_t start_sample;
  int64_t end_sample; /* one past the entry's last sample */
  double start_ms;
  double end_ms;
  int word;           /* index of the input word it belongs to; -1 for none */
  int64_t text_start; /* byte range of that word in the input text, end exclusive; */
  int64_t text_end;   /* -1 for none */
} lofivox_timing;

/* Where a named mark of the input (an SSML <mark>) falls in the audio. */
typedef struct lofivox_mark {
  const char* name;
  int64_t sample;
  double ms;
} lofivox_mark;

/* A stretch of audio handed to a callback, with the timings and marks that start in it. All
 * pointers are valid during the callback only. */
typedef struct lofivox_piece {
  const unsigned char* bytes; /* `samples` samples in `format` */
  size_t samples;             /* at most LOFIVOX_MAX_PIECE_SAMPLES */
  int format;                 /* lofivox_format */
  int64_t first_sample;       /* where the piece starts in the rendering's audio */
  const lofivox_timing* timings;
  size_t timing_count;
  const lofivox_mark* marks;
  size_t mark_count;
} lofivox_piece;

/* What a callback returns after each piece (as an int: any other value counts as
 * LOFIVOX_FAILED). */
typedef enum lofivox_reply {
  LOFIVOX_CONTINUE = 0, /* go on */
  LOFIVOX_STOP = 1,     /* stop on purpose: the rendering ends with LOFIVOX_CANCELLED */
  LOFIVOX_FAILED = 2    /* the audio could not be written: it ends with LOFIVOX_ERROR_WRITE */
} lofivox_reply;

typedef int (*lofivox_callback)(const lofivox_piece* piece, void* user_data);

/* Stops renderings and playbacks from any thread: they end within one passage with
 * LOFIVOX_CANCELLED. One handle may serve several renderings; reset re-arms it. */
typedef struct lofivox_cancel lofivox_cancel;

LOFIVOX_API lofivox_cancel* lofivox_cancel_new(void); /* NULL when out of memory */
LOFIVOX_API void lofivox_cancel_free(lofivox_cancel* cancel);
LOFIVOX_API lofivox_status lofivox_cancel_request(lofivox_cancel* cancel);
LOFIVOX_API lofivox_status lofivox_cancel_reset(lofivox_cancel* cancel);

/* What a call produced: phoneme text, audio, timings, marks and how it ended. Kept also when
 * the call's status is not LOFIVOX_OK, when something was rendered. The strings and bytes it
 * hands out (also the names in a timing or mark) live until it is freed. */
typedef struct lofivox_result lofivox_result;

LOFIVOX_API void lofivox_result_free(lofivox_result* result);
LOFIVOX_API lofivox_status lofivox_result_status(const lofivox_result* result);
/* The first problem met, one sentence; "" when all went well. */
LOFIVOX_API const char* lofivox_result_error(const lofivox_result* result);
/* Phoneme text, one string per passage of the text. */
LOFIVOX_API size_t lofivox_result_phoneme_count(const lofivox_result* result);
LOFIVOX_API const char* lofivox_result_phonemes(const lofivox_result* result, size_t index);
/* The RIFF/WAVE image of lofivox_render_wave; NULL (and size 0) for other calls. */
LOFIVOX_API const unsigned char* lofivox_result_wave(const lofivox_result* result, size_t* size);
LOFIVOX_API int64_t lofivox_result_samples(const lofivox_result* result);
LOFIVOX_API int lofivox_result_format(const lofivox_result* result); /* lofivox_format */
LOFIVOX_API size_t lofivox_result_timing_count(const lofivox_result* result);
LOFIVOX_API lofivox_status lofivox_result_timing(const lofivox_result* result, size_t index,
                                                 lofivox_timing* timing);
LOFIVOX_API size_t lofivox_result_mark_count(const lofivox_result* result);
LOFIVOX_API lofivox_status lofivox_result_mark(const lofivox_result* result, size_t index,
                                               lofivox_mark* mark);

/* The problems of the user dictionary (options->dictionary_path and dictionary_entries): its
 * refused lines, as "FILE:LINE: why", and refused entries, as "dictionary entry \"WORD\": why"
 * (a word longer than 60 characters is cut, with its length). The count is of all of them;
 * the text is kept of the first 20 only, and lofivox_result_dictionary_problem returns NULL
 * past those (LOFIVOX_ERROR_INDEX in lofivox_last_error). A file that cannot be read is not
 * among them: the call fails with LOFIVOX_ERROR_BAD_VALUE and renders nothing. */
LOFIVOX_API size_t lofivox_result_dictionary_problem_count(const lofivox_result* result);
LOFIVOX_API const char* lofivox_result_dictionary_problem(const lofivox_result* result,
                                                          size_t index);

/* The calls. `result` may be NULL when the result is not wanted; else it receives a result
 * to free, or NULL when nothing was done (a NULL argument, bad values, a dictionary_path that
 * cannot be read, out of memory). The return value is the status of the call; `cancel` may
 * be NULL. */

/* English text to phoneme text, one string per passage. */
LOFIVOX_API lofivox_status lofivox_translate(const char* text, size_t length,
                                             lofivox_result** result);

/* Renders the text into a RIFF/WAVE image in memory (lofivox_result_wave). */
LOFIVOX_API lofivox_status lofivox_render_wave(const char* text, size_t length,
                                               const lofivox_options* options,
                                               lofivox_cancel* cancel, lofivox_result** result);

/* Renders the text and hands its audio to `callback` piece by piece as it is rendered. */
LOFIVOX_API lofivox_status lofivox_render_stream(const char* text, size_t length,
                                                 const lofivox_options* options,
                                                 lofivox_callback callback, void* user_data,
                                                 lofivox_cancel* cancel, lofivox_result** result);

/* Renders and plays the text on the sound device `device` (NULL for the default one), and
 * returns once it has been heard or was cancelled (the sound then stops at once). */
LOFIVOX_API lofivox_status lofivox_play(const char* text, size_t length,
                                        const lofivox_options* options, const char* device,
                                        lofivox_cancel* cancel, lofivox_result** result);

#ifdef __cplusplus
}
#endif

#endif /* LOFIVOX_LOFIVOX_C_H */
