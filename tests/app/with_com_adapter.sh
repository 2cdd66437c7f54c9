#!/usr/bin/env bash
# Runs a test program while the simulated COM adapter of scripts/com-adapter is set up in the
# sandbox's prefix (the program's port and the chip's port, telvsim-com.exe serving the chip),
# and takes it down again afterwards. One more port, the number after the chip's, leads to a
# plain file (TELV_TEST_FILE_PORT names it): a test that holds that file open makes the port
# busy, which a port of Wine's own (a pty) never is (Wine opens it again for another program).
#   with_com_adapter.sh <telvsim-com.exe> <program's port> <chip's port> <test program> [args...]
set -uo pipefail
responder=$1 a=$2 b=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
c=$((b + 1))
ports_key='HKLM\Software\Wine\Ports'
export TELV_TEST_FILE_PORT="$dir/file-port"
: >"$TELV_TEST_FILE_PORT"
take_file_port_down() {
  wine reg delete "$ports_key" /v "COM$c" /f >/dev/null 2>&1
  rm -f "$WINEPREFIX/dosdevices/com$c"
}
# Entered before the adapter starts: its start restarts Wine, whose mount manager then makes it.
if ! wine reg add "$ports_key" /v "COM$c" /d "$TELV_TEST_FILE_PORT" /f >/dev/null 2>&1; then
  echo "with_com_adapter: COM$c could not be entered in Wine's port table" >&2
  rm -rf "$dir"
  exit 1
fi
if ! "$here/../../scripts/com-adapter" start "$dir" "$a" "$b" "$responder"; then
  take_file_port_down
  rm -rf "$dir"
  exit 1
fi
if [ "$(readlink "$WINEPREFIX/dosdevices/com$c")" != "$TELV_TEST_FILE_PORT" ]; then
  echo "with_com_adapter: Wine did not take COM$c from its port table" >&2
  "$here/../../scripts/com-adapter" stop "$dir" "$a" "$b"
  take_file_port_down
  rm -rf "$dir"
  exit 1
fi
"$here/../../scripts/wine-exec" "$@"
rc=$?
"$here/../../scripts/com-adapter" stop "$dir" "$a" "$b"
take_file_port_down
if [ -s "$dir/responder.log" ]; then
  echo "responder said:" >&2
  cat "$dir/responder.log" >&2
fi
rm -rf "$dir"
exit $rc
