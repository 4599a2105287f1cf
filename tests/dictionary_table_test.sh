#!/usr/bin/env bash
# Regenerates the pronouncing dictionary's table and compares it with the committed one.
# usage: tests/dictionary_table_test.sh SOURCE_DIR TRANSLATE_WORDS
set -euo pipefail
source_dir=$1
rules=$(realpath "$2")
cd "$source_dir"
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
python3 tools/gen-dictionary.py "$rules" > "$fresh"
if ! cmp -s "$fresh" dictionary/GeneratedTable.cpp; then
  echo "dictionary/GeneratedTable.cpp differs from what tools/gen-dictionary.py makes now:"
  diff "$fresh" dictionary/GeneratedTable.cpp | head -40
  echo "remake it: python3 tools/gen-dictionary.py build/translate-words > dictionary/GeneratedTable.cpp"
  exit 1
fi
echo "dictionary table: regenerated, identical"
