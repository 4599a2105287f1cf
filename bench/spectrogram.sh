#!/usr/bin/env bash
# One sentence as a spectrogram per voice, to look at side by side: lofivox classic and clear,
# and, where this machine has them, espeak-ng's en-us+klatt and the neural voice piper (the
# listening bench's peers; piper through bench/piper_say.py in the bench's virtual
# environment). Each rendering is resampled to 16 kHz first, so that every picture shows the
# same 0-8 kHz band over the same time scale. Not part of CI.
#
# usage: bench/spectrogram.sh [BUILD_DIR] [OUT_DIR] [SENTENCE]
#   OUT_DIR (default bench/figures) gets spectrogram-VOICE.png (200 pixels a second, 240 high);
#   the WAV files are not kept; a missing peer is skipped and said so.
# Environment: JUDGES_VENV (default bench/.venv) for piper.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
out=${2:-$here/figures}
sentence=${3:-The train to the city leaves at half past seven.}
cli=$build/lofivox-cli
venv=${JUDGES_VENV:-$here/.venv}
[[ -x $cli ]] || { echo "spectrogram.sh: no lofivox-cli in $build; build the project first" >&2; exit 1; }
"$root/scripts/install-deps.sh" sox
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No user dictionary of whoever runs this may change what is read.
export XDG_CONFIG_HOME=$work/config

# speak VOICE WAV: the sentence in that voice; status 1 when the voice is not on this machine.
speak() {
  case $1 in
    classic | clear) "$cli" -v "$1" -w "$2" -- "$sentence" ;;
    espeak-klatt)
      command -v espeak-ng >/dev/null || return 1
      espeak-ng -v en-us+klatt -w "$2" -- "$sentence"
      ;;
    piper)
      [[ -x $venv/bin/python ]] && "$venv/bin/python" -c 'import piper' 2>/dev/null || return 1
      "$venv/bin/python" "$here/piper_say.py" "$2" "$sentence"
      ;;
  esac
}

for voice in classic clear espeak-klatt piper; do
  if ! speak "$voice" "$work/$voice.wav"; then
    echo "spectrogram.sh: $voice is not on this machine, skipped" >&2
    continue
  fi
  # 3 dB of headroom, so that no voice clips in the resampling; no dither, so that the same
  # audio gives the same picture.
  sox -D "$work/$voice.wav" -b 16 "$work/$voice-16k.wav" gain -3 rate 16000
  # 24 shades of colour keep each picture small.
  sox "$work/$voice-16k.wav" -n spectrogram -X 200 -y 240 -z 80 -q 24 -t "$voice: $sentence" \
    -o "$out/spectrogram-$voice.png"
  echo "$out/spectrogram-$voice.png"
done
