#!/usr/bin/env bash
# lofivox and lofivox-cli given random bytes as text, and the empty text: each must exit with
# one of its documented statuses (0 spoken, 1 refused, unplayable or unwritable, 2 usage),
# never by a signal, say why on standard error when it refuses, and leave a valid WAV file
# when it says it wrote one. Playback goes through ALSA's file plugin, as in the other programs' tests.
# The inputs are fresh random bytes at every run; a failing run keeps them and names the
# directory.
# usage: programs_random_test.sh LOFIVOX LOFIVOX_CLI [BYTES]
#   BYTES  size of the big random text (default 1 MiB); sanitized builds, some thirty times
#          slower, pass less
set -u
lofivox=$1
cli=$2
bytes=${3:-1048576}
for program in "$lofivox" "$cli"; do
  [ -x "$program" ] || { echo "not a program: $program"; exit 1; }
done
source "$(dirname "$0")/harness.sh"

# Random bytes without NUL (an argument cannot hold one), as one string.
random_text() { head -c "$1" /dev/urandom | tr -d '\000'; }

# Runs a program, then judges its status against the allowed ones: "expect NAME STATUSES CMD..."
# A refusal (1) must come with a message; lofivox says nothing on standard error on success.
expect() {
  local name=$1 allowed=$2
  shift 2
  "$@" > "$work/out" 2> "$work/err"
  local status=$?
  if [[ " $allowed " != *" $status "* ]]; then
    fail "$name: status $status, expected one of: $allowed"
    head -c 2000 "$work/err"
  elif [ "$status" = 0 ] && [[ $name == lofivox:* ]] && [ -s "$work/err" ]; then
    fail "$name: status 0 but a message: $(head -c 200 "$work/err")"
  elif [ "$status" = 1 ] && [ ! -s "$work/err" ]; then
    fail "$name: status 1 without a message"
  else
    pass
  fi
  return "$status"
}

# The big text spread over 16 arguments (Linux takes at most 128 KiB in one).
big=()
for i in $(seq 16); do big+=("$(random_text $((bytes / 16)))"); done

# -- lofivox: words as arguments -----------------------------------------------------------
# lofivox speaks every passage of its text in the default voice into one image: a megabyte of
# random bytes is about an hour of sound and three gigabytes of image, a minute of work. It gets
# the first sixteenth of the big text unless LOFIVOX_HEAVY_TESTS=1 asks for the whole.
if [ "${LOFIVOX_HEAVY_TESTS:-0}" = 1 ]; then
  expect "lofivox: $bytes bytes" "0 1" "$lofivox" "${big[@]}"
else
  expect "lofivox: $((bytes / 16)) bytes" "0 1" "$lofivox" "${big[0]}"
fi
expect "lofivox: empty text" "0" "$lofivox" ""
for n in 1 17 100 200 253 254; do
  text=$(random_text "$n")
  expect "lofivox: $n random bytes" "0 1" "$lofivox" "$text"
done

# -- lofivox-cli: a file, standard input and arguments; WAV files, phonetic mode --------------
# The big text as a file and on standard input keeps its NUL bytes. English is cut into pieces
# by many trial translations, which takes a while in a sanitized build, so only the file is
# spoken as English; the fastest voice keeps the sound of an hour of speech small.
head -c "$bytes" /dev/urandom > "$work/big.bin"
printf '%s' "${big[@]}" > "$work/big.txt"
wav_if_written() {
  [ -s "$1" ] || return 0
  valid_wav "$1" && pass || fail "$2: invalid WAV"
}
expect "lofivox-cli: big file" "0 1" "$cli" --speed 1 -w "$work/big.wav" -f "$work/big.bin"
wav_if_written "$work/big.wav" "lofivox-cli: big file"
expect "lofivox-cli: big phonetic standard input" "0 1" "$cli" --phonetic --speed 1 \
  -w "$work/bigp.wav" < "$work/big.bin"
wav_if_written "$work/bigp.wav" "lofivox-cli: big phonetic standard input"
expect "lofivox-cli: big phonetic arguments" "0 1" "$cli" --phonetic --speed 1 --raw -- "${big[@]}"
expect "lofivox-cli: big phonetic trace" "0 1" "$cli" --phonetic --trace -f "$work/big.txt"
expect "lofivox-cli: empty text" "0" "$cli" -w "$work/empty.wav" ""
valid_wav "$work/empty.wav" && pass || fail "lofivox-cli: empty text: invalid WAV"
expect "lofivox-cli: empty phonetic text" "0" "$cli" --phonetic -w "$work/emptyp.wav" ""
expect "lofivox-cli: empty file" "0" "$cli" -w "$work/emptyf.wav" -f /dev/null
expect "lofivox-cli: empty standard input" "0" "$cli" -w "$work/emptys.wav" < /dev/null
expect "lofivox-cli: empty text played" "0" "$cli" ""
expect "lofivox-cli: -f without FILE" "2" "$cli" -f
expect "lofivox-cli: missing file" "1" "$cli" -f "$work/no-such-file"
for n in 1 17 100 200 253 254; do
  text=$(random_text "$n")
  expect "lofivox-cli: $n random bytes" "0 1" "$cli" -w "$work/r.wav" -- "$text"
  wav_if_written "$work/r.wav" "lofivox-cli: $n random bytes"
  expect "lofivox-cli: $n random bytes, phonetic" "0 1" "$cli" --phonetic -w "$work/r.wav" -- "$text"
  expect "lofivox-cli: $n random bytes played" "0 1" "$cli" -- "$text"
done

echo "$passed passed, $failed failed"
if [ "$failed" != 0 ]; then
  keep=$(mktemp -d "${TMPDIR:-/tmp}/lofivox-random-XXXXXX")
  cp "$work/big.txt" "$work/big.bin" "$keep"/
  echo "the big inputs are kept in $keep"
  exit 1
fi
