#!/usr/bin/env bash
# Measures the words per minute of lofivox-cli -s over its range on bench/sentences.txt (the
# set as one text), against those asked, and the speed byte each maps to. Exit status 1 when
# any rate is more than 15 % away from the one asked.
#
# usage: bench/words-per-minute.sh [BUILD_DIR] [WPM...]
#   default rates: 80 100 125 150 175 200 250 300 350 400 450
# The speed mapping (api/Voices.cpp) was fitted from the same measurement with --speed:
#   bash bench/words-per-minute.sh build --fit
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
shift || true
cli=$build/lofivox-cli
sentences=$here/sentences.txt
words=$(wc -w <"$sentences")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds_of() {  # WAV file: seconds of audio
  echo "$(( $(stat -c %s "$1") - 44 ))" | awk '{ printf "%.3f", $1 / 22050 }'
}

if [[ ${1:-} == --fit ]]; then
  # Seconds of the set at each speed byte, and the line through them: seconds = a + b * speed.
  echo "speed seconds"
  for speed in 20 30 40 50 60 72 90 110 130 160 200; do
    "$cli" --speed "$speed" -w "$work/s.wav" -f "$sentences"
    echo "$speed $(seconds_of "$work/s.wav")"
  done | tee "$work/fit"
  awk '{ n++; x += $1; y += $2; xx += $1 * $1; xy += $1 * $2 }
    END { b = (n * xy - x * y) / (n * xx - x * x); a = (y - b * x) / n;
          printf "seconds = %.3f + %.4f * speed; fixed share %.2f speed steps\n", a, b, a / b }' \
    "$work/fit"
  exit 0
fi

rates=("$@")
[[ ${#rates[@]} -gt 0 ]] || rates=(80 100 125 150 175 200 250 300 350 400 450)
bad=0
printf '%6s %6s %9s %9s %7s\n' "-s" speed seconds measured error
for wpm in "${rates[@]}"; do
  "$cli" -s "$wpm" -w "$work/s.wav" -f "$sentences"
  s=$(seconds_of "$work/s.wav")
  # The speed byte as speedForWordsPerMinute (api/Voices.cpp) computes it.
  speed=$(awk -v w="$wpm" 'BEGIN { printf "%d", (72 + 6.05) * 175 / w - 6.05 + 0.5 }')
  line=$(awk -v w="$wpm" -v s="$s" -v n="$words" -v sp="$speed" 'BEGIN {
    m = n / (s / 60); e = (m - w) / w * 100;
    printf "%6d %6d %9.2f %9.1f %+6.1f%%", w, sp, s, m, e; exit (e > 15 || e < -15) }') || bad=1
  echo "$line"
done
exit $bad
