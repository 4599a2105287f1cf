#!/usr/bin/env bash
# Renders the sentence set, the whole set as one text and a few phoneme texts to WAV files
# with lofivox-cli, and saves or checks their SHA-256 sums: the proof that a change to a hot
# path leaves every output byte as it was.
#
# usage: bench/golden.sh save|check [BUILD_DIR] [SUMS_FILE] [OPTION...]
#   save   writes the sums (default SUMS_FILE: BUILD_DIR/golden.sha256)
#   check  renders again and compares; exit status 1 and the differing files when any differ
#   OPTION lofivox-cli options given to every rendering, such as -v clear
# The classic voice's sums are kept in bench/golden-classic.sha256, the clear voice's (-v clear)
# in bench/golden-clear.sha256, and CI checks both.
# GOLDEN_READING=1 renders English through the reading stages; their sums are kept in
# bench/golden-reading.sha256.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
mode=${1:-}
build=${2:-$here/../build}
sums=${3:-$build/golden.sha256}
cli=$build/lofivox-cli
options=("${@:4}")
if [[ $mode != save && $mode != check ]] || [[ ! -x $cli ]]; then
  echo "usage: bench/golden.sh save|check [BUILD_DIR] [SUMS_FILE] (lofivox-cli built in BUILD_DIR)" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No user dictionary of whoever runs this may change what is read.
export XDG_CONFIG_HOME=$work/config

# Phoneme texts that reach every kind of output: vowels and glides, voiced and unvoiced noise,
# the stop releases, both contours, pauses, and a phrase long enough to be cut.
phonetic=(
  "AYNS TSWAY DRAY"
  "/HEH4LOW WERLD."
  "SAH5MTHIHNX IHZ FIH5SHIY?"
  "DHAX ZUW4 IHZ VEH5RIY BIH4ZIY, AEND JAH4ST KLOWZD."
  "CHAE4PTER TUW4: PIY4PUL, KAE4TS AEND DAA4GZ."
  "AY7 AE8M AH1 AA2 AO3 UH4 AX5 IX6 ER7 UX8 OH"
  "WAH5N TUW5 THRIY5 FOH5R FAY5V SIH5KS SEH5VAXN EY5T NAY5N TEH5N ILEH5VAXN TWEH5LV THER5TIYN FOH5RTIYN FIH5FTIYN SIH5KSTIYN"
)

# English goes through the letter rules alone, as before the reading stages, once the
# program has that switch; GOLDEN_READING=1 renders it through the reading stages instead
# (their own sums: bench/golden-reading.sha256).
english=()
if [[ ${GOLDEN_READING:-0} != 1 ]] && "$cli" --help 2>&1 | grep -q -- '--rules-only'; then
  english=(--rules-only)
fi

i=0
render() {  # name, arguments of lofivox-cli
  local name=$1
  shift
  if [[ $1 != --phonetic ]]; then set -- "${english[@]}" "$@"; fi
  # A refused text is an output too: its status and message are kept beside the sums.
  if ! "$cli" "${options[@]}" -w "$work/$name.wav" "$@" >"$work/$name.out" 2>&1; then
    echo "status $?" >>"$work/$name.out"
  fi
  [[ -f $work/$name.wav ]] || : >"$work/$name.wav"
}
while IFS= read -r line; do
  [[ -z $line ]] && continue
  render "$(printf 'sentence-%02d' "$i")" -- "$line"
  i=$((i + 1))
done <"$here/sentences.txt"
for ((k = 0; k < ${#phonetic[@]}; k++)); do
  render "$(printf 'phonetic-%02d' "$k")" --phonetic -- "${phonetic[$k]}"
done
if "$cli" --help 2>&1 | grep -q -- '-f FILE'; then
  render whole-text -f "$here/sentences.txt"
  # A long text of many pieces: the sentence set four times over, as one text.
  for _ in 1 2 3 4; do cat "$here/sentences.txt"; done >"$work/long.txt"
  render long-text -f "$work/long.txt"
fi

# Edge paths of the generator and the output clock: dense fricatives and voiced fricatives,
# and voices at the ends of their ranges (the slowest and fastest frames, the shortest and
# longest periods, formants scaled to their extremes).
fricatives="She sells six thick fresh fish, zesty visions of his vast azure seas, whose fuzzy thistles \
vex the chasms; the judge says: this is the gist of the zoo's seizure."
render fricatives -- "$fricatives"
render fricatives-phonetic --phonetic -- "SHIY SEHLZ SIHKS THIHK FREHSH FIHSH, ZUWZ VIHZHAXN JAH4J DHIHS."
voiced="Hello world, is this the voice you wanted? Six zebras chase fifty hissing snakes."
render speed-1 --speed 1 -- "$voiced"
render speed-255 --speed 255 -- "$voiced"
render pitch-0 --pitch 0 -- "$voiced"
render pitch-255 --pitch 255 -- "$voiced"
render mouth-255-throat-0 --mouth 255 --throat 0 -- "$voiced"
render mouth-0-throat-255 --mouth 0 --throat 255 -- "$voiced"
render pitch-1-speed-3 --pitch 1 --speed 3 -- "$fricatives"
render pitch-200-speed-200 --pitch 200 --speed 200 -- "$fricatives"

(cd "$work" && sha256sum -- *.wav *.out) >"$work/sums"
count=$(ls "$work"/*.wav | wc -l)
if [[ $mode == save ]]; then
  cp "$work/sums" "$sums"
  echo "golden.sh: saved the sums of $count WAV files to $sums"
  exit 0
fi
if [[ ! -r $sums ]]; then
  echo "golden.sh: no saved sums at $sums; run 'bench/golden.sh save' first" >&2
  exit 2
fi
if diff <(sort -k2 "$sums") <(sort -k2 "$work/sums") >"$work/diff"; then
  echo "golden.sh: all $count WAV files are byte for byte as saved"
else
  echo "golden.sh: output differs from $sums:" >&2
  grep '^[<>]' "$work/diff" | awk '{ print "  " $1 " " $3 }' | sort -k2 -u >&2
  exit 1
fi
