# Shared by scripts/test and scripts/run: a private Xvfb display and a Wine prefix.
# Sets DISPLAY, WINEPREFIX; telv_wine_stop stops exactly what telv_wine_start started.

telv_wine_start() {
  local build=$1
  export WINEPREFIX="$build/wineprefix"
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  TELV_XVFB_PID=""
  if [ -z "${TELV_USE_DISPLAY:-}" ]; then
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    TELV_XVFB_PID=$!
    local i
    for i in $(seq 1 100); do
      [ -s "$fdfile" ] && break
      sleep 0.1
    done
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
  else
    export DISPLAY=$TELV_USE_DISPLAY
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
  fi
  # Wine's own fonts (Marlett for caption and scroll glyphs, Tahoma, ...) are not always found
  # by a fresh prefix; copy them into its Fonts folder so every run draws with the same faces.
  local fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp -n /usr/share/wine/fonts/*.ttf "$fonts/" 2>/dev/null || true
  fi
  wineserver -p
  wineboot >/dev/null 2>&1 || true
}

telv_wine_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${TELV_XVFB_PID:-}" ]; then
    kill "$TELV_XVFB_PID" >/dev/null 2>&1 || true
    wait "$TELV_XVFB_PID" 2>/dev/null || true
  fi
}
