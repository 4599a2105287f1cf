# Sourced by the checks of the generated tables: regenerate_and_compare FILE COMMAND... runs
# COMMAND, which writes the table to standard output, and fails when the result differs from
# the committed FILE, showing how.
regenerate_and_compare() {
  local committed=$1 fresh
  shift
  fresh=$(mktemp)
  "$@" > "$fresh"
  if ! cmp -s "$fresh" "$committed"; then
    echo "$committed differs from what $* makes now:"
    diff "$fresh" "$committed" | head -40
    echo "remake it: $* > $committed"
    rm -f "$fresh"
    return 1
  fi
  rm -f "$fresh"
  echo "$committed: regenerated, identical"
}
