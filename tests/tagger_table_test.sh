#!/usr/bin/env bash
# Regenerates the tagger's table from festlex-poslex (and the homographs of festlex-cmu) and
# compares it with the committed one.
# usage: tests/tagger_table_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/regenerates.sh"
cd "$1"
regenerate_and_compare tagger/TaggerTable.inc python3 tools/gen-tagger.py
