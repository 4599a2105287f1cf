"""Measures what a listener gets from lofivox-cli's voice values: the fundamental of a sustained
vowel and the length of a sentence, read from the rendered audio. Used by
tests/voice_grid_test.py and bench/voice-grid.sh.

The fundamental comes from the highest peak of the normalised autocorrelation, or from the
shortest whole fraction of its lag at all of whose multiples the sound repeats nearly as well
(the highest peak can be a repeat of several periods); the first formant's cycles inside a
long period are never taken for it. One generator step is 162 / 50 = 3.24 samples and the
output clock writes 3 or 4 samples a step, so a period of a few steps does not repeat exactly
in samples: periods shorter than 20 samples (six steps or fewer, a fundamental above 1.1 kHz,
no longer a voice) are told by a peak within 20 samples and read as HIGHEST, above every
measured value.
"""

import math
import operator
import os
import subprocess
import tempfile
import wave

RATE = 22050
SAMPLES_PER_STEP = 162 / 50
LONGEST_LAG = 1000  # samples: 22 Hz, below the longest period of 255 steps (826 samples)
SHORTEST_LAG = 20  # samples: 1.1 kHz; shorter periods read as HIGHEST
FRACTION_SHARE = 0.95  # a whole fraction of the highest peak repeating this well is the period
SHORT_PEAK = 0.95  # a peak this high below SHORTEST_LAG: the period is shorter than it
HIGHEST = float("inf")

def sustained_vowel(stress):
    """60 entries of AA with the given stress: the most that one line renders whole."""
    return f"AA{stress}" * 60


def render(cli, args, text, phonetic=False):
    """The samples (centred on 0) of lofivox-cli's WAV image for the text."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "voice.wav")
        command = [cli, *args, "-w", path] + (["--phonetic"] if phonetic else []) + ["--", text]
        run = subprocess.run(command, capture_output=True, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} failed: {run.stderr.strip()}")
        with wave.open(path, "rb") as image:
            if image.getframerate() != RATE or image.getsampwidth() != 1:
                raise RuntimeError("not an 8-bit image at 22050 per second")
            return [b - 128 for b in image.readframes(image.getnframes())]


def period_samples(x, start, window, longest):
    """The period in samples at x[start:], over `window` samples; 0 when shorter than
    SHORTEST_LAG."""
    a = x[start : start + window]
    energy_a = sum(v * v for v in a) or 1
    r = {}
    for lag in range(1, longest + 2):
        b = x[start + lag : start + lag + window]
        energy_b = sum(v * v for v in b) or 1
        r[lag] = sum(map(operator.mul, a, b)) / math.sqrt(energy_a * energy_b)

    def peak(lag):
        return r[lag] >= r[lag - 1] and r[lag] >= r[lag + 1]

    if any(peak(lag) and r[lag] >= SHORT_PEAK for lag in range(2, SHORTEST_LAG)):
        return 0.0
    top = max(range(SHORTEST_LAG, longest + 1), key=lambda lag: r[lag])
    # A parabola through the peak and its neighbours places it between the samples.
    p, q, s = r[top - 1], r[top], r[top + 1]
    bend = p - 2 * q + s
    top_lag = top + (0.5 * (p - s) / bend if bend != 0 else 0.0)

    def near(lag):  # the output clock moves a repeat by a sample either way
        centre = int(round(lag))
        return max(r[min(longest + 1, max(1, centre + d))] for d in (-1, 0, 1))

    # The highest peak may be a repeat of several periods (the clock's pattern, or a chunk):
    # the shortest whole fraction of it at each of whose multiples the sound repeats as well is
    # the period. The first formant's cycles inside a long period fail this at half the period.
    for parts in range(int(top_lag) // SHORTEST_LAG, 1, -1):
        lag = top_lag / parts
        if all(near(k * lag) >= FRACTION_SHARE * r[top] for k in range(1, parts)):
            return lag
    return top_lag


def median_f0(x):
    """The median fundamental in Hz over three windows in the middle of x, placed off the
    quarters, where a sustained vowel of four equal chunks restarts its period."""
    longest = min(LONGEST_LAG, len(x) // 3)
    window = min(1024, len(x) // 3)
    room = len(x) - window - longest - 2
    starts = [max(0, min(room, int(len(x) * share))) for share in (0.33, 0.4, 0.58)]
    periods = (period_samples(x, s, window, longest) for s in starts)
    values = sorted(RATE / p if p > 0 else HIGHEST for p in periods)
    return values[len(values) // 2]


def vowel_f0(cli, pitch, speed, stress=4):
    return median_f0(render(cli, ["--pitch", str(pitch), "--speed", str(speed)],
                            sustained_vowel(stress), phonetic=True))


def sentence_seconds(cli, pitch, speed, text):
    return len(render(cli, ["--pitch", str(pitch), "--speed", str(speed)], text)) / RATE
