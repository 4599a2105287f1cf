#!/usr/bin/env bash
# Measures the voice over a grid of --pitch x --speed from rendered audio: the median fundamental
# of a sustained vowel (AA, stress 4) and the length of a sentence, printed as two Markdown
# tables, then every frame's period in five sentences at every pitch 0..255, and checks that the fundamental never rises with the pitch nor the length shrinks with
# the speed, in every row and column. The measuring code is tests/voice_measure.py, shared with
# the test tests/voice_grid_test.py (a few rows of this grid).
#
# usage: bench/voice-grid.sh [BUILD_DIR]     (python3 only; about a minute)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
cli=$build/lofivox-cli
if [[ ! -x $cli ]]; then
  echo "usage: bench/voice-grid.sh [BUILD_DIR] (lofivox-cli built in BUILD_DIR)" >&2
  exit 2
fi

VOICE_GRID_BENCH=$here PYTHONPATH=$here/../tests python3 - "$cli" <<'PYTHON'
import sys
import voice_measure as vm

cli = sys.argv[1]
pitches = [0, 16, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 255]
speeds = [1, 3, 10, 40, 72, 120, 200, 255]
# At speeds 1 and 3 a chunk of the sustained vowel (225 frames) lasts 225 or 675 steps, no more
# than three of the longest periods, and restarts the period: the sound repeats at the chunk's
# rate, and no period can be read from it. The frames' periods do not depend on the speed.
f0_speeds = [10, 20, 40, 72, 120, 200, 255]
sentence = "Hello world, is this the voice you wanted? Six zebras chase fifty hissing snakes."

f0 = {(p, s): vm.vowel_f0(cli, p, s) for p in pitches for s in f0_speeds}
seconds = {(p, s): vm.sentence_seconds(cli, p, s, sentence) for p in pitches for s in speeds}

def hz(v):
    return ">1100" if v == vm.HIGHEST else f"{v:.0f}"

print("Median F0 (Hz) of a sustained AA (stress 4) by --pitch (rows) and --speed (columns):\n")
print("| pitch | " + " | ".join(str(s) for s in f0_speeds) + " |")
print("|---:|" + "---:|" * len(f0_speeds))
for p in pitches:
    print(f"| {p} | " + " | ".join(hz(f0[p, s]) for s in f0_speeds) + " |")
print(f"\nLength (s) of \"{sentence}\" by --pitch (rows) and --speed (columns):\n")
print("| pitch | " + " | ".join(str(s) for s in speeds) + " |")
print("|---:|" + "---:|" * len(speeds))
for p in pitches:
    print(f"| {p} | " + " | ".join(f"{seconds[p, s]:.2f}" for s in speeds) + " |")

# The periods themselves, frame by frame, at every pitch 0..255: the frame tables of five
# sentences (--frames), each frame compared with the same frame one pitch lower.
import csv, os, subprocess, tempfile
here = os.environ["VOICE_GRID_BENCH"]
with open(os.path.join(here, "sentences.txt")) as f:
    five = "".join(f.readlines()[:5])
previous, shorter = None, {}
with tempfile.TemporaryDirectory() as work:
    text = os.path.join(work, "five.txt")
    with open(text, "w") as f:
        f.write(five)
    for p in range(256):
        frames = os.path.join(work, "frames.csv")
        subprocess.run([cli, "--pitch", str(p), "-f", text, "--frames", frames, "-w",
                        os.path.join(work, "five.wav")], check=True, capture_output=True)
        with open(frames) as f:
            periods = [int(row["pitch"]) for row in csv.DictReader(f)]
        if previous is not None:
            drops = [a - b for a, b in zip(previous, periods) if b < a]
            if drops:
                shorter[p] = (len(drops), max(drops))
        previous = periods
print(f"\nFrames of the first five sentences of bench/sentences.txt ({len(previous)} frames) at "
      "every --pitch 0..255, each against the same frame one pitch lower:\n")
if not shorter:
    print("no frame's period is ever shorter at a larger pitch")
else:
    print("| pitch | frames with a shorter period than one pitch lower | largest drop (steps) |")
    print("|---:|---:|---:|")
    for p, (count, drop) in sorted(shorter.items()):
        print(f"| {p} | {count} | {drop} |")

faults = []
for s in f0_speeds:
    for a, b in zip(pitches, pitches[1:]):
        rises = f0[b, s] > f0[a, s] * 1.03 if f0[b, s] != vm.HIGHEST else f0[a, s] != vm.HIGHEST
        if rises:
            faults.append(f"speed {s}: pitch {b} ({hz(f0[b, s])} Hz) above pitch {a} ({hz(f0[a, s])} Hz)")
for p in pitches:
    for a, b in zip(speeds, speeds[1:]):
        if seconds[p, b] <= seconds[p, a]:
            faults.append(f"pitch {p}: speed {b} {seconds[p, b]:.2f} s not longer than speed {a}")
print()
print("F0 and length: monotonic everywhere" if not faults else
      "F0 and length NOT monotonic:\n  " + "\n  ".join(faults))
sys.exit(1 if faults else 0)
PYTHON
