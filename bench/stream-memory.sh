#!/usr/bin/env bash
# Streaming: peak memory and time to the first byte of lofivox-cli and of the library's stream
# call, for texts of 350 kB, 5 MB and 50 MB (bench/sentences.txt over and over).
#   1. The 350 kB text with --stdout through a pipe into sox and with -w into a file, to the
#      end: peak RSS (/usr/bin/time -v) and the duration sox reads back.
#   2. The 5 MB text with --raw >/dev/null, to the end: peak RSS and wall time.
#   3. The 5 MB and the 50 MB text with -w FILE, --stdout, --raw, -x and the library's stream
#      call (bench/stream_call.c, the C API on the text in memory): the time to the first
#      byte of audio (of phoneme text for -x) and the peak RSS over the first 60 s of audio
#      (the first 100 kB of phoneme text for -x).
#   4. Standard input through a pipe: the time from writing a line to the first byte of
#      --raw and --stdout, with the next line's first character sent with it, and alone (the
#      line then waits for the input to pause).
# usage: bench/stream-memory.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cli=$build/lofivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Home and configuration of our own: no user dictionary of whoever runs this is read.
export HOME=$work XDG_CONFIG_HOME=$work/config

grow() {  # FILE BYTES: the sentence set over and over, to at least BYTES
  while [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -lt "$2" ]; do
    cat "$here/sentences.txt" >>"$1"
  done
}
grow "$work/text.txt" 358400
peak() { grep 'Maximum resident' "$1" | awk '{ printf "%.1f MB", $6 / 1024 }'; }

echo "== 1. $(stat -c %s "$work/text.txt") bytes to the end"
/usr/bin/time -v "$cli" --stdout -f "$work/text.txt" 2>"$work/time-stdout" |
  sox -t wav - -n stat 2>"$work/sox"
/usr/bin/time -v "$cli" -w "$work/text.wav" -f "$work/text.txt" 2>"$work/time-w"
echo "--stdout | sox: peak $(peak "$work/time-stdout"), sox read $(awk '/Length/ { print $3 }' "$work/sox") s"
echo "-w FILE:        peak $(peak "$work/time-w"), the file holds $(soxi -D "$work/text.wav") s"
rm -f "$work/text.wav"

grow "$work/5mb.txt" 5000000
cp "$work/5mb.txt" "$work/50mb.txt"
for ((i = 0; i < 9; i++)); do cat "$work/5mb.txt" >>"$work/50mb.txt"; done
echo "== 2. $(stat -c %s "$work/5mb.txt") bytes to the end"
start=$(date +%s.%N)
/usr/bin/time -v "$cli" --raw -f "$work/5mb.txt" 2>"$work/time-raw" >/dev/null
echo "--raw >/dev/null: peak $(peak "$work/time-raw"), $(echo "$(date +%s.%N) - $start" | bc) s"

cc -O2 -std=c99 -I"$here/../include" "$here/stream_call.c" -o "$work/stream_call" \
  -L"$build" -llofivox -Wl,-rpath,"$build"

echo "== 3. the first byte, and the peak over the first 60 s of audio"
python3 - "$cli" "$work" <<'PYTHON'
import os
import select
import signal
import subprocess
import sys
import time

cli, work = sys.argv[1:]
AUDIO = 60 * 22050  # bytes of 60 s of the classic voice's 8-bit samples


def run(argv, first_at, enough, wav=None):
    """Starts argv; returns (ms to the first byte, peak RSS in MB). first_at and enough are
    byte counts of the output (a pipe, or the file `wav`); the run is ended at `enough`."""
    started = time.perf_counter()
    out = subprocess.PIPE if wav is None else subprocess.DEVNULL
    p = subprocess.Popen(argv, stdout=out, stderr=subprocess.DEVNULL)
    got, first = 0, None
    while got < enough:
        if wav is None:
            if not select.select([p.stdout], [], [], 30)[0]:
                break
            chunk = os.read(p.stdout.fileno(), 1 << 20)
            if not chunk:
                break
            got += len(chunk)
        else:
            got = os.path.getsize(wav) if os.path.exists(wav) else 0
            if p.poll() is not None:
                break
            time.sleep(0.0005)
        if first is None and got > first_at:
            first = (time.perf_counter() - started) * 1000
    # The peak of the program itself (a forked child's own count would include this script's
    # memory from before the exec), read while it still runs.
    rss = None
    if p.poll() is None:
        rss = high_water(p.pid)
        p.send_signal(signal.SIGTERM)
    p.wait()
    return first, rss


def high_water(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return None


for size in ("5mb", "50mb"):
    text = os.path.join(work, size + ".txt")
    wav = os.path.join(work, "out.wav")
    rows = [
        ("-w FILE", run([cli, "-w", wav, "-f", text], 44, 44 + AUDIO, wav=wav)),
        ("--stdout", run([cli, "--stdout", "-f", text], 44, 44 + AUDIO)),
        ("--raw", run([cli, "--raw", "-f", text], 0, AUDIO)),
        ("-x", run([cli, "-x", "-f", text], 0, 100000)),
    ]
    os.unlink(wav)
    for name, (first, rss) in rows:
        print("%-5s %-9s first byte %7.1f ms, peak %6.1f MB" % (size, name, first, rss))
    said = subprocess.run([os.path.join(work, "stream_call"), text, "60"],
                          stdout=subprocess.PIPE, check=True).stdout.decode().strip()
    print("%-5s %-9s %s" % (size, "library", said))
PYTHON

echo "== 4. standard input: from a line written into a pipe to the first byte"
python3 - "$cli" <<'PYTHON'
import os
import select
import statistics
import subprocess
import sys
import time

cli = sys.argv[1]


def drain(p, quiet=0.3):
    while select.select([p.stdout], [], [], quiet)[0]:
        if not os.read(p.stdout.fileno(), 1 << 24):
            return


def first_byte(p, data):
    started = time.perf_counter()
    p.stdin.write(data)
    p.stdin.flush()
    select.select([p.stdout], [], [], 5)
    return (time.perf_counter() - started) * 1000


for mode in ("--raw", "--stdout"):
    with_next, alone = [], []
    p = subprocess.Popen([cli, mode], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    first_byte(p, b"Warm up.\n")
    drain(p)
    for i in range(11):
        # "S" begins the next line: the line before is known to end a sentence.
        with_next.append(first_byte(p, b"Line number %d is here.\nS" % i))
        drain(p)
        alone.append(first_byte(p, b"econd part of it.\n"))
        drain(p)
    p.stdin.close()
    drain(p)
    p.wait()
    print("%-8s with the next line's first character: median %.1f ms (max %.1f); alone: "
          "median %.1f ms (max %.1f), 11 runs" % (mode, statistics.median(with_next),
                                                   max(with_next), statistics.median(alone),
                                                   max(alone)))
PYTHON
