#!/usr/bin/env bash
# The clear voice gives the same bytes in WebAssembly as natively: bench/clear_determinism.cpp
# built against the native library (BUILD_DIR) and against a WebAssembly build of the engine
# with the clear voice in its library (WASM_BUILD_DIR, configured here; the page's build leaves
# it out of the library and links it into its second script only), run natively and in node,
# must print the same digests.
# usage: bench/clear-wasm-check.sh [BUILD_DIR] [WASM_BUILD_DIR]   (needs emscripten and node)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build}
wasm=${2:-$root/build-wasm-clear}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$root" -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFIVOX_SOUND=silent \
  -DLOFIVOX_TESTS=OFF -DLOFIVOX_CLEAR_VOICE=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
ninja -C "$wasm" -j 4 lofivox-engine >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
# The native library reads SSML with expat and loads ALSA on first use.
g++ -O2 -std=c++20 -I"$root/include" "$here/clear_determinism.cpp" "$build/liblofivox.a" \
  -lexpat -ldl -o "$work/native"
em++ -O2 -std=c++20 -sSINGLE_FILE=1 -sENVIRONMENT=node -I"$root/include" \
  "$here/clear_determinism.cpp" "$wasm/liblofivox.a" -o "$work/wasm.js"
"$work/native" >"$work/native.txt"
node "$work/wasm.js" >"$work/wasm.txt"
if cmp -s "$work/native.txt" "$work/wasm.txt"; then
  echo "clear-wasm-check: $(wc -l <"$work/native.txt") renderings, the same bytes natively and in WebAssembly"
else
  echo "clear-wasm-check: the clear voice differs between native and WebAssembly:" >&2
  diff "$work/native.txt" "$work/wasm.txt" >&2 || true
  exit 1
fi
