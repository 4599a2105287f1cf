#!/usr/bin/env python3
"""Prints the fundamental, in Hz, of the middle of each WAV file given: a sustained vowel
rendered by lofivox-cli.

usage: voice_f0.py WAV...

The autocorrelation of a periodic wave peaks at every multiple of the period; the period is
the shortest lag whose peak comes within 5 % of the highest (between 50 and 1200 Hz).
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vowel_spectrum_test import RATE, read_samples  # noqa: E402

WINDOW = 2048


def fundamental(x):
    n = len(x)
    energy = sum(v * v for v in x) or 1
    lags = range(RATE // 1200, RATE // 50)
    corr = {lag: sum(x[i] * x[i + lag] for i in range(n - lag)) / energy * n / (n - lag)
            for lag in lags}
    highest = max(corr.values())
    for lag in lags[1:-1]:
        if corr[lag] >= 0.95 * highest and corr[lag] >= corr[lag - 1] and corr[lag] >= corr[lag + 1]:
            a, b, c = corr[lag - 1], corr[lag], corr[lag + 1]
            shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c != 0 else 0
            return RATE / (lag + shift)
    return 0.0


for path in sys.argv[1:]:
    x = read_samples(path)
    middle = len(x) // 2
    print(f"{fundamental(x[middle - WINDOW // 2 : middle + WINDOW // 2]):.1f}")
