#!/usr/bin/env bash
# Speaks the sentence set to WAV files with lofivox-cli and, where they are installed, with
# espeak-ng and flite; times whole processes with hyperfine in one run and prints seconds of
# audio per CPU second of each program, the ratios against lofivox, and peak memory.
#
# usage: bench/compare.sh [BUILD_DIR]     (default: build; lofivox-cli must be built there)
# Environment: SENTENCES (default bench/sentences.txt), RUNS (hyperfine runs per command,
# default 20), WARMUP (default 3), LOFIVOX_ARGS (options for lofivox-cli, such as
# --rules-only to time the letter rules alone). Installs nothing; a missing peer is skipped and named.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
sentences=${SENTENCES:-$here/sentences.txt}
runs=${RUNS:-20}
warmup=${WARMUP:-3}
short="Can you hear me now?"

cli=$build/lofivox-cli
if [[ ! -x $cli ]]; then
  echo "compare.sh: no lofivox-cli in $build; build the project first" >&2
  exit 1
fi
if [[ -n ${LOFIVOX_ARGS:-} ]]; then cli="$cli $LOFIVOX_ARGS"; fi
if ! command -v hyperfine >/dev/null; then
  echo "compare.sh: hyperfine is not installed; it times the processes" >&2
  exit 1
fi
if [[ ! -r $sentences ]]; then
  echo "compare.sh: cannot read $sentences" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t lines < <(grep -v '^[[:space:]]*$' "$sentences")
cp "$sentences" "$work/whole.txt"

# Seconds of audio in a WAV file: data bytes over rate x channels x bytes per sample of its
# format chunk (not its byte-rate field, which one peer writes wrong). The data size comes
# from the file itself when a streaming writer left the header's size unset.
wav_seconds() {
  local f=$1 size off=12 id len rate=0 data=0
  size=$(stat -c %s "$f")
  while ((off + 8 <= size)); do
    id=$(dd if="$f" bs=1 skip="$off" count=4 2>/dev/null)
    len=$(od -An -tu4 -j $((off + 4)) -N4 "$f" | tr -d ' ')
    if [[ $id == "fmt " ]]; then
      local channels hz bits
      channels=$(od -An -tu2 -j $((off + 10)) -N2 "$f" | tr -d ' ')
      hz=$(od -An -tu4 -j $((off + 12)) -N4 "$f" | tr -d ' ')
      bits=$(od -An -tu2 -j $((off + 22)) -N2 "$f" | tr -d ' ')
      rate=$((hz * channels * ((bits + 7) / 8)))
    elif [[ $id == data ]]; then
      data=$len
      if ((data == 0 || data > size - off - 8)); then data=$((size - off - 8)); fi
      break
    fi
    off=$((off + 8 + len + (len & 1)))
  done
  awk -v d="$data" -v r="$rate" 'BEGIN { printf "%.6f", (r > 0 ? d / r : 0) }'
}

# The three commands of one program: every sentence in its own process (a script that runs
# them one after the other), the whole text in one process, and one short sentence.
programs=()
declare -A each whole single audio_each audio_whole
add_program() {  # name, one-sentence command as a format (file, text), whole-text command
  local name=$1 script=$work/$1-each.sh i=0
  programs+=("$name")
  {
    echo "#!/usr/bin/env bash"
    echo "set -e"
    for s in "${lines[@]}"; do
      # shellcheck disable=SC2059
      printf "$2\n" "$(printf %q "$work/$name-$i.wav")" "$(printf %q "$s")"
      i=$((i + 1))
    done
  } >"$script"
  each[$name]="bash $script"
  whole[$name]=$3
  # shellcheck disable=SC2059
  single[$name]=$(printf "$2" "$work/$name-short.wav" "'$short'")
}

if "$cli" --help 2>&1 | grep -q -- '-f FILE'; then
  cli_whole="$cli -w $work/lofivox-whole.wav -f $work/whole.txt"
else
  # No -f yet: the whole text goes in as arguments.
  cli_whole="$cli -w $work/lofivox-whole.wav -- $(printf '%q ' "${lines[@]}")"
fi
add_program lofivox "$cli -w %s -- %s" "$cli_whole"
# The clear voice, when this lofivox-cli has it.
if "$cli" --help 2>&1 | grep -q -- '--voice'; then
  add_program lofivox-clear "$cli -v clear -w %s -- %s" "${cli_whole/$cli /$cli -v clear }"
  whole[lofivox-clear]=${whole[lofivox-clear]//lofivox-whole.wav/lofivox-clear-whole.wav}
fi
if command -v espeak-ng >/dev/null; then
  add_program espeak-ng "espeak-ng -w %s %s" "espeak-ng -w $work/espeak-ng-whole.wav -f $work/whole.txt"
else
  echo "compare.sh: espeak-ng is not installed; skipped"
fi
if command -v flite >/dev/null; then
  add_program flite "flite -o %s -t %s" "flite -o $work/flite-whole.wav -f $work/whole.txt"
else
  echo "compare.sh: flite is not installed; skipped"
fi

# One run of every command first: it makes the WAV files whose audio is counted, and shows
# that a command works before it is timed; one that fails is named and left out.
declare -A works
for p in "${programs[@]}"; do
  for mode in each whole short; do
    case $mode in
      each) cmd=${each[$p]} ;;
      whole) cmd=${whole[$p]} ;;
      short) cmd=${single[$p]} ;;
    esac
    if eval "$cmd" >/dev/null 2>"$work/error"; then
      works[$p $mode]=1
    else
      echo "compare.sh: $p $mode failed, left out: $(head -c 300 "$work/error")" >&2
    fi
  done
  total=0
  if [[ -n ${works[$p each]:-} ]]; then
    for ((i = 0; i < ${#lines[@]}; i++)); do
      total=$(awk -v a="$total" -v b="$(wav_seconds "$work/$p-$i.wav")" 'BEGIN { printf "%.6f", a + b }')
    done
  fi
  audio_each[$p]=$total
  audio_whole[$p]=0
  [[ -n ${works[$p whole]:-} ]] && audio_whole[$p]=$(wav_seconds "$work/$p-whole.wav")
done

echo "== ${#lines[@]} sentences from $(basename "$sentences"), hyperfine $runs runs each (+$warmup warm-up)"
args=()
for p in "${programs[@]}"; do
  [[ -n ${works[$p each]:-} ]] && args+=(-n "$p each" "${each[$p]}")
  [[ -n ${works[$p whole]:-} ]] && args+=(-n "$p whole" "${whole[$p]}")
  [[ -n ${works[$p short]:-} ]] && args+=(-n "$p short" "${single[$p]}")
done
hyperfine -N --style basic --warmup "$warmup" --runs "$runs" --export-csv "$work/times.csv" \
  "${args[@]}" >"$work/hyperfine.log" 2>&1 || {
  cat "$work/hyperfine.log" >&2
  exit 1
}

# times.csv: command,mean,stddev,median,user,system,min,max (seconds).
declare -A wall cpu
while IFS=, read -r name mean _ _ user system _ _; do
  [[ $name == command ]] && continue
  wall[$name]=$mean
  cpu[$name]=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.6f", u + s }')
done <"$work/times.csv"

rate() { awk -v a="$1" -v c="$2" 'BEGIN { printf "%.1f", (c > 0 ? a / c : 0) }'; }

echo
printf '%-14s %-6s %10s %11s %11s %14s %12s\n' program run "audio s" "wall ms" "CPU ms" \
  "audio s/CPU s" "lofivox is"
for mode in each whole; do
  base=""
  for p in "${programs[@]}"; do
    key="$p $mode"
    [[ -z ${works[$key]:-} ]] && continue
    if [[ $mode == each ]]; then a=${audio_each[$p]}; else a=${audio_whole[$p]}; fi
    r=$(rate "$a" "${cpu[$key]}")
    [[ $p == lofivox ]] && base=$r
    ratio=$(awk -v b="$base" -v r="$r" 'BEGIN { if (r > 0) printf "%.1fx", b / r }')
    [[ $p == lofivox ]] && ratio="-"
    printf '%-14s %-6s %10.2f %11.2f %11.2f %14s %12s\n' "$p" "$mode" "$a" \
      "$(awk -v t="${wall[$key]}" 'BEGIN { print t * 1000 }')" \
      "$(awk -v t="${cpu[$key]}" 'BEGIN { print t * 1000 }')" "$r" "$ratio"
  done
done
echo
echo "One short sentence (\"$short\"), process start to finished WAV file:"
for p in "${programs[@]}"; do
  [[ -z ${works[$p short]:-} ]] && continue
  printf '  %-14s %8.2f ms wall, %6.2f ms CPU\n' "$p" \
    "$(awk -v t="${wall[$p short]}" 'BEGIN { print t * 1000 }')" \
    "$(awk -v t="${cpu[$p short]}" 'BEGIN { print t * 1000 }')"
done

echo
if [[ -x /usr/bin/time ]]; then
  echo "Peak memory (maximum resident set size, /usr/bin/time -v):"
  for p in "${programs[@]}"; do
    for mode in whole short; do
      [[ -z ${works[$p $mode]:-} ]] && continue
      if [[ $mode == whole ]]; then cmd=${whole[$p]}; else cmd=${single[$p]}; fi
      kb=$(eval "/usr/bin/time -v $cmd" 2>&1 >/dev/null | awk -F': ' '/Maximum resident/ { print $2 }')
      printf '  %-14s %-6s %8s KiB\n' "$p" "$mode" "$kb"
    done
  done
else
  echo "compare.sh: /usr/bin/time is not installed; peak memory skipped"
fi
