#!/usr/bin/env bash
# scripts/run without a display: it starts TelvApp on a virtual display of its own, serves
# that display through x11vnc and noVNC on localhost only and prints the address; the page,
# the VNC server and the websocket bridge between them answer, the program's frame is on
# that display, and ending the script ends all of it.
#   run_web.sh <source dir> <build dir>
# Runs in its test sandbox (WINEPREFIX is the sandbox's prefix). Without x11vnc, noVNC or
# websockify and without the right to install them it is skipped (exit 77).
set -uo pipefail
root=$1 build=$2
if ! { command -v x11vnc && command -v websockify && [ -f /usr/share/novnc/vnc.html ]; } >/dev/null 2>&1 &&
   [ "$(id -u)" != 0 ]; then
  echo "skipped: x11vnc, novnc and websockify are not installed"
  exit 77
fi
fail() { echo "FAILED: $*"; echo "--- scripts/run said:"; cat "$out"; exit 1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
web_port=$(free_port)
out=$(mktemp)
run_pid=""
cleanup() {
  if [ -n "$run_pid" ] && kill -0 "$run_pid" 2>/dev/null; then
    kill -TERM "$run_pid" 2>/dev/null
    wait "$run_pid" 2>/dev/null
  fi
  rm -f "$out"
}
trap cleanup EXIT

# The script's own session, without the sandbox's display.
env -u DISPLAY TELV_BUILD_DIR="$build" TELV_RUN_BUILD=0 TELV_RUN_PREFIX="$WINEPREFIX" \
  TELV_RUN_WEB_PORT="$web_port" TELV_SIM_SCENARIO= setsid "$root/scripts/run" >"$out" 2>&1 &
run_pid=$!

# The address is printed once the page answers (installing the packages may come first).
url="http://127.0.0.1:$web_port/vnc.html?autoconnect=1"
for _ in $(seq 1 3000); do
  grep -qF "Open $url in a browser on this machine" "$out" && break
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended early"
  sleep 0.1
done
grep -qF "Open $url" "$out" || fail "no address printed"
display=$(sed -n 's/^TelvApp runs on the virtual display \(:[0-9]*\)\.$/\1/p' "$out")
[ -n "$display" ] || fail "no display named"
vnc_port=$((5900 + ${display#:}))

python3 - "$web_port" "$vnc_port" <<'PY' || fail "the page or the VNC server did not answer as expected"
import base64, os, socket, sys
web, vnc = int(sys.argv[1]), int(sys.argv[2])

def fetch(path):
    s = socket.create_connection(("127.0.0.1", web), 10)
    s.sendall(("GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n" % path).encode())
    data = b""
    while True:
        chunk = s.recv(65536)
        if not chunk:
            break
        data += chunk
    return data

page = fetch("/vnc.html")
assert page.startswith(b"HTTP/1.") and b" 200 " in page.split(b"\r\n")[0], page[:80]
assert b"<title>noVNC</title>" in page, "not the noVNC page"

# The VNC server greets with its protocol version.
s = socket.create_connection(("127.0.0.1", vnc), 10)
greeting = s.recv(12)
assert greeting.startswith(b"RFB 003.00"), greeting
s.close()

# Through the web port's websocket the browser gets the same greeting.
key = base64.b64encode(os.urandom(16)).decode()
s = socket.create_connection(("127.0.0.1", web), 10)
s.sendall(("GET /websockify HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\n"
           "Connection: Upgrade\r\nSec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Protocol: binary\r\nOrigin: http://127.0.0.1:%d\r\n\r\n" % (web, key, web)).encode())
head = b""
while b"\r\n\r\n" not in head:
    chunk = s.recv(1)
    assert chunk, head
    head += chunk
assert head.split(b"\r\n")[0].split(b" ")[1] == b"101", head
rest = b""
while len(rest) < 2 + 12:
    chunk = s.recv(64)
    assert chunk, rest
    rest += chunk
assert rest[0] == 0x82 and (rest[1] & 0x7F) >= 12, rest   # final binary frame, unmasked
assert rest[2:14].startswith(b"RFB 003.00"), rest
s.close()

# Both listen on the loopback address only.
listening = set()
for name in ("/proc/net/tcp", "/proc/net/tcp6"):
    try:
        lines = open(name).read().splitlines()[1:]
    except OSError:
        continue
    for line in lines:
        f = line.split()
        address, port = f[1].split(":")
        if f[3] == "0A" and int(port, 16) in (web, vnc):
            listening.add(address)
assert listening, "nothing listens"
loopback = {"0100007F", "00000000000000000000000001000000"}
assert listening <= loopback, listening
PY

# The program's frame appears on that display.
seen=0
for _ in $(seq 1 1800); do
  if xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"[^"]*Telv-Monitor[^"]*"'; then
    seen=1
    break
  fi
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended while the program started"
  sleep 0.1
done
[ $seen = 1 ] || fail "no Telv-Monitor window on $display"
# The X server of that display, the one Xvfb of the script's session (scripts/run was started
# in a session of its own): the display's number may go to another program's server as soon as
# this one has ended, so it is the server that must end.
xserver_pid=$(ps -s "$run_pid" -o pid=,comm= | awk '$2 == "Xvfb" { print $1 }')
[ "$(echo "$xserver_pid" | wc -w)" = 1 ] || fail "not one Xvfb in the script's session: '$xserver_pid'"

# Ending the script ends the program, the VNC server, the web page and the display.
kill -TERM "$run_pid"
for _ in $(seq 1 600); do
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && fail "scripts/run did not end on SIGTERM"
wait "$run_pid" 2>/dev/null
run_pid=""
for port in "$web_port" "$vnc_port"; do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && fail "port $port still answers"
done
for _ in $(seq 1 100); do
  grep -q Xvfb "/proc/$xserver_pid/cmdline" 2>/dev/null || break
  sleep 0.1
done
grep -q Xvfb "/proc/$xserver_pid/cmdline" 2>/dev/null && fail "the server of $display (process $xserver_pid) still runs"
echo "scripts/run served $display on $url and stopped cleanly"
exit 0
