# Shared by scripts/test, scripts/run and scripts/test-sandbox: a private Xvfb display and a
# Wine prefix. Sets DISPLAY, WINEPREFIX; telv_wine_stop stops exactly what telv_wine_start
# started.

# The environment every Wine process of ours runs with.
telv_wine_env() {
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
}

# Starts a private Xvfb on a free display and points DISPLAY at it (TELV_XVFB_PID). A busy
# machine can take many seconds to bring the server up; a program started without its display
# could create no window at all, so this waits up to two minutes and fails rather than going on
# without one. TELV_XKB_LAYOUT (an XKB layout name, "de" say) gives the display that keyboard
# map instead of the server's default one, before any Wine program starts: Wine reads the map
# when a program starts. An X server that loses its last client resets to its default map, and
# setxkbmap is such a client, so that server runs with -noreset.
telv_xvfb_start() {
  local fdfile i
  local -a extra=()
  [ -n "${TELV_XKB_LAYOUT:-}" ] && extra=(-noreset)
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "${extra[@]}" 3>"$fdfile" >/dev/null 2>&1 &
  TELV_XVFB_PID=$!
  for i in $(seq 1 2400); do
    [ -s "$fdfile" ] && break
    kill -0 "$TELV_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$fdfile" ]; then
    rm -f "$fdfile"
    echo "lib-wine: Xvfb gave no display (pid $TELV_XVFB_PID)" >&2
    telv_xvfb_stop
    return 1
  fi
  export DISPLAY=":$(head -n1 "$fdfile")"
  rm -f "$fdfile"
  if [ -n "${TELV_XKB_LAYOUT:-}" ] && ! setxkbmap -display "$DISPLAY" -layout "$TELV_XKB_LAYOUT"; then
    echo "lib-wine: no keyboard map \"$TELV_XKB_LAYOUT\" for display $DISPLAY" >&2
    telv_xvfb_stop
    return 1
  fi
}

telv_xvfb_stop() {
  if [ -n "${TELV_XVFB_PID:-}" ]; then
    kill "$TELV_XVFB_PID" >/dev/null 2>&1 || true
    wait "$TELV_XVFB_PID" 2>/dev/null || true
    TELV_XVFB_PID=""
  fi
}

# Whether Wine's X11 driver lets a window manager manage our top-level windows. On a bare
# X server (Xvfb) there is none, and Wine then waits up to 2 s for one each time a visible
# top-level window is hidden or destroyed; unmanaged windows close at once. On a real desktop
# the window manager should frame and place the program's windows as usual (Wine's default).
#   telv_wine_managed N|Y
# Edits the prefix's user.reg while no wineserver runs for it (it waits for one to end), so
# it costs no Wine process.
telv_wine_managed() {
  local want=$1 reg="$WINEPREFIX/user.reg"
  [ -f "$reg" ] || return 0
  local now=Y
  grep -A20 -F '[Software\\Wine\\X11 Driver]' "$reg" | sed '1d;/^\[/,$d' | grep -qx '"Managed"="N"' && now=N
  [ "$now" = "$want" ] && return 0
  timeout 60 wineserver -w >/dev/null 2>&1 || true
  awk -v want="$want" '
    function add() { if (want == "N") print "\"Managed\"=\"N\"" }
    index($0, "[Software\\\\Wine\\\\X11 Driver]") == 1 { print; add(); inside = 1; seen = 1; next }
    /^\[/ { inside = 0 }
    inside && index($0, "\"Managed\"=") == 1 { next }
    { print }
    END {
      if (!seen && want == "N") { print ""; print "[Software\\\\Wine\\\\X11 Driver] 0"; add() }
    }' "$reg" >"$reg.telv" && mv "$reg.telv" "$reg"
}

# Wine's background services that the test programs never use: the event log, the network
# drivers (NDIS, nsiproxy) and Plug and Play (which also brings up the HID and USB buses). Each
# starts with every test program (about 4 s of processor time where i386 code runs under
# emulation); set to start on demand, they stay off. The mount manager stays: the program lists
# the serial ports through the DOS device names it keeps.
TELV_IDLE_SERVICES="Eventlog NDIS nsiproxy PlugPlay"

# The root devices of the HID and USB buses (with the HID bus's virtual mouse and keyboard):
# the kernel's Plug and Play manager, which comes up with the mount manager's driver host,
# starts their drivers in a second driver host (about 1.5 s of processor time per test
# program under emulation), whatever the services' start type says. The programs talk to no
# HID or USB device (the USB bridge's driver DLL is a stand-in; mouse and keyboard input
# reaches them from the X11 driver), so the devices are left out of the prefix.
TELV_IDLE_DEVICES="ROOT/WINE/WINEBUS ROOT/WINE/WINEUSB WINEBUS"

# telv_wine_services_on_demand: sets those services to start on demand and removes those
# devices (with their subkeys) in the prefix's system.reg, while no wineserver runs for it (it
# waits for one to end).
telv_wine_services_on_demand() {
  local reg="$WINEPREFIX/system.reg"
  [ -f "$reg" ] || return 0
  timeout 60 wineserver -w >/dev/null 2>&1 || true
  awk -v names="$TELV_IDLE_SERVICES" -v devices="$TELV_IDLE_DEVICES" '
    BEGIN {
      n = split(names, list, " ")
      for (i = 1; i <= n; i++) idle["[System\\\\CurrentControlSet\\\\Services\\\\" list[i] "]"] = 1
      m = split(devices, gone, " ")
      for (i = 1; i <= m; i++) {
        k = split(gone[i], part, "/")
        gone[i] = "[System\\\\CurrentControlSet\\\\Enum"
        for (j = 1; j <= k; j++) gone[i] = gone[i] "\\\\" part[j]
      }
    }
    /^\[/ {
      section = $1; inside = (section in idle); drop = 0
      for (i = 1; i <= m; i++)
        if (section == gone[i] "]" || index(section, gone[i] "\\\\") == 1) drop = 1
    }
    drop { next }
    inside && /^"Start"=dword:/ { print "\"Start\"=dword:00000003"; next }
    { print }' "$reg" >"$reg.telv" && mv "$reg.telv" "$reg"
}

# Makes a prefix at WINEPREFIX unless one is there, with Wine's own fonts in it.
telv_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    # its wineserver writes the registry files when it ends, a few seconds later
    wineserver -w >/dev/null 2>&1 || true
  fi
  # Wine's own fonts (Marlett for caption and scroll glyphs, Tahoma, ...) are not always found
  # by a fresh prefix; copy them into its Fonts folder so every run draws with the same faces.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  fi
}

# telv_wine_start <build dir> [prefix]: the display (a private Xvfb, or TELV_USE_DISPLAY), the
# prefix (default <build>/wineprefix) and a persistent wineserver for it.
telv_wine_start() {
  local build=$1
  export WINEPREFIX="${2:-$build/wineprefix}"
  telv_wine_env
  TELV_XVFB_PID=""
  if [ -z "${TELV_USE_DISPLAY:-}" ]; then
    telv_xvfb_start || return 1
  else
    export DISPLAY=$TELV_USE_DISPLAY
  fi
  telv_wine_prefix
  if [ -z "${TELV_USE_DISPLAY:-}" ]; then
    telv_wine_managed N
  else
    telv_wine_managed Y
  fi
  wineserver -p
  wineboot >/dev/null 2>&1 || true
}

telv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  telv_xvfb_stop
}


# telv_wine_prepare <prefix>: a new prefix for a test run, made on a private display and left
# with no Wine process running, ready to be copied for each test program.
telv_wine_prepare() {
  export WINEPREFIX=$(realpath -m "$1")
  telv_wine_env
  TELV_XVFB_PID=""
  telv_xvfb_start || return 1
  telv_wine_prefix
  telv_wine_managed N
  telv_wine_services_on_demand
  wineserver -w >/dev/null 2>&1 || true
  telv_xvfb_stop
}

# telv_wine_prepare_cached <prefix>: telv_wine_prepare through a cache. Making a prefix boots
# Wine (about 20 s where i386 code runs under emulation), and it comes out the same for the same
# Wine and the same steps. A prepared prefix, never run in, is kept under a key made of Wine's
# package versions, its fonts and this file, in
# ${TELV_PREFIX_CACHE:-${XDG_CACHE_HOME:-~/.cache}/telv-wineprefix}; <prefix> becomes a copy
# of it (telv_prefix_copy). TELV_PREFIX_CACHE=off prepares a new one every time.
telv_wine_prepare_cached() {
  local dest cache key entry tmp
  dest=$(realpath -m "$1")
  cache=${TELV_PREFIX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/telv-wineprefix}
  if [ "$cache" = off ]; then
    telv_wine_prepare "$dest"
    return
  fi
  key=$({ dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' 'wine*' 'libwine*' 2>/dev/null
          wine --version; ls -l /usr/share/wine/fonts 2>/dev/null; cat "${BASH_SOURCE[0]}"; } |
        sha256sum | cut -c1-16)
  entry=$cache/$key
  if [ ! -f "$entry/system.reg" ]; then
    mkdir -p "$cache" || return 1
    tmp=$(mktemp -d "$cache/new-XXXXXX") || return 1
    if ! telv_wine_prepare "$tmp/prefix"; then
      rm -rf "$tmp"
      return 1
    fi
    # another run may have stored the same prefix meanwhile
    mv -T "$tmp/prefix" "$entry" 2>/dev/null
    rm -rf "$tmp"
    # the three newest stay
    ls -1dt "$cache"/*/ 2>/dev/null | tail -n +4 | xargs -r rm -rf
  fi
  telv_prefix_copy "$entry" "$dest"
  export WINEPREFIX=$dest
}

# telv_prefix_copy <prepared prefix> <new prefix>: a prefix of its own for one test program.
# Wine's program files and fonts are only read, so they are hard links into the prepared
# prefix; the registry, ini files and everything else are real copies.
telv_prefix_copy() {
  local from=$1 to=$2
  local bin='.*\.\(dll\|exe\|drv\|sys\|ocx\|acm\|cpl\|ax\|ds\|vxd\|tlb\|nls\|ttf\|ttc\|fon\|msstyles\|com\)'
  rm -rf "$to"
  mkdir -p "$to"
  (cd "$from" && find . -type d -print0) | (cd "$to" && xargs -0r mkdir -p)
  (cd "$from" && find . -type f -iregex "$bin" -print0 | xargs -0r cp -l --parents -t "$to")
  (cd "$from" && find . \( \( -type f ! -iregex "$bin" \) -o -type l \) -print0 |
     xargs -0r cp -a --parents -t "$to")
}
