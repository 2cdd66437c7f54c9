#!/usr/bin/env bash
# Runs a test program while telvsim-com.exe serves a COM port, then stops the
# responder (the test sets its stop event; the pid started here is the fallback).
#   with_com_responder.sh <telvsim-com.exe> <COMn> <test program> [args...]
set -uo pipefail
responder=$1 port=$2
shift 2
log=$(mktemp)
wine "$responder" "$port" </dev/null >/dev/null 2>"$log" &
pid=$!
"$(dirname "$0")/../../scripts/wine-exec" "$@"
rc=$?
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  echo "with_com_responder: responder did not stop by itself" >&2
  kill "$pid" 2>/dev/null
  rc=1
fi
wait "$pid" 2>/dev/null
if [ -s "$log" ]; then
  echo "responder said:" >&2
  cat "$log" >&2
fi
rm -f "$log"
exit $rc
