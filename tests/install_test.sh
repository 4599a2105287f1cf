#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the example program against the
# installed package, once through find_package(lofivox) and once through pkg-config.
# usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
for f in bin/lofivox bin/lofivox-cli include/lofivox/lofivox.h lib/liblofivox.a \
  lib/cmake/lofivox/lofivoxConfig.cmake lib/pkgconfig/lofivox.pc \
  share/man/man1/lofivox.1 share/man/man1/lofivox-cli.1 \
  lib/speech-dispatcher-modules/sd_lofivox etc/speech-dispatcher/modules/lofivox-generic.conf; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
cmake -S "$source_dir/examples" -B "$work/example" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
ninja -C "$work/example" >/dev/null
"$work/example/hello" "$work/hello.wav"
[ "$(head -c 4 "$work/hello.wav")" = RIFF ]
PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
export PKG_CONFIG_PATH
c++ -std=c++20 "$source_dir/examples/hello.cpp" -o "$work/hello-pc" \
  $(pkg-config --cflags lofivox) $(pkg-config --libs --static lofivox)
"$work/hello-pc" "$work/hello2.wav" >/dev/null
cmp "$work/hello.wav" "$work/hello2.wav"
echo "1 passed, 0 failed"
