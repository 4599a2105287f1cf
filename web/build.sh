#!/usr/bin/env bash
# Builds the engine into WebAssembly, the npm package's files and the page: build-wasm/web/dist/
# (copied to web/dist/, from which `npm pack` in web/ makes the package) holds lofivox.mjs (the
# ES module) and lofivox.js (the same as a classic script), lofivox-clear.mjs and .js (the
# clear voice's engine, loaded when that voice is first asked for), lofivox-tables.js (the
# pronouncing dictionary's and the tagger's tables, loaded the first time English is read) and
# lofivox.d.ts; build-wasm/web/site/ holds the page with the classic scripts, and opens from
# that folder as it is or from any static server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh emscripten node-acorn
# Emscripten's optimiser wants acorn; Debian keeps node modules there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
log=$(mktemp)
emcmake cmake -S . -B build-wasm -G Ninja -DLOFIVOX_SOUND=silent -DLOFIVOX_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=Release "$@" >"$log" 2>&1 || { cat "$log"; rm -f "$log"; exit 1; }
rm -f "$log"
ninja -C build-wasm -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" lofivox-package
rm -rf web/dist
cp -r build-wasm/web/dist web/dist
site=build-wasm/web/site
echo "page: $site/index.html ($(stat -c %s "$site/lofivox.js") bytes of engine," \
  "$(stat -c %s "$site/lofivox-clear.js") with the clear voice," \
  "$(stat -c %s "$site/lofivox-tables.js") of tables)"
