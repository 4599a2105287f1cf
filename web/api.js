// The package's API over the engine's C functions (web/wasm_api.cpp): speak, phonemes, ipa,
// voices, prepare. web/pack.js puts it into the classic script and the ES module, after the
// classic engine; `parts` load the clear voice's engine and the table file when first needed.
// Covered by web/test/package.test.js (Node) and web/test/page.test.js (the page, in Chromium).

// Loaders of the classic script's parts: scripts beside the one that holds this code, each
// defining one global. Taken while that script runs, when the browser says where it came from.
function classicScripts() {
  const here = typeof document !== 'undefined' && document.currentScript
    ? document.currentScript.src : '';
  const script = (file, global) => () => new Promise((resolve, reject) => {
    if (typeof document === 'undefined') {
      reject(new Error(`${file} is loaded in a browser only; use lofivox.mjs elsewhere`));
      return;
    }
    const element = document.createElement('script');
    element.src = here ? new URL(file, here).href : file;
    element.onload = () => {
      const value = globalThis[global];
      if (value) resolve(value);
      else reject(new Error(`${file} holds no ${global === 'lofivoxTables' ? 'tables' : 'engine'}`));
    };
    element.onerror = () => {
      element.remove();
      reject(new Error(`${file} could not be loaded`));
    };
    document.head.appendChild(element);
  });
  return { clear: script('lofivox-clear.js', 'lofivoxClearEngine'),
    tables: script('lofivox-tables.js', 'lofivoxTables') };
}

function makeLofivox(classicEngine, parts, version) {
  'use strict';
  // What the C functions hand out; kept in step with web/wasm_api.cpp.
  const Output = { Wave: 0, Phonemes: 1, Timings: 2, Frames: 3, Error: 4, Inventory: 5,
    ClearFrames: 6, Warnings: 7, Marks: 8, Srt: 9, Vtt: 10, Visemes: 11, Ipa: 12, Voices: 13,
    Engine: 14 };
  const Spoken = 0;
  const Refused = 2;
  const SampleRate = 22050;
  const WaveHeaderBytes = 44;
  const LargestDictionary = 16 << 20; // as the library reads a user dictionary file
  const OptionNames = ['voice', 'rate', 'pitch', 'volume', 'ssml', 'phonetic', 'dictionary',
    'rulesOnly', 'voiceBytes', 'frames'];
  const VoiceBytes = { speed: 'speed', pitch: 'pitchByte', mouth: 'mouth', throat: 'throat' };

  // A rendering that could not be done whole: the library's sentence, and what was spoken.
  class LofivoxError extends Error {
    constructor(message, speech) {
      super(message);
      this.name = 'LofivoxError';
      this.speech = speech;
    }
  }

  // ---- The engines and the tables, each loaded once; a load that fails may be tried again.

  const loaded = { classic: null, clear: null, tables: null };

  function once(key, load) {
    if (!loaded[key]) {
      loaded[key] = load();
      loaded[key].catch(() => { loaded[key] = null; });
    }
    return loaded[key];
  }

  // The bytes of a gzip-compressed, base64-encoded string.
  async function unpack(base64) {
    const binary = atob(base64);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  async function instantiate(part, key) {
    if (!part || typeof part.create !== 'function' || typeof part.wasm !== 'string') {
      throw new Error('no engine');
    }
    const wasm = await unpack(part.wasm);
    const module = await part.create({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(wasm, imports).then((r) => receive(r.instance, r.module));
        return {};
      },
    });
    return { module, tables: false, key, dropped: false };
  }

  function engine(name) {
    if (name === 'clear') return once('clear', () => parts.clear().then((p) => instantiate(p, 'clear')));
    return once('classic', () => instantiate(classicEngine, 'classic'));
  }

  // Runs fn, which calls into the engine e. An engine whose code stopped (a trap, or an abort: running out of
  // memory is the one it has) lies in a state no later call may trust, half-built results and
  // all: it is dropped, so that the next request loads a new one, and this one rejects.
  function guarded(e, fn) {
    try {
      return fn();
    } catch (error) {
      if (!(error instanceof WebAssembly.RuntimeError)) throw error;
      if (!e.dropped) {
        e.dropped = true;
        loaded[e.key] = null;
      }
      // The reason's first sentence: Emscripten adds advice on its own build to an abort's.
      const reason = error.message.split('. ')[0];
      throw new LofivoxError(`the engine stopped before it was done (${reason}); a text this ` +
        'long may not fit in its memory: speak it in parts');
    }
  }

  function tableFile() {
    return once('tables', () => parts.tables().then((data) => {
      if (typeof data !== 'string') throw new Error('lofivox-tables.js holds no tables');
      return unpack(data);
    }));
  }

  // ---- Calls into an engine.

  function output(m, which) {
    const size = m._lofivox_output_size(which);
    if (size === 0) return new Uint8Array(0);
    const at = m._malloc(size);
    if (at === 0) throw new Error('the engine is out of memory');
    try {
      const n = m._lofivox_copy_output(which, at, size);
      return m.HEAPU8.slice(at, at + n); // HEAPU8 read after malloc: memory may grow
    } finally {
      m._free(at);
    }
  }

  const decoder = new TextDecoder();
  const text = (m, which) => decoder.decode(output(m, which));
  const json = (m, which, empty) => JSON.parse(text(m, which) || empty);

  // Calls `fn` with each buffer copied into the module's memory, then frees them.
  function withBuffers(m, buffers, fn) {
    const places = [];
    try {
      for (const bytes of buffers) {
        const at = m._malloc(Math.max(bytes.length, 1));
        if (at === 0) throw new Error('the engine is out of memory');
        places.push(at);
        m.HEAPU8.set(bytes, at);
      }
      return fn(...places.flatMap((at, i) => [at, buffers[i].length]));
    } finally {
      for (const at of places) m._free(at);
    }
  }

  async function giveTables(e) {
    if (e.tables) return;
    const file = await tableFile();
    if (e.tables) return;
    const status = guarded(e, () =>
      withBuffers(e.module, [file], (at, n) => e.module._lofivox_load_tables(at, n)));
    if (status !== Spoken) throw new Error(text(e.module, Output.Error));
    e.tables = true;
  }

  // ---- Requests (see web/wasm_api.cpp: key TAB length TAB value, the length in bytes).

  const encoder = new TextEncoder();

  function encodeRequest(fields) {
    const pieces = [];
    for (const [key, value] of fields) {
      const bytes = value instanceof Uint8Array ? value : encoder.encode(String(value));
      pieces.push(encoder.encode(`${key}\t${bytes.length}\t`), bytes);
    }
    const all = new Uint8Array(pieces.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of pieces) {
      all.set(p, at);
      at += p.length;
    }
    return all;
  }

  function isNode() {
    return typeof process === 'object' && process !== null && !!(process.versions || {}).node;
  }

  // A user dictionary given as a path (Node.js): its contents, which the engine reads as
  // lofivox-cli --dict reads the file.
  async function readDictionaryFile(file) {
    if (!isNode()) throw new TypeError('dictionary: a path is read in Node.js only; give an object');
    const fs = await import('node:fs/promises');
    const stat = await fs.stat(file);
    if (stat.size > LargestDictionary) throw new Error(`${file}: cannot be read: larger than 16 MiB`);
    return new Uint8Array(await fs.readFile(file));
  }

  function checkType(name, value, type) {
    if (value !== undefined && typeof value !== type) {
      throw new TypeError(`${name} must be a ${type}, not ${typeof value}`);
    }
  }

  // The request's fields for the options, checked for their types; the engine checks their
  // values.
  async function fieldsOf(options) {
    if (options === null || typeof options !== 'object') throw new TypeError('options must be an object');
    for (const name of Object.keys(options)) {
      if (!OptionNames.includes(name)) throw new TypeError(`unknown option '${name}'`);
    }
    const o = options;
    checkType('voice', o.voice, 'string');
    for (const name of ['rate', 'pitch', 'volume']) {
      checkType(name, o[name], 'number');
      if (o[name] !== undefined && !Number.isInteger(o[name])) {
        throw new RangeError(`${name} must be a whole number, not ${o[name]}`);
      }
    }
    for (const name of ['ssml', 'phonetic', 'rulesOnly', 'frames']) checkType(name, o[name], 'boolean');
    const fields = [];
    if (o.voice !== undefined) fields.push(['voice', o.voice]);
    for (const name of ['rate', 'pitch', 'volume']) {
      if (o[name] !== undefined) fields.push([name, o[name]]);
    }
    if (o.voiceBytes !== undefined) {
      if (o.voiceBytes === null || typeof o.voiceBytes !== 'object') {
        throw new TypeError('voiceBytes must be an object of speed, pitch, mouth and throat');
      }
      for (const name of Object.keys(o.voiceBytes)) {
        if (!Object.hasOwn(VoiceBytes, name)) throw new TypeError(`unknown option 'voiceBytes.${name}'`);
      }
      for (const [name, key] of Object.entries(VoiceBytes)) {
        const v = o.voiceBytes[name];
        if (v === undefined) continue;
        if (!Number.isInteger(v)) throw new TypeError(`voiceBytes.${name} must be a whole number`);
        fields.push([key, v]);
      }
    }
    for (const name of ['ssml', 'phonetic', 'rulesOnly', 'frames']) {
      if (o[name]) fields.push([name, 1]);
    }
    const d = o.dictionary;
    if (typeof d === 'string') {
      fields.push(['dictionaryName', d]);
      fields.push(['dictionary', await readDictionaryFile(d)]);
    } else if (d !== undefined && d !== null) {
      if (typeof d !== 'object') throw new TypeError('dictionary must be an object of word → phoneme text, or a path');
      const entries = d instanceof Map ? [...d.entries()] : Object.entries(d);
      for (const [word, phonemes] of entries) {
        if (typeof word !== 'string' || typeof phonemes !== 'string') {
          throw new TypeError('dictionary: each word and its phoneme text must be strings');
        }
        fields.push(['word', word], ['phonemes', phonemes]);
      }
    }
    return fields;
  }

  // Carries out one request in an engine: its status and the engine.
  function run(e, input, fields) {
    const m = e.module;
    const status = withBuffers(m, [encoder.encode(input), encodeRequest(fields)],
      (t, tn, r, rn) => m._lofivox_speak(t, tn, r, rn));
    if (status === Refused) throw new RangeError(text(m, Output.Error) || 'the engine refused the request');
    return status;
  }

  // The engine that a request's voice selects, loaded, with the tables when English is read
  // with the reading stages; one that is live (a request that stopped another engine while this
  // one waited has it loaded again).
  async function engineFor(options, fields) {
    for (;;) {
      const classic = await engine('classic');
      let name = 'classic';
      if (options.voice !== undefined) {
        guarded(classic, () => run(classic, '', [['job', 'voice'], ...fields.filter(([key]) => key === 'voice')]));
        name = text(classic.module, Output.Engine);
      }
      const e = await engine(name);
      if (!options.phonetic && !options.rulesOnly && !options.ssml) await giveTables(e);
      if (!e.dropped) return e;
    }
  }

  // ---- The results.

  function samplesOf(wave, format) {
    const data = wave.subarray(WaveHeaderBytes);
    if (format === 'u8') return data;
    const samples = new Int16Array(data.length >> 1);
    const view = new DataView(data.buffer, data.byteOffset, data.byteLength);
    for (let i = 0; i < samples.length; ++i) samples[i] = view.getInt16(2 * i, true);
    return samples;
  }

  const ms = (sample) => (sample * 1000) / SampleRate;

  // One entry per spoken input word, as lofivox-cli --words writes them.
  function wordsOf(timings, bytes) {
    const words = [];
    for (const t of timings) {
      if (t.word < 0) continue;
      const last = words[words.length - 1];
      if (last && last.word === t.word) {
        last.endSample = t.endSample;
        last.endMs = t.endMs;
        continue;
      }
      const inText = t.textStart >= 0 && t.textStart <= t.textEnd && t.textEnd <= bytes.length;
      words.push({ word: t.word, text: inText ? decoder.decode(bytes.subarray(t.textStart, t.textEnd)) : '',
        textStart: t.textStart, textEnd: t.textEnd, startSample: t.startSample,
        endSample: t.endSample, startMs: t.startMs, endMs: t.endMs });
    }
    return words;
  }

  function speechOf(e, input, status, frames) {
    const m = e.module;
    const wav = output(m, Output.Wave);
    const format = wav.length >= WaveHeaderBytes && wav[34] === 16 ? 's16le' : 'u8';
    const timings = json(m, Output.Timings, '[]').map(
      ([name, phoneme, stress, piece, startSample, endSample, word, textStart, textEnd]) =>
        ({ name, phoneme, stress, piece, startSample, endSample, startMs: ms(startSample),
          endMs: ms(endSample), word, textStart, textEnd }));
    const subtitles = { srt: text(m, Output.Srt), vtt: text(m, Output.Vtt) };
    const speech = {
      sampleRate: SampleRate,
      format,
      samples: wav.length >= WaveHeaderBytes ? samplesOf(wav, format) : new Uint8Array(0),
      wav,
      phonemes: text(m, Output.Phonemes).replace(/\n$/, ''),
      timings,
      words: wordsOf(timings, encoder.encode(input)),
      marks: json(m, Output.Marks, '[]').map(([name, sample]) => ({ name, sample, ms: ms(sample) })),
      warnings: json(m, Output.Warnings, '[]'),
      visemes: json(m, Output.Visemes, '{"visemes":[]}').visemes,
      subtitles(kind = 'srt') {
        if (!(kind in subtitles)) throw new RangeError(`subtitles are 'srt' or 'vtt', not '${kind}'`);
        return subtitles[kind];
      },
    };
    if (frames) {
      const f = output(m, Output.Frames);
      const c = output(m, Output.ClearFrames);
      speech.frames = new Int32Array(f.buffer, 0, f.length >> 2);
      speech.clearFrames = new Float64Array(c.buffer, 0, c.length >> 3);
    }
    if (status !== Spoken) throw new LofivoxError(text(m, Output.Error), speech);
    return speech;
  }

  // ---- The API.

  async function speak(input, options = {}) {
    if (typeof input !== 'string') throw new TypeError('the text must be a string');
    const fields = await fieldsOf(options);
    const e = await engineFor(options, fields);
    return guarded(e, () => speechOf(e, input, run(e, input, fields), !!options.frames));
  }

  // The phoneme text of every passage, one line each, as lofivox-cli -x (or --ipa) prints it.
  async function phonemeLines(input, options, which) {
    if (typeof input !== 'string') throw new TypeError('the text must be a string');
    const fields = await fieldsOf(options);
    const e = await engineFor(options, fields);
    return guarded(e, () => {
      if (run(e, input, [['job', 'phonemes'], ...fields]) !== Spoken) {
        throw new LofivoxError(text(e.module, Output.Error));
      }
      return text(e.module, which).replace(/\n$/, '');
    });
  }

  async function voices() {
    const e = await engine('classic');
    return json(e.module, Output.Voices, '[]').map(
      ([name, description, engineName, speed, pitch, mouth, throat]) =>
        ({ name, description, engine: engineName, speed, pitch, mouth, throat }));
  }

  // The phoneme inventory, one row per phoneme number, for the page's list of names.
  async function phonemeInventory() {
    const e = await engine('classic');
    return json(e.module, Output.Inventory, '[]').map(
      ([number, name, owner, classFlags, mannerFlags]) => ({ number, name, owner, classFlags, mannerFlags }));
  }

  // Loads now what speak(text, options) would load first: the engine of the voice, the
  // tables when English is read with the reading stages.
  async function prepare(options = {}) {
    await engineFor(options, await fieldsOf(options));
  }

  return {
    speak,
    phonemes: (input, options = {}) => phonemeLines(input, options, Output.Phonemes),
    ipa: (input, options = {}) => phonemeLines(input, options, Output.Ipa),
    voices,
    prepare,
    phonemeInventory,
    version,
    LofivoxError,
    // The engine's module itself, for the tests of its C functions.
    _engine: (name = 'classic') => engine(name).then((e) => e.module),
  };
}
