#!/usr/bin/env bash
# The page's CI: installs what it needs, builds the engine into WebAssembly and the native
# lofivox-cli, and runs the package's test in Node.js and the browser test in Debian's
# Chromium. Exits non-zero on failure.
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
# Each script has a budget, and web/README.md's table of the scripts says their sizes (to 3 %)
# and budgets: lofivox.js loads with the page, lofivox-clear.js when the clear voice is first
# chosen, lofivox-tables.js the first time English is read with the reading stages.
over=0
for script in lofivox.js lofivox-clear.js lofivox-tables.js; do
  size=$(stat -c %s "build-wasm/web/site/$script")
  row=$(grep -E "^\| \`$script\` \|" web/README.md || true)
  stated=$(sed -E 's/.*\| ([0-9]+) kB \| ([0-9]+) kB \|$/\1/' <<<"$row")
  budget=$(sed -E 's/.*\| ([0-9]+) kB \| ([0-9]+) kB \|$/\2/' <<<"$row")
  if ! [[ $stated =~ ^[0-9]+$ && $budget =~ ^[0-9]+$ ]]; then
    echo "web: web/README.md's table of the scripts has no row for $script" >&2
    over=1
    continue
  fi
  echo "$script: $size bytes (README: $stated kB, budget $budget kB)"
  if [ "$size" -ge $(( budget * 1000 )) ]; then
    echo "web: $script is $size bytes, over its budget of $budget kB" >&2
    over=1
  fi
  if [ $(( (stated * 1000 - size) * 100 )) -gt $(( 3 * size )) ] ||
    [ $(( (size - stated * 1000) * 100 )) -gt $(( 3 * size )) ]; then
    echo "web: $script is $size bytes; web/README.md says $stated kB" >&2
    over=1
  fi
done
[ "$over" -eq 0 ] || exit 1

echo "== web: native lofivox-cli"
# Its own build folder and the silent back-end: the tests only write files. It reads as every
# build does, with the generated tables that the package loads, and speaks both voices.
cmake -S . -B build-web-cli -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOFIVOX_SOUND=silent \
  -DLOFIVOX_TESTS=OFF -DLOFIVOX_DICTIONARY_TABLE=ON -DLOFIVOX_TAGGER_TABLE=ON \
  -DLOFIVOX_CLEAR_VOICE=ON >/dev/null
ninja -C build-web-cli -j "$jobs" lofivox-cli

echo "== web: the package in Node.js and the page in Chromium"
cd web
LOFIVOX_SITE=../build-wasm/web/site LOFIVOX_DIST=../build-wasm/web/dist \
  LOFIVOX_CLI=../build-web-cli/lofivox-cli node --test test/package.test.js test/page.test.js
