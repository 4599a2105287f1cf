// The page in a real Chromium: what it shows and the WAV it makes must equal what
// lofivox-cli prints and writes for the same text and voice, in the classic voice and in the
// clear one (whose script the page loads only when that voice is chosen), reading English with
// the pronouncing tables (whose script it loads the first time it reads English), and its C
// functions must refuse buffers outside the module's memory.
//
// Environment: LOFIVOX_SITE (the built page folder), LOFIVOX_DIST (the package's files),
// LOFIVOX_CLI (the native lofivox-cli, with
// the generated tables and the clear voice),
// CHROMIUM (the browser; else the one on PATH), LOFIVOX_SCREENSHOT=1 to refresh
// web/screenshot.png.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');
const { serve } = require('./serve');

const Repo = path.resolve(__dirname, '..', '..');
const Site = process.env.LOFIVOX_SITE || path.join(Repo, 'build-wasm', 'web', 'site');
const Dist = process.env.LOFIVOX_DIST || path.join(Repo, 'build-wasm', 'web', 'dist');
const Cli = process.env.LOFIVOX_CLI || path.join(Repo, 'build-web-cli', 'lofivox-cli');
const Results = path.join(__dirname, '..', 'test-output'); // git-ignored
const PhraseMarker = 254;
const DefaultVoice = { speed: 72, pitch: 64, mouth: 128, throat: 128 };

const Cases = [
  { name: 'a greeting', text: 'Hello, my name is lofivox.' },
  { name: 'a question', text: 'Can you hear me now?' },
  { name: 'a longer sentence', text: 'The quick brown fox jumps over the lazy dog, twice.' },
  { name: 'phoneme text', text: '/HEH3LOW, DHEH4R.', phonetic: true },
  { name: 'numbers and abbreviations read as words', text: 'Dr. Smith paid $42.50 on Jan. 5, 1999.' },
  { name: 'the letter rules alone', text: 'Dr. Smith paid $42.50 on Jan. 5, 1999.', rulesOnly: true },
  { name: 'stops and affricates', text: 'Stop it, Jack; the big cat chewed a good bone.' },
  {
    name: 'a changed voice',
    text: 'Speak slowly and low.',
    voice: { speed: 96, pitch: 88, mouth: 150, throat: 110 },
  },
  // Words the letter rules alone say wrong, which the pronouncing tables say as lofivox-cli does.
  { name: 'the pronouncing tables: brown and river', text: 'The brown dog swam across the river.' },
  { name: 'the pronouncing tables: general and released', text: 'The general released a statement.' },
  { name: 'the tagger: a homograph by its part of speech', text: 'They lead the way with a lead pipe.' },
  {
    name: 'a paragraph of several pieces',
    text: 'The north wind and the sun were disputing which was the stronger, when a traveler ' +
      'came along wrapped in a warm cloak. They agreed that the one who first succeeded in ' +
      'making the traveler take his cloak off should be considered stronger than the other.',
  },
];

// The clear voice: the same reading and timings, its own samples and track.
const ClearCases = [
  { name: 'a greeting', text: 'Hello, my name is lofivox.' },
  { name: 'phoneme text', text: '/HEH3LOW, DHEH4R.', phonetic: true },
  { name: 'the letter rules alone', text: 'Dr. Smith paid $42.50 on Jan. 5, 1999.', rulesOnly: true },
  {
    name: 'a pitch above the classic range',
    text: 'Speak up, please.',
    voice: { speed: 60, pitch: 10, mouth: 140, throat: 120 },
  },
  {
    name: 'a pitch below the classic range',
    text: 'Speak slowly and low.',
    voice: { speed: 96, pitch: 200, mouth: 110, throat: 150 },
  },
  { name: 'a paragraph of several pieces', text: Cases[Cases.length - 1].text },
];
// Decimals of each column of lofivox-cli -v clear --frames: chunk, sample, f0, f1..f6, b1..b3,
// fnz, av, avs, ah, af, a2..a6, ab.
const ClearFrameDecimals = [0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1];
const ClearScript = 'lofivox-clear.js';
const TablesScript = 'lofivox-tables.js';

let server;
let browser;
let page;
const timings = { classic: [], clear: [] }; // what the page measured, per voice
const requested = []; // every address the main page asked for

function requestsOf(file) {
  return requested.filter((url) => new URL(url).pathname === `/${file}`);
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH');
}

// lofivox-cli with no configuration of the user's: its dictionary file would change the reading.
const CliConfig = fs.mkdtempSync(path.join(os.tmpdir(), 'lofivox-web-config-'));
function cli(args) {
  return execFileSync(Cli, args, { maxBuffer: 64 << 20, stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, XDG_CONFIG_HOME: CliConfig } });
}

function cliVoiceArgs(voice) {
  return Object.entries(voice).flatMap(([name, value]) => [`--${name}`, String(value)]);
}

function cliArgs({ text, phonetic = false, voice = DefaultVoice, rulesOnly = false }) {
  return [...(phonetic ? ['--phonetic'] : []), ...(rulesOnly ? ['--rules-only'] : []),
    ...cliVoiceArgs(voice), '--', text];
}

// Everything the cli says about one text: the phoneme text, the WAV image, the timings and
// frame tables, and the names of the rendered entries of its trace (the processed list less
// its word gaps and phrase markers).
function cliOutputs(args) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lofivox-web-'));
  try {
    const [wav, timings, frames] = ['out.wav', 'timings.json', 'frames.csv'].map((f) => path.join(dir, f));
    cli(['-w', wav, '--timings', timings, '--frames', frames, ...args]);
    return {
      phonemes: cli(['-x', ...args]).toString().replace(/\n$/, ''),
      wave: fs.readFileSync(wav),
      timings: JSON.parse(fs.readFileSync(timings, 'utf8')).phonemes
        .map((t) => [t.name, t.stress, t.piece, t.startSample, t.endSample]),
      frames: fs.readFileSync(frames, 'utf8').trim().split('\n').slice(1)
        .flatMap((row) => row.split(',').map(Number)),
      entries: cli(['--trace', ...args]).toString().split('\n').filter((line) => line.trim())
        .map((line) => line.split(' '))
        .filter((fields) => Number(fields[1]) !== 0 && Number(fields[1]) !== PhraseMarker)
        .map((fields) => fields[4]),
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

async function setVoice(voice) {
  await page.evaluate((v) => {
    for (const [name, value] of Object.entries(v)) {
      const slider = document.getElementById(name);
      slider.value = String(value);
      slider.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }, voice);
}

async function chooseVoice(voiceName) {
  await page.check(`#voice-${voiceName}`);
  await page.waitForFunction((name) => window.lofivoxPage.engines[name] !== null &&
    !document.getElementById('speak').disabled, voiceName);
}

// Chooses the voice, types the text, sets the switches and sliders, presses Speak and
// downloads the WAV.
async function speakInPage({ text, phonetic = false, voice = DefaultVoice, rulesOnly = false,
  voiceName = 'classic' }) {
  await chooseVoice(voiceName);
  await page.fill('#text', text);
  await page.setChecked('#phonetic', phonetic);
  if (!phonetic) await page.setChecked('#reading', !rulesOnly);
  await setVoice(voice);
  await page.evaluate(() => { window.lofivoxPage.last = null; });
  await page.click('#speak');
  await page.waitForFunction(() => window.lofivoxPage.last !== null);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  const wave = fs.readFileSync(await download.path());
  // Let the audio clock report when the first sample was heard.
  await page.waitForFunction(() => window.lofivoxPage.last.clickToAudioMs !== null,
    null, { timeout: 2000 }).catch(() => {});
  return {
    wave,
    phonemes: await page.textContent('#phonemes'),
    spans: await page.locator('#timeline .ph').allTextContents(),
    problem: await page.locator('#problem').isVisible(),
    last: await page.evaluate(() => window.lofivoxPage.last),
    ...await page.evaluate(() => {
      const r = window.lofivoxPage.result;
      return {
        voiceName: r.voiceName,
        timings: r.timings.map((t) => [t.name, t.stress, t.piece, t.start, t.end]),
        frames: Array.from(r.frames),
        clearFrames: Array.from(r.clearFrames),
      };
    }),
  };
}

before(async () => {
  assert.ok(fs.existsSync(path.join(Site, 'lofivox.js')), `no built page in ${Site}`);
  assert.ok(fs.existsSync(Cli), `no lofivox-cli at ${Cli}`);
  fs.mkdirSync(Results, { recursive: true });
  server = await serve(Site);
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--disable-quic', '--no-first-run'],
  });
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1100, height: 900 } });
  page = await context.newPage();
  page.on('request', (request) => requested.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  await page.goto(server.url);
  await page.evaluate(() => window.lofivoxPage.ready.then(() => true));
  assert.deepEqual(errors, []);
  // The tables wait for the first English read with the reading stages.
  assert.deepEqual(requestsOf(TablesScript), []);
});

after(async () => {
  const line = (voiceName, key) => {
    const values = timings[voiceName].map((t) => t[key]).filter((v) => v !== null);
    if (!values.length) return `${voiceName} ${key} n/a`;
    const median = [...values].sort((a, b) => a - b)[values.length >> 1];
    return `${voiceName} ${key} ${values.map((v) => v.toFixed(1)).join(' ')} ms (median ${median.toFixed(1)})`;
  };
  const report = Object.keys(timings).filter((voiceName) => timings[voiceName].length)
    .flatMap((voiceName) => ['renderMs', 'clickToStartMs', 'clickToAudioMs'].map((key) => line(voiceName, key)));
  if (report.length) {
    fs.writeFileSync(path.join(Results, 'timing.txt'), `${report.join('\n')}\n`);
    console.log(report.join('\n'));
  }
  if (browser) await browser.close();
  if (server) await server.close();
  fs.rmSync(CliConfig, { recursive: true, force: true });
});

// One labelled span per rendered entry, in order: the name, then the stress digit if any;
// a part without a name ("*") carries the name of the entry it follows, marked with a prime.
function assertTimeline(spans, expected) {
  assert.equal(spans.length, expected.entries.length);
  let owner = '';
  spans.forEach((label, i) => {
    const [name, stress] = expected.timings[i];
    if (name !== '*') owner = name;
    const shownName = name === '*' ? `${owner}′` : name;
    assert.equal(label, stress ? `${shownName}${stress}` : shownName);
    assert.equal(name, expected.entries[i]);
  });
}

// ---- The page against the command line.

for (const c of Cases) {
  test(`page equals lofivox-cli: ${c.name}`, async () => {
    const shown = await speakInPage(c);
    timings.classic.push(shown.last);
    const expected = cliOutputs(cliArgs(c));

    assert.equal(shown.phonemes, expected.phonemes);
    assert.ok(shown.wave.length > 44, 'the page rendered no samples');
    assert.ok(shown.wave.equals(expected.wave),
      `WAV differs: page ${shown.wave.length} bytes, cli ${expected.wave.length} bytes`);
    assert.equal(shown.problem, false);
    assert.deepEqual(shown.timings, expected.timings);
    assert.deepEqual(shown.frames, expected.frames);
    assert.deepEqual(shown.clearFrames, []);
    assertTimeline(shown.spans, expected);
  });
}

// ---- The clear voice.

test('the tables\' script was loaded once, for the first English read', () => {
  assert.equal(requestsOf(TablesScript).length, 1);
});

test('the classic page loads the clear voice\'s script only when that voice is chosen', async () => {
  const clearRequests = () => requestsOf(ClearScript);
  assert.deepEqual(clearRequests(), []);
  assert.equal(await page.evaluate(() => typeof window.lofivoxClearEngine), 'undefined');
  assert.equal(await page.textContent('#format'), '8-bit');
  await chooseVoice('clear');
  assert.equal(clearRequests().length, 1);
  assert.equal(await page.textContent('#status'), 'The clear voice is ready.');
  assert.equal(await page.textContent('#format'), '16-bit');
  // Chosen again, it is not loaded again.
  await chooseVoice('classic');
  await chooseVoice('clear');
  assert.equal(clearRequests().length, 1);
});

for (const c of ClearCases) {
  test(`clear voice equals lofivox-cli -v clear: ${c.name}`, async () => {
    const shown = await speakInPage({ ...c, voiceName: 'clear' });
    timings.clear.push(shown.last);
    const expected = cliOutputs(['-v', 'clear', ...cliArgs(c)]);
    const classic = cliOutputs(cliArgs(c));

    assert.equal(shown.voiceName, 'clear');
    assert.equal(shown.phonemes, expected.phonemes);
    assert.equal(shown.wave.readUInt16LE(34), 16, 'not a 16-bit image');
    assert.ok(shown.wave.length > 44, 'the page rendered no samples');
    assert.ok(shown.wave.equals(expected.wave),
      `WAV differs: page ${shown.wave.length} bytes, cli ${expected.wave.length} bytes`);
    assert.equal(shown.problem, false);
    // The clear voice's own timeline, as the command line writes it: the classic voice's
    // entries in the same order, one after another from the first sample to the last.
    assert.deepEqual(shown.timings, expected.timings);
    assert.deepEqual(expected.timings.map(([name, stress, piece]) => [name, stress, piece]),
      classic.timings.map(([name, stress, piece]) => [name, stress, piece]));
    expected.timings.forEach(([, , , start, end], i) => {
      assert.equal(start, i === 0 ? 0 : expected.timings[i - 1][4], `entry ${i} starts where the one before ends`);
      assert.ok(end > start, `entry ${i} has samples`);
    });
    assert.equal(expected.timings.at(-1)[4], (expected.wave.length - 44) / 2);
    assertTimeline(shown.spans, expected);
    // The track equals --frames to the decimals it prints.
    const width = ClearFrameDecimals.length;
    assert.equal(shown.clearFrames.length, expected.frames.length);
    assert.ok(shown.clearFrames.length >= width, 'no track');
    shown.clearFrames.forEach((value, i) => {
      const slack = 0.5 * 10 ** -ClearFrameDecimals[i % width] + 1e-9;
      assert.ok(Math.abs(value - expected.frames[i]) <= slack,
        `row ${Math.floor(i / width)} column ${i % width}: page ${value}, cli ${expected.frames[i]}`);
    });
  });
}

test('the voice switch shows each voice\'s pitch range and its own track', async () => {
  await speakInPage({ text: 'Hello, my name is lofivox.', voiceName: 'clear' });
  assert.match(await page.textContent('#legend'), /F1.*F2.*F3.*f0/);
  await page.screenshot({ path: path.join(Results, 'clear.png'), fullPage: true });
  const pitch = () => page.evaluate(() => {
    const slider = document.getElementById('pitch');
    return [slider.min, slider.max, slider.value, document.getElementById('pitch-hint').textContent];
  });
  await setVoice({ pitch: 255 });
  assert.deepEqual(await pitch(), ['0', '255', '255', 'higher 0 · 255 lower']);
  // The classic voice holds the pitch to 40..90: the slider says what it will hear.
  await chooseVoice('classic');
  assert.deepEqual(await pitch(), ['40', '90', '90', 'higher 40 · 90 lower']);
  assert.equal(await page.textContent('#pitch-value'), '90');
  assert.equal(await page.textContent('#format'), '8-bit');
  await page.click('#defaults');
});

test('a clear voice script that does not load leaves the page on classic, with a message', async () => {
  const failures = [
    { name: 'the request fails', answer: (route) => route.abort() },
    {
      name: 'a script without the engine',
      answer: (route) => route.fulfill({ contentType: 'text/javascript', body: '/* nothing */\n' }),
    },
  ];
  for (const f of failures) {
    const other = await page.context().newPage();
    try {
      await other.route(`**/${ClearScript}`, f.answer);
      await other.goto(server.url);
      await other.evaluate(() => window.lofivoxPage.ready.then(() => true));
      // A click, not a check: the choice may fall back to classic before it could be seen.
      await other.click('#voice-clear');
      await other.waitForSelector('#status.problem');
      assert.match(await other.textContent('#status'),
        /^The clear voice did not load \(.+\); the classic voice speaks\.$/, f.name);
      assert.equal(await other.isChecked('#voice-classic'), true, f.name);
      assert.equal(await other.getAttribute('#pitch', 'max'), '90', f.name);
      assert.equal(await other.isDisabled('#speak'), false, f.name);
      await other.fill('#text', 'Hello.');
      await other.click('#speak');
      await other.waitForFunction(() => window.lofivoxPage.last !== null);
      assert.equal(await other.evaluate(() => window.lofivoxPage.result.voiceName), 'classic', f.name);
      // Chosen again once the script can be had, the voice loads.
      await other.unroute(`**/${ClearScript}`);
      await other.check('#voice-clear');
      await other.waitForFunction(() => window.lofivoxPage.engines.clear !== null);
      assert.equal(await other.textContent('#status'), 'The clear voice is ready.', f.name);
    } finally {
      await other.close();
    }
  }
});

test('the sounding phoneme is highlighted during playback', async () => {
  await speakInPage({ text: 'Can you hear me now?' });
  await page.waitForSelector('#timeline .ph.sounding', { timeout: 5000 });
  await page.screenshot({ path: path.join(Results, 'playing.png') });
});

test('the subtitle being spoken shows under the waveform, as lofivox-cli --subtitles has it', async () => {
  const text = Cases[Cases.length - 1].text;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'lofivox-web-'));
  let cues;
  try {
    cli(['-q', '--subtitles', path.join(dir, 'out.srt'), '--', text]);
    cues = fs.readFileSync(path.join(dir, 'out.srt'), 'utf8').trim().split('\n\n')
      .map((cue) => cue.split('\n').slice(2).join(' '));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  assert.ok(cues.length >= 3, `${cues.length} cues`);
  await page.fill('#text', text);
  await page.setChecked('#phonetic', false);
  await page.setChecked('#reading', true);
  await page.evaluate(() => { window.lofivoxPage.last = null; });
  await page.click('#speak');
  await page.waitForFunction(() => window.lofivoxPage.last !== null);
  // The first cue while the first words play, then another one.
  await page.waitForFunction(() => document.getElementById('subtitle').textContent !== '', null, { timeout: 5000 });
  assert.equal(await page.textContent('#subtitle'), cues[0]);
  await page.waitForFunction((first) => {
    const shown = document.getElementById('subtitle').textContent;
    return shown !== '' && shown !== first;
  }, cues[0], { timeout: 15000 });
  assert.ok(cues.includes(await page.textContent('#subtitle')));
  await page.screenshot({ path: path.join(Results, 'subtitle.png') });
  await page.click('#stop');
  assert.equal(await page.textContent('#subtitle'), '');
});

test('characters left out are told, as lofivox-cli warns of them', async () => {
  const text = 'Привет, naïve café 😀 ok';
  const shown = await speakInPage({ text });
  const said = spawnSync(Cli, ['-q', '--', text], { env: { ...process.env, XDG_CONFIG_HOME: CliConfig } })
    .stderr.toString().trim().split('\n').map((line) => line.replace(/^lofivox-cli: /, ''));
  assert.ok(said.length > 0);
  assert.equal(shown.problem, true);
  assert.equal(await page.textContent('#problem'), said.map((line) => `Note: ${line}.`).join(' '));
  assert.ok(shown.wave.equals(cliOutputs(cliArgs({ text })).wave));
});

test('screenshot of a spoken sentence', async () => {
  await speakInPage({ text: 'Hello, my name is lofivox. Can you hear me now?' });
  await page.waitForFunction(() => !document.querySelector('#timeline .ph.sounding'), null,
    { timeout: 10000 });
  await page.screenshot({ path: path.join(Results, 'page.png'), fullPage: true });
  if (process.env.LOFIVOX_SCREENSHOT === '1') {
    await page.screenshot({ path: path.join(__dirname, '..', 'screenshot.png'), fullPage: true });
  }
});

test('the page speaks opened as a local file', async () => {
  const local = await page.context().newPage();
  try {
    await local.goto(pathToFileURL(path.join(Site, 'index.html')).href);
    await local.evaluate(() => window.lofivoxPage.ready.then(() => true));
    await local.fill('#text', 'Can you hear me now?');
    await local.click('#speak');
    await local.waitForFunction(() => window.lofivoxPage.last !== null);
    assert.equal(await local.textContent('#phonemes'), cliOutputs(['--', 'Can you hear me now?']).phonemes);
    // The clear voice's script loads from the folder as well.
    await local.check('#voice-clear');
    await local.waitForFunction(() => window.lofivoxPage.engines.clear !== null &&
      !document.getElementById('speak').disabled);
    await local.evaluate(() => { window.lofivoxPage.last = null; });
    await local.click('#speak');
    await local.waitForFunction(() => window.lofivoxPage.last !== null);
    assert.equal(await local.evaluate(() => window.lofivoxPage.result.voiceName), 'clear');
  } finally {
    await local.close();
  }
});

test('the package\'s ES module speaks in Chromium as lofivox-cli does, loading its parts when first needed', async () => {
  const dist = await serve(Dist);
  const other = await page.context().newPage();
  const asked = [];
  other.on('request', (request) => {
    const file = new URL(request.url()).pathname;
    if (file !== '/favicon.ico') asked.push(file);
  });
  const text = 'The brown river released its general flow.';
  try {
    await other.goto(`${dist.url}blank`); // any address of the package's origin
    const rules = await other.evaluate(async (t) => {
      window.lofivox = await import('./lofivox.mjs');
      return window.lofivox.phonemes(t, { rulesOnly: true });
    }, text);
    assert.equal(rules, cli(['-x', '--rules-only', '--', text]).toString().replace(/\n$/, ''));
    // The letter rules need neither the tables nor the clear voice.
    assert.deepEqual(asked, ['/blank', '/lofivox.mjs']);
    const read = await other.evaluate(async (t) => {
      const speech = await window.lofivox.speak(t, { voice: 'clear' });
      return { phonemes: speech.phonemes, wav: Array.from(speech.wav) };
    }, text);
    const expected = cliOutputs(['-v', 'clear', '--', text]);
    assert.equal(read.phonemes, expected.phonemes);
    assert.ok(Buffer.from(read.wav).equals(expected.wave), 'WAV differs from lofivox-cli -v clear -w');
    assert.deepEqual(asked.slice(2).sort(), ['/lofivox-clear.mjs', '/lofivox-tables.js']);
  } finally {
    await other.close();
    await dist.close();
  }
});

// ---- The controls.

test('Stop ends a long text at once, and is enabled only while it plays', async () => {
  assert.equal(await page.isDisabled('#stop'), true);
  const long = Array(12).fill(Cases[Cases.length - 1].text).join(' ');
  await page.fill('#text', long);
  await page.setChecked('#phonetic', false);
  await setVoice(DefaultVoice);
  await page.click('#speak');
  await page.waitForSelector('#timeline .ph.sounding', { timeout: 5000 });
  assert.equal(await page.isDisabled('#stop'), false);
  const seconds = await page.evaluate(() => window.lofivoxPage.result.samples / 22050);
  assert.ok(seconds > 60, `the long text lasts ${seconds} s`);
  await page.click('#stop');
  assert.equal(await page.isDisabled('#stop'), true);
  assert.equal(await page.locator('#timeline .ph.sounding').count(), 0);
  assert.equal(await page.isVisible('#playhead'), false);
  // Nothing plays on: the highlight does not come back.
  await page.waitForTimeout(300);
  assert.equal(await page.locator('#timeline .ph.sounding').count(), 0);
  // The download still offers what was rendered.
  assert.equal(await page.getAttribute('#download', 'aria-disabled'), null);

  // Escape stops as well.
  await page.click('#speak');
  await page.waitForSelector('#timeline .ph.sounding', { timeout: 5000 });
  await page.keyboard.press('Escape');
  assert.equal(await page.isDisabled('#stop'), true);
  assert.equal(await page.locator('#timeline .ph.sounding').count(), 0);
});

test('the sliders hold only voice values that work, and every control has a hint', async () => {
  const ranges = await page.evaluate(() => ['speed', 'pitch', 'mouth', 'throat'].map((name) => {
    const slider = document.getElementById(name);
    slider.value = '0';
    const low = Number(slider.value);
    slider.value = '255';
    const high = Number(slider.value);
    return [name, slider.min, slider.max, low, high];
  }));
  assert.deepEqual(ranges, [
    ['speed', '1', '255', 1, 255],
    ['pitch', '40', '90', 40, 90],
    ['mouth', '0', '255', 0, 255],
    ['throat', '0', '255', 0, 255],
  ]);
  await page.click('#defaults');
  const hints = await page.evaluate(() => {
    const described = (el) => (el.getAttribute('aria-describedby') || '').split(' ').filter(Boolean)
      .map((id) => document.getElementById(id).textContent.trim()).join(' ');
    const hintOf = (el) => (el.closest('[title]') || el).getAttribute('title') || '';
    const controls = ['text', 'phonetic', 'voice-classic', 'voice-clear', 'speed', 'pitch', 'mouth',
      'throat', 'speak', 'stop', 'defaults', 'download'].map((id) => document.getElementById(id));
    return controls.map((el) => [el.id, hintOf(el).length > 0, described(el)]);
  });
  for (const [id, titled, description] of hints) {
    assert.ok(titled, `${id} has no title hint`);
    if (['speed', 'pitch', 'mouth', 'throat'].includes(id)) assert.ok(description, `${id} has no hint`);
  }
});

test('phoneme-text mode lists the phoneme names, and each one is accepted as phoneme text', async () => {
  await page.setChecked('#phonetic', false);
  assert.equal(await page.isVisible('#phoneme-names'), false);
  await page.setChecked('#phonetic', true);
  assert.equal(await page.isVisible('#phoneme-names'), true);
  await page.click('#phoneme-names summary');
  await page.waitForSelector('#name-groups button');
  const listed = await page.locator('#name-groups button').evaluateAll(
    (buttons) => buttons.map((b) => [b.dataset.name, b.title]));
  const names = listed.map(([name]) => name);
  for (const name of ['IY', 'AA', 'EY', 'CH', 'J', 'DH', '/H', 'NX', 'T', 'KX', 'UL', '.', '?']) {
    assert.ok(names.includes(name), `${name} is not listed`);
  }
  assert.equal(new Set(names).size, names.length, 'a name is listed twice');
  assert.ok(!names.includes('*') && !names.includes(''), 'a part without a name is listed');
  // Each name says what it sounds like.
  for (const [name, title] of listed) {
    assert.match(title, new RegExp(`^${name.replace(/[.?/]/g, '\\$&')}: \\S`), `${name} has no example`);
  }
  // Every listed name (the pauses apart) is phoneme text lofivox-cli accepts.
  const sounds = names.filter((n) => !['.', '?', ',', '-'].includes(n));
  for (let at = 0; at < sounds.length; at += 16) {
    const text = sounds.slice(at, at + 16).join(' ');
    assert.ok(cliOutputs(['--phonetic', '--', text]).wave.length > 44, text);
  }

  await page.screenshot({ path: path.join(Results, 'names.png'), fullPage: true });

  // A click on a name adds it at the cursor.
  await page.fill('#text', 'HEH');
  await page.focus('#text');
  await page.press('#text', 'End');
  await page.click('#name-groups button[data-name="LX"]');
  assert.equal(await page.inputValue('#text'), 'HEHLX');
  await page.setChecked('#phonetic', false);
});

test('nothing spoken: a clear message and no download', async () => {
  const cases = [
    { name: 'refused phoneme text', text: 'QQ#', phonetic: true, says: /refused at character 3/ },
    { name: 'empty text', text: '', phonetic: false, says: /the text is empty/ },
  ];
  for (const c of cases) {
    // Something spoken first, so that an old download is on offer.
    await speakInPage({ text: 'Hello.' });
    await page.fill('#text', c.text);
    await page.setChecked('#phonetic', c.phonetic);
    await page.evaluate(() => { window.lofivoxPage.last = null; });
    await page.click('#speak');
    await page.waitForFunction(() => window.lofivoxPage.last !== null);
    const status = await page.textContent('#status');
    assert.match(status, /^Nothing could be spoken: /, c.name);
    assert.match(status, c.says, c.name);
    assert.equal(await page.getAttribute('#download', 'aria-disabled'), 'true', c.name);
    assert.equal(await page.getAttribute('#download', 'href'), null, c.name);
    assert.equal(await page.isDisabled('#stop'), true, c.name);
    assert.equal(await page.locator('#status.problem').count(), 1, c.name);
  }
  await page.setChecked('#phonetic', false);
  // Speaking again offers the new image.
  const shown = await speakInPage({ text: 'Hello again.' });
  assert.ok(shown.wave.equals(cliOutputs(['--', 'Hello again.']).wave));
  assert.equal(await page.locator('#status.problem').count(), 0);
});

// ---- The C functions at their boundary.

test('the C functions refuse buffers outside memory and bad voice bytes', async () => {
  const r = await page.evaluate(() => {
    const m = window.lofivoxPage.engine;
    const size = m.HEAPU8.length;
    const text = m._malloc(8);
    m.HEAPU8.set([72, 73, 46], text); // "HI."
    const out = {
      beyond: m._lofivox_render(size + 16, 4, 0, 72, 64, 128, 128),
      straddling: m._lofivox_render(size - 2, 4, 0, 72, 64, 128, 128),
      wrapping: m._lofivox_render(text, 0xffffffff, 0, 72, 64, 128, 128),
      nullText: m._lofivox_render(0, 0, 0, 72, 64, 128, 128),
      voiceHigh: m._lofivox_render(text, 3, 0, 256, 64, 128, 128),
      voiceLow: m._lofivox_render(text, 3, 0, 72, 64, 128, -1),
      speedZero: m._lofivox_render(text, 3, 0, 0, 64, 128, 128),
      sizeAfterRefusal: m._lofivox_output_size(0),
      unknownVoice: m._lofivox_render(text, 3, 0, 72, 64, 128, 128, 0, 2),
      // This script has the classic voice alone, and says so.
      clearVoice: m._lofivox_render(text, 3, 0, 72, 64, 128, 128, 0, 1),
      clearVoiceSays: (() => {
        const n = m._lofivox_output_size(4);
        const at = m._malloc(n);
        m._lofivox_copy_output(4, at, n);
        const said = new TextDecoder().decode(m.HEAPU8.slice(at, at + n));
        m._free(at);
        return said;
      })(),
      good: m._lofivox_render(text, 3, 0, 72, 64, 128, 128),
      waveSize: m._lofivox_output_size(0),
      unknownOutput: [m._lofivox_output_size(99), m._lofivox_output_size(-1),
        m._lofivox_copy_output(99, text, 8)],
      copyBeyond: m._lofivox_copy_output(0, size - 4, 8),
      copyNull: m._lofivox_copy_output(0, 0, 8),
    };
    // A short destination gets exactly its capacity, and the byte after it stays.
    const buffer = m._malloc(16);
    m.HEAPU8.fill(0xaa, buffer, buffer + 16);
    out.copyShort = m._lofivox_copy_output(0, buffer, 4);
    out.copied = Array.from(m.HEAPU8.slice(buffer, buffer + 5));
    m._free(buffer);
    m._free(text);
    return out;
  });
  assert.deepEqual(
    [r.beyond, r.straddling, r.wrapping, r.nullText, r.voiceHigh, r.voiceLow, r.speedZero],
    [2, 2, 2, 2, 2, 2, 2]);
  assert.equal(r.sizeAfterRefusal, 0);
  assert.equal(r.unknownVoice, 2);
  assert.equal(r.clearVoice, 1);
  assert.equal(r.clearVoiceSays, 'the clear voice is not in this build');
  assert.ok(r.good === 0 || r.good === 1);
  assert.ok(r.waveSize >= 44);
  assert.deepEqual(r.unknownOutput, [0, 0, 0]);
  assert.equal(r.copyBeyond, 0);
  assert.equal(r.copyNull, 0);
  assert.equal(r.copyShort, 4);
  assert.deepEqual(r.copied, [0x52, 0x49, 0x46, 0x46, 0xaa]); // "RIFF", then untouched
});
