#!/usr/bin/env bash
# How well lofivox reads non-standard words (numbers, dates, money, abbreviations, symbols,
# addresses), scored with the shared norm kit, beside espeak-ng and flite on the same cases:
# each engine reads "I read WRITTEN today." and "I read SPOKEN today." and passes a case when
# both phoneme texts agree (see the kit's README). Prints one table per engine and writes the
# failures of each to BUILD_DIR/norm-fails-ENGINE.tsv.
#
# usage: bench/norm.sh [BUILD_DIR] [CASES.tsv]
# Environment: NORM_KIT (the kit's folder; default ../shared/norm beside the checkout),
# JOBS (parallel runs, default 4), PEERS=0 to score lofivox alone.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
kit=${NORM_KIT:-}
if [[ -z $kit ]]; then
  for candidate in "$root/../shared/norm" "$root/../../shared/norm"; do
    [[ -r $candidate/score.py ]] && kit=$(cd "$candidate" && pwd) && break
  done
fi
if [[ -z $kit || ! -r $kit/score.py ]]; then
  echo "norm.sh: no norm kit found; set NORM_KIT to the folder holding score.py" >&2
  exit 2
fi
cases=${2:-$kit/cases-dev.tsv}
jobs=${JOBS:-4}
cli=$build/lofivox-cli
if [[ ! -x $cli ]]; then
  echo "norm.sh: no lofivox-cli in $build; build the project first" >&2
  exit 2
fi

# The peers are measured the same way; the scorer runs them by name.
if [[ ${PEERS:-1} != 0 ]]; then
  "$root/scripts/install-deps.sh" espeak-ng flite
fi

# No user dictionary of whoever runs this may change what is read.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME=$config

echo "== lofivox (reading path)"
python3 "$kit/score.py" "cmd:$(printf %q "$cli") -x -- {text}" "$cases" -j "$jobs" \
  --log "$build/norm-fails-lofivox.tsv"
echo
echo "== lofivox --rules-only (the letter rules alone)"
python3 "$kit/score.py" "cmd:$(printf %q "$cli") --rules-only -x -- {text}" "$cases" -j "$jobs" \
  --log "$build/norm-fails-rules-only.tsv"
if [[ ${PEERS:-1} != 0 ]]; then
  for engine in espeak flite; do
    echo
    echo "== $engine"
    python3 "$kit/score.py" "$engine" "$cases" -j "$jobs" --log "$build/norm-fails-$engine.tsv"
  done
fi
