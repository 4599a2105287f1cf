#!/usr/bin/env bash
# Peak memory of lofivox-cli streaming a 350 kB text (bench/sentences.txt over and over) with
# --stdout through a pipe into sox and with -w into a file, measured by /usr/bin/time -v; and
# the duration sox reads from the stream against the file's.
# usage: bench/stream-memory.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build}/lofivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
while [ "$(stat -c %s "$work/text.txt" 2>/dev/null || echo 0)" -lt 358400 ]; do
  cat "$here/sentences.txt" >>"$work/text.txt"
done
echo "text: $(stat -c %s "$work/text.txt") bytes"
peak() { grep 'Maximum resident' "$1" | awk '{ printf "%.1f MB", $6 / 1024 }'; }
/usr/bin/time -v "$cli" --stdout -f "$work/text.txt" 2>"$work/time-stdout" |
  sox -t wav - -n stat 2>"$work/sox"
/usr/bin/time -v "$cli" -w "$work/text.wav" -f "$work/text.txt" 2>"$work/time-w"
echo "--stdout | sox: peak $(peak "$work/time-stdout"), sox read $(awk '/Length/ { print $3 }' "$work/sox") s"
echo "-w FILE:        peak $(peak "$work/time-w"), the file holds $(soxi -D "$work/text.wav") s"
