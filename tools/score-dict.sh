#!/usr/bin/env bash
# Scores the translator's pronunciations against a reference word list.
# usage: tools/score-dict.sh [CLI] [REFERENCE] [CANDIDATES]
#   CLI         the lofivox-cli to run (default build/lofivox-cli)
#   REFERENCE   WORD<TAB>phonemes (default ../shared/dict/dev.tsv beside the repository)
#   CANDIDATES  where to write the candidate list (default build/dict-candidates.tsv);
#               the per-word diffs go to CANDIDATES.log
set -euo pipefail
cli=${1:-build/lofivox-cli}
ref=${2:-$(dirname "$0")/../../shared/dict/dev.tsv}
out=${3:-build/dict-candidates.tsv}
scorer=$(dirname "$ref")/score.py

cut -f1 "$ref" | while IFS= read -r word; do
  printf '%s\t%s\n' "$word" "$("$cli" -x -- "$word")"
done > "$out"
python3 "$scorer" --ref "$ref" "$out"
