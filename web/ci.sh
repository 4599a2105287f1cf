#!/usr/bin/env bash
# The page's CI: installs what it needs, builds the engine into WebAssembly and the native
# lofivox-cli, and runs the browser test in Debian's Chromium. Exits non-zero on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

echo "== web: packages"
bash scripts/install-deps.sh cmake ninja-build g++ emscripten node-acorn chromium
command -v node >/dev/null || bash scripts/install-deps.sh nodejs
command -v npm >/dev/null || bash scripts/install-deps.sh npm
(cd web && npm ci --no-audit --no-fund --loglevel=error)

echo "== web: engine in WebAssembly"
bash web/build.sh
# Each script has a budget: lofivox.js loads with the page, lofivox-clear.js when the clear
# voice is first chosen.
over=0
while read -r script budget; do
  size=$(stat -c %s "build-wasm/web/site/$script")
  echo "$script: $size bytes (budget $budget)"
  if [ "$size" -ge "$budget" ]; then
    echo "web: $script is $size bytes, over its budget of $budget" >&2
    over=1
  fi
done <<'BUDGETS'
lofivox.js 300000
lofivox-clear.js 400000
BUDGETS
[ "$over" -eq 0 ] || exit 1

echo "== web: native lofivox-cli"
# Its own build folder and the silent back-end: the test only writes files. It reads with the
# page's dictionaries and tagger (the generated tables are left out of the page), so both say
# the same, and speaks both voices, as the page does.
cmake -S . -B build-web-cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFIVOX_SOUND=silent \
  -DLOFIVOX_TESTS=OFF -DLOFIVOX_DICTIONARY_TABLE=OFF -DLOFIVOX_TAGGER_TABLE=OFF \
  -DLOFIVOX_CLEAR_VOICE=ON >/dev/null
ninja -C build-web-cli -j "$jobs" lofivox-cli

echo "== web: browser test"
cd web
LOFIVOX_SITE=../build-wasm/web/site LOFIVOX_CLI=../build-web-cli/lofivox-cli \
  node --test test/page.test.js
