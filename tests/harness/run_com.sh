#!/usr/bin/env bash
# scripts/run --com: while the program runs, Wine's port table names the two ends of the pty pair
# (COM7 the program's, COM8 the chip's), the prefix's DOS devices lead to them, socat and
# telvsim-com.exe serve them and the program's settings say interface "Qor" on COM7; the program
# measures there: a driver (harness_com_run_driver.exe, on the script's display) takes the
# program by its frame, presses START, stops, and exports the run as CSV into the folder that the
# settings written before the start name, and every exported record is one sample of the
# simulated chip; ending the script ends the program, the responder and the pair, and takes the
# ports out of the table.
#   run_com.sh <source dir> <build dir>
# Runs in its test sandbox (WINEPREFIX is the sandbox's prefix), without the sandbox's display:
# scripts/run then makes a display of its own (as for a user on a server). Without x11vnc, noVNC
# or websockify and without the right to install them it is skipped (exit 77).
set -uo pipefail
root=$1 build=$2
if ! { command -v x11vnc && command -v websockify && [ -f /usr/share/novnc/vnc.html ]; } >/dev/null 2>&1 &&
   [ "$(id -u)" != 0 ]; then
  echo "skipped: x11vnc, novnc and websockify are not installed"
  exit 77
fi
command -v socat >/dev/null 2>&1 || { echo "skipped: socat is not installed"; exit 77; }
out=$(mktemp) driver_out=$(mktemp) export_dir=$(mktemp -d)
run_pid=""
state="$build/com-adapter"
# Whether a process has ended (gone, or a zombie not yet waited for).
ended() {
  local s
  s=$(awk '{ print $3 }' /proc/"$1"/stat 2>/dev/null)
  [ -z "$s" ] || [ "$s" = Z ]
}
# Ends scripts/run (whose Ctrl+C handling ends the program, the adapter and the display) and
# waits at most a minute for it; a script that stays is killed with its process group, and what
# it started outside that group (the pair, the responder, the prefix's Wine) is ended here.
cleanup() {
  if [ -n "$run_pid" ] && ! ended "$run_pid"; then
    kill -TERM "$run_pid" 2>/dev/null
    for _ in $(seq 1 600); do
      ended "$run_pid" && break
      sleep 0.1
    done
    if ! ended "$run_pid"; then
      echo "scripts/run did not end within a minute; killing it"
      kill -KILL -- -"$run_pid" 2>/dev/null
      "$root/scripts/com-adapter" stop "$state" 7 8
      timeout 60 wineserver -k >/dev/null 2>&1
    fi
    wait "$run_pid" 2>/dev/null
  fi
  rm -rf "$out" "$driver_out" "$export_dir"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; echo "--- scripts/run said:"; cat "$out"; exit 1; }

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
# The value of a registry entry as "reg query" prints it ("<name>    <type>    <data>").
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
# Whether the process of a pid file still runs and is the program named.
runs() {
  local pid
  pid=$(cat "$1" 2>/dev/null) || return 1
  [ -n "$pid" ] && grep -q "$2" /proc/"$pid"/cmdline 2>/dev/null
}

# The export's settings (measured values, CSV, replacing a file left there) in the profile the
# program reads when it starts; scripts/run --com adds the interface and the port.
options='HKCU\Software\Telv-Monitor\Telv\Options'
option() {
  wine reg add "$options" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1 || fail "the export's setting $1 could not be written"
}
option ExportDirectory REG_SZ "Z:${export_dir//\//\\}"
option ExportType REG_DWORD 0
option ExportFormat REG_DWORD 0
option ExportOverwrite REG_DWORD 1

env -u DISPLAY TELV_BUILD_DIR="$build" TELV_RUN_BUILD=0 TELV_RUN_PREFIX="$WINEPREFIX" \
  TELV_RUN_WEB_PORT="$(free_port)" TELV_SIM_SCENARIO= setsid "$root/scripts/run" --com >"$out" 2>&1 &
run_pid=$!

# The program's frame on the script's display, within five minutes.
display=""
frame_limit=$((SECONDS + 300))
while [ $SECONDS -lt $frame_limit ]; do
  [ -z "$display" ] && display=$(sed -n 's/^TelvApp runs on the virtual display \(:[0-9]*\)\.$/\1/p' "$out")
  if [ -n "$display" ] && xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"[^"]*Telv-Monitor[^"]*"'; then
    break
  fi
  kill -0 "$run_pid" 2>/dev/null || fail "scripts/run ended early"
  sleep 0.1
done
[ -n "$display" ] || fail "no display named"
xwininfo -display "$display" -root -tree 2>/dev/null | grep -q '"[^"]*Telv-Monitor[^"]*"' ||
  fail "no Telv-Monitor window on $display"
grep -qF "com-adapter: COM7 (the program's) and COM8 (the simulated chip's, served by telvsim-com.exe)" "$out" ||
  fail "the adapter's ports were not announced"

# While it runs (the script's display, the same prefix and Wine).
export DISPLAY=$display
ports='HKLM\Software\Wine\Ports'
for n in 7 8; do
  pty=$(readlink -f "$state/pty$n")
  [ -c "$pty" ] || fail "pty$n is not a terminal: '$pty'"
  [ "$(reg_value "$ports" "COM$n")" = "$pty" ] || fail "the port table gives COM$n as '$(reg_value "$ports" "COM$n")', not $pty"
  [ "$(readlink "$WINEPREFIX/dosdevices/com$n")" = "$pty" ] || fail "dosdevices/com$n does not lead to $pty"
done
[ "$(readlink -f "$state/pty7")" != "$(readlink -f "$state/pty8")" ] || fail "both ports are one terminal"
[ "$(reg_value "$options" InterfaceType)" = 0x1 ] || fail "InterfaceType is '$(reg_value "$options" InterfaceType)', not 0x1"
[ "$(reg_value "$options" ComPort)" = 0x7 ] || fail "ComPort is '$(reg_value "$options" ComPort)', not 0x7"
runs "$state/socat.pid" socat || fail "socat does not run"
runs "$state/responder.pid" telvsim-com || fail "telvsim-com.exe does not run"
socat_pid=$(cat "$state/socat.pid") responder_pid=$(cat "$state/responder.pid")
ptys="$(readlink -f "$state/pty7") $(readlink -f "$state/pty8")"

# The program measures on the adapter and exports the run (each of the driver's own waits has a
# shorter limit than the whole driver here).
TELV_RUN_COM_PORT=7 timeout -k 10 420 "$root/scripts/wine-exec" "$build/bin/harness_com_run_driver.exe" \
  --gtest_color=no >"$driver_out" 2>&1
driver_rc=$?
cat "$driver_out"
[ $driver_rc = 0 ] || fail "the driver failed (exit code $driver_rc)"
[ -s "$export_dir/Telv_Export.csv" ] || fail "no export in $export_dir"
ended "$run_pid" && fail "scripts/run ended while the program was driven"

# Ending the script ends all of it.
kill -TERM "$run_pid"
for _ in $(seq 1 600); do
  kill -0 "$run_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$run_pid" 2>/dev/null && fail "scripts/run did not end on SIGTERM"
wait "$run_pid" 2>/dev/null
run_pid=""
for pid in "$socat_pid" "$responder_pid"; do
  ended "$pid" || fail "process $pid ($(tr '\0' ' ' </proc/"$pid"/cmdline)) still runs"
done
# A pty is released when its master (socat's end) closes; its number may then go at once to a
# terminal of another program on this machine, so a device of that name proves nothing. What
# would prove a leak is a process of this run (this prefix's Wine, or anything naming the
# adapter's state folder) still holding it open.
holds_pty() {
  local proc fd
  for proc in /proc/[0-9]*; do
    for fd in "$proc"/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "$1" ] || continue
      if tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" ||
         tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -qF "$state"; then
        echo "${proc#/proc/}"
        return 0
      fi
    done
  done
  return 1
}
for pty in $ptys; do
  holder=$(holds_pty "$pty") && fail "$pty is still held open by process $holder ($(tr '\0' ' ' </proc/"$holder"/cmdline 2>/dev/null))"
done
for n in 7 8; do
  [ -e "$state/pty$n" ] || [ -L "$state/pty$n" ] && fail "the link pty$n is still there"
  [ -L "$WINEPREFIX/dosdevices/com$n" ] && fail "dosdevices/com$n is still there"
done
[ -f "$state/socat.pid" ] && fail "socat's pid file is left"
[ -f "$state/responder.pid" ] && fail "the responder's pid file is left"
pgrep -f "telvsim-com.exe COM8" >/dev/null && fail "a telvsim-com.exe COM8 still runs"
# Wine has ended with the script; its registry is on disk.
timeout 60 wineserver -w >/dev/null 2>&1
awk '/^\[/ { inside = index($0, "[Software\\\\Wine\\\\Ports]") == 1 } inside && /^"COM[78]"=/ { found = 1 }
     END { exit found ? 0 : 1 }' "$WINEPREFIX/system.reg" && fail "the port table still names COM7 or COM8"
echo "scripts/run --com set up COM7 and COM8, the responder and the settings, measured and exported the chip's samples, and took them down"
exit 0
