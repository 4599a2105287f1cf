#!/usr/bin/env bash
# How well each voice is understood, measured with the listening kit (../shared/listen beside
# the repository): the recognizer's word error rate on everyday sentences, the closed rhyme
# test, and the formants of ten vowels against Peterson & Barney's men; for lofivox classic,
# lofivox clear and the peers (espeak-ng default and +klatt, flite, festival, and the neural
# voice piper as the top anchor). Prints one table with the kit's 95 % intervals, and with
# --judges one table per judge: pocketsphinx (the kit's), wav2vec2 and whisper-base
# (bench/judges.py, in the virtual environment that bench/judges-env.sh makes). Slow (minutes;
# all judges about an hour); not part of CI.
#
# usage: bench/listen.sh [BUILD_DIR] [--judges LIST] [ENGINE...]
#   ENGINE: classic clear classic-rules clear-rules espeak espeak-klatt flite festival piper
#   (default: all); classic and clear read English through the reading stages (normaliser and
#   dictionaries), the -rules ones with the letter rules alone (--rules-only); piper needs the
#   virtual environment.
#   LIST: pocketsphinx (the default), wav2vec2, whisper, comma-separated, or all.
# Environment: LISTEN_KIT (default: the kit found beside the repository), JOBS (default 4),
#   ONLY=wer|rhyme|vowels|f0|judges to run one part (judges: the neural judges alone, which
#   then make their own audio), KEEP=DIR to keep the logs and WAV files there, JUDGES_VENV
#   (default bench/.venv), JUDGE_THREADS (threads of each model, default 6: the figures in
#   bench/README.md were taken with 6). The model hub's HF_* settings pass through as they are.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$root/build
if [[ $# -gt 0 && $1 != -* ]]; then
  build=$1
  shift
fi
judges=pocketsphinx
engines=()
while [[ $# -gt 0 ]]; do
  case $1 in
    --judges) judges=${2:?--judges needs a list}; shift 2 ;;
    --judges=*) judges=${1#--judges=}; shift ;;
    -*) echo "listen.sh: unknown option $1" >&2; exit 2 ;;
    *) engines+=("$1"); shift ;;
  esac
done
[[ $judges == all ]] && judges=pocketsphinx,wav2vec2,whisper
use_sphinx=false
neural=()
IFS=, read -r -a judge_list <<<"$judges"
for j in "${judge_list[@]}"; do
  case $j in
    pocketsphinx) use_sphinx=true ;;
    wav2vec2 | whisper) neural+=("$j") ;;
    *) echo "listen.sh: unknown judge $j (pocketsphinx, wav2vec2, whisper, all)" >&2; exit 2 ;;
  esac
done
[[ ${#engines[@]} -eq 0 ]] &&
  engines=(classic clear classic-rules clear-rules espeak espeak-klatt flite festival piper)
jobs=${JOBS:-4}
only=${ONLY:-}
venv=${JUDGES_VENV:-$here/.venv}
threads=${JUDGE_THREADS:-6}

# The kit sits in a folder "shared" beside the repository (or beside the folder of worktrees).
kit=${LISTEN_KIT:-}
if [[ -z $kit ]]; then
  for candidate in "$(dirname "$root")/shared/listen" "$(dirname "$(dirname "$root")")/shared/listen"; do
    [[ -d $candidate ]] && kit=$candidate && break
  done
fi
if [[ -z $kit || ! -d $kit ]]; then
  echo "listen.sh: no listening kit found; set LISTEN_KIT" >&2
  exit 1
fi
export LISTEN_KIT=$kit
cli=$build/lofivox-cli
if [[ ! -x $cli ]]; then
  echo "listen.sh: no lofivox-cli in $build; build the project first" >&2
  exit 1
fi
if [[ ${#neural[@]} -gt 0 && ! -x $venv/bin/python ]]; then
  echo "listen.sh: the judges ${neural[*]} need the virtual environment $venv: bash bench/judges-env.sh" >&2
  exit 1
fi
"$root/scripts/install-deps.sh" pocketsphinx pocketsphinx-en-us sox praat espeak-ng flite festival \
  festvox-kallpc16k

work=${KEEP:-$(mktemp -d)}
mkdir -p "$work"
[[ -z ${KEEP:-} ]] && trap 'rm -rf "$work"' EXIT

# The kit's engine for each name, and a command that speaks phoneme text (the vowels) or
# English into a WAV file.
engine_of() {
  case $1 in
    classic) echo "cmd:$cli -w {wav} -- {text}" ;;
    clear) echo "cmd:$cli -v clear -w {wav} -- {text}" ;;
    classic-rules) echo "cmd:$cli --rules-only -w {wav} -- {text}" ;;
    clear-rules) echo "cmd:$cli -v clear --rules-only -w {wav} -- {text}" ;;
    espeak) echo "espeak" ;;
    espeak-klatt) echo "cmd:espeak-ng -v en-us+klatt -w {wav} {text}" ;;
    flite) echo "flite" ;;
    festival) echo "festival" ;;
    piper) echo "cmd:$venv/bin/python $here/piper_say.py {wav} {text}" ;;
  esac
}
available() {
  case $1 in
    espeak | espeak-klatt) command -v espeak-ng >/dev/null ;;
    flite) command -v flite >/dev/null ;;
    festival) command -v text2wave >/dev/null && [[ -d /usr/share/festival/voices/english/kal_diphone ]] ;;
    piper) "$venv/bin/python" -c 'import piper' 2>/dev/null ;;
    *) true ;;
  esac
}

# The ten /hVd/ words: lofivox says them as phoneme text, the peers as English.
vowels=(IY IH EH AE AA AH AO UH UW ER)
declare -A words=([IY]=heed [IH]=hid [EH]=head [AE]=had [AA]=hod [AH]=hud [AO]=hawed [UH]=hood
  [UW]="who'd" [ER]=heard)
say_vowel() {  # engine vowel wav
  case $1 in
    classic | classic-rules) "$cli" --phonetic -w "$3" -- "/H${2}4D" ;;
    clear | clear-rules) "$cli" -v clear --phonetic -w "$3" -- "/H${2}4D" ;;
    espeak) espeak-ng -v en-us -w "$3" "${words[$2]}" ;;
    espeak-klatt) espeak-ng -v en-us+klatt -w "$3" "${words[$2]}" ;;
    flite | festival | piper) "$kit/synth.sh" "$(engine_of "$1")" "${words[$2]}" "$3" ;;
  esac
}

# "within/total  mean |error| F1 %  F2 %" over the ten vowels.
measure_vowels() {
  local e=$1 v inside=0 total=0 sum1=0 sum2=0 line f1 f2 r1 r2
  for v in "${vowels[@]}"; do
    say_vowel "$e" "$v" "$work/$e-vowel-$v.wav" >/dev/null 2>&1 || continue
    line=$("$kit/formants.sh" "$work/$e-vowel-$v.wav" 2>/dev/null | tail -1) || continue
    f1=$(awk '{ print $4 }' <<<"$line")
    f2=$(awk '{ print $5 }' <<<"$line")
    r1=$(awk -v v="$v" '$1 == v { print $5 }' "$kit/peterson_barney.tsv")
    r2=$(awk -v v="$v" '$1 == v { print $6 }' "$kit/peterson_barney.tsv")
    read -r e1 e2 ok < <(awk -v a="$f1" -v b="$f2" -v r="$r1" -v s="$r2" 'BEGIN {
      d1 = (a - r) / r * 100; d2 = (b - s) / s * 100; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2
      printf "%.1f %.1f %d\n", d1, d2, (d1 <= 12 && d2 <= 12) }')
    printf '%s %s F1 %s (P&B %s, %s %%) F2 %s (P&B %s, %s %%)\n' "$e" "$v" "$f1" "$r1" "$e1" "$f2" \
      "$r2" "$e2" >>"$work/vowels.log"
    inside=$((inside + ok))
    total=$((total + 1))
    sum1=$(awk -v a="$sum1" -v b="$e1" 'BEGIN { print a + b }')
    sum2=$(awk -v a="$sum2" -v b="$e2" 'BEGIN { print a + b }')
  done
  awk -v i="$inside" -v t="$total" -v a="$sum1" -v b="$sum2" 'BEGIN {
    if (t == 0) { print "-"; exit }
    printf "%d/%d, |dF1| %.1f %%, |dF2| %.1f %%", i, t, a / t, b / t }'
}

# The median F0 over the sentences (praat's pitch track), Hz.
median_f0() {
  local e=$1 engine list=$work/$1-f0.list
  engine=$(engine_of "$e")
  : >"$list"
  local i=0
  while IFS= read -r s; do
    [[ -z $s || $s == \#* ]] && continue
    i=$((i + 1))
    ((i > 12)) && break
    "$kit/synth.sh" "$engine" "$s" "$work/$e-f0-$i.wav" >/dev/null 2>&1 && echo "$work/$e-f0-$i.wav" >>"$list"
  done <"$kit/sentences-dev.txt"
  rm -f "$list.values"
  praat --run "$here/pitch-values.praat" "$list" 400 >/dev/null 2>&1 || echo "listen.sh: praat could not read the pitch of $e" >&2
  sort -n "$list.values" 2>/dev/null | awk '{ v[NR] = $1 } END { if (NR) printf "%.0f", v[int((NR + 1) / 2)]; else print "-" }'
}

# One row per figure for the judges' tables: judge, engine, measure, value, low, high.
results=$work/results.tsv
: >"$results"
# "value low high" of the kit's line "KIND COND all VALUE% ... 95% CI LOW-HIGH".
kit_figure() {  # output kind cond
  awk -v k="$2" -v c="$3" '$1 == k && $2 == c && $3 == "all" {
    v = $4; sub(/%/, "", v); for (i = 1; i <= NF; i++) if ($i == "CI") { split($(i + 1), r, "-") }
    print v, r[1], r[2] }' "$1"
}
sphinx_seconds=0
status=0  # 1 when the neural judges failed: their tables are then missing, whatever else printed
declare -A wer rhyme vowel f0
names=()
for e in "${engines[@]}"; do
  if ! available "$e"; then
    echo "listen.sh: $e is not installed; skipped" >&2
    continue
  fi
  names+=("$e")
  engine=$(engine_of "$e")
  start=$(date +%s.%N)
  if $use_sphinx && [[ -z $only || $only == wer ]]; then
    python3 "$kit/asr_wer.py" "$engine" "$kit/sentences-dev.txt" -j "$jobs" --work "$work/$e-wer" \
      --log "$work/$e-wer.tsv" >"$work/$e-wer.out" 2>&1 || true
    wer[$e]=$(awk '/^WER floor +all/ { w = $4; for (i = 1; i <= NF; i++) if ($i == "CI") c = $(i + 1); print w " (" c ")" }' "$work/$e-wer.out")
    for c in floor clean; do
      read -r v lo hi < <(kit_figure "$work/$e-wer.out" WER $c) &&
        printf 'pocketsphinx\t%s\twer-%s\t%s\t%s\t%s\n' "$e" $c "$v" "$lo" "$hi" >>"$results" || true
    done
  fi
  if $use_sphinx && [[ -z $only || $only == rhyme ]]; then
    python3 "$kit/rhyme/rhyme.py" "$engine" "$kit/rhyme/dev.tsv" -j "$jobs" --work "$work/$e-rhyme" \
      --log "$work/$e-rhyme.tsv" >"$work/$e-rhyme.out" 2>&1 || true
    rhyme[$e]=$(awk '/^correct floor +all/ { print $4 " (" $8 ")" }' "$work/$e-rhyme.out")
    for c in floor clean; do
      read -r v lo hi < <(kit_figure "$work/$e-rhyme.out" correct $c) &&
        printf 'pocketsphinx\t%s\trhyme-%s\t%s\t%s\t%s\n' "$e" $c "$v" "$lo" "$hi" >>"$results" || true
    done
  fi
  sphinx_seconds=$(awk -v a="$sphinx_seconds" -v s="$start" -v t="$(date +%s.%N)" 'BEGIN { print a + t - s }')
  if [[ -z $only || $only == vowels ]]; then
    vowel[$e]=$(measure_vowels "$e")
  fi
  if [[ -z $only || $only == f0 ]]; then
    f0[$e]=$(median_f0 "$e")
  fi
done
if $use_sphinx && [[ -z $only || $only == wer || $only == rhyme ]]; then
  printf 'pocketsphinx\t-\tseconds\t%.0f\t%s\t%s\n' "$sphinx_seconds" "$jobs" "${#names[@]}" >>"$results"
fi

# The neural judges hear the very audio pocketsphinx heard (the kit's 16 kHz conversion and
# noise floor), or make it the same way when pocketsphinx did not run.
if [[ ${#neural[@]} -gt 0 && (-z $only || $only == judges) ]]; then
  synth=()
  { ! $use_sphinx || [[ -n $only ]]; } && synth=(--synth)
  named=()
  for e in "${names[@]}"; do named+=("$e=$(engine_of "$e")"); done
  if ! "$venv/bin/python" "$here/judges.py" judge --work "$work" --judges "$(IFS=,; echo "${neural[*]}")" \
    --threads "$threads" -j "$jobs" "${synth[@]}" "${named[@]}" >"$work/judges.out" 2>"$work/judges.err"; then
    echo "listen.sh: the neural judges failed:" >&2
    tail -5 "$work/judges.err" >&2
    status=1
  fi
  grep '^judges.py:' "$work/judges.err" >&2 || true
fi

echo "== listening kit: $kit"
printf '%-13s %-24s %-24s %-34s %s\n' voice "WER floor (95 % CI)" "rhyme floor (95 % CI)" \
  "vowels within 12 % of P&B" "median F0 Hz"
for e in "${names[@]}"; do
  printf '%-13s %-24s %-24s %-34s %s\n' "$e" "${wer[$e]:--}" "${rhyme[$e]:--}" "${vowel[$e]:--}" \
    "${f0[$e]:--}"
done
[[ -s $work/vowels.log ]] && { echo; echo "Vowels:"; sed 's/^/  /' "$work/vowels.log"; }
if [[ -s $results ]]; then
  echo
  echo "== judges (seconds: wall time on this machine, $(nproc) cores; pocketsphinx's with the synthesis)"
  python3 "$here/judges.py" table "$results"
fi
[[ -n ${KEEP:-} ]] && echo "logs and WAV files in $work"
exit $status
