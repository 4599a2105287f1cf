#!/usr/bin/env bash
# Regenerates the pronouncing dictionary's tables (the words, the homographs' readings by part
# of speech) and compares them with the committed ones, then checks that the built lookup, with
# the letter rules after it, says every source word as the source has it.
# usage: tests/dictionary_table_test.sh SOURCE_DIR TRANSLATE_WORDS
set -euo pipefail
source "$(dirname "$0")/regenerates.sh"
source_dir=$1
rules=$(realpath "$2")
cd "$source_dir"
regenerate_and_compare dictionary/GeneratedTable.inc python3 tools/gen-dictionary.py "$rules"
regenerate_and_compare dictionary/HomographTable.inc python3 tools/gen-dictionary.py --homographs
python3 tools/gen-dictionary.py "$rules" --check-lookup
