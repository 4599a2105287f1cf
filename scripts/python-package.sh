#!/usr/bin/env bash
# The Python package as a user installs it: a virtual environment (build-python/venv) with
# pytest, mypy and numpy from the package registry, pip install . of this tree, then the
# installed package's types checked (mypy --strict) and its pytest suite (python/tests/), which
# compares with the lofivox-cli of build/.
# usage: scripts/python-package.sh   (after the plain build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
venv=build-python/venv
[[ -x $venv/bin/python ]] || python3 -m venv "$venv"
"$venv/bin/pip" install --quiet pytest mypy .
"$venv/bin/python" -m mypy --strict --cache-dir build-python/mypy-cache -p lofivox
LOFIVOX_CLI=$PWD/build/lofivox-cli "$venv/bin/python" -m pytest -q
