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
  LOFIVOX_ERROR_INTERNAL = 9,      /* an unexpected failure inside the library */
  LOFIVOX_ERROR_NO_TIMINGS = 10    /* the result keeps no timings: its call was no rendering,
                                      or options.collect_timings was 0 */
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

/* ---- Later additions: every name below came after the calls above, whose layout and
 * meaning stay as they were (the soname stays 0). The thread rules at the top hold for each
 * of them: a result may be read from several threads at once, also where it makes what it
 * hands out (subtitles, visemes, IPA) on the first call. */

/* What else a result keeps: the warning of something spoken only in part ("" for none) and
 * the notices of what the reading left unsaid or could not use (characters it cannot say,
 * refused inline phonemes), one sentence each; NULL past the last (the user dictionary's
 * problems are lofivox_result_dictionary_problem's). The strings live until the result is
 * freed. */
LOFIVOX_API const char* lofivox_result_warning(const lofivox_result* result);
LOFIVOX_API size_t lofivox_result_notice_count(const lofivox_result* result);
LOFIVOX_API const char* lofivox_result_notice(const lofivox_result* result, size_t index);

/* The text as a rendering with these options reads it, one phoneme string per passage,
 * without rendering: SSML (options.ssml; no tag is ever read aloud), the user dictionary
 * (options.dictionary_path and dictionary_entries), the letter rules alone
 * (options.rules_only) or phoneme text (options.phonetic, one passage per line). The voice
 * values are checked as a rendering checks them, and a dictionary_path that cannot be read
 * fails the call as it fails a rendering. Problems of the text are the result's status and
 * error, its notices as a rendering's. */
LOFIVOX_API lofivox_status lofivox_translate_with_options(const char* text, size_t length,
                                                          const lofivox_options* options,
                                                          lofivox_result** result);

/* The phoneme string `index` of a result (lofivox_result_phonemes) in the International
 * Phonetic Alphabet, UTF-8: a stress mark before each stressed syllable, words kept apart,
 * pause marks as punctuation. `*ipa` lives until the result is freed. LOFIVOX_ERROR_INDEX past
 * the last string. */
LOFIVOX_API lofivox_status lofivox_result_ipa(const lofivox_result* result, size_t index,
                                              const char** ipa);

/* One entry of the processed phoneme list, after rewriting, stress, lengths and plosives:
 * what the engine is about to render. */
typedef struct lofivox_trace_entry {
  int piece;        /* which passage of the text (0-based) */
  int index;        /* position in the passage's phoneme list */
  int phoneme;      /* phoneme number; 0 a word gap, 254 a phrase boundary */
  int length;       /* frames */
  int stress;       /* 0 unstressed, 1..9 */
  const char* name; /* "_" word gap, "|" phrase boundary, "*" an entry without a name */
} lofivox_trace_entry;

/* The processed phoneme list of every passage of the text, read as lofivox_translate_with_
 * options reads it, without rendering; the result also keeps the phoneme strings. Its
 * entries' names live until the result is freed. */
LOFIVOX_API lofivox_status lofivox_trace(const char* text, size_t length,
                                         const lofivox_options* options, lofivox_result** result);
LOFIVOX_API size_t lofivox_result_trace_count(const lofivox_result* result);
LOFIVOX_API lofivox_status lofivox_result_trace(const lofivox_result* result, size_t index,
                                                lofivox_trace_entry* entry);

/* espeak-ng's scales onto the voice bytes, for lofivox_options.speed and .pitch: words per
 * minute (held to 80..450) as the speed byte at which the classic voice speaks that rate (175
 * is 65; the default speed 72 speaks about 160), and the pitch level (held to 0..99; 50 is the
 * default pitch 64, larger is higher). Pure functions. */
#define LOFIVOX_SLOWEST_WORDS_PER_MINUTE 80
#define LOFIVOX_DEFAULT_WORDS_PER_MINUTE 175
#define LOFIVOX_FASTEST_WORDS_PER_MINUTE 450
#define LOFIVOX_LOWEST_PITCH_LEVEL 0
#define LOFIVOX_DEFAULT_PITCH_LEVEL 50
#define LOFIVOX_HIGHEST_PITCH_LEVEL 99
LOFIVOX_API int lofivox_speed_for_words_per_minute(int words_per_minute);
LOFIVOX_API int lofivox_pitch_for_level(int level);

/* Where a sentence or a word starts: what a reader that follows the words (highlighting, a
 * talking character) waits for. A sentence starts at the text's first word and at the first
 * word after a full stop or question mark of the phoneme text (which the reading writes for
 * . ! ? ; and :); a sentence's first word has both events, the sentence's first. */
typedef enum lofivox_event_kind {
  LOFIVOX_EVENT_SENTENCE = 0, /* a sentence's first word starts */
  LOFIVOX_EVENT_WORD = 1      /* a word starts */
} lofivox_event_kind;

typedef struct lofivox_event {
  int kind;       /* lofivox_event_kind */
  int64_t sample; /* the start of the word's first phoneme, in samples of the audio */
  double ms;
  int sentence;       /* sentences counted from 0 */
  int word;           /* the word as the timings give it (lofivox_timing.word) */
  int64_t text_start; /* the word's byte range in the text, end exclusive */
  int64_t text_end;
} lofivox_event;

/* The events of the sentences and words that start in a piece, in order, found from the
 * timings of the rendering's pieces. `piece` must be one handed to a lofivox_callback by
 * lofivox_render_stream, during that call (as its other pointers). Count 0 for NULL;
 * LOFIVOX_ERROR_INDEX past the last event. */
LOFIVOX_API size_t lofivox_piece_event_count(const lofivox_piece* piece);
LOFIVOX_API lofivox_status lofivox_piece_event(const lofivox_piece* piece, size_t index,
                                               lofivox_event* event);

/* Subtitles of a rendering made with options.collect_timings (lofivox_render_wave,
 * lofivox_render_stream or lofivox_play): cues of at most two lines of 42 characters and 7 s
 * (a single longer word is a cue of its own) that end at phrase ends, their times the words'
 * own, their text the input as written from their first word to their last (phoneme text
 * for phonetic input; SSML: the words alone joined by single spaces, never tags).
 * lofivox-cli(1) tells the rules.
 * `*text` (NUL-terminated, `*size` bytes; `size` may be NULL) lives until the result is
 * freed. LOFIVOX_ERROR_NO_TIMINGS for a result that keeps no timings, LOFIVOX_ERROR_BAD_VALUE
 * for an unknown format. */
typedef enum lofivox_subtitle_format {
  LOFIVOX_SUBTITLES_SRT = 0,   /* SubRip */
  LOFIVOX_SUBTITLES_WEBVTT = 1 /* WebVTT */
} lofivox_subtitle_format;

LOFIVOX_API lofivox_status lofivox_result_subtitles(const lofivox_result* result, int format,
                                                    const char** text, size_t* size);

/* The mouth shapes of the viseme set that animation and lip-sync tools read. */
typedef enum lofivox_viseme_id {
  LOFIVOX_VISEME_SIL = 0, /* silence */
  LOFIVOX_VISEME_PP = 1,  /* p b m */
  LOFIVOX_VISEME_FF = 2,  /* f v */
  LOFIVOX_VISEME_TH = 3,  /* thin, this */
  LOFIVOX_VISEME_DD = 4,  /* t d */
  LOFIVOX_VISEME_KK = 5,  /* k g */
  LOFIVOX_VISEME_CH = 6,  /* ch j sh zh */
  LOFIVOX_VISEME_SS = 7,  /* s z */
  LOFIVOX_VISEME_NN = 8,  /* n l */
  LOFIVOX_VISEME_RR = 9,  /* r */
  LOFIVOX_VISEME_AA = 10, /* father, cat, but */
  LOFIVOX_VISEME_E = 11,  /* bet, bait */
  LOFIVOX_VISEME_IH = 12, /* bit, beet, y */
  LOFIVOX_VISEME_OH = 13, /* bought, boat */
  LOFIVOX_VISEME_OU = 14  /* book, boot, w */
} lofivox_viseme_id;

/* A stretch of audio spoken with one mouth shape. */
typedef struct lofivox_viseme {
  int viseme;       /* lofivox_viseme_id */
  const char* name; /* the set's name: "sil", "PP", ..., "kk", "nn", "aa", "E", "ih", ... */
  int64_t start_sample;
  int64_t end_sample; /* one past its last sample: the next stretch's start */
  double start_ms;
  double end_ms;
} lofivox_viseme;

/* The mouth shapes of a rendering made with options.collect_timings, covering its audio from
 * sample 0 to its end without gaps or overlaps (none for no audio). `*visemes` (`*count`
 * entries) lives until the result is freed. LOFIVOX_ERROR_NO_TIMINGS for a result that keeps
 * no timings. */
LOFIVOX_API lofivox_status lofivox_result_visemes(const lofivox_result* result,
                                                  const lofivox_viseme** visemes, size_t* count);

/* The name of a viseme ("" outside 0..14; never NULL, never freed), and the viseme of a
 * phoneme number (lofivox_timing.phoneme) by the table of lofivox-cli(1):
 * LOFIVOX_VISEME_SIL for the pauses and numbers outside the inventory. */
LOFIVOX_API const char* lofivox_viseme_name(int viseme);
LOFIVOX_API int lofivox_viseme_of_phoneme(int phoneme);
/* Settings that came after lofivox_options, which callers allocate and which therefore
 * cannot grow: made with every setting at its default, changed by the set functions, and
 * handed to the _with forms of the calls (NULL there means the defaults). A handle may serve
 * several calls at once, also from several threads, while no thread changes it; the caller
 * owns it and frees it with lofivox_settings_free (NULL is fine). */
typedef struct lofivox_settings lofivox_settings;

LOFIVOX_API lofivox_settings* lofivox_settings_new(void); /* NULL when out of memory */
LOFIVOX_API void lofivox_settings_free(lofivox_settings* settings);

/* The rate in words per minute: 0 takes it from the options' speed byte (the default), else
 * 80 up to 450 in the classic voice and 900 in the clear voice (the voice of the call decides,
 * and a call with a rate outside its voice's refuses to render). LOFIVOX_ERROR_BAD_VALUE
 * outside 0 and 80..900. */
LOFIVOX_API lofivox_status lofivox_settings_set_rate(lofivox_settings* settings,
                                                     int words_per_minute);

/* Sets the character of the preset that a voice name, as lofivox_select_voice takes it, carries
 * ("clear+f1"; a name without a preset sets the default character): what the clear voice
 * reads beside the four voice bytes, which lofivox_options cannot hold. Call both for a
 * preset of the clear voice. LOFIVOX_ERROR_BAD_VALUE for a name of no voice; the settings
 * are then unchanged. */
LOFIVOX_API lofivox_status lofivox_settings_select_voice(lofivox_settings* settings,
                                                         const char* voice);

/* What a preset is beyond its voice bytes, for the clear voice (the classic voice reads the
 * bytes alone). The clear voice reads the options' bytes relative to the character's own:
 * at those it speaks as the character is. */
typedef struct lofivox_voice_character {
  double f0;                /* Hz: the voice's mid pitch at its own pitch byte */
  double formant_scale;     /* on every formant: a shorter vocal tract is higher */
  double bandwidth_scale;   /* on the formants' bandwidths */
  double breath_db;         /* dB more breath noise beside the voicing */
  int pitch, mouth, throat; /* the voice bytes at which it is itself */
} lofivox_voice_character;

/* The character of voice `index` of the voice list (as lofivox_voice_get counts them):
 * LOFIVOX_ERROR_INDEX past the last one. */
LOFIVOX_API lofivox_status lofivox_voice_character_get(size_t index,
                                                       lofivox_voice_character* character);

/* The calls above with settings; the ones without are these with settings NULL. */
LOFIVOX_API lofivox_status lofivox_render_wave_with(const char* text, size_t length,
                                                    const lofivox_options* options,
                                                    const lofivox_settings* settings,
                                                    lofivox_cancel* cancel,
                                                    lofivox_result** result);
LOFIVOX_API lofivox_status lofivox_render_stream_with(const char* text, size_t length,
                                                      const lofivox_options* options,
                                                      const lofivox_settings* settings,
                                                      lofivox_callback callback, void* user_data,
                                                      lofivox_cancel* cancel,
                                                      lofivox_result** result);
LOFIVOX_API lofivox_status lofivox_play_with(const char* text, size_t length,
                                             const lofivox_options* options,
                                             const lofivox_settings* settings, const char* device,
                                             lofivox_cancel* cancel, lofivox_result** result);

#ifdef __cplusplus
}
#endif

#endif /* LOFIVOX_LOFIVOX_C_H */
