#!/usr/bin/env bash
# Builds the fuzz targets and runs each a short fixed number of runs from its committed seed
# corpus (which stays untouched), all targets at once; exits non-zero when any target finds a
# crash, a leak, a timeout or a broken invariant. usage: fuzz/ci.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/targets.sh
build=${1:-build-fuzz}
build_fuzz_targets "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts=$build/fuzz/artifacts
mkdir -p "$artifacts"

# New inputs go to a scratch directory, the first one named; the seeds are only read.
run_target() {
  local name=$1 maxlen=$2 runs=$3 start=$SECONDS
  mkdir -p "$work/$name"
  if "$build/fuzz/$name" -runs="$runs" -seed=1 -max_len="$maxlen" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
      "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
    echo "$((SECONDS - start))" >"$work/$name.ok"
  fi
}

for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name maxlen runs <<<"$entry"
  run_target "$name" "$maxlen" "$runs" &
done
wait

failed=0
for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name _ runs <<<"$entry"
  if [ -f "$work/$name.ok" ]; then
    stats=$(grep -oE 'DONE +cov: [0-9]+ ft: [0-9]+' "$work/$name.log" | tail -1 | sed 's/DONE *//')
    echo "fuzz: $name: $runs runs in $(cat "$work/$name.ok") s, $stats"
  else
    echo "fuzz: $name FAILED; the input is in $artifacts/:"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$work/$name.log" | tail -40
    failed=1
  fi
done
exit "$failed"
