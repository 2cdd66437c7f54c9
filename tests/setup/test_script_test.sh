#!/usr/bin/env bash
# scripts/test and scripts/wine-exec as a whole, against stand-ins of what they call: the real
# scripts run in a throw-away tree whose setup, build, prefix, skip report, ctest and wine are
# small programs that do what each case asks and write down how they were called.
set -u
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
. "$here/checks.sh"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- scripts/test ------------------------------------------------------------------------------

# A tree with the real scripts/test and stand-ins beside it; $calls lists what ran, in order.
make_tree() {
  local root=$work/root
  rm -rf "$root" "$work/bin"
  mkdir -p "$root/scripts" "$root/tests" "$work/bin"
  cp "$src/scripts/test" "$root/scripts/test"
  calls=$work/calls
  : > "$calls"
  cat > "$root/scripts/setup" <<'EOF'
#!/usr/bin/env bash
echo setup >> "$STUB_CALLS"; exit "${STUB_SETUP_RC:-0}"
EOF
  cat > "$root/scripts/build" <<'EOF'
#!/usr/bin/env bash
echo build >> "$STUB_CALLS"; exit "${STUB_BUILD_RC:-0}"
EOF
  cat > "$root/scripts/lib-wine.sh" <<'EOF'
telv_wine_prepare_cached() { echo "prefix $1" >> "$STUB_CALLS"; mkdir -p "$1"; return "${STUB_PREFIX_RC:-0}"; }
EOF
  cat > "$root/scripts/test-skips" <<'EOF'
#!/usr/bin/env bash
echo "skips $1 $2" >> "$STUB_CALLS"; echo "SKIP-REPORT"; exit "${STUB_SKIPS_RC:-0}"
EOF
  cat > "$work/bin/ctest" <<'EOF'
#!/usr/bin/env bash
echo "ctest $* shuffle=${GTEST_SHUFFLE:-} seed=${GTEST_RANDOM_SEED:-} results=${TELV_TEST_RESULTS:-}" >> "$STUB_CALLS"
echo "Test project $PWD"
echo "1/1 Test #1: some_tests ....   Passed    0.01 sec"
[ -n "${STUB_PICTURE:-}" ] && mkdir -p "$(dirname "$STUB_PICTURE")" && : > "$STUB_PICTURE"
echo
echo "100% tests passed, 0 tests failed out of 1"
echo
echo "Total Test time (real) =   0.02 sec"
exit "${STUB_CTEST_RC:-0}"
EOF
  printf '#!/bin/sh\nexit 0\n' > "$work/bin/wineserver"
  chmod +x "$root/scripts/"* "$work/bin/"*
}

# run_test <env assignments...> -- <arguments>: runs the tree's scripts/test; sets out, rc.
run_test() {
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  out=$(env -u TELV_BUILD_DIR -u TELV_TEST_SEED -u TELV_TEST_JOBS -u TELV_TEST_CPU \
            -u GTEST_SHUFFLE -u GTEST_RANDOM_SEED -u TELV_TEST_RESULTS \
            PATH="$work/bin:$PATH" STUB_CALLS="$calls" "${vars[@]}" \
            bash "$work/root/scripts/test" "$@" 2>&1)
  rc=$?
}

# Each case: name | environment | expected status | the calls in order (one line each, | between).
root=$work/root
build=$root/build
case_table() {
  cat <<EOF
passes|STUB_SETUP_RC=0|0|setup|build|prefix $build/wineprefix|ctest --output-on-failure -j3 -R some shuffle= seed= results=$build/test-results|skips $build/test-results $build/ctest.log
setup fails|STUB_SETUP_RC=1|1|setup
build fails|STUB_BUILD_RC=2|1|setup|build
no display for the prefix|STUB_PREFIX_RC=1|1|setup|build|prefix $build/wineprefix
a test fails|STUB_CTEST_RC=8|8|setup|build|prefix $build/wineprefix|ctest --output-on-failure -j3 -R some shuffle= seed= results=$build/test-results|skips $build/test-results $build/ctest.log
a guaranteed skip|STUB_SKIPS_RC=1|1|setup|build|prefix $build/wineprefix|ctest --output-on-failure -j3 -R some shuffle= seed= results=$build/test-results|skips $build/test-results $build/ctest.log
EOF
}
while IFS='|' read -r name envs want_rc expected_calls; do
  make_tree
  run_test TELV_TEST_SEED=0 TELV_TEST_JOBS=3 "$envs" -- -R some
  check "$name" "exit status" "$want_rc" "$rc"
  check "$name" "what ran, in order" "$(tr '|' '\n' <<<"$expected_calls")" "$(cat "$calls")"
  if grep -q '^ctest' "$calls"; then
    # The phase times, the report of skipped cases, then ctest's summary as the last thing.
    check_match "$name" "phase line" '^test: install [0-9]+ s, build [0-9]+ s, prefix [0-9]+ s, tests [0-9]+ s \(3 at a time\)$' "$out"
    order=$(grep -nE '^test: install|^1/1 Test #1|^SKIP-REPORT|^100% tests passed|^Total Test time' <<<"$out" | cut -d: -f2- | cut -c1-10)
    check "$name" "order of what is printed" "$(printf '%s\n' 'test: inst' '1/1 Test #' 'SKIP-REPOR' '100% tests' 'Total Test')" "$order"
    check "$name" "the summary ends the output" "Total Test time (real) =   0.02 sec" "$(tail -n 1 <<<"$out")"
    check "$name" "sandboxes removed" "no" "$([ -e "$build/sandboxes" ] && echo yes || echo no)"
  fi
done < <(case_table)

# The order is shuffled with a seed that is printed and can be given back; seed 0 keeps the order.
make_tree
run_test TELV_TEST_SEED=4242 TELV_TEST_JOBS=1 --
check "seed" "exit status" 0 "$rc"
check_match "seed" "ctest sees the seed" "^ctest --output-on-failure -j1 shuffle=1 seed=4242 " "$(cat "$calls")"
check_match "seed" "replay line" '^test: shuffled with seed 4242 \(replay the order with TELV_TEST_SEED=4242 scripts/test\)$' "$out"
make_tree
run_test TELV_TEST_JOBS=1 --
seed=$(sed -n 's/^ctest .* shuffle=1 seed=\([0-9]*\) .*/\1/p' "$calls")
check "random seed" "a seed between 1 and 99999 is chosen" "yes" \
  "$([ -n "$seed" ] && [ "$seed" -ge 1 ] && [ "$seed" -le 99999 ] && echo yes || echo no)"
check_match "random seed" "and printed" "^test: shuffled with seed $seed " "$out"

# A picture a test writes into the tree fails the run and is named; one in the build folder
# (where tests write them) or in another build folder does not.
while IFS='|' read -r name picture want_rc; do
  make_tree
  run_test TELV_TEST_SEED=0 TELV_TEST_JOBS=1 "STUB_PICTURE=$root/$picture" --
  check "picture: $name" "exit status" "$want_rc" "$rc"
  if [ "$want_rc" = 1 ]; then
    check_match "picture: $name" "the file is named" "^  $root/$picture\$" "$out"
  else
    check "picture: $name" "nothing said of pictures" "" "$(grep -i 'pictures written' <<<"$out")"
  fi
done <<'EOF'
screenshot at the top|toolkit_frame.bmp|1
screenshot beside a test's source|tests/toolkit-frames/shot.PNG|1
screenshot in the build folder|build/tests/shot.bmp|0
screenshot in another build folder|build-unity/tests/shot.png|0
EOF
# A picture that was there before the run is not the run's.
make_tree
: > "$root/tests/old.bmp"
touch -d '1 hour ago' "$root/tests/old.bmp"
run_test TELV_TEST_SEED=0 TELV_TEST_JOBS=1 --
check "picture: older than the run" "exit status" 0 "$rc"

# --- scripts/wine-exec -------------------------------------------------------------------------

# A stand-in wine: STUB_WINE says what the "program" does; it writes results where GTEST_OUTPUT
# says and leaves the early-exit marker where TEST_PREMATURE_EXIT_FILE says.
mkdir -p "$work/winebin" "$work/prefix/drive_c"
cat > "$work/winebin/wine" <<'EOF'
#!/usr/bin/env bash
marker=${TEST_PREMATURE_EXIT_FILE#Z:}
case $STUB_WINE in
  results) f=${GTEST_OUTPUT#xml:Z:}; echo '<testsuites/>' > "$f"; exit 0 ;;
  none) exit 0 ;;
  early) : > "$marker"; exit 0 ;;
  early-failing) : > "$marker"; exit 3 ;;
  fails) f=${GTEST_OUTPUT#xml:Z:}; echo '<testsuites/>' > "$f"; exit 4 ;;
esac
EOF
chmod +x "$work/winebin/wine"
# name | program's behaviour | arguments after the program | with a results folder | status | stderr
while IFS='|' read -r name behaviour args results want_rc want_err; do
  res=""
  [ "$results" = yes ] && { res=$work/results; rm -rf "$res"; mkdir -p "$res"; }
  # shellcheck disable=SC2086
  err=$(env -u TELV_TEST_TEMPLATE -u TELV_SANDBOX PATH="$work/winebin:$PATH" WINEPREFIX="$work/prefix" \
          TELV_TEST_RESULTS="$res" STUB_WINE="$behaviour" \
          bash "$src/scripts/wine-exec" "$work/some_tests.exe" $args 2>&1 >/dev/null)
  rc=$?
  check "wine-exec: $name" "exit status" "$want_rc" "$rc"
  check_output "wine-exec: $name" "what it says" "$want_err" "$err"
  check "wine-exec: $name" "marker removed" "" "$(ls "$work" | grep telv-running)"
done <<'EOF'
tests pass with results|results|--gtest_brief=1|yes|0|-
tests pass without results|none|--gtest_brief=1|yes|1|^wine-exec: some_tests.exe passed but wrote no results into
not a test program, no results|none|--port 3|yes|0|-
no results folder asked for|none|--gtest_brief=1|no|0|-
ends before its tests finished|early|--gtest_brief=1|yes|1|^wine-exec: some_tests.exe ended before its tests had finished \(exit code 0\)$
ends early with its own code|early-failing|--gtest_brief=1|yes|3|^wine-exec: some_tests.exe ended before its tests had finished \(exit code 3\)$
tests fail|fails|--gtest_brief=1|yes|4|-
EOF

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
