#!/usr/bin/env bash
# lofivox and lofivox-cli given random bytes as text, and the empty text: each must exit with
# one of its documented statuses (0 spoken, 1 refused, unplayable or unwritable, 2 usage),
# never by a signal, say why on standard error when it refuses, and leave a valid WAV file
# when it says it wrote one. Playback goes through ALSA's file plugin, as in programs_test.sh.
# The inputs are fresh random bytes at every run; a failing run keeps them and names the
# directory.
# usage: programs_random_test.sh LOFIVOX LOFIVOX_CLI
set -u
lofivox=$1
cli=$2
for program in "$lofivox" "$cli"; do
  [ -x "$program" ] || { echo "not a program: $program"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

export HOME=$work/home
mkdir -p "$HOME"
raw=$work/played.raw
cat > "$HOME/.asoundrc" <<ASOUNDRC
pcm.!default {
  type file
  slave.pcm "null"
  file "|cat >> $raw"
  format "raw"
}
ASOUNDRC

le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
valid_wav() {
  local f=$1 n
  n=$(stat -c %s "$f")
  [ "$n" -ge 44 ] && [ "$(head -c 4 "$f")" = RIFF ] && [ "$(le32 "$f" 4)" = $((n - 8)) ] &&
    [ "$(le32 "$f" 40)" = $((n - 44)) ] && [ "$(le32 "$f" 24)" = 22050 ]
}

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

# One megabyte spread over 16 arguments of 64 KiB (Linux takes at most 128 KiB in one).
big=()
for i in $(seq 16); do big+=("$(random_text 65536)"); done

# -- lofivox: words as arguments -----------------------------------------------------------
expect "lofivox: 1 MB" "1" "$lofivox" "${big[@]}"
grep -q "longer than 254 bytes" "$work/err" && pass || fail "lofivox: 1 MB: no length message"
expect "lofivox: empty text" "0" "$lofivox" ""
for n in 1 17 100 200 253 254; do
  text=$(random_text "$n")
  expect "lofivox: $n random bytes" "0" "$lofivox" "$text"
done

# -- lofivox-cli: arguments, WAV files, phonetic mode ---------------------------------------
expect "lofivox-cli: 1 MB" "0 1" "$cli" -w "$work/big.wav" -- "${big[@]}"
[ $? = 0 ] && { valid_wav "$work/big.wav" && pass || fail "lofivox-cli: 1 MB: invalid WAV"; }
expect "lofivox-cli: 1 MB phonetic" "0 1" "$cli" --phonetic -w "$work/bigp.wav" -- "${big[@]}"
expect "lofivox-cli: 1 MB phonemes" "0 1" "$cli" -x -- "${big[@]}"
expect "lofivox-cli: 1 MB trace" "0 1" "$cli" --phonetic --trace -- "${big[@]}"
expect "lofivox-cli: empty text" "0" "$cli" -w "$work/empty.wav" ""
valid_wav "$work/empty.wav" && pass || fail "lofivox-cli: empty text: invalid WAV"
expect "lofivox-cli: empty phonetic text" "0" "$cli" --phonetic -w "$work/emptyp.wav" ""
expect "lofivox-cli: empty text played" "0" "$cli" ""
expect "lofivox-cli: no text" "2" "$cli"
for n in 1 17 100 200 253 254; do
  text=$(random_text "$n")
  expect "lofivox-cli: $n random bytes" "0" "$cli" -w "$work/r.wav" -- "$text"
  [ $? = 0 ] && { valid_wav "$work/r.wav" && pass || fail "lofivox-cli: $n bytes: invalid WAV"; }
  expect "lofivox-cli: $n random bytes, phonetic" "0 1" "$cli" --phonetic -w "$work/r.wav" -- "$text"
  expect "lofivox-cli: $n random bytes played" "0" "$cli" -- "$text"
done

echo "$passed passed, $failed failed"
if [ "$failed" != 0 ]; then
  keep=$(mktemp -d "${TMPDIR:-/tmp}/lofivox-random-XXXXXX")
  printf '%s' "${big[@]}" > "$keep/big.txt"
  echo "the megabyte of input is kept in $keep/big.txt"
  exit 1
fi
