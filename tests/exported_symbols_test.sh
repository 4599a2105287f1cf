#!/usr/bin/env bash
# The shared library exports exactly the C API: its dynamic symbols, listed by nm -D, against
# the committed list (tests/exported-symbols.txt; a new C call is added there on purpose).
# usage: exported_symbols_test.sh LIBRARY LIST
set -euo pipefail
exported=$(nm -D --defined-only "$1" | awk '{print $3}' | sort)
if ! diff -u "$2" <(printf '%s\n' "$exported"); then
  echo "the exported symbols differ from $2"
  exit 1
fi
soname=$(objdump -p "$1" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = liblofivox.so.0 ] || { echo "soname is '$soname'"; exit 1; }
echo "$(wc -l < "$2") symbols, soname $soname"
