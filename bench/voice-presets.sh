#!/usr/bin/env bash
# The clear voice's presets as a listener meets them: the median F0 of speech (praat's pitch
# track over the first twelve sentences of the listening kit, as bench/listen.sh reads it, but
# from 60 to 500 Hz so that the child's voice is tracked), and the level of everyday sentences
# (sox stat over bench/sentences.txt as one text: RMS in dBFS and the largest sample, which
# stays under full scale). Not part of CI.
#
# usage: bench/voice-presets.sh [BUILD_DIR] [VOICE...]   (default: clear and its presets)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
if [[ $# -gt 0 && -d $1 ]]; then
  build=$1
  shift
fi
cli=$build/lofivox-cli
voices=("$@")
[[ ${#voices[@]} -gt 0 ]] || voices=(clear clear+m1 clear+f1 clear+f2 clear+child clear+croak)
kit=${LISTEN_KIT:-}
for candidate in "$(dirname "$root")/shared/listen" "$(dirname "$(dirname "$root")")/shared/listen"; do
  [[ -z $kit && -d $candidate ]] && kit=$candidate
done
[[ -n $kit && -d $kit ]] || { echo "voice-presets.sh: no listening kit found; set LISTEN_KIT" >&2; exit 1; }
"$root/scripts/install-deps.sh" sox praat
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
printf '%-13s %14s %12s %16s\n' voice "median F0 Hz" "RMS dBFS" "largest sample"
for v in "${voices[@]}"; do
  : >"$work/$v.list"
  i=0
  while IFS= read -r s; do
    [[ -z $s || $s == \#* ]] && continue
    i=$((i + 1))
    ((i > 12)) && break
    "$cli" -v "$v" -w "$work/$v-$i.wav" -- "$s"
    echo "$work/$v-$i.wav" >>"$work/$v.list"
  done <"$kit/sentences-dev.txt"
  rm -f "$work/$v.list.values"
  praat --run "$here/pitch-values.praat" "$work/$v.list" 500 >/dev/null 2>&1
  f0=$(sort -n "$work/$v.list.values" | awk '{ v[NR] = $1 } END { printf "%.0f", v[int((NR + 1) / 2)] }')
  "$cli" -v "$v" -w "$work/$v-all.wav" -f "$here/sentences.txt"
  read -r rms peak < <(sox "$work/$v-all.wav" -n stat 2>&1 | awk '
    /RMS +amplitude/ { r = $3 } /Maximum amplitude/ { a = $3 } /Minimum amplitude/ { b = -$3 }
    END { printf "%.2f %.4f\n", 20 * log(r) / log(10), (a > b ? a : b) }')
  printf '%-13s %14s %12s %16s\n' "$v" "$f0" "$rms" "$peak"
done
