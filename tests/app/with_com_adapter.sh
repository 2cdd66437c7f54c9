#!/usr/bin/env bash
# Runs a test program while the simulated COM adapter of scripts/com-adapter is set up in the
# sandbox's prefix (the program's port and the chip's port, telvsim-com.exe serving the chip),
# and takes it down again afterwards.
#   with_com_adapter.sh <telvsim-com.exe> <program's port> <chip's port> <test program> [args...]
set -uo pipefail
responder=$1 a=$2 b=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
if ! "$here/../../scripts/com-adapter" start "$dir" "$a" "$b" "$responder"; then
  rm -rf "$dir"
  exit 1
fi
"$here/../../scripts/wine-exec" "$@"
rc=$?
"$here/../../scripts/com-adapter" stop "$dir" "$a" "$b"
if [ -s "$dir/responder.log" ]; then
  echo "responder said:" >&2
  cat "$dir/responder.log" >&2
fi
rm -rf "$dir"
exit $rc
