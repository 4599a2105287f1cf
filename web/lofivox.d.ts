// lofivox: English text to speech in WebAssembly, for browsers and Node.js 20.

/** The options of a rendering, with lofivox-cli's meanings. */
export interface SpeakOptions {
  /** A voice as `lofivox-cli -v` takes it: "classic" (the default), "clear", "classic+croak", "en", ... */
  voice?: string;
  /** Words per minute as `-s`: 80..450 in the classic voice, 80..900 in the clear voice (without
   * it, the speed byte's rate). */
  rate?: number;
  /** The pitch level 0..99, larger is higher, as `-p` (50 is the default). */
  pitch?: number;
  /** The amplitude 0..200, as `-a` (100 is the voice's normal level). */
  volume?: number;
  /** The text is SSML markup: this build has no XML parser and refuses it (see README). */
  ssml?: boolean;
  /** The text is phoneme text, one passage per line, as `--phonetic`. */
  phonetic?: boolean;
  /** Words said as given: an object (or Map) of word → phoneme text; in Node.js also the path of
   * a `word<TAB>phoneme text` file, read as `--dict` reads it. */
  dictionary?: Record<string, string> | Map<string, string> | string;
  /** English straight to the letter rules, as `--rules-only`. */
  rulesOnly?: boolean;
  /** The four voice bytes, as `--speed --pitch --mouth --throat`; they win over rate and pitch. */
  voiceBytes?: { speed?: number; pitch?: number; mouth?: number; throat?: number };
  /** Also hand out the voice's frame tracks (Speech.frames, Speech.clearFrames). */
  frames?: boolean;
}

/** When one rendered phoneme entry sounds. Text offsets are bytes of the UTF-8 text. */
export interface Timing {
  name: string; phoneme: number; stress: number; piece: number;
  startSample: number; endSample: number; startMs: number; endMs: number;
  /** The input word it belongs to, -1 for none (a pause). */
  word: number; textStart: number; textEnd: number;
}

/** A spoken input word, as `lofivox-cli --words` writes it. */
export interface Word {
  word: number; text: string; textStart: number; textEnd: number;
  startSample: number; endSample: number; startMs: number; endMs: number;
}

export interface Mark { name: string; sample: number; ms: number; }

/** A stretch of audio spoken with one mouth shape, as `--visemes FILE.json` writes them. */
export interface Viseme {
  viseme: 'sil' | 'PP' | 'FF' | 'TH' | 'DD' | 'kk' | 'CH' | 'SS' | 'nn' | 'RR' | 'aa' | 'E' | 'ih' | 'oh' | 'ou';
  startMs: number; endMs: number; startSample: number; endSample: number;
}

/** A rendering. */
export interface Speech {
  /** The samples: 8-bit unsigned in the classic voice, 16-bit signed in the clear voice. */
  samples: Uint8Array | Int16Array;
  sampleRate: 22050;
  format: 'u8' | 's16le';
  /** The WAV image: the bytes `lofivox-cli -w` writes for the same text and options. */
  wav: Uint8Array;
  /** The phoneme text, one line per passage, as `-x` prints it. */
  phonemes: string;
  timings: Timing[];
  words: Word[];
  marks: Mark[];
  /** What lofivox-cli warns of: characters left out, a word cut short, a voice name read as another. */
  warnings: string[];
  visemes: Viseme[];
  /** The subtitles, as `--subtitles FILE.srt` (or `.vtt`) writes them. */
  subtitles(format?: 'srt' | 'vtt'): string;
  /** With `frames`: the classic voice's frames, ten numbers each (chunk frame pitch f1 f2 f3 a1 a2 a3 noise). */
  frames?: Int32Array;
  /** With `frames`: the clear voice's track, 23 numbers per update, as `-v clear --frames`. */
  clearFrames?: Float64Array;
}

export interface VoiceInfo {
  name: string; description: string; engine: 'classic' | 'clear';
  speed: number; pitch: number; mouth: number; throat: number;
}

export interface PhonemeRow {
  number: number; name: string; owner: string; classFlags: number; mannerFlags: number;
}

/** A rendering that could not be done whole: the library's sentence, and what was spoken. */
export declare class LofivoxError extends Error {
  speech?: Speech;
}

/** Renders the text. Rejects with a TypeError for options of the wrong type, a RangeError for
 * values off their ranges or an unknown voice, a LofivoxError when the text could not be spoken
 * whole (phoneme text refused, SSML). */
export declare function speak(text: string, options?: SpeakOptions): Promise<Speech>;
/** The phoneme text, one line per passage, as `lofivox-cli -x` prints it. */
export declare function phonemes(text: string, options?: SpeakOptions): Promise<string>;
/** The phoneme text in IPA, as `lofivox-cli --ipa` prints it. */
export declare function ipa(text: string, options?: SpeakOptions): Promise<string>;
/** Every voice and preset, as `lofivox-cli --voices` lists them. */
export declare function voices(): Promise<VoiceInfo[]>;
/** Loads now what speak(text, options) would load first. */
export declare function prepare(options?: SpeakOptions): Promise<void>;
export declare function phonemeInventory(): Promise<PhonemeRow[]>;
export declare const version: string;

declare const lofivox: {
  speak: typeof speak; phonemes: typeof phonemes; ipa: typeof ipa; voices: typeof voices;
  prepare: typeof prepare; phonemeInventory: typeof phonemeInventory; version: string;
  LofivoxError: typeof LofivoxError;
};
export default lofivox;
