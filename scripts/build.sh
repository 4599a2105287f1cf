#!/usr/bin/env bash
# Installs what the build needs and builds lofivox and lofivox-cli into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh cmake ninja-build g++ pkg-config libasound2-dev libexpat1-dev libgtest-dev
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build lofivox lofivox-cli
