# The checks of the setup tests (sourced). Each failed check prints why and counts in $failures.

# check <case> <what> <expected> <actual>
check() {
  if [ "$3" != "$4" ]; then
    echo "FAIL [$1] $2"
    echo "  expected: $(printf '%q' "$3")"
    echo "  actual:   $(printf '%q' "$4")"
    failures=$((failures + 1))
  fi
}

# check_match <case> <what> <extended regex> <text>
check_match() {
  if ! grep -qE -- "$3" <<<"$4"; then
    echo "FAIL [$1] $2: no line matches /$3/ in:"
    sed 's/^/    /' <<<"$4"
    failures=$((failures + 1))
  fi
}

# check_output <case> <what> <pattern> <text>: the pattern "-" means nothing at all, an empty
# one is not checked, any other is an extended regex a line must match.
check_output() {
  case $3 in
    -) check "$1" "$2" "" "$4" ;;
    ?*) check_match "$1" "$2" "$3" "$4" ;;
  esac
}
