# The shared harness of the programs' end-to-end tests, sourced by them: a scratch folder, the
# pass/fail count, and playback through the real ALSA library into its file plugin (no sound
# card needed): a temporary HOME whose .asoundrc makes the default PCM append the raw samples
# to $raw.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
check() { if "$@"; then pass; else fail "$*"; fi; }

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
samples_of() { tail -c +45 "$1"; }

# A valid WAV image: RIFF header, rate twice, both sizes matching the length.
valid_wav() {
  local f=$1 n
  n=$(stat -c %s "$f")
  [ "$n" -ge 44 ] && [ "$(head -c 4 "$f")" = RIFF ] &&
    [ "$(dd if="$f" bs=1 skip=8 count=8 2>/dev/null)" = "WAVEfmt " ] &&
    [ "$(le32 "$f" 4)" = $((n - 8)) ] && [ "$(le32 "$f" 40)" = $((n - 44)) ] &&
    [ "$(le32 "$f" 24)" = 22050 ] && [ "$(le32 "$f" 28)" = 22050 ]
}
