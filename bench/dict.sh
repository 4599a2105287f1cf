#!/usr/bin/env bash
# The pronouncing dictionary's word check: the letter rules alone and the dictionary before
# them, on the pronunciation kit's dev.tsv (2,000 words of the CMU Pronouncing Dictionary, in
# ../shared/dict beside the repository). Prints the phoneme error rate and word accuracy (the
# kit's score.py) and the primary stress figure (bench/dict/stress.py) of each.
# usage: bench/dict.sh [BUILD] [CMUDICT]
#   BUILD    the build folder with translate-words (default build)
#   CMUDICT  optional: a CMU dictionary with primary stress marks for the strict stress check
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmudict=${2:-}
kit=${LOFIVOX_DICT_KIT:-$here/../../shared/dict}
words=$kit/dev.tsv
out=$build/dict-bench
mkdir -p "$out"
cut -f1 "$words" > "$out/words.txt"
for mode in rules dictionary; do
  flag=$([ "$mode" = dictionary ] && echo --dictionary || true)
  "$build/translate-words" $flag < "$out/words.txt" | paste "$out/words.txt" - > "$out/$mode.tsv"
  echo "== $mode"
  python3 "$kit/score.py" --ref "$words" "$out/$mode.tsv" | grep -v '^log '
  python3 "$here/dict/stress.py" --words "$words" "$out/$mode.tsv"
  if [ -n "$cmudict" ]; then
    python3 "$here/dict/stress.py" --words "$words" --cmudict "$cmudict" "$out/$mode.tsv"
  fi
done
