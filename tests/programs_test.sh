#!/usr/bin/env bash
# End-to-end tests of lofivox and lofivox-cli as a user runs them, playing through the real
# ALSA library into its file plugin (tests/harness.sh).
# usage: programs_test.sh LOFIVOX LOFIVOX_CLI
set -u
lofivox=$1
cli=$2
source "$(dirname "$0")/harness.sh"

# -- lofivox-cli writes valid WAV files ----------------------------------------------------
# The classic program reads with the letter rules alone: lofivox-cli does too with --rules-only.
check "$cli" --rules-only -w "$work/can.wav" "Can you hear me now?"
check valid_wav "$work/can.wav"
if command -v sox >/dev/null; then
  check bash -c "sox --i '$work/can.wav' | grep -q 'Sample Rate *: 22050'"
  check bash -c "sox --i '$work/can.wav' | grep -q 'Channels *: 1'"
fi
check "$cli" --phonetic -w "$work/demo2.wav" "AYNS TSWAY DRAY"
check valid_wav "$work/demo2.wav"
"$cli" --rules-only --stdout "Can you hear me now?" > "$work/stdout.wav"
check cmp -s "$work/stdout.wav" "$work/can.wav"

# -- lofivox plays through ALSA -------------------------------------------------------------
: > "$raw"
out=$("$lofivox" Can you hear me now?)
check [ $? = 0 ]
check [ "$(printf '%s\n' "$out" | grep -c '^Phonemics: ')" = 1 ]
check cmp -s "$raw" <(samples_of "$work/can.wav")

# Without arguments: the two demos, one printed line, two images played one after the other.
: > "$raw"
out=$("$lofivox")
check [ $? = 0 ]
check [ "$(printf '%s\n' "$out" | grep -c '^Phonemics: ')" = 1 ]
check [ "$(printf '%s\n' "$out" | wc -l)" = 1 ]
check cmp -s "$raw" <(cat <(samples_of "$work/can.wav") <(samples_of "$work/demo2.wav"))

# The printed line holds the phoneme text and its end byte 155.
check bash -c "printf '%s\n' \"\$('$lofivox' hello)\" | od -An -c | grep -q '233'"

# -- length: texts longer than one request are spoken whole, piece by piece --------------
text254=$(printf 'A%.0s' $(seq 127) | sed 's/A/A /g' | head -c 254)
check [ ${#text254} = 254 ]
"$lofivox" "$text254" > /dev/null 2> "$work/err"
check [ $? = 0 ]
check [ ! -s "$work/err" ]
: > "$raw"
"$lofivox" "${text254}B" > "$work/out" 2> "$work/err"
check [ $? = 0 ]
check [ ! -s "$work/err" ]
check [ "$(grep -c '^Phonemics: ' "$work/out")" -ge 2 ]
# Many passages go to the device one by one as they are rendered: the same samples as
# lofivox-cli's letter rules give in one WAV file.
for ((i = 0; i < 40; i++)); do printf 'This is passage number %d of a long text. ' "$i"; done > "$work/many.txt"
: > "$raw"
"$lofivox" "$(cat "$work/many.txt")" > "$work/out"
check [ $? = 0 ]
check [ "$(grep -c '^Phonemics: ' "$work/out")" -ge 3 ]
"$cli" --rules-only -w "$work/many.wav" -f "$work/many.txt"
check cmp -s "$raw" <(samples_of "$work/many.wav")
# The phoneme lines are output too: a write error of theirs fails the run, told once.
"$lofivox" hello > /dev/full 2> "$work/err"
check [ $? = 1 ]
check [ "$(cat "$work/err")" = "lofivox: cannot write standard output: No space left on device" ]

# -- a playback failure is reported, not hidden ---------------------------------------------
mkdir -p "$work/nodev"
printf 'pcm.!default { type hw card 99 }\n' > "$work/nodev/.asoundrc"
HOME=$work/nodev "$lofivox" hello > /dev/null 2> "$work/err"
check [ $? = 1 ]
check grep -q "cannot play" "$work/err"
HOME=$work/nodev "$cli" hello 2> "$work/err"
check [ $? = 1 ]
check grep -q "cannot play" "$work/err"

# -- lofivox-cli options and statuses -------------------------------------------------------
"$cli" --no-such-option x 2> "$work/err"
check [ $? = 2 ]
check grep -q "unknown option" "$work/err"
"$cli" -w 2> /dev/null
check [ $? = 2 ]
check "$cli" --help > /dev/null
"$cli" -w /nonexistent-dir/x.wav hello 2> "$work/err"
check [ $? = 1 ]
check grep -q "cannot write" "$work/err"
"$cli" --phonetic --trace -- AAX > "$work/out" 2> "$work/err"
check [ $? = 1 ]
check grep -q "refused at character 3 ('X')" "$work/err"
check [ ! -s "$work/out" ]
"$cli" --phonetic --trace -- "-AA" > "$work/out"
check [ $? = 0 ]
check grep -q '^0 4 [0-9]* 0 -$' "$work/out"
check grep -q '^1 254 0 0 |$' "$work/out"
check grep -q '^2 9 [0-9]* 0 AA$' "$work/out"
check [ "$("$cli" -x hello | wc -l)" = 1 ]
check bash -c "! '$cli' -x hello | od -An -tu1 | grep -qw 155"

# -- whole texts: a long text is spoken whole, word by word, in order ------------------------
sentence="The quick brown fox jumps over the lazy dog. "
long=""
while [ ${#long} -lt 2000 ]; do long="$long$sentence"; done
printf '%s' "$long" > "$work/long.txt"
"$lofivox" "$long" > "$work/phonemics" 2> "$work/err"
check [ $? = 0 ]
check [ ! -s "$work/err" ]
# The words of the printed lines are the words of the text, each as it translates alone.
expected=$(for w in $long; do "$cli" --rules-only -x -- "$w" | tr -d ' '; done | tr '\n' ' ')
printed=$(sed 's/^Phonemics: //' "$work/phonemics" | tr -d '\233' | tr -s ' \n' '\n\n' | grep -v '^$' | tr '\n' ' ')
check [ "$printed" = "$expected" ]
check [ "$(grep -c '^Phonemics: ' "$work/phonemics")" -ge 5 ]
"$cli" -w "$work/long.wav" -f "$work/long.txt"
check [ $? = 0 ]
check valid_wav "$work/long.wav"
"$cli" -w "$work/short.wav" "$sentence"
check [ "$(stat -c %s "$work/long.wav")" -gt $(( 20 * $(stat -c %s "$work/short.wav") )) ]
# A WAV file written over a longer one is exactly the new file, with the old one's mode.
cp "$work/long.wav" "$work/over.wav"
chmod 600 "$work/over.wav"
"$cli" -w "$work/over.wav" "$sentence"
check cmp -s "$work/over.wav" "$work/short.wav"
check [ "$(stat -c %a "$work/over.wav")" = 600 ]
# Standard input and -f give the same audio; so does playing.
"$cli" --stdout < "$work/long.txt" > "$work/long-stdin.wav"
check cmp -s "$work/long.wav" "$work/long-stdin.wav"
: > "$raw"
"$cli" -f "$work/long.txt"
check cmp -s "$raw" <(samples_of "$work/long.wav")
"$cli" --raw -f "$work/long.txt" > "$work/long.raw"
check cmp -s "$work/long.raw" <(samples_of "$work/long.wav")

# A "[" inside the text is a word break, not the end of the text.
"$cli" -x "one [ two" > "$work/out"
check grep -q "W.*T" "$work/out"
check [ "$("$cli" -x "one [ two")" = "$("$cli" -x "one   two")" ]

# UTF-8: the typographic apostrophe is an apostrophe.
check [ "$("$cli" -x "don’t")" = "$("$cli" -x "don't")" ]

if command -v sox >/dev/null; then
  check bash -c "'$cli' --stdout 'Pipe me through sox.' | sox -t wav - -n stat 2>&1 | grep -q 'Length (seconds)'"
fi

# -- the phoneme round trip: -x output fed back with --phonetic renders the same bytes -------
"$cli" -x -f "$work/long.txt" > "$work/long.phonemes"
"$cli" --phonetic -w "$work/long-phonetic.wav" -f "$work/long.phonemes"
check cmp -s "$work/long.wav" "$work/long-phonetic.wav"
"$cli" -x "Hello, world. How are you? 42!" | "$cli" --phonetic -w "$work/rt1.wav"
"$cli" -w "$work/rt2.wav" "Hello, world. How are you? 42!"
check cmp -s "$work/rt1.wav" "$work/rt2.wav"

# -- timings: in order, covering the audio, the phonemes of the trace ------------------------
"$cli" -w "$work/t.wav" --timings "$work/t.tsv" --timings-format tsv "Can you hear me now?"
check [ $? = 0 ]
trace_names=$("$cli" --trace "Can you hear me now?" | awk '$5 != "_" && $5 != "|" {print $5}' | tr '\n' ' ')
timing_names=$(tail -n +2 "$work/t.tsv" | cut -f1 | tr '\n' ' ')
check [ -n "$timing_names" ]
check [ "$trace_names" = "$timing_names" ]
samples=$(( $(stat -c %s "$work/t.wav") - 44 ))
check awk -F'\t' -v n="$samples" 'NR > 1 { if ($5 > $6 || $5 < last) bad = 1; last = $5; end = $6 }
  END { exit (bad || end > n || end < n - 10) }' "$work/t.tsv"
"$cli" -w "$work/t2.wav" --timings "$work/t.json" "Can you hear me now?"
check grep -q '"sampleRate": 22050' "$work/t.json"
check cmp -s "$work/t.wav" "$work/t2.wav"
"$cli" -w "$work/t3.wav" --frames "$work/f.csv" "Can you hear me now?"
check [ "$(head -1 "$work/f.csv")" = "chunk,frame,pitch,f1,f2,f3,a1,a2,a3,noise" ]

# -- the reading stages: --rules-only, inline phonemes, word offsets, user dictionaries -------
check bash -c "'$cli' --help | grep -q -- --rules-only"
check [ "$("$cli" -x "I have 4 cats.")" = "$("$cli" -x "I have four cats.")" ]
check [ "$("$cli" -x "[[DHIH4S]]")" = "DHIH4S." ]
check [ "$("$cli" --rules-only -x "4")" != "$("$cli" -x "4")" ]
# The words file: one row per spoken word, its bytes in the text and its time in the audio.
"$cli" -w "$work/w.wav" --words "$work/w.tsv" --timings-format tsv -- 'Pay "$42.50" now, ok?'
check [ $? = 0 ]
check [ "$(tail -n +2 "$work/w.tsv" | cut -f2,3,4 | tr '\t\n' ',;')" = 'Pay,0,3;$42.50,5,11;now,13,16;ok,18,20;' ]
check awk -F'\t' 'NR > 1 { if ($5 > $6 || $5 < last) bad = 1; last = $6 } END { exit bad }' "$work/w.tsv"
"$cli" -w "$work/w2.wav" --words "$work/w.json" -f "$work/long.txt"
check grep -q '"text": "quick", "textStart": 4, "textEnd": 9' "$work/w.json"
# Characters the voice cannot say: dropped, said once, the status unchanged.
"$cli" -x -- "snow ☃ and 雪 here" > /dev/null 2> "$work/err"
check [ $? = 0 ]
check [ "$(grep -c 'cannot say' "$work/err")" = 1 ]
# A user dictionary from --dict and the config file; a bad line is named and skipped.
mkdir -p "$work/config/lofivox"
printf 'zorblax\tZAO4RBLAEKS\n' > "$work/config/lofivox/dict.tsv"
printf 'bad line\nquux\tKWAH4KS\n' > "$work/dict.tsv"
XDG_CONFIG_HOME=$work/config "$cli" -x --dict "$work/dict.tsv" -- zorblax quux > "$work/out" 2> "$work/err"
check [ "$(cat "$work/out")" = "ZAO4RBLAEKS KWAH4KS." ]
check grep -q "dict.tsv:1: " "$work/err"
"$cli" -x --dict /nonexistent/dict.tsv hello 2> "$work/err"
check [ $? = 1 ]
# However many bad lines, 20 are named and the rest counted; a long word is cut.
{ printf '%s9\tAX\n' "$(printf 'q%.0s' $(seq 100))"; for i in $(seq 24); do echo "bad$i"; done; } > "$work/bad.tsv"
"$cli" -q --dict "$work/bad.tsv" hello 2> "$work/err"
check [ $? = 0 ]
check [ "$(wc -l < "$work/err")" = 21 ]
check grep -q '^lofivox-cli: .*bad.tsv:1: not a word of letters and apostrophes: "q\{60\}…" (101 characters)$' "$work/err"
check [ "$(tail -n 1 "$work/err")" = "lofivox-cli: $work/bad.tsv: … and 5 more" ]

# -- voice options and their errors ----------------------------------------------------------
"$cli" -w "$work/slow.wav" --speed 144 "Can you hear me now?"
check [ "$(stat -c %s "$work/slow.wav")" -gt "$(stat -c %s "$work/can.wav")" ]
for bad in "--speed 256" "--pitch -1" "--mouth x" "--throat" "--timings-format xml"; do
  "$cli" $bad -w "$work/x.wav" hello 2> "$work/err"
  check [ $? = 2 ]
  check [ -s "$work/err" ]
done
"$cli" -f /nonexistent/text.txt 2> "$work/err"
check [ $? = 1 ]
check grep -q "cannot read" "$work/err"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
