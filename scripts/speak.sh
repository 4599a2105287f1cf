#!/usr/bin/env bash
# Builds lofivox and speaks the words given (the two demos when none are given). The build's
# progress is kept quiet; its errors, and the packages it installs first, are shown.
set -uo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# install-deps.sh names the packages it installs on standard error, before it installs them.
if ! bash scripts/build.sh >"$log"; then
  cat "$log" >&2
  echo "speak.sh: the build failed; its output is above" >&2
  exit 1
fi
rm -f "$log"
exec build/lofivox "$@"
