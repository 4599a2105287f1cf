// The npm package as a user gets it: `npm pack` in web/, installed into an empty folder, then
// imported by its name in Node.js. What it speaks must equal what lofivox-cli writes and prints
// for the same text and options; its errors say what the library says; a TypeScript program
// that uses it checks against the declarations it ships.
//
// Environment: LOFIVOX_CLI (the native lofivox-cli, built with the generated tables and the clear
// voice, as the package reads and speaks).
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');
const { pathToFileURL } = require('node:url');

const Web = path.resolve(__dirname, '..');
const Cli = process.env.LOFIVOX_CLI || path.join(Web, '..', 'build-web-cli', 'lofivox-cli');

let folder; // the empty folder the package is installed into
let lofivox;

// lofivox-cli with no configuration of the user's: its dictionary file would change the reading.
function cli(args) {
  return execFileSync(Cli, args, { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, XDG_CONFIG_HOME: folder } });
}

// What lofivox-cli writes for the arguments, each output by its option.
function cliFiles(args, outputs) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lofivox-cli-'));
  try {
    const files = Object.fromEntries(outputs.map(([option, name]) => [option, path.join(dir, name)]));
    cli(['-q', ...Object.entries(files).flat(), ...args]);
    return Object.fromEntries(Object.entries(files).map(([option, file]) => [option, fs.readFileSync(file)]));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

before(async () => {
  assert.ok(fs.existsSync(Cli), `no lofivox-cli at ${Cli}`);
  assert.ok(fs.existsSync(path.join(Web, 'dist', 'lofivox.mjs')), 'no package built: bash web/build.sh');
  folder = fs.mkdtempSync(path.join(os.tmpdir(), 'lofivox-package-'));
  const packed = execFileSync('npm', ['pack', '--silent', '--pack-destination', folder], { cwd: Web })
    .toString().trim().split('\n').pop();
  execFileSync('npm', ['install', '--no-audit', '--no-fund', '--offline', '--ignore-scripts',
    '--loglevel=error', path.join(folder, packed)], { cwd: folder });
  fs.rmSync(path.join(folder, packed));
  const entry = createRequire(path.join(folder, 'package.json')).resolve('lofivox');
  assert.ok(entry.startsWith(path.join(folder, 'node_modules', 'lofivox')), entry);
  lofivox = await import(pathToFileURL(entry).href);
});

after(() => {
  if (folder) fs.rmSync(folder, { recursive: true, force: true });
});

test('the package holds its files and nothing of the build', () => {
  const files = fs.readdirSync(path.join(folder, 'node_modules', 'lofivox', 'dist')).sort();
  assert.deepEqual(files, ['LICENSE-cmudict.txt', 'LICENSE-poslex.txt', 'lofivox-clear.js',
    'lofivox-clear.mjs', 'lofivox-tables.js', 'lofivox.d.ts', 'lofivox.js', 'lofivox.mjs']);
  const meta = JSON.parse(fs.readFileSync(path.join(folder, 'node_modules', 'lofivox', 'package.json')));
  assert.equal(lofivox.version, meta.version);
  assert.equal(typeof lofivox.default.speak, 'function');
});

// The options of the package and lofivox-cli's for them.
const Cases = [
  { name: 'a sentence the dictionary reads', text: 'The brown river released its general flow.', args: [] },
  { name: 'numbers and a homograph', text: 'Dr. Smith read 42 pages on Jan. 5, 1999; I will read more.', args: [] },
  { name: 'rate, pitch and volume', text: 'Speak up, please.', options: { rate: 260, pitch: 80, volume: 150 },
    args: ['-s', '260', '-p', '80', '-a', '150'] },
  { name: 'a preset', text: 'A deeper voice.', options: { voice: 'classic+m1' }, args: ['-v', 'classic+m1'] },
  { name: 'the clear voice', text: 'Hello, my name is lofivox.', options: { voice: 'clear' }, args: ['-v', 'clear'] },
  { name: 'the clear voice by another name', text: 'Can you hear me now?', options: { voice: 'en+klatt3', rate: 120 },
    args: ['-v', 'en+klatt3', '-s', '120'] },
  { name: 'phoneme text', text: '/HEH3LOW, DHEH4R.\nKAE4T.', options: { phonetic: true }, args: ['--phonetic'] },
  { name: 'the letter rules alone', text: 'Dr. Smith paid $42.50.', options: { rulesOnly: true }, args: ['--rules-only'] },
];

for (const c of Cases) {
  test(`speak equals lofivox-cli -w and -x: ${c.name}`, async () => {
    const speech = await lofivox.speak(c.text, c.options);
    const expected = cliFiles([...c.args, '--', c.text], [['-w', 'out.wav'], ['--subtitles', 'out.srt'],
      ['--visemes', 'out.json']]);
    assert.ok(speech.wav.length > 44, 'nothing spoken');
    assert.ok(Buffer.from(speech.wav).equals(expected['-w']),
      `WAV differs: package ${speech.wav.length} bytes, cli ${expected['-w'].length}`);
    assert.equal(speech.phonemes, cli(['-x', ...c.args, '--', c.text]).toString().replace(/\n$/, ''));
    assert.equal(await lofivox.phonemes(c.text, c.options), speech.phonemes);
    assert.equal(speech.subtitles('srt'), expected['--subtitles'].toString());
    assert.deepEqual(speech.visemes, JSON.parse(expected['--visemes']).visemes);
    // The samples are the image's, in the voice's format.
    const clear = speech.format === 's16le';
    assert.equal(speech.samples.length, (speech.wav.length - 44) / (clear ? 2 : 1));
    assert.equal(speech.samples instanceof (clear ? Int16Array : Uint8Array), true);
    assert.equal(speech.sampleRate, 22050);
  });
}

test('timings, words and IPA as lofivox-cli gives them', async () => {
  const text = 'Hello, naïve world.';
  const speech = await lofivox.speak(text);
  const expected = cliFiles(['--', text], [['--timings', 't.json'], ['--words', 'w.json']]);
  const timings = JSON.parse(expected['--timings']).phonemes;
  assert.deepEqual(speech.timings.map((t) => [t.name, t.stress, t.piece, t.startSample, t.endSample]),
    timings.map((t) => [t.name, t.stress, t.piece, t.startSample, t.endSample]));
  const words = JSON.parse(expected['--words']).words;
  assert.deepEqual(speech.words.map((w) => [w.text, w.textStart, w.textEnd, w.startSample, w.endSample]),
    words.map((w) => [w.text, w.textStart, w.textEnd, w.startSample, w.endSample]));
  assert.equal(speech.subtitles('vtt'), cliFiles(['--', text], [['--subtitles', 's.vtt']])['--subtitles'].toString());
  assert.equal(await lofivox.ipa(text), cli(['--ipa', '--', text]).toString().replace(/\n$/, ''));
});

test('voices lists what lofivox-cli --voices lists', async () => {
  const listed = await lofivox.voices();
  const rows = cli(['--voices']).toString().trim().split('\n').slice(1, -1).map((line) => line.split(/\s+/));
  assert.deepEqual(listed.map((v) => [v.name, v.engine, String(v.speed), String(v.pitch), String(v.mouth),
    String(v.throat)]), rows.map((r) => r.slice(0, 6)));
  assert.ok(listed.every((v) => v.description.length > 0));
});

test('a user dictionary as an object and as a path reads as lofivox-cli --dict', async () => {
  const text = 'Lofivox says hello to the brown river.';
  const file = path.join(folder, 'dict.tsv');
  fs.writeFileSync(file, 'lofivox\tLOW4FIYVAAKS\nbrown\tBRUW4N\nbad\tXQZ\n');
  const expected = cliFiles(['--dict', file, '--', text], [['-w', 'out.wav']])['-w'];
  const fromPath = await lofivox.speak(text, { dictionary: file });
  assert.ok(Buffer.from(fromPath.wav).equals(expected));
  // The bad line is told as lofivox-cli tells it, by file and line.
  assert.deepEqual(fromPath.warnings.map((w) => `lofivox-cli: ${w}`),
    cliStderr(['--dict', file, '-q', '--', text]).trim().split('\n'));
  const fromObject = await lofivox.speak(text, { dictionary: { lofivox: 'LOW4FIYVAAKS', brown: 'BRUW4N' } });
  assert.ok(Buffer.from(fromObject.wav).equals(expected));
  assert.deepEqual(fromObject.warnings, []);
  // Entries given one by one win over the reading, also with a Map.
  const mapped = await lofivox.speak('brown', { dictionary: new Map([['brown', 'BRUW4N']]) });
  assert.equal(mapped.phonemes, 'BRUW4N.');
});

// lofivox-cli's standard error, whatever its status.
function cliStderr(args) {
  return spawnSync(Cli, args, { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, XDG_CONFIG_HOME: folder } })
    .stderr.toString();
}

test('warnings tell what lofivox-cli warns of, and the rendering goes on', async () => {
  const text = 'Привет, naïve café 😀 ok';
  const speech = await lofivox.speak(text);
  const said = cliStderr(['-q', '--', text]);
  assert.ok(speech.warnings.length > 0);
  assert.deepEqual(speech.warnings.map((w) => `lofivox-cli: ${w}`), said.trim().split('\n'));
  assert.ok(speech.samples.length > 0);
  const named = await lofivox.speak('Hi.', { voice: 'en-gb' });
  assert.equal(named.warnings.length, 1);
  assert.match(named.warnings[0], /en-gb/);
});

test('errors reject with the library\'s sentence', async () => {
  const cases = [
    { name: 'an unknown voice', call: () => lofivox.speak('Hi.', { voice: 'nosuch' }), type: RangeError,
      says: cliStderr(['-v', 'nosuch', '--', 'Hi.']).split('\n')[0].replace(/^lofivox-cli: /, '').replace(/;.*$/, '') },
    { name: 'a rate off its range', call: () => lofivox.speak('Hi.', { rate: 1000 }), type: RangeError, says: /rate .* 80 to 900/ },
    { name: 'a volume off its range', call: () => lofivox.speak('Hi.', { volume: 201 }), type: RangeError, says: /volume .* 0 to 200/ },
    { name: 'a rate of the wrong type', call: () => lofivox.speak('Hi.', { rate: '175' }), type: TypeError, says: /rate must be a number/ },
    { name: 'an unknown option', call: () => lofivox.speak('Hi.', { speed: 3 }), type: TypeError, says: /unknown option 'speed'/ },
    { name: 'an unknown voice byte', call: () => lofivox.speak('Hi.', { voiceBytes: { speeed: 3 } }), type: TypeError,
      says: /unknown option 'voiceBytes.speeed'/ },
    { name: 'voice bytes that are no object', call: () => lofivox.speak('Hi.', { voiceBytes: 90 }), type: TypeError,
      says: /voiceBytes must be an object/ },
    { name: 'a text that is no string', call: () => lofivox.speak(42), type: TypeError, says: /the text must be a string/ },
    { name: 'phonetic and ssml', call: () => lofivox.speak('Hi.', { phonetic: true, ssml: true }), type: RangeError, says: /choose one/ },
    { name: 'refused phoneme text', call: () => lofivox.speak('QQ#', { phonetic: true }), type: lofivox.LofivoxError,
      says: cliStderr(['--phonetic', '-q', '--', 'QQ#']).trim().replace(/^lofivox-cli: /, '') },
    { name: 'SSML, which this build does not read', call: () => lofivox.speak('<speak>Hi.</speak>', { ssml: true }),
      type: lofivox.LofivoxError, says: /SSML is not read by this build/ },
    { name: 'a dictionary file that is not there', call: () => lofivox.speak('Hi.', { dictionary: path.join(folder, 'none.tsv') }),
      type: Error, says: /ENOENT/ },
    { name: 'subtitles of another format', call: async () => (await lofivox.speak('Hi.')).subtitles('ass'), type: RangeError,
      says: /'srt' or 'vtt'/ },
  ];
  for (const c of cases) {
    await assert.rejects(c.call, (error) => {
      assert.ok(error instanceof c.type, `${c.name}: ${error}`);
      if (typeof c.says === 'string') assert.equal(error.message, c.says, c.name);
      else assert.match(error.message, c.says, c.name);
      return true;
    }, c.name);
  }
  // The engine goes on speaking after each.
  assert.ok((await lofivox.speak('Still here.')).samples.length > 0);
});

test('an engine that stops inside a request is dropped: the request rejects, the next one speaks', async () => {
  // A stop as running out of memory gives it, in the one call every rendering makes (a text that
  // long would take the test gigabytes and many seconds).
  const engine = await lofivox.default._engine('classic');
  engine._lofivox_speak = () => { throw new WebAssembly.RuntimeError('Aborted(OOM)'); };
  await assert.rejects(lofivox.speak('Hi.'), (error) => {
    assert.ok(error instanceof lofivox.LofivoxError, String(error));
    assert.match(error.message, /the engine stopped before it was done \(Aborted\(OOM\)\)/);
    return true;
  });
  const text = 'The brown river released its general flow.';
  const again = await lofivox.speak(text);
  assert.ok(await lofivox.default._engine('classic') !== engine, 'the stopped engine is still in use');
  assert.ok(Buffer.from(again.wav).equals(cliFiles(['--', text], [['-w', 'out.wav']])['-w']));
});

// A TypeScript program that uses the package as a user's would: it must type-check against the
// declarations the package ships (the lines marked @ts-expect-error must fail to), and the
// JavaScript made from it must run against the package itself.
const TypedUse = `import lofivox, { speak, phonemes, ipa, voices, prepare, phonemeInventory, version, LofivoxError,
  type SpeakOptions, type Speech, type Timing, type Word, type Mark, type Viseme, type VoiceInfo } from 'lofivox';

const options: SpeakOptions = { voice: 'clear', rate: 200, pitch: 50, volume: 100, phonetic: false,
  rulesOnly: false, ssml: false, dictionary: { lofivox: 'LOW4FIYVAAKS' } };
await prepare(options);
const speech: Speech = await speak('Lofivox reads the river.', options);
const timings: Timing[] = speech.timings;
const words: Word[] = speech.words;
const marks: Mark[] = speech.marks;
const visemes: Viseme[] = speech.visemes;
const listed: VoiceInfo[] = await voices();
const text: string = speech.subtitles('vtt') + (await phonemes('river')) + (await ipa('river'));
if (!(speech.samples instanceof Int16Array) || timings.length === 0 || words.length !== 4 ||
  marks.length !== 0 || visemes.length === 0 || listed.length === 0 || !text.includes('-->') ||
  (await phonemeInventory()).length === 0 || version !== lofivox.version) {
  throw new Error('the package gave other results than its declarations say');
}
try {
  await lofivox.speak('<speak>Hi.</speak>', { ssml: true });
  throw new Error('SSML was read');
} catch (error) {
  if (!(error instanceof LofivoxError)) throw error;
}
// Type errors only: never called.
export function mistaken() {
  // @ts-expect-error: a rate is words per minute, a number
  void speak('x', { rate: 'fast' });
  // @ts-expect-error: no option of that name
  void speak('x', { speed: 3 });
  // @ts-expect-error: subtitles are SubRip or WebVTT
  void speech.subtitles('ass');
}
`;

test('TypeScript: the declarations check a program that uses the package, which then runs', () => {
  const dir = fs.mkdtempSync(path.join(folder, 'typed-'));
  fs.writeFileSync(path.join(dir, 'use.mts'), TypedUse);
  fs.writeFileSync(path.join(dir, 'tsconfig.json'), JSON.stringify({
    compilerOptions: { module: 'nodenext', moduleResolution: 'nodenext', target: 'es2022',
      strict: true, types: [], skipLibCheck: false },
    files: ['use.mts'],
  }));
  const tsc = path.join(Web, 'node_modules', 'typescript', 'bin', 'tsc');
  const checked = spawnSync(process.execPath, [tsc, '-p', dir], { encoding: 'utf8' });
  assert.equal(checked.status, 0, checked.stdout + checked.stderr);
  const ran = spawnSync(process.execPath, [path.join(dir, 'use.mjs')], { encoding: 'utf8' });
  assert.equal(ran.status, 0, ran.stderr);
});
