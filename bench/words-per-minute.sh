#!/usr/bin/env bash
# Measures the words per minute of lofivox-cli -s over its range, against those asked: on
# bench/sentences.txt (the set as one text) and on a long real text, the GPL-3 licence text
# where the machine has it (words = whitespace-separated words of the input). Exit status 1
# when any rate is more than 5 % away from the one asked (for the classic voice only on the
# sentence set, where its speed byte is fitted).
#
# usage: bench/words-per-minute.sh [BUILD_DIR] [--voice clear|classic] [--text FILE]... [WPM...]
#   default voice clear; default rates 80 100 125 150 175 200 250 300 350 400 450, and for the
#   clear voice 600 750 900 too
# The classic voice's speed mapping (api/Voices.cpp) was fitted from the seconds of the set at
# each speed byte:
#   bash bench/words-per-minute.sh build --fit
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/../build
if [[ $# -gt 0 && $1 != -* && ! $1 =~ ^[0-9]+$ ]]; then
  build=$1
  shift
fi
cli=$build/lofivox-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No user dictionary of whoever runs this may change what is read.
export XDG_CONFIG_HOME=$work/config

seconds_of() {  # WAV file, bytes per sample: seconds of audio
  echo "$(($(stat -c %s "$1") - 44))" | awk -v b="$2" '{ printf "%.3f", $1 / b / 22050 }'
}

if [[ ${1:-} == --fit ]]; then
  # Seconds of the set at each speed byte, and the line through them: seconds = a + b * speed.
  echo "speed seconds"
  for speed in 20 30 40 50 60 72 90 110 130 160 200; do
    "$cli" -v classic --speed "$speed" -w "$work/s.wav" -f "$here/sentences.txt"
    echo "$speed $(seconds_of "$work/s.wav" 1)"
  done | tee "$work/fit"
  awk '{ n++; x += $1; y += $2; xx += $1 * $1; xy += $1 * $2 }
    END { b = (n * xy - x * y) / (n * xx - x * x); a = (y - b * x) / n;
          printf "seconds = %.3f + %.4f * speed; fixed share %.2f speed steps\n", a, b, a / b }' \
    "$work/fit"
  exit 0
fi

voice=clear
texts=()
rates=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --voice) voice=$2; shift 2 ;;
    --text) texts+=("$2"); shift 2 ;;
    *) rates+=("$1"); shift ;;
  esac
done
if [[ ${#texts[@]} -eq 0 ]]; then
  texts=("$here/sentences.txt")
  [[ -f /usr/share/common-licenses/GPL-3 ]] && texts+=(/usr/share/common-licenses/GPL-3)
fi
if [[ ${#rates[@]} -eq 0 ]]; then
  rates=(80 100 125 150 175 200 250 300 350 400 450)
  [[ $voice == clear ]] && rates+=(600 750 900)
fi
bytes=1
[[ $voice == clear ]] && bytes=2

bad=0
printf '%-10s %-14s %6s %9s %9s %7s\n' voice text -s seconds measured error
for text in "${texts[@]}"; do
  words=$(wc -w <"$text")
  # Only the set itself binds the classic voice: its byte is fitted there.
  strict=1
  [[ $voice == classic && $text != "$here/sentences.txt" ]] && strict=0
  for wpm in "${rates[@]}"; do
    "$cli" -v "$voice" -s "$wpm" -w "$work/s.wav" -f "$text"
    s=$(seconds_of "$work/s.wav" "$bytes")
    line=$(awk -v w="$wpm" -v s="$s" -v n="$words" -v v="$voice" -v t="$(basename "$text")" \
      -v strict="$strict" 'BEGIN {
      m = n / (s / 60); e = (m - w) / w * 100;
      printf "%-10s %-14s %6d %9.2f %9.1f %+6.1f%%", v, t, w, s, m, e
      exit (strict && (e > 5 || e < -5)) }') || bad=1
    echo "$line"
  done
done
exit $bad
