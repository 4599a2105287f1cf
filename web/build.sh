#!/usr/bin/env bash
# Builds the engine into WebAssembly and the page beside it: build-wasm/web/site/ then holds
# index.html, style.css, app.js, lofivox.js (the engine with the classic voice, its
# WebAssembly embedded) and lofivox-clear.js (the same with the clear voice too, which the
# page loads when that voice is first chosen), and opens from that folder as it is or from
# any static server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh emscripten node-acorn
# Emscripten's optimiser wants acorn; Debian keeps node modules there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
log=$(mktemp)
emcmake cmake -S . -B build-wasm -G Ninja -DLOFIVOX_SOUND=silent -DLOFIVOX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 1; }
rm -f "$log"
ninja -C build-wasm -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" lofivox-web lofivox-web-clear
site=build-wasm/web/site
echo "page: $site/index.html ($(stat -c %s "$site/lofivox.js") bytes of engine," \
  "$(stat -c %s "$site/lofivox-clear.js") with the clear voice)"
