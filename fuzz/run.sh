#!/usr/bin/env bash
# Runs the fuzz targets for longer, by hand, all at the same time, each on a working corpus
# under fuzz/corpus-work/ that starts as a copy of the committed seeds and keeps what the runs
# find. Prints, per target, the executions, the time and the coverage of its whole working
# corpus.
#
# usage: fuzz/run.sh [-t SECONDS | -r RUNS] [-j WORKERS] [TARGET...]
#   -t SECONDS  how long each worker runs (default 600)
#   -r RUNS     how many inputs each worker runs, instead of a time
#   -j WORKERS  parallel workers per target (default 2: eight in all for the four targets)
#   TARGET      e.g. PhonemeText_fuzz; all targets when none is given
# Findings go to fuzz/corpus-work/artifacts/, the workers' logs to fuzz/corpus-work/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source fuzz/targets.sh

limit=(-max_total_time=600)
workers=2
while getopts "t:r:j:" option; do
  case $option in
    t) limit=(-max_total_time="$OPTARG") ;;
    r) limit=(-runs="$OPTARG") ;;
    j) workers=$OPTARG ;;
    *) sed -n '7,12p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

build=$root/build-fuzz
build_fuzz_targets "$build"
work=$root/fuzz/corpus-work
mkdir -p "$work/artifacts"

# One target's workers; libFuzzer writes each job's log, fuzz-N.log, into the directory it is
# started in.
run_target() {
  local name=$1 maxlen=$2 logs=$work/logs/$1 start=$SECONDS
  mkdir -p "$work/$name" "$logs"
  cp -n "fuzz/corpus/$name"/* "$work/$name"/
  rm -f "$logs"/fuzz-*.log
  (cd "$logs" && "$build/fuzz/$name" "${limit[@]}" -jobs="$workers" -workers="$workers" \
    -max_len="$maxlen" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name-" "$work/$name" >/dev/null 2>&1) || true
  echo "$((SECONDS - start))" >"$logs/seconds"
}

names=()
for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name maxlen _ <<<"$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  names+=("$name")
  run_target "$name" "$maxlen" &
done
wait

status=0
for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name maxlen _ <<<"$entry"
  [[ " ${names[*]} " == *" $name "* ]] || continue
  logs=$work/logs/$name
  runs=$(cat "$logs"/fuzz-*.log | awk '/^Done [0-9]+ runs/ { n += $2 } END { print n + 0 }')
  # The coverage of everything the workers kept, measured in one pass over the corpus.
  stats=$("$build/fuzz/$name" -runs=0 -max_len="$maxlen" "$work/$name" 2>&1 |
    grep -oE 'INITED cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' | sed 's/INITED //')
  echo "$name: $runs executions in $(cat "$logs/seconds") s, $workers workers, $stats"
  if grep -qE '^==[0-9]+==.*ERROR|invariant broken' "$logs"/fuzz-*.log; then
    echo "  findings: $(cd "$work/artifacts" && ls | grep "^$name-" | tr '\n' ' ')"
    status=1
  fi
done
exit "$status"
