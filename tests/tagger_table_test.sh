#!/usr/bin/env bash
# Regenerates the tagger's table from festlex-poslex (and the homographs of festlex-cmu) and
# compares it with the committed one.
# usage: tests/tagger_table_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
python3 tools/gen-tagger.py > "$fresh"
if ! cmp -s "$fresh" tagger/TaggerTable.inc; then
  echo "tagger/TaggerTable.inc differs from what tools/gen-tagger.py makes now:"
  diff "$fresh" tagger/TaggerTable.inc | head -40
  echo "remake it: python3 tools/gen-tagger.py > tagger/TaggerTable.inc"
  exit 1
fi
echo "tagger table: regenerated, identical"
