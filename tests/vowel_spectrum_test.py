#!/usr/bin/env python3
"""End to end: a sustained AA rendered by lofivox-cli has its fundamental and its first two
formants where the voice and the formant tables put them.

usage: vowel_spectrum_test.py LOFIVOX_CLI

The image is checked with sox (length and level) and its spectrum is read with a plain DFT.
One generator step lasts 162 / 50 = 3.24 samples at 22050 per second, so a formant step f
sounds at f * 22050 / (3.24 * 256) Hz and a glottal period of p steps lasts 3.24 p samples.
"""

import math
import os
import re
import subprocess
import sys
import tempfile
import wave

RATE = 22050
SAMPLES_PER_STEP = 162 / 50

# AA with stress 4: period 64 - 13, lowered by half its f1 of 26; formant steps 26 and 40.
AA_F1, AA_F2 = 26, 40
AA_PITCH = 64 - 13 - AA_F1 // 2
EXPECTED_F0 = RATE / (AA_PITCH * SAMPLES_PER_STEP)
EXPECTED_F1 = AA_F1 * RATE / (SAMPLES_PER_STEP * 256)
EXPECTED_F2 = AA_F2 * RATE / (SAMPLES_PER_STEP * 256)

F0_TOLERANCE = 0.03
FORMANT_TOLERANCE = 0.10
WINDOW = 4096


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def sox_stat(path):
    result = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    if result.returncode != 0:
        fail("sox could not read the image: " + result.stderr.strip())
    stats = {}
    for line in result.stderr.splitlines():
        match = re.match(r"^(.+?):\s+(-?[\d.]+)\s*$", line)
        if match:
            stats[match.group(1).strip()] = float(match.group(2))
    return stats


def read_samples(path):
    with wave.open(path, "rb") as image:
        if image.getframerate() != RATE or image.getnchannels() != 1 or image.getsampwidth() != 1:
            fail("not an 8-bit mono image at 22050 per second")
        return [b - 128 for b in image.readframes(image.getnframes())]


def fundamental(x):
    """The lag of the highest normalised autocorrelation between 55 and 550 Hz, refined."""
    n = len(x)
    energy = sum(v * v for v in x)

    def corr(lag):
        return sum(x[i] * x[i + lag] for i in range(n - lag)) / energy * n / (n - lag)

    lags = range(RATE // 550, RATE // 55)
    values = {lag: corr(lag) for lag in lags}
    best = max(lags, key=lambda lag: values[lag])
    a, b, c = values.get(best - 1, 0), values[best], values.get(best + 1, 0)
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0
    return RATE / (best + shift)


def amplitude(x, frequency):
    """Magnitude of the Hann-windowed DFT of x at one frequency."""
    n = len(x)
    re_sum = im_sum = 0.0
    w = 2 * math.pi * frequency / RATE
    for i, v in enumerate(x):
        h = v * (0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1)))
        re_sum += h * math.cos(w * i)
        im_sum -= h * math.sin(w * i)
    return math.hypot(re_sum, im_sum)


def formant(harmonics, f0, low, high):
    """The strongest harmonic within [low, high], moved by a parabola through its neighbours."""
    candidates = [k for k in harmonics if low <= k * f0 <= high]
    k = max(candidates, key=lambda k: harmonics[k])
    a, b, c = harmonics.get(k - 1, 0), harmonics[k], harmonics.get(k + 1, 0)
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0
    return (k + shift) * f0


def check(name, measured, expected, tolerance):
    ok = abs(measured - expected) <= tolerance * expected
    print(f"{name}: measured {measured:7.1f} Hz, expected {expected:7.1f} Hz "
          f"({'ok' if ok else 'off by more than ' + str(int(tolerance * 100)) + ' %'})")
    return ok


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    cli = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "vowel.wav")
        text = "AA4" * 40
        run = subprocess.run([cli, "--phonetic", "-w", path, text], capture_output=True, text=True)
        if run.returncode != 0:
            fail("lofivox-cli failed: " + run.stderr.strip())
        stats = sox_stat(path)
        x = read_samples(path)

    length = stats.get("Length (seconds)", 0)
    print(f"image: {len(x)} samples, sox length {length:.3f} s, "
          f"RMS amplitude {stats.get('RMS     amplitude', 0):.3f}")
    if abs(length - len(x) / RATE) > 0.001:
        fail("sox and the image disagree on the length")
    if len(x) < 3 * WINDOW:
        fail("the sustained vowel is too short to measure")
    if stats.get("RMS     amplitude", 0) < 0.05:
        fail("the vowel is (nearly) silent")

    middle = len(x) // 2
    window = x[middle - WINDOW // 2 : middle + WINDOW // 2]
    f0 = fundamental(window[:2048])
    harmonics = {k: amplitude(window, k * f0) for k in range(1, int(2000 / f0) + 2)}
    f1 = formant(harmonics, f0, 300, 900)
    f2 = formant(harmonics, f0, 900, 1600)
    ok = check("F0", f0, EXPECTED_F0, F0_TOLERANCE)
    ok = check("F1", f1, EXPECTED_F1, FORMANT_TOLERANCE) and ok
    ok = check("F2", f2, EXPECTED_F2, FORMANT_TOLERANCE) and ok
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
