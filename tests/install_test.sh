#!/usr/bin/env bash
# Installs the build into a temporary prefix, runs the installed programs from there (no
# LD_LIBRARY_PATH: they hold the engine themselves), and builds and runs the examples against
# the installed packages: the C++ one on the static library and the C ones on the shared
# library, each through find_package(lofivox) and through a plain `pkg-config --cflags --libs`
# of both pkg-config files, and the Python one on the shared library through ctypes.
# usage: install_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for f in bin/lofivox bin/lofivox-cli include/lofivox/lofivox.h include/lofivox/lofivox_c.h \
  lib/liblofivox.a lib/liblofivox.so lib/liblofivox.so.0 lib/liblofivox.so.0.1.0 \
  lib/cmake/lofivox/lofivoxConfig.cmake lib/pkgconfig/lofivox.pc \
  lib/pkgconfig/lofivox-shared.pc share/man/man1/lofivox.1 share/man/man1/lofivox-cli.1 \
  lib/speech-dispatcher-modules/sd_lofivox etc/speech-dispatcher/modules/lofivox-generic.conf; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
unset LD_LIBRARY_PATH
# The libraries a program loads, read whole: `ldd | grep -q` under pipefail fails now and then,
# when grep's early exit leaves ldd writing into a closed pipe.
loads() { local listed; listed=$(ldd "$1") && [[ $listed == *"$2"* ]]; }

# The programs, run from the prefix: they need no library of ours at run time.
for program in lofivox lofivox-cli; do
  if loads "$prefix/bin/$program" liblofivox; then
    echo "$program needs liblofivox at run time"
    exit 1
  fi
done
"$prefix/bin/lofivox-cli" -w "$work/cli.wav" "Installed."
[ "$(head -c 4 "$work/cli.wav")" = RIFF ]
"$prefix/bin/lofivox-cli" --version >/dev/null

cmake -S "$source_dir/examples" -B "$work/example" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
ninja -C "$work/example" >/dev/null
"$work/example/hello" "$work/hello.wav" >/dev/null
[ "$(head -c 4 "$work/hello.wav")" = RIFF ]
"$work/example/speak" "$work/speak.wav" >/dev/null
[ "$(head -c 4 "$work/speak.wav")" = RIFF ]
# The installed C example finds the shared library through its RPATH.
loads "$work/example/speak" "$prefix/lib/liblofivox.so.0"

PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export PKG_CONFIG_PATH
# Plain `pkg-config --cflags --libs`, as a user writes it: no --static for the static library.
c++ -std=c++20 "$source_dir/examples/hello.cpp" -o "$work/hello-pc" \
  $(pkg-config --cflags --libs lofivox)
"$work/hello-pc" "$work/hello2.wav" >/dev/null
cmp "$work/hello.wav" "$work/hello2.wav"
cc -std=c99 -Wall -Werror -pedantic "$source_dir/examples/speak.c" -o "$work/speak-pc" \
  $(pkg-config --cflags --libs lofivox-shared) -Wl,-rpath,"$prefix/lib"
"$work/speak-pc" "$work/speak2.wav" >/dev/null
cmp "$work/speak.wav" "$work/speak2.wav"
# The C API from the static library: the C++ runtime, expat and libm it needs come with a
# plain --libs too.
cc -std=c99 "$source_dir/examples/speak.c" -o "$work/speak-static" \
  $(pkg-config --cflags --libs lofivox)
if loads "$work/speak-static" liblofivox; then
  echo "speak-static needs liblofivox at run time"
  exit 1
fi
"$work/speak-static" "$work/speak3.wav" >/dev/null
cmp "$work/speak.wav" "$work/speak3.wav"

# A program that follows the words, linked with each pkg-config file as written: the static
# library and the shared one speak alike, and its subtitles parse as WebVTT.
cc -std=c99 -Wall -Werror -pedantic "$source_dir/examples/read_along.c" -o "$work/along-static" \
  $(pkg-config --cflags --libs lofivox)
cc -std=c99 -Wall -Werror -pedantic "$source_dir/examples/read_along.c" -o "$work/along-shared" \
  $(pkg-config --cflags --libs lofivox-shared) -Wl,-rpath,"$prefix/lib"
loads "$work/along-shared" "$prefix/lib/liblofivox.so.0"
if loads "$work/along-static" liblofivox; then
  echo "along-static needs liblofivox at run time"
  exit 1
fi
text="Hello there. Shall we read along, word by word?"
"$work/along-static" "$work/static.vtt" "$text" >"$work/static.out"
"$work/along-shared" "$work/shared.vtt" "$text" >"$work/shared.out"
"$work/example/read_along" "$work/cmake.vtt" "$text" >/dev/null
cmp "$work/static.vtt" "$work/shared.vtt"
cmp "$work/static.vtt" "$work/cmake.vtt"
cmp <(sed 's/[a-z]*\.vtt/X/' "$work/static.out") <(sed 's/[a-z]*\.vtt/X/' "$work/shared.out")
grep -q "^sentence 2 at [0-9]* ms$" "$work/static.out"
grep -q "^9 words, subtitles in" "$work/static.out"
[ "$(head -n 1 "$work/static.vtt")" = WEBVTT ]
grep -qx "Shall we read along, word by word?" "$work/static.vtt"

python3 "$source_dir/examples/speak.py" "$prefix/lib/liblofivox.so.0" "$work/python.wav" \
  "Said from Python." >/dev/null
# The same text with the same voice values, from Python and from the program: the same bytes.
"$prefix/bin/lofivox-cli" -w "$work/cli2.wav" "Said from Python."
cmp "$work/python.wav" "$work/cli2.wav"
echo "1 passed, 0 failed"
