#!/usr/bin/env bash
# A pty pair joined by socat, its two ends mapped as COM ports of the Wine prefix.
#   com_pair.sh start <state dir> <port A> <port B>
#   com_pair.sh stop  <state dir> <port A> <port B>
# Only the socat started here (its pid is kept in the state dir) is ever stopped.
set -uo pipefail
action=$1 dir=$2 a=$3 b=$4
: "${WINEPREFIX:?WINEPREFIX is not set; run the tests through scripts/test}"
dosdev="$WINEPREFIX/dosdevices"

stop_pair() {
  if [ -f "$dir/socat.pid" ]; then
    pid=$(cat "$dir/socat.pid")
    if [ -n "$pid" ] && [ "$(cat /proc/"$pid"/comm 2>/dev/null)" = socat ]; then
      kill "$pid" 2>/dev/null
      # gone, or only a zombie waiting for its reaper
      for _ in $(seq 50); do
        state=$(awk '{ print $3 }' /proc/"$pid"/stat 2>/dev/null)
        [ -z "$state" ] || [ "$state" = Z ] && break
        sleep 0.05
      done
    fi
    rm -f "$dir/socat.pid"
  fi
  rm -f "$dosdev/com$a" "$dosdev/com$b" "$dir/pty$a" "$dir/pty$b"
}

case $action in
start)
  mkdir -p "$dir" "$dosdev"
  stop_pair
  setsid socat -d -d pty,raw,echo=0,link="$dir/pty$a" pty,raw,echo=0,link="$dir/pty$b" \
    </dev/null >/dev/null 2>"$dir/socat.log" &
  echo $! >"$dir/socat.pid"
  for _ in $(seq 200); do
    [ -e "$dir/pty$a" ] && [ -e "$dir/pty$b" ] && break
    sleep 0.05
  done
  if ! [ -e "$dir/pty$a" ] || ! [ -e "$dir/pty$b" ]; then
    echo "com_pair: socat did not create the pty pair" >&2
    cat "$dir/socat.log" >&2
    stop_pair
    exit 1
  fi
  ln -sfn "$(readlink -f "$dir/pty$a")" "$dosdev/com$a"
  ln -sfn "$(readlink -f "$dir/pty$b")" "$dosdev/com$b"
  echo "com_pair: COM$a -> $(readlink "$dosdev/com$a"), COM$b -> $(readlink "$dosdev/com$b")"
  ;;
stop)
  stop_pair
  ;;
*)
  echo "usage: com_pair.sh start|stop <dir> <port A> <port B>" >&2
  exit 2
  ;;
esac
