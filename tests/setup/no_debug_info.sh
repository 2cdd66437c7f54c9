#!/usr/bin/env bash
# no_debug_info.sh OBJDUMP FILE...: each file carries no debug section and names its separate
# debug file (a .gnu_debuglink section), and that file exists beside it.
objdump=$1
shift
failures=0
for f in "$@"; do
  sections=$("$objdump" -h "$f") || { echo "FAIL $f: $objdump cannot read it"; failures=$((failures + 1)); continue; }
  if grep -qE '^ *[0-9]+ +\.debug_' <<<"$sections"; then
    echo "FAIL $f carries debug sections:"
    grep -E '^ *[0-9]+ +\.debug_' <<<"$sections" | awk '{ print "    " $2 }'
    failures=$((failures + 1))
  fi
  if ! grep -qE '^ *[0-9]+ +\.gnu_debuglink' <<<"$sections"; then
    echo "FAIL $f names no separate debug file (no .gnu_debuglink)"
    failures=$((failures + 1))
  fi
  [ -s "$f.debug" ] || { echo "FAIL $f.debug is missing"; failures=$((failures + 1)); }
  echo "$(basename "$f"): $(stat -c %s "$f") bytes, debug information in $(basename "$f").debug"
done
exit $((failures != 0))
