#!/usr/bin/env bash
# The library keeps no mutable state of its own: every object in the writable sections of its
# archive's members (.data, .bss, .tdata, .tbss and their subsections; .data.rel.ro is
# read-only once loaded) must stand in the allow-list below, each with its reason. The
# compiler's own objects (exception personality references, thread-local guards, the guard
# variables of the allowed statics) are left out.
# usage: data_sections_test.sh ARCHIVE
set -euo pipefail

# Demangled names, one per line, each with why it may stay.
allowed=(
  # The C API's last error, one per thread, as its header documents.
  "(anonymous namespace)::lastError"
  # The C API's voice list: built once on first use, never changed, so that the strings it
  # hands out stay valid for the library's lifetime.
  "(anonymous namespace)::voiceList()::list"
  # Whether the processor has wide vectors: asked once, never changes.
  "lofivox::clear::Synthesizer::wideVectorsAvailable()::available"
  # Whether the pronouncing table is mapped from the library file: asked once, never changes.
  "lofivox::releaseGeneratedTable()::fromFile"
  # The sound library's loader: its entry points, loaded once under its own lock.
  "lofivox::(anonymous namespace)::alsa"
  "lofivox::(anonymous namespace)::alsaLoaded"
  "lofivox::(anonymous namespace)::alsaLoadError"
  "lofivox::(anonymous namespace)::alsaLoading"
)

# Lines of `objdump -t`: VALUE FLAGS... SECTION SIZE NAME. Objects only (flag O).
found=$(objdump -t "$1" |
  awk '$0 ~ / O / {
         for (i = 1; i <= NF; i++) if ($i == "O") { section = $(i + 1); name = $NF; break }
         if (section ~ /^\.(t?data|t?bss)(\.|$)/ && section !~ /^\.data\.rel\.ro/) print name
       }' |
  grep -v -E '^(DW\.ref\.|__tls_guard$|_ZGV)' | c++filt | sort -u)

status=0
checked=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  checked=$((checked + 1))
  ok=0
  for a in "${allowed[@]}"; do [ "$name" = "$a" ] && ok=1 && break; done
  if [ $ok = 0 ]; then
    echo "mutable state outside the allow-list: $name"
    status=1
  fi
done <<<"$found"
[ $status = 0 ] && echo "$checked writable objects, all in the allow-list"
exit $status
