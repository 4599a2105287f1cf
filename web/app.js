// The page: reads the controls, renders through the package (lofivox.js, its classic script),
// plays the WAV image with Web Audio and draws the waveform, the phoneme timeline with the
// subtitle being spoken under it and the frame tracks. The package loads the clear voice's
// engine (lofivox-clear.js) the first time that voice is chosen, and the pronouncing tables
// (lofivox-tables.js) the first time English is read with the reading stages.
'use strict';

(function () {
  const FrameFields = 10; // chunk frame pitch f1 f2 f3 a1 a2 a3 noise
  // chunk sample f0 f1 f2 f3 f4 f5 f6 b1 b2 b3 fnz av avs ah af a2 a3 a4 a5 a6 ab
  const ClearFrameFields = 23;
  const ClearField = { chunk: 0, sample: 1, f0: 2, f1: 3, f2: 4, f3: 5 };
  // What each voice makes and the pitch bytes it reads (include/lofivox/lofivox.h: the classic
  // voice holds the pitch to 40..90, the clear voice scales the whole byte range).
  const Voices = {
    classic: {
      format: '8-bit', hint: '8-bit, the classic voice', pitch: [40, 90],
      pitchHint: 'higher 40 · 90 lower',
      pitchTitle: 'Glottal period: larger is lower; the classic voice holds it to 40 (a high voice) .. 90 (a low one); 64 is the default',
    },
    clear: {
      format: '16-bit', hint: '16-bit, the clear voice', pitch: [0, 255],
      pitchHint: 'higher 0 · 255 lower',
      pitchTitle: 'Pitch byte: larger is lower; the clear voice takes every value, 0 about 325 Hz, 50 about 215 Hz, 64 (the default) about 118 Hz, 86 about 68 Hz, 255 about 60 Hz',
    },
  };
  const DefaultVoice = { speed: 72, pitch: 64, mouth: 128, throat: 128 };
  const VoiceNames = Object.keys(DefaultVoice);
  const PixelsPerSecond = 170; // the least timeline scale: longer utterances scroll
  // Flags of the inventory rows (phonemes/PhonemeTable.h).
  const Flag = { Vowel: 0x80, Consonant: 0x40, Diphthong: 0x10, Stop: 0x02, Punctuation: 0x01 };
  const SyllabicNames = ['UL', 'UM', 'UN']; // vowel plus L, M or N in one name
  // What each name sounds like, as the README's table of phoneme text has it.
  const AsIn = {
    IY: 'beet', IH: 'bit', EH: 'bet', AE: 'bat', AA: 'hot', AH: 'but', AO: 'bought', UH: 'book',
    AX: 'about', IX: 'roses', ER: 'bird', UX: 'new (after T, D, N, S, Z, TH, DH)', OH: 'open',
    RX: 'car (R after a vowel)', LX: 'bell (L after a vowel)', WX: 'the glide in bow',
    YX: 'the glide in boy', WH: 'which', R: 'red', L: 'let', W: 'wet', Y: 'yes', M: 'man',
    N: 'no', NX: 'sing', DX: 'butter (a flap)', Q: 'uh-oh (glottal stop)', S: 'sit', SH: 'she',
    F: 'fan', TH: 'thin', '/H': 'hat', '/X': 'loch', Z: 'zoo', ZH: 'measure', V: 'van',
    DH: 'this', CH: 'church', J: 'judge', EY: 'bait', AY: 'bite', OY: 'boy', AW: 'bout',
    OW: 'boat', UW: 'boot', B: 'bat', D: 'dog', G: 'geese', GX: 'got', P: 'pet', T: 'top',
    K: 'kit', KX: 'cot', UL: 'bottle', UM: 'rhythm', UN: 'button',
    '.': 'pause, voice falls', '?': 'pause, voice rises', ',': 'pause', '-': 'short pause',
  };

  const $ = (id) => document.getElementById(id);
  // engine is the classic voice's module (for the tests of its C functions); engines tells which
  // voices are loaded.
  const page = { engine: null, engines: { classic: null, clear: null }, clearLoading: null,
    voiceName: 'classic', last: null, result: null, inventory: [],
    tables: { classic: false, clear: false } };
  window.lofivoxPage = page;

  // Made with the page, so that a click need not wait for it; browsers hold it suspended
  // until the first gesture, and Speak resumes it.
  const audio = new AudioContext({ latencyHint: 0 });
  let playing = null; // { source, startTime, samples, index }
  let waveUrl = null;

  // ---- The engine.

  // Renders through the package: the speech, as the page shows it, or an Error whose message
  // says why nothing could be spoken.
  async function render(text, phonetic, voice, rulesOnly, voiceName = 'classic') {
    const options = { voice: voiceName, voiceBytes: voice, frames: true };
    if (phonetic) options.phonetic = true;
    if (rulesOnly) options.rulesOnly = true;
    let speech;
    let error = '';
    try {
      speech = await lofivox.speak(text, options);
    } catch (problem) {
      if (!(problem instanceof lofivox.LofivoxError) || !problem.speech) throw problem;
      speech = problem.speech; // a text spoken in part, or not at all
      error = problem.message;
    }
    return {
      voiceName,
      wave: speech.wav,
      phonemes: speech.phonemes,
      timings: speech.timings.map((t) => ({ name: t.name, phoneme: t.phoneme, stress: t.stress,
        piece: t.piece, start: t.startSample, end: t.endSample })),
      frames: speech.frames,
      clearFrames: speech.clearFrames,
      error,
      warnings: speech.warnings,
      cues: cuesOf(speech.subtitles('vtt')),
    };
  }
  page.render = render;

  // The cues of WebVTT subtitles: { start, end } in seconds and the text on one line.
  function cuesOf(vtt) {
    const seconds = (stamp) => {
      const [h, m, s] = stamp.split(':');
      return Number(h) * 3600 + Number(m) * 60 + Number(s);
    };
    const cues = [];
    for (const block of vtt.split('\n\n')) {
      const lines = block.split('\n');
      const at = lines.findIndex((line) => line.includes(' --> '));
      if (at < 0) continue;
      const [from, to] = lines[at].split(' --> ');
      const text = lines.slice(at + 1).join(' ')
        .replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
      cues.push({ start: seconds(from), end: seconds(to), text });
    }
    return cues;
  }

  // ---- The WAV image.

  // The rate and samples of a mono RIFF/WAVE image, found by walking its chunks: `levels`
  // holds each sample as -1..1, from 8-bit unsigned (the classic voice) or 16-bit signed
  // little-endian samples (the clear voice).
  function readWave(wave) {
    const view = new DataView(wave.buffer, wave.byteOffset, wave.byteLength);
    const tag = (at) => String.fromCharCode(wave[at], wave[at + 1], wave[at + 2], wave[at + 3]);
    if (wave.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') throw new Error('not a WAV image');
    let rate = 0;
    let bits = 0;
    let data = null;
    for (let at = 12; at + 8 <= wave.length;) {
      const size = view.getUint32(at + 4, true);
      const body = at + 8;
      if (tag(at) === 'fmt ' && body + 16 <= wave.length) {
        rate = view.getUint32(body + 4, true);
        bits = view.getUint16(body + 14, true);
      }
      if (tag(at) === 'data') data = { at: body, size: Math.min(wave.length - body, size) };
      at = body + size + (size & 1);
    }
    if (!rate || !data) throw new Error('a WAV image without format or data');
    if (bits !== 8 && bits !== 16) throw new Error(`a WAV image of ${bits}-bit samples`);
    const count = bits === 8 ? data.size : data.size >> 1;
    const levels = new Float32Array(count);
    if (bits === 8) {
      for (let i = 0; i < count; ++i) levels[i] = (wave[data.at + i] - 128) / 128;
    } else {
      for (let i = 0; i < count; ++i) levels[i] = view.getInt16(data.at + 2 * i, true) / 32768;
    }
    return { rate, bits, levels };
  }

  function audioBufferOf(sound) {
    const buffer = audio.createBuffer(1, Math.max(1, sound.levels.length), sound.rate);
    buffer.copyToChannel(sound.levels, 0);
    return buffer;
  }

  // ---- Playback and the sounding phoneme.

  function stop() {
    $('stop').disabled = true;
    if (!playing) return;
    playing.source.onended = null;
    try { playing.source.stop(); } catch (e) { /* never started */ }
    playing = null;
    showSounding(-1);
    $('subtitle').textContent = '';
    $('playhead').hidden = true;
  }

  // The subtitle being spoken, under the waveform: the cue whose time holds `second`.
  function showCue(second) {
    const cue = page.result.cues.find((c) => c.start <= second && second < c.end);
    const text = cue ? cue.text : '';
    if ($('subtitle').textContent !== text) $('subtitle').textContent = text;
  }

  function showSounding(index) {
    const spans = $('timeline').children;
    const old = $('timeline').querySelector('.sounding');
    if (old && old !== spans[index]) old.classList.remove('sounding');
    if (index >= 0 && spans[index]) spans[index].classList.add('sounding');
  }

  function follow() {
    if (!playing) return;
    const { timings, samples } = page.result;
    // The audio clock less the output latency tells which sample is being heard now.
    const latency = audio.outputLatency || audio.baseLatency || 0;
    const at = (audio.currentTime - latency - playing.startTime) * playing.rate;
    let index = -1;
    if (at >= 0) {
      let k = Math.max(0, playing.index);
      if (k < timings.length && timings[k].start > at) k = 0;
      while (k < timings.length && timings[k].end <= at) ++k;
      if (k < timings.length && timings[k].start <= at) index = k;
      playing.index = k;
    }
    showSounding(index);
    showCue(at / playing.rate);
    const playhead = $('playhead');
    playhead.hidden = at < 0 || at > samples;
    playhead.style.left = `${(Math.max(0, at) / Math.max(1, samples)) * 100}%`;
    requestAnimationFrame(follow);
  }

  // Tells when the first sample is heard, in the clock of performance.now(), once the audio
  // clock runs; the click's own timestamp uses the same clock.
  function whenHeard(startTime) {
    return new Promise((resolve) => {
      let tries = 0;
      const look = () => {
        const stamp = audio.getOutputTimestamp ? audio.getOutputTimestamp() : null;
        if (audio.state === 'running' && stamp && stamp.contextTime > 0) {
          resolve(stamp.performanceTime + (startTime - stamp.contextTime) * 1000);
        } else if (++tries < 100) {
          setTimeout(look, 5);
        } else {
          resolve(null);
        }
      };
      look();
    });
  }

  // ---- Speaking.

  function voice() {
    const v = {};
    for (const name of VoiceNames) v[name] = Number($(name).value);
    return v;
  }

  async function speak(event) {
    const clickAt = event && event.timeStamp ? event.timeStamp : performance.now();
    if (!page.engines[page.voiceName]) return; // the clear voice is still loading
    if (audio.state !== 'running') audio.resume();
    stop();

    const phonetic = $('phonetic').checked;
    const rulesOnly = !$('reading').checked;
    let result;
    let renderFrom;
    try {
      // The first English read with the reading stages waits for the pronouncing tables.
      const options = { voice: page.voiceName, phonetic, rulesOnly };
      if (!phonetic && !rulesOnly && !page.tables[page.voiceName]) {
        setStatus('Loading the pronouncing tables…', false);
        await lofivox.prepare(options);
        page.tables[page.voiceName] = true;
      }
      renderFrom = performance.now();
      result = await render($('text').value, phonetic, voice(), rulesOnly, page.voiceName);
    } catch (error) {
      setDownload(null);
      setStatus(`Not spoken: ${error.message}`, true);
      return;
    }
    const renderMs = performance.now() - renderFrom;
    result.sound = readWave(result.wave);
    result.samples = result.sound.levels.length;
    page.result = result;

    if (result.samples === 0) {
      // Nothing to play or save: say why, and leave no download of an empty image.
      show(result);
      const why = result.error ||
        ($('text').value.trim() ? 'the text has nothing that sounds' : 'the text is empty');
      setStatus(`Nothing could be spoken: ${why}.`, true);
      page.last = { renderMs, clickToStartMs: null, clickToAudioMs: null, samples: 0,
        timings: result.timings.length };
      return;
    }

    const source = audio.createBufferSource();
    source.buffer = audioBufferOf(result.sound);
    source.connect(audio.destination);
    const startTime = audio.currentTime;
    source.start(startTime);
    const startedAt = performance.now();
    playing = { source, startTime, rate: source.buffer.sampleRate, index: 0 };
    source.onended = () => { if (playing && playing.source === source) stop(); };
    $('stop').disabled = false;

    show(result);
    requestAnimationFrame(follow);

    const seconds = result.samples / source.buffer.sampleRate;
    const pieces = result.phonemes ? result.phonemes.split('\n').length : 0;
    setStatus(`${seconds.toFixed(2)} s of speech rendered in ${renderMs.toFixed(1)} ms · ` +
      `${pieces} ${pieces === 1 ? 'piece' : 'pieces'} · ${result.timings.length} phonemes · ` +
      `${result.voiceName} voice`, false);

    page.last = {
      renderMs,
      clickToStartMs: startedAt - clickAt, // until the source was started
      clickToAudioMs: null, // until the first sample reaches the output, where it can be told
      samples: result.samples,
      timings: result.timings.length,
    };
    const heardAt = await whenHeard(startTime);
    if (heardAt !== null) page.last.clickToAudioMs = Math.max(0, heardAt - clickAt);
  }

  function setStatus(text, problem) {
    $('status').textContent = text;
    $('status').classList.toggle('problem', problem);
  }

  // ---- Showing a result.

  function show(result) {
    $('result').hidden = false;
    $('phonemes').textContent = result.phonemes;
    // What the reading left out or cut, as lofivox-cli warns of it.
    const notes = result.error ? [result.error] : result.warnings;
    $('problem').hidden = notes.length === 0;
    $('problem').textContent = notes.map((note) => `Note: ${note}.`).join(' ');

    setDownload(result.samples > 0 ? result.wave : null, result.voiceName);

    layoutTrack(result);
    fillTimeline(result);
    drawWave(result);
    drawFormants(result);
  }

  // Offers the WAV image for download, or, without one, disables the link.
  function setDownload(wave, voiceName) {
    if (waveUrl) URL.revokeObjectURL(waveUrl);
    waveUrl = wave ? URL.createObjectURL(new Blob([wave], { type: 'audio/wav' })) : null;
    const link = $('download');
    if (waveUrl) {
      link.href = waveUrl;
      link.download = voiceName === 'clear' ? 'lofivox-clear.wav' : 'lofivox.wav';
      link.removeAttribute('aria-disabled');
    } else {
      link.removeAttribute('href');
      link.setAttribute('aria-disabled', 'true');
    }
    link.classList.toggle('disabled', !waveUrl);
  }

  function layoutTrack(result) {
    const room = $('scroller').clientWidth;
    const wanted = Math.ceil((result.samples / 22050) * PixelsPerSecond);
    $('track').style.width = `${Math.max(room, wanted)}px`;
  }

  function fillTimeline(result) {
    const timeline = $('timeline');
    timeline.textContent = '';
    const total = Math.max(1, result.samples);
    result.timings.forEach((t, i) => {
      const span = document.createElement('span');
      // A part without a name of its own (a stop's closure and release, the second part of
      // CH or J) is labelled with the phoneme it belongs to, marked as a part.
      const row = page.inventory[t.phoneme];
      const owner = t.name === '*' && row && row.owner ? row.owner : '';
      span.className = `ph ${i % 2 ? 'low' : 'high'}${t.stress ? ' stressed' : ''}${owner ? ' part' : ''}`;
      span.style.left = `${(t.start / total) * 100}%`;
      span.style.width = `${((t.end - t.start) / total) * 100}%`;
      span.textContent = owner ? `${owner}′` : t.name;
      if (t.stress) {
        const digit = document.createElement('sup');
        digit.textContent = t.stress;
        span.appendChild(digit);
      }
      const ms = (s) => ((s / 22050) * 1000).toFixed(0);
      const what = owner ? `part of ${owner}` : `${t.name}${t.stress ? ` stress ${t.stress}` : ''}`;
      span.title = `${what}, ${ms(t.start)}–${ms(t.end)} ms`;
      timeline.appendChild(span);
    });
  }

  function sizeCanvas(canvas) {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.parentElement.clientWidth;
    const height = Number(canvas.getAttribute('height'));
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    const g = canvas.getContext('2d');
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    return { g, width, height };
  }

  function css(name) {
    return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  }

  function drawWave(result) {
    const { g, width, height } = sizeCanvas($('wave'));
    const { levels } = result.sound;
    const total = Math.max(1, levels.length);
    g.clearRect(0, 0, width, height);

    // Alternate phonemes get a faint band, so the waveform reads against the timeline.
    g.fillStyle = css('--band');
    result.timings.forEach((t, i) => {
      if (i % 2) g.fillRect((t.start / total) * width, 0, ((t.end - t.start) / total) * width, height);
    });
    g.strokeStyle = css('--grid');
    g.beginPath();
    g.moveTo(0, height / 2 + 0.5);
    g.lineTo(width, height / 2 + 0.5);
    g.stroke();

    // One vertical stroke per pixel column, from the column's lowest to its highest sample.
    g.fillStyle = css('--wave');
    const y = (level) => height / 2 - Math.max(-1, Math.min(1, level)) * (height / 2);
    for (let x = 0; x < width; ++x) {
      const from = Math.floor((x / width) * levels.length);
      const to = Math.max(from + 1, Math.floor(((x + 1) / width) * levels.length));
      let low = 1;
      let high = -1;
      for (let i = from; i < to && i < levels.length; ++i) {
        if (levels[i] < low) low = levels[i];
        if (levels[i] > high) high = levels[i];
      }
      if (low > high) continue;
      g.fillRect(x, y(high), 1, Math.max(1, y(low) - y(high)));
    }
  }

  function drawFormants(result) {
    showLegend(result.voiceName);
    if (result.voiceName === 'clear') {
      drawClearTrack(result);
      return;
    }
    const { g, width, height } = sizeCanvas($('formants'));
    const rows = result.frames.length / FrameFields;
    const left = 34;
    const bottom = 18;
    const plotW = width - left - 8;
    const plotH = height - bottom - 6;
    const x = (i) => left + (rows > 1 ? (i / (rows - 1)) * plotW : 0);
    const y = (v) => 6 + plotH - (v / 255) * plotH;
    g.clearRect(0, 0, width, height);

    g.font = '11px system-ui, sans-serif';
    g.fillStyle = css('--muted');
    g.strokeStyle = css('--grid');
    g.lineWidth = 1;
    for (const v of [0, 64, 128, 192, 255]) {
      g.beginPath();
      g.moveTo(left, Math.round(y(v)) + 0.5);
      g.lineTo(left + plotW, Math.round(y(v)) + 0.5);
      g.stroke();
      g.textAlign = 'right';
      g.fillText(String(v), left - 6, y(v) + 4);
    }
    g.textAlign = 'left';
    g.fillText(`frame 0`, left, height - 4);
    g.textAlign = 'right';
    g.fillText(`${Math.max(0, rows - 1)}`, left + plotW, height - 4);
    if (rows === 0) return;

    // Chunk boundaries, where the renderer started afresh.
    g.strokeStyle = css('--chunk');
    g.setLineDash([3, 4]);
    for (let i = 1; i < rows; ++i) {
      if (result.frames[i * FrameFields] !== result.frames[(i - 1) * FrameFields]) {
        g.beginPath();
        g.moveTo(Math.round(x(i)) + 0.5, 6);
        g.lineTo(Math.round(x(i)) + 0.5, 6 + plotH);
        g.stroke();
      }
    }

    const track = (field, color, dash) => {
      g.strokeStyle = color;
      g.lineWidth = 1.6;
      g.setLineDash(dash);
      g.beginPath();
      for (let i = 0; i < rows; ++i) {
        const v = result.frames[i * FrameFields + field];
        if (i === 0) g.moveTo(x(i), y(v));
        else g.lineTo(x(i), y(v));
      }
      g.stroke();
    };
    track(2, css('--pitch'), [4, 3]);
    track(3, css('--f1'), []);
    track(4, css('--f2'), []);
    track(5, css('--f3'), []);
    g.setLineDash([]);
  }

  // The clear voice's track, one point per update at its sample: F1-F3 on a scale of Hz at the
  // left, f0 on its own scale at the right (a tenth of the formants' range would flatten it).
  function drawClearTrack(result) {
    const { g, width, height } = sizeCanvas($('formants'));
    const track = result.clearFrames;
    const rows = track.length / ClearFrameFields;
    const at = (i, field) => track[i * ClearFrameFields + field];
    const left = 44;
    const right = 40;
    const bottom = 18;
    const plotW = width - left - right;
    const plotH = height - bottom - 6;
    const roundUp = (v, step) => Math.ceil(v / step) * step;
    let topF = 1000;
    let topF0 = 100;
    for (let i = 0; i < rows; ++i) {
      topF = Math.max(topF, at(i, ClearField.f3));
      topF0 = Math.max(topF0, at(i, ClearField.f0));
    }
    topF = roundUp(topF, 1000);
    topF0 = roundUp(topF0, 100);
    const total = Math.max(1, result.samples);
    const x = (i) => left + (at(i, ClearField.sample) / total) * plotW;
    const y = (v, top) => 6 + plotH - (Math.min(v, top) / top) * plotH;
    g.clearRect(0, 0, width, height);

    g.font = '11px system-ui, sans-serif';
    g.fillStyle = css('--muted');
    g.strokeStyle = css('--grid');
    g.lineWidth = 1;
    for (let k = 0; k <= 4; ++k) {
      const v = (topF * k) / 4;
      const line = Math.round(y(v, topF)) + 0.5;
      g.beginPath();
      g.moveTo(left, line);
      g.lineTo(left + plotW, line);
      g.stroke();
      g.textAlign = 'right';
      g.fillText(String(v), left - 6, y(v, topF) + 4);
      g.textAlign = 'left';
      g.fillText(String((topF0 * k) / 4), left + plotW + 6, y(v, topF) + 4);
    }
    g.textAlign = 'left';
    g.fillText('Hz   0 s', left - 40, height - 4);
    g.textAlign = 'right';
    g.fillText(`${(result.samples / 22050).toFixed(2)} s   f0 Hz`, left + plotW + right, height - 4);
    if (rows === 0) return;

    // Chunk boundaries, where the classic engine under the voice started afresh.
    g.strokeStyle = css('--chunk');
    g.setLineDash([3, 4]);
    for (let i = 1; i < rows; ++i) {
      if (at(i, ClearField.chunk) !== at(i - 1, ClearField.chunk)) {
        g.beginPath();
        g.moveTo(Math.round(x(i)) + 0.5, 6);
        g.lineTo(Math.round(x(i)) + 0.5, 6 + plotH);
        g.stroke();
      }
    }

    const line = (field, top, color, dash) => {
      g.strokeStyle = color;
      g.lineWidth = 1.6;
      g.setLineDash(dash);
      g.beginPath();
      for (let i = 0; i < rows; ++i) {
        if (i === 0) g.moveTo(x(i), y(at(i, field), top));
        else g.lineTo(x(i), y(at(i, field), top));
      }
      g.stroke();
    };
    line(ClearField.f0, topF0, css('--pitch'), [4, 3]);
    line(ClearField.f1, topF, css('--f1'), []);
    line(ClearField.f2, topF, css('--f2'), []);
    line(ClearField.f3, topF, css('--f3'), []);
    g.setLineDash([]);
  }

  // The legend names what the plot of the voice shows.
  function showLegend(voiceName) {
    const legend = $('legend');
    if (legend.dataset.voice === voiceName) return;
    legend.dataset.voice = voiceName;
    const items = voiceName === 'clear'
      ? [['f1', 'F1'], ['f2', 'F2'], ['f3', 'F3 (Hz, left)'], ['pitch', 'f0 (Hz, right)']]
      : [['f1', 'f1'], ['f2', 'f2'], ['f3', 'f3'], ['pitch', 'pitch period']];
    legend.textContent = '';
    for (const [kind, label] of items) {
      const mark = document.createElement('i');
      mark.className = kind;
      legend.append(mark, label, ' ');
    }
  }

  // ---- The voices.

  // Loads the clear voice's engine once; a failed load may be tried again by choosing the
  // voice again.
  function loadClearVoice() {
    if (page.engines.clear) return Promise.resolve(page.engines.clear);
    if (page.clearLoading) return page.clearLoading;
    page.clearLoading = lofivox.prepare({ voice: 'clear', phonetic: true }).then(async () => {
      // Compiled at its first call, as the classic engine.
      await render('Ready.', false, DefaultVoice, true, 'clear');
      page.engines.clear = true;
      return true;
    }).finally(() => { page.clearLoading = null; });
    return page.clearLoading;
  }

  // Shows the controls of a voice: the format it makes and the pitch range it reads.
  function showVoice(voiceName) {
    const v = Voices[voiceName];
    $(`voice-${voiceName}`).checked = true;
    $('format').textContent = v.format;
    $('voice-hint').textContent = v.hint;
    const pitch = $('pitch');
    [pitch.min, pitch.max] = v.pitch.map(String);
    pitch.value = String(Math.min(v.pitch[1], Math.max(v.pitch[0], Number(pitch.value))));
    $('pitch-hint').textContent = v.pitchHint;
    $('pitch-slider').title = v.pitchTitle;
    syncOutputs();
  }

  // Speak waits for the chosen voice's engine.
  function updateSpeak() {
    $('speak').disabled = !page.engines[page.voiceName];
  }

  async function chooseVoice(voiceName) {
    page.voiceName = voiceName;
    showVoice(voiceName);
    updateSpeak();
    if (page.engines[voiceName] || voiceName !== 'clear') return;
    setStatus('Loading the clear voice…', false);
    try {
      await loadClearVoice();
    } catch (error) {
      if (page.voiceName === 'clear') {
        page.voiceName = 'classic';
        showVoice('classic');
      }
      updateSpeak();
      setStatus(`The clear voice did not load (${error.message}); the classic voice speaks.`, true);
      return;
    }
    updateSpeak();
    // Unless the classic voice was chosen again meanwhile.
    if (page.voiceName === 'clear') setStatus('The clear voice is ready.', false);
  }

  // ---- Controls.

  function syncOutputs() {
    for (const name of VoiceNames) $(`${name}-value`).textContent = $(name).value;
  }

  function syncMode() {
    const phonetic = $('phonetic').checked;
    $('mode-hint').textContent = phonetic
      ? 'Phoneme text, one piece per line: the names are listed below'
      : $('reading').checked
        ? 'English, read as a careful reader says it, then translated'
        : 'English, translated by the rules alone';
    $('reading').disabled = phonetic;
    $('phoneme-names').hidden = !phonetic;
  }

  // ---- The list of phoneme names.

  function nameGroups() {
    const named = page.inventory.filter((r) => r.name && r.name !== ' ');
    const is = (r, flag) => (r.classFlags & flag) !== 0;
    const syllabic = (r) => SyllabicNames.includes(r.name);
    return [
      ['Vowels', named.filter((r) => is(r, Flag.Vowel) && !is(r, Flag.Diphthong) &&
        !is(r, Flag.Consonant) && !syllabic(r))],
      ['Diphthongs', named.filter((r) => is(r, Flag.Diphthong))],
      ['Consonants', named.filter((r) => is(r, Flag.Consonant) && !is(r, Flag.Stop) && !syllabic(r))],
      ['Stops', named.filter((r) => is(r, Flag.Stop))],
      ['Syllabic', named.filter(syllabic)],
      ['Pauses', named.filter((r) => (r.mannerFlags & Flag.Punctuation) !== 0)],
    ];
  }

  function fillNameList() {
    const groups = $('name-groups');
    if (groups.childElementCount) return;
    for (const [title, rows] of nameGroups()) {
      if (!rows.length) continue;
      const group = document.createElement('div');
      group.className = 'name-group';
      const heading = document.createElement('h3');
      heading.textContent = title;
      const names = document.createElement('div');
      group.append(heading, names);
      for (const r of rows) {
        const button = document.createElement('button');
        button.type = 'button';
        button.textContent = r.name;
        button.dataset.name = r.name;
        const example = AsIn[r.name];
        if (example) {
          const word = document.createElement('span');
          word.textContent = example.replace(/ \(.*\)$/, '');
          button.appendChild(word);
        }
        button.title = example ? `${r.name}: ${example}` : r.name;
        button.addEventListener('click', () => insertName(r.name));
        names.appendChild(button);
      }
      groups.appendChild(group);
    }
  }

  function insertName(name) {
    const box = $('text');
    const from = box.selectionStart;
    const to = box.selectionEnd;
    box.setRangeText(name, from, to, 'end');
    box.focus();
  }

  for (const name of VoiceNames) $(name).addEventListener('input', syncOutputs);
  $('phonetic').addEventListener('change', syncMode);
  for (const name of Object.keys(Voices)) {
    $(`voice-${name}`).addEventListener('change', () => {
      if ($(`voice-${name}`).checked) chooseVoice(name);
    });
  }
  $('reading').addEventListener('change', syncMode);
  $('defaults').addEventListener('click', () => {
    for (const name of VoiceNames) $(name).value = DefaultVoice[name];
    syncOutputs();
  });
  $('speak').addEventListener('click', speak);
  $('stop').addEventListener('click', stop);
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && playing) stop();
  });
  $('phoneme-names').addEventListener('toggle', () => {
    if ($('phoneme-names').open && page.engine) fillNameList();
  });
  $('text').addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey) && page.engine) {
      event.preventDefault();
      speak(event);
    }
  });
  $('download').addEventListener('click', (event) => {
    if ($('download').classList.contains('disabled')) event.preventDefault();
  });
  window.addEventListener('resize', () => {
    if (!page.result) return;
    layoutTrack(page.result);
    drawWave(page.result);
    drawFormants(page.result);
  });
  showVoice('classic');
  syncMode();

  page.ready = lofivox._engine('classic').then(async (engine) => {
    page.engine = engine;
    page.engines.classic = true;
    page.inventory = await lofivox.phonemeInventory();
    if ($('phoneme-names').open) fillNameList();
    // One short rendering now: the browser compiles each engine function at its first call,
    // and the first Speak should not wait for that.
    await render('Ready.', false, DefaultVoice, true);
    updateSpeak();
    if (!page.clearLoading) setStatus('Ready. Ctrl+Enter in the text box speaks too.', false);
    return engine;
  }, (error) => {
    setStatus(`The engine did not load: ${error}`, true);
    throw error;
  });
})();
