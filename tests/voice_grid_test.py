#!/usr/bin/env python3
"""End to end: over rows of the pitch x speed grid, a larger --pitch never gives a higher voice
and a larger --speed never a shorter sentence, read from the rendered audio.

usage: voice_grid_test.py LOFIVOX_CLI

The vowel is AA with stress 1: its period is pitch - 32 - 26 / 2 steps, which wrapped round to a
long one for every pitch below 45 before the period sums were held in range. The classic voice
holds the pitch setting to 40..90 (below, whistles; above, a creak under 75 Hz), so the pitches
outside sound as the nearer end. bench/voice-grid.sh measures the whole grid.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import voice_measure as vm  # noqa: E402

PITCHES = [0, 16, 40, 52, 64, 90, 100, 160, 255]
HIGHEST_PITCH, LOWEST_PITCH = 40, 90  # the classic voice's range
SPEEDS = [10, 72, 255]
STRESS = 1
PERIOD_OFFSET = -32 - 26 // 2  # stress 1, and half of AA's f1 of 26
F0_TOLERANCE = 0.03
MEASURABLE_STEPS = 7  # shorter periods read as vm.HIGHEST
SENTENCE = "Is this the voice you wanted? Six zebras chase fifty snakes."


def expected_f0(pitch):
    pitch = min(max(pitch, HIGHEST_PITCH), LOWEST_PITCH)
    steps = max(1, pitch + PERIOD_OFFSET)
    return vm.RATE / (steps * vm.SAMPLES_PER_STEP), steps


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    cli = sys.argv[1]
    checks = failures = 0

    def check(ok, message):
        nonlocal checks, failures
        checks += 1
        if not ok:
            failures += 1
            print("FAIL: " + message)

    for speed in SPEEDS:
        previous = None
        row = []
        for pitch in PITCHES:
            f0 = vm.vowel_f0(cli, pitch, speed, STRESS)
            row.append(f"{pitch}:{f0:.0f}")
            expected, steps = expected_f0(pitch)
            if steps < MEASURABLE_STEPS:
                expected = vm.HIGHEST
            if expected == vm.HIGHEST or f0 == vm.HIGHEST:
                wrong = f0 != expected
            else:
                wrong = abs(f0 - expected) > F0_TOLERANCE * expected
            check(not wrong, f"speed {speed} pitch {pitch}: F0 {f0:.1f} Hz, expected {expected:.1f} Hz")
            if previous is not None:
                rises = f0 > previous[1] * (1 + F0_TOLERANCE) and previous[1] != vm.HIGHEST
                check(not rises, f"speed {speed}: pitch {pitch} gives {f0:.1f} Hz, higher than "
                      f"{previous[1]:.1f} Hz at pitch {previous[0]}")
            previous = (pitch, f0)
        print(f"speed {speed:3}: F0 (Hz) by pitch " + " ".join(row))

    for pitch in (0, 64, 255):
        seconds = [vm.sentence_seconds(cli, pitch, speed, SENTENCE) for speed in SPEEDS]
        print(f"pitch {pitch:3}: sentence seconds by speed " +
              " ".join(f"{s}:{t:.2f}" for s, t in zip(SPEEDS, seconds)))
        check(all(b > a for a, b in zip(seconds, seconds[1:])),
              f"pitch {pitch}: a larger speed gave a sentence no longer: {seconds}")

    print(f"{checks - failures} passed, {failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
