#!/usr/bin/env bash
# The pronouncing dictionary's word check: the letter rules alone and the dictionary before
# them, on bench/dict/dev.tsv (2,000 words of the CMU Pronouncing Dictionary). Prints the
# phoneme error rate and word accuracy (bench/dict/score.py) and the primary stress figure
# (bench/dict/stress.py) of each.
# usage: bench/dict.sh [BUILD] [CMUDICT]
#   BUILD    the build folder with translate-words (default build)
#   CMUDICT  optional: a CMU dictionary with primary stress marks for the strict stress check
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
cmudict=${2:-}
words=$here/dict/dev.tsv
out=$build/dict-bench
mkdir -p "$out"
cut -f1 "$words" > "$out/words.txt"
for mode in rules dictionary; do
  flag=$([ "$mode" = dictionary ] && echo --dictionary || true)
  "$build/translate-words" $flag < "$out/words.txt" | paste "$out/words.txt" - > "$out/$mode.tsv"
  echo "== $mode"
  python3 "$here/dict/score.py" --ref "$words" "$out/$mode.tsv" | grep -v '^log '
  python3 "$here/dict/stress.py" --words "$words" "$out/$mode.tsv"
  if [ -n "$cmudict" ]; then
    python3 "$here/dict/stress.py" --words "$words" --cmudict "$cmudict" "$out/$mode.tsv"
  fi
done
