#!/usr/bin/env bash
# The Python package's figures (bench/python.py): speak() beside the C API, and renderings in
# 1, 2 and 4 threads. Takes the virtual environment that scripts/python-package.sh makes
# (build-python/venv), installing this tree's package into it first, and the C API of the
# plain build in build/. Pin it to four cores for the threads' figures:
#   taskset -c 0-3 bash bench/python.sh
set -euo pipefail
cd "$(dirname "$0")/.."
venv=build-python/venv
[[ -f build/liblofivox.so.0 ]] || { echo "python.sh: build/ first (ninja -C build)" >&2; exit 1; }
[[ -x $venv/bin/python ]] || python3 -m venv "$venv"
"$venv/bin/pip" install --quiet .
"$venv/bin/python" bench/python.py build/liblofivox.so.0
