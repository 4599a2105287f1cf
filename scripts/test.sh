#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test: the unit and
# end-to-end tests, the Python package's pytest suite, the same tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threads test under ThreadSanitizer, a
# short run of each fuzz target, and the page in Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
bash scripts/install-deps.sh cmake ninja-build g++ clang pkg-config libasound2-dev libexpat1-dev \
  libasound2-plugins alsa-utils libgtest-dev sox python3 hyperfine festlex-cmu festlex-poslex \
  speech-dispatcher libclang-rt-14-dev python3-venv python3-dev

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the Python package: pip install . in a virtual environment, its pytest suite"
bash scripts/python-package.sh

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOFIVOX_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
ninja -C build-asan
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== the library from eight threads at once under ThreadSanitizer"
# Only the threads test and the library it needs: the rest gains nothing from it.
bash scripts/install-deps.sh libclang-rt-14-dev
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOFIVOX_TSAN=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
ninja -C build-tsan Threads_test
TSAN_OPTIONS=halt_on_error=1 build-tsan/tests/Threads_test

echo "== fuzz targets: a short run of each from its seed corpus"
bash scripts/install-deps.sh libclang-rt-14-dev
bash fuzz/ci.sh

echo "== the page: the engine in WebAssembly, tested in Chromium"
bash web/ci.sh
