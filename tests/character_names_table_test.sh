#!/usr/bin/env bash
# Regenerates the spoken names of characters from Debian's unicode-data and compares them with
# the committed table; skipped where the package is not installed.
# usage: tests/character_names_table_test.sh SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/regenerates.sh"
cd "$1"
if [ ! -e /usr/share/unicode/UnicodeData.txt ]; then
  echo "skip: unicode-data is not installed (bash scripts/install-deps.sh unicode-data)"
  exit 0
fi
regenerate_and_compare text/CharacterNamesTable.cpp python3 tools/gen-character-names.py
