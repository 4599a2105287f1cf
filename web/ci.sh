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
size=$(stat -c %s build-wasm/web/site/lofivox.js)
echo "lofivox.js: $size bytes"
if [ "$size" -ge 300000 ]; then
  echo "web: lofivox.js is $size bytes, over the 300 kB budget" >&2
  exit 1
fi

echo "== web: native lofivox-cli"
# Its own build folder and the silent back-end: the test only writes files. It reads with the
# page's dictionaries (the generated table is left out of the page), so both say the same.
cmake -S . -B build-web-cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFIVOX_SOUND=silent \
  -DLOFIVOX_TESTS=OFF -DLOFIVOX_DICTIONARY_TABLE=OFF >/dev/null
ninja -C build-web-cli -j "$jobs" lofivox-cli

echo "== web: browser test"
cd web
LOFIVOX_SITE=../build-wasm/web/site LOFIVOX_CLI=../build-web-cli/lofivox-cli \
  node --test test/page.test.js
