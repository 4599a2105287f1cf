#!/usr/bin/env bash
# Builds lofivox and speaks the words given (the two demos when none are given).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
exec build/lofivox "$@"
