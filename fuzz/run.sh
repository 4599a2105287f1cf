#!/usr/bin/env bash
# Runs the fuzz targets for longer, by hand, on a working corpus under fuzz/corpus-work/ that
# starts as a copy of the committed seeds and keeps what the runs find. Prints, per target,
# the executions, the time and the coverage of the whole working corpus.
#
# usage: fuzz/run.sh [-t SECONDS | -r RUNS] [-j WORKERS] [TARGET...]
#   -t SECONDS  how long each worker runs (default 600)
#   -r RUNS     how many inputs each worker runs, instead of a time
#   -j WORKERS  parallel workers per target (default 4)
#   TARGET      e.g. PhonemeText_fuzz; all targets when none is given, one after the other
# Crashes go to fuzz/corpus-work/artifacts/, the workers' logs to fuzz/corpus-work/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source fuzz/targets.sh

limit=(-max_total_time=600)
workers=4
while getopts "t:r:j:" option; do
  case $option in
    t) limit=(-max_total_time="$OPTARG") ;;
    r) limit=(-runs="$OPTARG") ;;
    j) workers=$OPTARG ;;
    *) sed -n '5,11p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

build=$root/build-fuzz
build_fuzz_targets "$build"

work=$root/fuzz/corpus-work
status=0
for entry in "${FUZZ_TARGETS[@]}"; do
  read -r name maxlen _ <<<"$entry"
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  corpus=$work/$name
  logs=$work/logs/$name
  mkdir -p "$corpus" "$logs" "$work/artifacts"
  cp -n "fuzz/corpus/$name"/* "$corpus"/
  rm -f "$logs"/fuzz-*.log
  start=$SECONDS
  # libFuzzer writes each job's log, fuzz-N.log, into the directory it is started in.
  (cd "$logs" && "$build/fuzz/$name" "${limit[@]}" -jobs="$workers" -workers="$workers" \
    -max_len="$maxlen" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/$name-" "$corpus" >/dev/null 2>&1) || status=1
  runs=$(cat "$logs"/fuzz-*.log | awk '/^Done [0-9]+ runs/ { n += $2 } END { print n + 0 }')
  # The coverage of everything the workers kept, measured in one pass over the corpus.
  stats=$("$build/fuzz/$name" -runs=0 -max_len="$maxlen" "$corpus" 2>&1 |
    grep -oE 'INITED cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' | sed 's/INITED //')
  echo "$name: ${runs:-0} executions, $((SECONDS - start)) s, $workers workers, $stats"
  if grep -lE 'ERROR|invariant broken' "$logs"/fuzz-*.log >/dev/null 2>&1; then
    echo "  findings: $(ls "$work/artifacts" | grep "^$name-" | tr '\n' ' ')"
    status=1
  fi
done
exit "$status"
