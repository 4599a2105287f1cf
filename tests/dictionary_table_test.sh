#!/usr/bin/env bash
# Regenerates the pronouncing dictionary's tables (the words, the homographs' readings by part
# of speech) and compares them with the committed ones, then checks that the built lookup, with
# the letter rules after it, says every source word as the source has it.
# usage: tests/dictionary_table_test.sh SOURCE_DIR TRANSLATE_WORDS
set -euo pipefail
source_dir=$1
rules=$(realpath "$2")
cd "$source_dir"
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
python3 tools/gen-dictionary.py "$rules" > "$fresh"
if ! cmp -s "$fresh" dictionary/GeneratedTable.inc; then
  echo "dictionary/GeneratedTable.inc differs from what tools/gen-dictionary.py makes now:"
  diff "$fresh" dictionary/GeneratedTable.inc | head -40
  echo "remake it: python3 tools/gen-dictionary.py build/translate-words > dictionary/GeneratedTable.inc"
  exit 1
fi
echo "dictionary table: regenerated, identical"
python3 tools/gen-dictionary.py --homographs > "$fresh"
if ! cmp -s "$fresh" dictionary/HomographTable.inc; then
  echo "dictionary/HomographTable.inc differs from what tools/gen-dictionary.py makes now:"
  diff "$fresh" dictionary/HomographTable.inc | head -40
  echo "remake it: python3 tools/gen-dictionary.py --homographs > dictionary/HomographTable.inc"
  exit 1
fi
echo "homograph table: regenerated, identical"
python3 tools/gen-dictionary.py "$rules" --check-lookup
