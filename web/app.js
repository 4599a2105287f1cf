// The page: reads the controls, renders through the engine's C functions, plays the WAV image
// with Web Audio and draws the waveform, the phoneme timeline and the frame tracks.
'use strict';

(function () {
  // What the C functions hand out; kept in step with web/wasm_api.cpp.
  const Output = { Wave: 0, Phonemes: 1, Timings: 2, Frames: 3, Error: 4, Inventory: 5 };
  const RenderBadArgument = 2;
  const FrameFields = 10; // chunk frame pitch f1 f2 f3 a1 a2 a3 noise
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
  const page = { engine: null, last: null, result: null, inventory: [] };
  window.lofivoxPage = page;

  // Made with the page, so that a click need not wait for it; browsers hold it suspended
  // until the first gesture, and Speak resumes it.
  const audio = new AudioContext({ latencyHint: 0 });
  let playing = null; // { source, startTime, samples, index }
  let waveUrl = null;

  // ---- The engine.

  // Copies one output of the last rendering out of the module's memory.
  function output(which) {
    const size = page.engine._lofivox_output_size(which);
    if (size === 0) return new Uint8Array(0);
    const at = page.engine._malloc(size);
    if (at === 0) throw new Error('the engine is out of memory');
    try {
      const n = page.engine._lofivox_copy_output(which, at, size);
      return page.engine.HEAPU8.slice(at, at + n); // HEAPU8 read after malloc: memory may grow
    } finally {
      page.engine._free(at);
    }
  }

  function render(text, phonetic, voice, rulesOnly) {
    const bytes = new TextEncoder().encode(text);
    const at = page.engine._malloc(Math.max(bytes.length, 1));
    if (at === 0) throw new Error('the engine is out of memory');
    let status;
    try {
      page.engine.HEAPU8.set(bytes, at);
      status = page.engine._lofivox_render(at, bytes.length, phonetic ? 1 : 0, voice.speed,
        voice.pitch, voice.mouth, voice.throat, rulesOnly ? 1 : 0);
    } finally {
      page.engine._free(at);
    }
    if (status === RenderBadArgument) throw new Error('the engine refused its arguments');
    const text8 = new TextDecoder();
    const frameBytes = output(Output.Frames);
    const timings = JSON.parse(text8.decode(output(Output.Timings)) || '[]')
      .map(([name, phoneme, stress, piece, start, end]) => ({ name, phoneme, stress, piece, start, end }));
    return {
      status,
      wave: output(Output.Wave),
      phonemes: text8.decode(output(Output.Phonemes)).replace(/\n$/, ''),
      timings,
      frames: new Int32Array(frameBytes.buffer, 0, frameBytes.length >> 2),
      error: text8.decode(output(Output.Error)),
    };
  }
  page.render = render;

  // The phoneme inventory, one row per phoneme number: { number, name, owner, flagsA, flagsB }.
  function readInventory() {
    return JSON.parse(new TextDecoder().decode(output(Output.Inventory)) || '[]')
      .map(([number, name, owner, flagsA, flagsB]) => ({ number, name, owner, flagsA, flagsB }));
  }

  // ---- The WAV image.

  // The samples and rate of an 8-bit mono RIFF/WAVE image, found by walking its chunks.
  function readWave(wave) {
    const view = new DataView(wave.buffer, wave.byteOffset, wave.byteLength);
    const tag = (at) => String.fromCharCode(wave[at], wave[at + 1], wave[at + 2], wave[at + 3]);
    if (wave.length < 12 || tag(0) !== 'RIFF' || tag(8) !== 'WAVE') throw new Error('not a WAV image');
    let rate = 0;
    let samples = null;
    for (let at = 12; at + 8 <= wave.length;) {
      const size = view.getUint32(at + 4, true);
      const body = at + 8;
      if (tag(at) === 'fmt ' && body + 8 <= wave.length) rate = view.getUint32(body + 4, true);
      if (tag(at) === 'data') samples = wave.subarray(body, Math.min(wave.length, body + size));
      at = body + size + (size & 1);
    }
    if (!rate || !samples) throw new Error('a WAV image without format or data');
    return { rate, samples };
  }

  function audioBufferOf(wave) {
    const { rate, samples } = readWave(wave);
    const buffer = audio.createBuffer(1, Math.max(1, samples.length), rate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = (samples[i] - 128) / 128;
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
    $('playhead').hidden = true;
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
    if (audio.state !== 'running') audio.resume();
    stop();

    const renderFrom = performance.now();
    let result;
    try {
      result = render($('text').value, $('phonetic').checked, voice(), !$('reading').checked);
    } catch (error) {
      setDownload(null);
      setStatus(`Not spoken: ${error.message}`, true);
      return;
    }
    const renderMs = performance.now() - renderFrom;
    const { samples } = readWave(result.wave);
    result.samples = samples.length;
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
    source.buffer = audioBufferOf(result.wave);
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
      `${pieces} ${pieces === 1 ? 'piece' : 'pieces'} · ${result.timings.length} phonemes`, false);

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
    $('problem').hidden = !result.error;
    $('problem').textContent = result.error ? `Note: ${result.error}.` : '';

    setDownload(result.samples > 0 ? result.wave : null);

    layoutTrack(result);
    fillTimeline(result);
    drawWave(result);
    drawFormants(result);
  }

  // Offers the WAV image for download, or, without one, disables the link.
  function setDownload(wave) {
    if (waveUrl) URL.revokeObjectURL(waveUrl);
    waveUrl = wave ? URL.createObjectURL(new Blob([wave], { type: 'audio/wav' })) : null;
    const link = $('download');
    if (waveUrl) {
      link.href = waveUrl;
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
    const { samples } = readWave(result.wave);
    const total = Math.max(1, samples.length);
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
    for (let x = 0; x < width; ++x) {
      const from = Math.floor((x / width) * samples.length);
      const to = Math.max(from + 1, Math.floor(((x + 1) / width) * samples.length));
      let low = 255;
      let high = 0;
      for (let i = from; i < to && i < samples.length; ++i) {
        if (samples[i] < low) low = samples[i];
        if (samples[i] > high) high = samples[i];
      }
      if (low > high) continue;
      const y1 = height - (high / 255) * height;
      const y2 = height - (low / 255) * height;
      g.fillRect(x, y1, 1, Math.max(1, y2 - y1));
    }
  }

  function drawFormants(result) {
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
    const is = (r, flag) => (r.flagsA & flag) !== 0;
    const syllabic = (r) => SyllabicNames.includes(r.name);
    return [
      ['Vowels', named.filter((r) => is(r, Flag.Vowel) && !is(r, Flag.Diphthong) &&
        !is(r, Flag.Consonant) && !syllabic(r))],
      ['Diphthongs', named.filter((r) => is(r, Flag.Diphthong))],
      ['Consonants', named.filter((r) => is(r, Flag.Consonant) && !is(r, Flag.Stop) && !syllabic(r))],
      ['Stops', named.filter((r) => is(r, Flag.Stop))],
      ['Syllabic', named.filter(syllabic)],
      ['Pauses', named.filter((r) => (r.flagsB & Flag.Punctuation) !== 0)],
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
  syncOutputs();
  syncMode();

  page.ready = createLofivox().then((engine) => {
    page.engine = engine;
    page.inventory = readInventory();
    if ($('phoneme-names').open) fillNameList();
    // One short rendering now: the browser compiles each engine function at its first call,
    // and the first Speak should not wait for that.
    render('Ready.', false, DefaultVoice);
    $('speak').disabled = false;
    setStatus('Ready. Ctrl+Enter in the text box speaks too.', false);
    return engine;
  }, (error) => {
    setStatus(`The engine did not load: ${error}`, true);
    throw error;
  });
})();
