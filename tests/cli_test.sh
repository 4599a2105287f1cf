#!/usr/bin/env bash
# End-to-end tests of lofivox-cli's command line: option parsing (espeak-ng's forms and ours),
# the effect of each voice option on the audio, streaming through pipes, write errors, SSML.
# Playback goes through the real ALSA library into its file plugin (tests/harness.sh).
# usage: cli_test.sh LOFIVOX_CLI
#
# Where each option is tested:
#   parsing and first messages   the table below (every option of programs/lofivox-cli/CliOptions.cpp)
#   -s --speed                   durations;  -a  levels;  -p -v  F0 of a sustained vowel
#   --stdout -w - -w /dev/stdout -f -   streaming;  -w --stdout --raw -x --ipa --trace
#   --timings --frames           write errors;  -m  SSML;  --subtitles --visemes  timed text
#   (their cues and spans in depth: tests/TimedText_test.cpp); --help and the man page in
#   tests/CliOptions_test.cpp
set -u
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/harness.sh"

long_word=$(printf 'k%.0s' $(seq 400))
vowel=$(printf 'AA4%.0s' $(seq 40))

# -- The program loads no maths library: it would map some 350 kB at every start (rounding
# and powers are the engine's own). A sanitizer's runtime brings its own, so sanitized builds
# are not asked.
if command -v readelf >/dev/null && ! nm "$cli" 2>/dev/null | grep -q '__[at]san_init'; then
  check bash -c "! readelf -d '$cli' | grep -q 'libm\.so'"
fi

# -- Option parsing: status, then the first line on standard error ("" for none) ------------
cases=(
  # espeak-ng's forms
  "0||-q -s 120 hello"
  "0||-q -s120 hello"
  "0|lofivox-cli: warning: -s 50 is outside 80..450; 80 is used|-q -s 50 hello"
  "0|lofivox-cli: warning: -s 999 is outside 80..450; 450 is used|-q -s 999 hello"
  "2|lofivox-cli: -s takes words per minute, not 'fast'|-q -s fast hello"
  "0|lofivox-cli: warning: -s 999 is outside 80..900; 900 is used|-q -v clear -s 999 hello"
  "0||-q -v clear -s 900 hello"
  "0||-q -p 0 hello"
  "0|lofivox-cli: warning: -p 120 is outside 0..99; 99 is used|-q -p120 hello"
  "2|lofivox-cli: -p takes a pitch level from 0 to 99, not '1.5'|-q -p 1.5 hello"
  "0||-q -a 0 hello"
  "0|lofivox-cli: warning: -a 300 is outside 0..200; 200 is used|-q -a 300 hello"
  "2|lofivox-cli: -a takes an amplitude from 0 to 200, not ''|-q -a '' hello"
  "0||-q -v en hello"
  "0||-q -v en-us+f1 hello"
  "0||-q --voice=classic+croak hello"
  "0||-q -v +child hello"
  "2|lofivox-cli: no voice 'fr'; 'lofivox-cli --voices' lists them|-q -v fr hello"
  "2|lofivox-cli: no voice preset 'x'; the presets are m1, f1, f2, child, croak; 'lofivox-cli --voices' lists them|-q -v en+x hello"
  "0|lofivox-cli: warning: voice 'en-gb' is read as 'classic'|-q -v en-gb hello"
  "0|lofivox-cli: warning: voice 'EN-US' is read as 'classic'|-q -v EN-US hello"
  "0|lofivox-cli: warning: voice 'en+f3' is read as 'classic+f1'|-q -v en+f3 hello"
  "0|lofivox-cli: warning: voice 'en-us+klatt' is read as 'clear'|-q -v en-us+klatt hello"
  "2|lofivox-cli: no voice preset 'whisper'; the presets are m1, f1, f2, child, croak; 'lofivox-cli --voices' lists them|-q -v en+whisper hello"
  "0||-qx hello"
  "0||-q --ipa hello"
  "0||-q -m '<speak>hello</speak>'"
  "0||-q --ssml hello"
  "0||--voices"
  "0||--voices=en"
  "0||--version"
  "0||-h"
  "0||--help"
  # ours
  "0||-q --speed=60 --pitch 50 --mouth=100 --throat 150 hello"
  "0||-q --timings-format=tsv hello"
  "0||-q -- -hello"
  "2|lofivox-cli: option --speed takes a number from 1 to 255, not '300'|--speed=300 hello"
  "2|lofivox-cli: option --pitch takes a number from 0 to 255, not '256'|--pitch 256 hello"
  "2|lofivox-cli: -v takes a voice name, not ''|-q -v '' hello"
  "2|lofivox-cli: --dict takes a file name, not ''|-q --dict '' hello"
  "2|lofivox-cli: --speed must be at least 1|--speed 0 hello"
  "2|lofivox-cli: --timings-format takes json or tsv, not 'xml'|--timings-format xml hello"
  "0||-q --subtitles \$work/c.srt --visemes \$work/c.tsv hello"
  "0||-q --subtitles \$work/C.VTT --visemes \$work/c.Json hello"
  "2|lofivox-cli: --subtitles writes FILE.srt or FILE.vtt, not 'talk.txt'|-q --subtitles talk.txt hello"
  "2|lofivox-cli: --subtitles writes FILE.srt or FILE.vtt, not '-'|-q --subtitles - hello"
  "2|lofivox-cli: --visemes writes FILE.json or FILE.tsv, not 'srt'|-q --visemes srt hello"
  "1|lofivox-cli: cannot write '/nonexistent/s.srt': No such file or directory|-q --subtitles /nonexistent/s.srt hello"
  "0||-q -m --subtitles \$work/m.vtt hello"
  # errors of usage
  "2|lofivox-cli: unknown option '-Z'|-Z hello"
  "2|lofivox-cli: unknown option '--no-such-option'|--no-such-option=3 hello"
  "2|lofivox-cli: unknown option '-b'|-b 1 hello"
  "2|lofivox-cli: option -w needs a value|-w"
  "2|lofivox-cli: option --stdout takes no value|--stdout=yes hello"
  "2|lofivox-cli: option --timings needs a value|hello --timings"
  "2|lofivox-cli: choose one of -w, --stdout and --raw|-w - --stdout hello"
  "2|lofivox-cli: choose one of -w, --stdout and --raw|--raw -w /dev/stdout hello"
  "2|lofivox-cli: --trace prints the phoneme list only; it takes no audio output, -x or --ipa|--trace --ipa hello"
  "2|lofivox-cli: choose one of --phonetic and -m|--phonetic -m AA"
  "2|lofivox-cli: give the text once: as TEXT, with -f or as '-'|-f - hello"
  # problems of the text (the letter rules alone cut a word too long for the engine; the
  # reading path reads it in parts)
  "0|lofivox-cli: warning: a word too long for the engine was cut short|--rules-only -q say $long_word now"
  "0|lofivox-cli: warning: a word too long for the engine was cut short|--rules-only -x say $long_word now"
  "0|lofivox-cli: warning: a word too long for the engine was cut short|--rules-only --trace $long_word"
  "1|lofivox-cli: phoneme text refused at character 3 ('X')|-q --phonetic AAX"
  "1|lofivox-cli: SSML line 1, column 13: no element found|-q -m '<speak>hello'"
  "1|lofivox-cli: cannot read '/nonexistent/t.txt': No such file or directory|-f /nonexistent/t.txt"
)
for c in "${cases[@]}"; do
  IFS='|' read -r want first args <<<"$c"
  eval "set -- $args"
  "$cli" "$@" >/dev/null 2>"$work/err" </dev/null
  status=$?
  got=$(head -n 1 "$work/err")
  if [ "$status" = "$want" ] && [ "$got" = "$first" ]; then
    pass
  else
    fail "lofivox-cli $args: status $status (want $want), '$got' (want '$first')"
  fi
done
# A clamped value and a cut word each warn once.
"$cli" --rules-only -q -s 20 "say $long_word and $long_word" 2>"$work/err"
check [ "$(wc -l <"$work/err")" = 2 ]
"$cli" --rules-only -x --timings "$work/w.json" "say $long_word" 2>"$work/err" >/dev/null
check [ "$(wc -l <"$work/err")" = 1 ]

# -q, -x and --ipa play nothing; without them the text is heard.
for quiet in "-q" "-x" "--ipa" "-q -x" "-q --timings $work/q.json"; do
  : >"$raw"
  "$cli" $quiet hello >/dev/null
  check [ ! -s "$raw" ]
done
"$cli" hello
check [ -s "$raw" ]
"$cli" -q -w "$work/q.wav" hello
check valid_wav "$work/q.wav"

# -- Voice options on the audio -------------------------------------------------------------
seconds() { echo $(( ($(stat -c %s "$1") - 44) * 1000 / 22050 )); }  # milliseconds
text="Good morning, how did you sleep last night? The train leaves at half past seven."
"$cli" -w "$work/default.wav" "$text"
# -p 50 is the default voice, byte for byte; so are -a 100 and -v en-us. -s 175 is the
# classic voice's speed byte fitted for 175 words a minute ("--speed 65"), and the last of -s
# and --speed wins.
for same in "-p 50" "-a 100" "-v en-us" "-v classic" "-p 50 -a 100 -v en" "-s 175 --speed 72"; do
  "$cli" $same -w "$work/same.wav" "$text"
  check cmp -s "$work/same.wav" "$work/default.wav"
done
"$cli" -s 175 -w "$work/s175.wav" "$text"
"$cli" --speed 65 -w "$work/speed65.wav" "$text"
check cmp -s "$work/s175.wav" "$work/speed65.wav"
"$cli" --speed 65 -s 175 -w "$work/same.wav" "$text"
check cmp -s "$work/same.wav" "$work/s175.wav"
# -s: duration follows words per minute (within 15 % of the ratio asked).
"$cli" -s 80 -w "$work/s80.wav" "$text"
"$cli" -s 350 -w "$work/s350.wav" "$text"
d175=$(seconds "$work/default.wav") d80=$(seconds "$work/s80.wav") d350=$(seconds "$work/s350.wav")
check [ $((d80 * 100 / d175)) -ge $((175 * 85 / 80)) ] && check [ $((d80 * 100 / d175)) -le $((175 * 115 / 80)) ]
check [ $((d175 * 100 / d350)) -ge $((350 * 85 / 175)) ] && check [ $((d175 * 100 / d350)) -le $((350 * 115 / 175)) ]
# --speed the other way round: larger is slower.
"$cli" --speed 144 -w "$work/slow.wav" "$text"
check [ "$(seconds "$work/slow.wav")" -gt "$d175" ]
# -a: 50 is -6 dB within half a decibel; 0 is silence; 200 saturates with one warning.
if command -v sox >/dev/null; then
  rms() { sox "$1" -n stat 2>&1 | awk '/RMS +amplitude/ { print $3 }'; }
  "$cli" -a 50 -w "$work/a50.wav" "$text"
  check awk -v a="$(rms "$work/a50.wav")" -v b="$(rms "$work/default.wav")" \
    'BEGIN { db = 20 * log(a / b) / log(10); exit !(db > -6.5 && db < -5.5) }'
  "$cli" -a 0 -w "$work/a0.wav" "$text"
  check awk -v a="$(rms "$work/a0.wav")" 'BEGIN { exit !(a == 0) }'
fi
"$cli" -a 200 -w "$work/a200.wav" "$text" 2>"$work/err"
check grep -q "^lofivox-cli: warning: amplitude 200 is more than 8-bit samples hold: [0-9]* samples were clipped$" "$work/err"
check [ "$(wc -l <"$work/err")" = 1 ]
# -p and the presets: the fundamental of a sustained vowel.
f0() { "$cli" --phonetic "$@" -w "$work/f0.wav" "$vowel" && python3 "$here/voice_f0.py" "$work/f0.wav"; }
higher() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b * 1.05) }'; }
last=0
for level in 0 25 50 75 99; do
  f=$(f0 -p "$level")
  check higher "$f" "$last"
  last=$f
done
classic=$(f0 -v classic)
check awk -v f="$classic" 'BEGIN { exit !(f > 170 && f < 190) }'  # the default AA4: 179 Hz
check higher "$classic" "$(f0 -v +m1)"
check higher "$(f0 -v +m1)" "$(f0 -v +croak)"
check higher "$(f0 -v +f1)" "$classic"
check higher "$(f0 -v +child)" "$(f0 -v +f1)"
# -p moves the preset's own pitch, as espeak-ng's variants take it: 50 keeps it; --pitch
# sets the byte itself.
croak=$(f0 -v +croak)
check [ "$(f0 -v +croak -p 50)" = "$croak" ]
check higher "$(f0 -v +croak -p 75)" "$croak"
check [ "$(f0 -v +croak --pitch 64 --speed 72 --mouth 128 --throat 128)" = "$classic" ]

# -- Streaming ------------------------------------------------------------------------------
"$cli" -w "$work/can.wav" "Can you hear me now?"
# Through a pipe: placeholder sizes in the header, the samples as -w writes them.
for how in "--stdout" "-w -" "-w /dev/stdout"; do
  "$cli" $how "Can you hear me now?" | cat >"$work/piped.wav"
  check [ "$(le32 "$work/piped.wav" 40)" = $((0x7FFFF000)) ]
  check [ "$(le32 "$work/piped.wav" 4)" = $((0x7FFFF000 + 36)) ]
  check cmp -s <(samples_of "$work/piped.wav") <(samples_of "$work/can.wav")
done
# Into a file that can seek, the real sizes; at an offset too; appending keeps the placeholder.
"$cli" --stdout "Can you hear me now?" >"$work/seek.wav"
check cmp -s "$work/seek.wav" "$work/can.wav"
{ printf 'abc'; "$cli" --stdout "Can you hear me now?"; } >"$work/offset.wav"
check cmp -s <(tail -c +4 "$work/offset.wav") "$work/can.wav"
: >"$work/append.wav"
"$cli" --stdout "Can you hear me now?" >>"$work/append.wav"
check [ "$(le32 "$work/append.wav" 40)" = $((0x7FFFF000)) ]
# A FIFO cannot seek either.
mkfifo "$work/fifo"
cat "$work/fifo" >"$work/from-fifo.wav" &
"$cli" -w "$work/fifo" "Can you hear me now?"
check [ $? = 0 ]
wait
check cmp -s <(samples_of "$work/from-fifo.wav") <(samples_of "$work/can.wav")
# aplay and sox read the stream to its end.
for ((i = 0; i < 60; i++)); do cat "$here/../bench/sentences.txt"; done >"$work/long.txt"
"$cli" -w "$work/long.wav" -f "$work/long.txt"
if command -v aplay >/dev/null; then
  : >"$raw"
  "$cli" --stdout -f "$work/long.txt" | aplay -q
  check cmp -s <(head -c "$(($(stat -c %s "$work/long.wav") - 44))" "$raw") <(samples_of "$work/long.wav")
fi
if command -v sox >/dev/null; then
  length() { sox -t wav - -n stat 2>&1 | awk '/Length \(seconds\)/ { print $3 }'; }
  check [ "$("$cli" --stdout -f "$work/long.txt" | length)" = "$(length <"$work/long.wav")" ]
fi
# -f - is standard input.
"$cli" -f - -w "$work/stdin.wav" <<<"Can you hear me now?"
check cmp -s "$work/stdin.wav" "$work/can.wav"
# Standard input is spoken as it comes: through a pipe that pauses until the first output has
# come (or 10 s), what was written before the pause is heard before the rest is written, and
# the bytes are those of the same text written at once. A pause inside a line splits nothing.
paced() {  # FIRST REST ARGS...: FIRST, the pause, then REST into lofivox-cli ARGS
  local first=$1 rest=$2
  shift 2
  rm -f "$work/early"
  : >"$work/paced"
  {
    printf '%b' "$first"
    for ((i = 0; i < 100; i++)); do [ -s "$work/paced" ] && break; sleep 0.1; done
    [ -s "$work/paced" ] && : >"$work/early"
    printf '%b' "$rest"
  } | "$cli" "$@" >"$work/paced"
}
paced_cases=(
  # first|rest|options
  "First line.\\n|Second line.\\n|--raw"
  "First line.\\nS|econd line.\\n|--raw"
  "First line.\\n|Second line.\\n|-x"
  "/HEH4LOW.\\n|/HEH4LOW.\\n|--phonetic --raw"
)
for c in "${paced_cases[@]}"; do
  IFS='|' read -r first rest opts <<<"$c"
  paced "$first" "$rest" $opts
  printf '%b' "$first$rest" | "$cli" $opts >"$work/unpaced"
  if [ -e "$work/early" ] && cmp -s "$work/paced" "$work/unpaced"; then
    pass
  else
    fail "a pipe that pauses after '$first' ($opts): $([ -e "$work/early" ] || echo 'nothing before the pause, ')bytes $(wc -c <"$work/paced") vs $(wc -c <"$work/unpaced")"
  fi
done
# A line whose end the next one decides (a comma runs on) goes at a pause as ending the text
# there: the one place where the bytes depend on the input's timing.
paced "Roses are red,\\n" "violets are blue.\\n" --raw
check [ -e "$work/early" ]
printf 'Roses are red,\nviolets are blue.\n' | "$cli" --raw >"$work/unpaced"
check [ -s "$work/paced" ]
check bash -c "! cmp -s $work/paced $work/unpaced"

# -- Every write error is told once, status 1 ------------------------------------------------
full=(
  "-w /dev/full hello"
  "--stdout hello"
  "--raw hello"
  "-x hello"
  "--ipa hello"
  "--trace hello"
  "--voices"
  "--help"
  "-q --timings /dev/full hello"
  "-q --frames /dev/full hello"
)
for args in "${full[@]}"; do
  "$cli" $args >/dev/full 2>"$work/err"
  status=$?
  if [ $status = 1 ] && [ "$(wc -l <"$work/err")" = 1 ] && grep -q "^lofivox-cli: cannot write .*: No space left on device$" "$work/err"; then
    pass
  else
    fail "lofivox-cli $args >/dev/full: status $status, $(cat "$work/err")"
  fi
done
# A WAV file cut short by a failed write (here the file size limit) is removed when this run
# created it; a file that was there before, or a device, is left where it is.
rm -f "$work/part.wav"
(trap '' XFSZ; ulimit -f 20; exec "$cli" -w "$work/part.wav" -f "$here/../bench/sentences.txt") 2>"$work/err"
check [ $? = 1 ]
check [ "$(cat "$work/err")" = "lofivox-cli: cannot write '$work/part.wav': File too large" ]
check [ ! -e "$work/part.wav" ]
head -c 100 /dev/zero >"$work/part.wav"
(trap '' XFSZ; ulimit -f 20; exec "$cli" -w "$work/part.wav" -f "$here/../bench/sentences.txt") 2>/dev/null
check [ $? = 1 ]
check [ -e "$work/part.wav" ]
for args in "-x --timings /dev/full" "--trace --frames /dev/full"; do
  "$cli" $args hello >/dev/null 2>"$work/err"
  check [ $? = 1 ]
  check [ "$(cat "$work/err")" = "lofivox-cli: cannot write '/dev/full': No space left on device" ]
done
# -x and --trace write timings and frames too.
"$cli" --rules-only -x --timings "$work/x.json" --frames "$work/x.csv" hello >/dev/null
check grep -q '"name": "EH"' "$work/x.json"
check [ "$(wc -l <"$work/x.csv")" -gt 1 ]
"$cli" --trace --timings "$work/t.tsv" --timings-format tsv hello >/dev/null
check [ "$(wc -l <"$work/t.tsv")" -gt 2 ]

# -- Timed text -----------------------------------------------------------------------------
# Subtitles in both formats and the mouth shapes, which cover the audio to its last sample,
# in both voices; -x writes them too.
for voice in classic clear; do
  "$cli" -v $voice -w "$work/timed.wav" --subtitles "$work/timed.srt" --visemes "$work/timed.tsv" \
    "$text"
  # The words as written, the cue times the classic voice's (the clear voice keeps its own).
  check [ "$(sed -e 's/[0-9][0-9]:[0-9:,]*/T/g' "$work/timed.srt")" = "1
T --> T
Good morning, how did
you sleep last night?

2
T --> T
The train leaves at half past seven." ]
  [ $voice = classic ] && check grep -qx "00:00:03,606 --> 00:00:06,146" "$work/timed.srt"
  width=1; [ $voice = clear ] && width=2
  check [ "$(tail -n 1 "$work/timed.tsv" | cut -f5)" = $(( ($(stat -c %s "$work/timed.wav") - 44) / width )) ]
  check [ "$(sed -n 2p "$work/timed.tsv" | cut -f4)" = 0 ]
done
"$cli" -x --subtitles "$work/x.vtt" --visemes "$work/x.json" "$text" >/dev/null
check [ "$(head -n 1 "$work/x.vtt")" = WEBVTT ]
check grep -q '{"viseme": "kk", "startMs": 0.000' "$work/x.json"
check grep -q "^00:00:03.606 --> 00:00:06.146$" "$work/x.vtt"

# -- SSML -----------------------------------------------------------------------------------
# Tags are never read aloud nor printed by -x.
markup='<?xml version="1.0"?><speak><p><s>Hello <emphasis>big</emphasis> <foo>world</foo>.</s></p><mark name="m1"/><break time="200ms"/><say-as interpret-as="characters">ab</say-as> <sub alias="and">&amp;</sub> <![CDATA[<x>]]></speak>'
"$cli" -x -m "$markup" >"$work/x.txt"
check [ $? = 0 ]
check bash -c "! grep -q -e '<' -e 'MAA4RK' -e 'SPIY' -e 'FUW' -e 'BREY' '$work/x.txt'"
check [ "$("$cli" -x -m '<speak>Hello <foo>there</foo>!</speak>')" = "$("$cli" -x 'Hello there!')" ]
# A break adds its silence; a mark is in the timings at its place.
"$cli" -m -w "$work/b0.wav" 'Hello <break time="0ms"/> world'
"$cli" -m -w "$work/b500.wav" --timings "$work/b.json" 'Hello <break time="500ms"/><mark name="after"/> world'
check [ $(( $(stat -c %s "$work/b500.wav") - $(stat -c %s "$work/b0.wav") )) -ge $((11025 - 220)) ]
check [ $(( $(stat -c %s "$work/b500.wav") - $(stat -c %s "$work/b0.wav") )) -le $((11025 + 220)) ]
check grep -q '"marks": \[' "$work/b.json"
check grep -q '{"name": "after", "ms": [0-9.]*, "sample": [0-9]*}' "$work/b.json"
"$cli" -m -q --timings "$work/b.tsv" --timings-format tsv 'a<mark name="x"/> b'
check grep -q "^mark:x	-	" "$work/b.tsv"
# Prosody pitch: an octave up doubles the fundamental of a sustained vowel.
"$cli" -m -w "$work/octave.wav" "<prosody pitch=\"+12st\"><phoneme alphabet=\"x-lofivox\" ph=\"$vowel\"/></prosody>"
check awk -v f="$(python3 "$here/voice_f0.py" "$work/octave.wav")" -v c="$classic" \
  'BEGIN { exit !(f > 1.9 * c && f < 2.1 * c) }'
# Plain text through -m is the plain rendering.
"$cli" -m -w "$work/m.wav" "Can you hear me now?"
check cmp -s "$work/m.wav" "$work/can.wav"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
