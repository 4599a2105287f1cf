#!/usr/bin/env bash
# Runs the C API test with the default sound device sent to a file through ALSA's file plugin
# (slave null), so that its playback goes through ALSA for real without a sound card.
# usage: capi_test.sh CAPI_TEST
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
mkdir -p "$HOME"
cat > "$HOME/.asoundrc" <<ASOUNDRC
pcm.!default {
  type file
  slave.pcm "null"
  file "$work/played.raw"
  format "raw"
}
ASOUNDRC
"$1" "$work/played.raw"
