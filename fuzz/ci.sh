#!/usr/bin/env bash
# Builds the fuzz targets and runs each a short fixed number of runs from its committed seed
# corpus (which stays untouched); exits non-zero when any target finds a crash, a leak, a
# timeout or a broken invariant. usage: fuzz/ci.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source fuzz/targets.sh
build=${1:-build-fuzz}
build_fuzz_targets "$build"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name maxlen runs <<<"$entry"
  mkdir -p "$work/$name" "$build/fuzz/artifacts"
  start=$SECONDS
  if "$build/fuzz/$name" -runs="$runs" -seed=1 -max_len="$maxlen" -timeout=20 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/fuzz/artifacts/$name-" \
      "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1; then
    stats=$(grep -E '^#[0-9]+.*(DONE|INITED)' "$work/$name.log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+')
    echo "fuzz: $name: $runs runs, $((SECONDS - start)) s, $stats"
  else
    echo "fuzz: $name FAILED; the input is in $build/fuzz/artifacts/:"
    grep -v -E '^#[0-9]+ +(NEW|REDUCE|pulse)' "$work/$name.log" | tail -40
    failed=1
  fi
done
exit "$failed"
