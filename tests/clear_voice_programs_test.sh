#!/usr/bin/env bash
# End-to-end tests of the clear voice through lofivox-cli: 16-bit WAV files, raw S16_LE
# samples, standard output, the parameter track, the voice's own timings over its samples, and
# playback through the real ALSA library into its file plugin (tests/harness.sh).
# usage: clear_voice_programs_test.sh LOFIVOX_CLI
set -u
cli=$1
source "$(dirname "$0")/harness.sh"
le16() { od -An -tu2 -j "$2" -N2 "$1" | tr -d ' '; }

# A valid 16-bit mono WAV image at 22050 Hz: sizes matching the length, two bytes a sample.
valid_wav16() {
  local f=$1 n
  n=$(stat -c %s "$f")
  [ "$n" -ge 44 ] && [ "$(head -c 4 "$f")" = RIFF ] &&
    [ "$(le32 "$f" 4)" = $((n - 8)) ] && [ "$(le32 "$f" 40)" = $((n - 44)) ] &&
    [ "$(le32 "$f" 24)" = 22050 ] && [ "$(le32 "$f" 28)" = 44100 ] &&
    [ "$(le16 "$f" 22)" = 1 ] && [ "$(le16 "$f" 32)" = 2 ] && [ "$(le16 "$f" 34)" = 16 ] &&
    [ $(((n - 44) % 2)) = 0 ]
}

text="Can you hear me now?"
# -- WAV, standard output and raw samples ----------------------------------------------------
check "$cli" -v clear -w "$work/clear.wav" "$text"
check valid_wav16 "$work/clear.wav"
"$cli" --voice clear -w "$work/long-option.wav" "$text"
check cmp -s "$work/clear.wav" "$work/long-option.wav"
"$cli" -v clear --stdout "$text" > "$work/stdout.wav"
check cmp -s "$work/stdout.wav" "$work/clear.wav"
"$cli" -v clear --raw "$text" > "$work/clear.raw"
check cmp -s "$work/clear.raw" <(samples_of "$work/clear.wav")
if command -v sox >/dev/null; then
  check bash -c "sox --i '$work/clear.wav' | grep -q 'Precision *: 16-bit'"
  # Not silence, and nowhere near clipping.
  peak=$(sox "$work/clear.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
  check awk -v p="$peak" 'BEGIN { exit !(p > 0.05 && p < 0.99) }'
fi
# The classic voice stays the default, with its 8-bit image.
"$cli" -w "$work/classic.wav" "$text"
check valid_wav "$work/classic.wav"
check [ "$(le16 "$work/classic.wav" 34)" = 8 ]

# -- playback through ALSA, in S16_LE ------------------------------------------------------------
: > "$raw"
"$cli" -v clear "$text"
check [ $? = 0 ]
check cmp -s "$raw" <(samples_of "$work/clear.wav")

# -- the voice's own timings, the parameter track -------------------------------------------
# The classic voice's entries, stresses and words in the same order, timed one after another
# from the first sample of the clear voice's audio to its last.
"$cli" -w "$work/a.wav" --timings "$work/classic.tsv" --timings-format tsv "$text"
"$cli" -v clear -w "$work/b.wav" --timings "$work/clear.tsv" --timings-format tsv "$text"
check cmp -s <(cut -f1,2,7- "$work/classic.tsv") <(cut -f1,2,7- "$work/clear.tsv")
check awk -F'\t' -v n=$((($(stat -c %s "$work/b.wav") - 44) / 2)) \
  'BEGIN { at = 0 } NR > 1 { if ($5 != at || $6 <= $5) bad = 1; at = $6 } END { exit bad || at != n }' \
  "$work/clear.tsv"
"$cli" -v clear -w "$work/c.wav" --frames "$work/f.csv" "$text"
check grep -q '^chunk,sample,f0_hz,f1_hz,f2_hz,f3_hz,' "$work/f.csv"
check [ "$(wc -l < "$work/f.csv")" -gt 100 ]
check cmp -s "$work/c.wav" "$work/clear.wav"
# Phoneme text reaches the clear voice too.
check "$cli" -v clear --phonetic -w "$work/p.wav" "/HEH4LOW WERLD."
check valid_wav16 "$work/p.wav"

# -- SSML breaks are 16-bit silence; the amplitude scales the clear voice's own samples --------
"$cli" -v clear -m '<speak>Wait <break time="500ms"/> now.</speak>' -w "$work/ssml.wav"
check [ $? = 0 ]
check valid_wav16 "$work/ssml.wav"
if command -v sox >/dev/null; then
  peak() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }
  check awk -v p="$(peak "$work/ssml.wav")" 'BEGIN { exit !(p > 0.05 && p < 0.99) }'
  "$cli" -v clear -a 50 -w "$work/half.wav" "$text"
  check awk -v h="$(peak "$work/half.wav")" -v f="$(peak "$work/clear.wav")" \
    'BEGIN { exit !(h > 0.4 * f && h < 0.6 * f) }'
fi

# -- errors and help -------------------------------------------------------------------------
"$cli" -v shiny -w "$work/x.wav" hello 2> "$work/err"
check [ $? = 2 ]
check grep -q "voice 'shiny'" "$work/err"
"$cli" -v 2> "$work/err"
check [ $? = 2 ]
check bash -c "'$cli' --help | grep -q 'S16_LE'"
check bash -c "'$cli' --help | grep -q -- '--voice'"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
