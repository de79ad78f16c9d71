# Sourced by the run, test and benchmark scripts: a private Wine that behaves like a Chinese Windows
# (code page 936, 宋体/黑体 resolvable), on its own X display with a compositor, with a PulseAudio null sink
# whose monitor the sound tests record. Every process started here is stopped by its pid in wine_env_down.
#
#   source scripts/wine-env.sh; wine_env_up; ...; wine_env_down
#
# Exports: WINE (the loader to run .exe files with), WINEPREFIX, DISPLAY, PULSE_SERVER, LANXI_WIN_BUILD
# (the CMake preset whose exe runs here), LANXI_ENV_DIR (pid files, logs, the PulseAudio socket).

LANXI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LANXI_ENV_DIR="${LANXI_ENV_DIR:-$LANXI_ROOT/build/env}"
mkdir -p "$LANXI_ENV_DIR"

# The 32-bit Wine loader is itself a 32-bit Linux program; some kernels are built without 32-bit support.
# There the 64-bit build of the same source runs under a 64-bit prefix instead.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  export LANXI_WINE_ARCH=win32 WINE=/usr/lib/wine/wine LANXI_WIN_BUILD=windows
else
  export LANXI_WINE_ARCH=win64 WINE=/usr/lib/wine/wine64 LANXI_WIN_BUILD=windows-x64
fi
export WINESERVER=/usr/lib/wine/wineserver
export WINEPREFIX="${LANXI_WINEPREFIX:-$LANXI_ROOT/build/wine/prefix-$LANXI_WINE_ARCH}"
export WINEARCH=$LANXI_WINE_ARCH
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=,winemenubuilder.exe=d"
export LOCPATH="$LANXI_ROOT/build/wine/locale"
if [ ! -d "$LOCPATH/zh_CN.UTF-8" ]; then
  mkdir -p "$LOCPATH"
  LC_ALL=C localedef -i zh_CN -f UTF-8 "$LOCPATH/zh_CN.UTF-8" >/dev/null 2>&1 || true
fi
# Bash itself complains when the locale is new to it; Wine, which needs it, finds it through LOCPATH.
{ export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8; } 2>/dev/null
export PULSE_SERVER="unix:$LANXI_ENV_DIR/pulse/native"

_lanxi_pidfile="$LANXI_ENV_DIR/pids"

_lanxi_remember() { echo "$1" >>"$_lanxi_pidfile"; }

_lanxi_locale() {
  [ -d "$LOCPATH/zh_CN.UTF-8" ] || { echo "wine-env: cannot build the zh_CN.UTF-8 locale" >&2; return 1; }
}

_lanxi_fonts_reg() {
  local reg="$LANXI_ENV_DIR/fonts.reg"
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for f in 宋体 新宋体 黑体 微软雅黑 SimSun NSimSun SimHei "Microsoft YaHei"; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$f"
    done
    printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Decorated"="N"\r\n\r\n'
  } | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$reg"
  echo "$reg"
}

_lanxi_prefix() {
  [ -f "$WINEPREFIX/.lanxi-ready" ] && return 0
  rm -rf "$WINEPREFIX"; mkdir -p "$(dirname "$WINEPREFIX")"
  # A prefix made ready before (LANXI_PREFIX_FROM, another lane's) is copied: the same setup, seconds not minutes.
  if [ -n "${LANXI_PREFIX_FROM:-}" ] && [ -f "$LANXI_PREFIX_FROM/.lanxi-ready" ]; then
    cp -a "$LANXI_PREFIX_FROM" "$WINEPREFIX" && return 0
    rm -rf "$WINEPREFIX"
  fi
  "$WINE" wineboot -i >/dev/null 2>&1 </dev/null
  "$WINESERVER" -w
  cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
  local reg; reg=$(_lanxi_fonts_reg)
  "$WINE" regedit /S "$(winepath_w "$reg")" >/dev/null 2>&1 </dev/null || "$WINE" reg import "$reg" >/dev/null 2>&1 </dev/null
  "$WINESERVER" -w
  touch "$WINEPREFIX/.lanxi-ready"
}

# Z: maps the Linux root; a Windows path for a Linux one.
winepath_w() { printf 'Z:%s' "$(readlink -f "$1" | sed 's#/#\\#g')"; }

_lanxi_xvfb() {
  exec 5>"$LANXI_ENV_DIR/display"
  Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -noreset -ardelay 10000 >"$LANXI_ENV_DIR/xvfb.log" 2>&1 &
  _lanxi_remember $!
  exec 5>&-
  local i
  for i in $(seq 100); do [ -s "$LANXI_ENV_DIR/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$LANXI_ENV_DIR/display")"
  setxkbmap -option srvrkeys:none >/dev/null 2>&1 || true
  xcompmgr -n >/dev/null 2>&1 &
  _lanxi_remember $!
  _lanxi_wm_state_keeper
}

# Keeps WM_STATE of the display's windows (scripts/wm_state_keeper.c), so that Wine does not wait two seconds
# for a window manager each time it hides a window. LANXI_WM_STATE_KEEPER=0 leaves it out.
_lanxi_wm_state_keeper() {
  [ "${LANXI_WM_STATE_KEEPER:-1}" = 1 ] || return 0
  local keeper="$LANXI_ENV_DIR/wm_state_keeper" source="$LANXI_ROOT/scripts/wm_state_keeper.c"
  if [ ! -x "$keeper" ] || [ "$source" -nt "$keeper" ]; then
    cc -O2 -o "$keeper" "$source" -lX11 >"$LANXI_ENV_DIR/wm_state_keeper.log" 2>&1 ||
      { echo "wine-env: cannot build $source (see $LANXI_ENV_DIR/wm_state_keeper.log); hidden windows wait" >&2
        return 0; }
  fi
  : >"$LANXI_ENV_DIR/wm_state_keeper.out"
  "$keeper" >"$LANXI_ENV_DIR/wm_state_keeper.out" 2>&1 &
  _lanxi_remember $!
  local i
  for i in $(seq 100); do grep -q ready "$LANXI_ENV_DIR/wm_state_keeper.out" && break; sleep 0.05; done
}

_lanxi_pulse() {
  mkdir -p "$LANXI_ENV_DIR/pulse"
  rm -f "$LANXI_ENV_DIR/pulse/native"
  HOME="$LANXI_ENV_DIR/pulse" XDG_RUNTIME_DIR="$LANXI_ENV_DIR/pulse" \
  pulseaudio --daemonize=no --system=false --exit-idle-time=-1 -n --use-pid-file=no --disallow-exit \
    --disable-shm=yes \
    --load="module-null-sink sink_name=test norewinds=1 rate=48000 channels=2 sink_properties=device.description=TestSink" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$LANXI_ENV_DIR/pulse/native" \
    >"$LANXI_ENV_DIR/pulse.log" 2>&1 &
  _lanxi_remember $!
  local i
  for i in $(seq 100); do [ -S "$LANXI_ENV_DIR/pulse/native" ] && break; sleep 0.05; done
  pactl set-default-sink test >/dev/null 2>&1 || true
}

# Fails loudly when Wine runs in another code page: every settings file would be read wrongly.
_lanxi_check_acp() {
  local out
  out=$("$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Nls\CodePage' /v ACP 2>/dev/null </dev/null | tr -d '\r')
  case "$out" in
    *REG_SZ*936*) return 0 ;;
    *) echo "wine-env: Wine is not in code page 936 (ACP: $out)" >&2; return 1 ;;
  esac
}

# wine_env_up            a private X display (Xvfb), compositor and PulseAudio null sink, for tests;
# wine_env_up --desktop  the caller's own display and sound, for running the program on a desktop.
wine_env_up() {
  : >"$_lanxi_pidfile"
  _lanxi_locale || return 1
  if [ "${1:-}" = --desktop ]; then
    unset PULSE_SERVER
  else
    _lanxi_xvfb
    _lanxi_pulse
  fi
  _lanxi_prefix
  "$WINESERVER" -p
  # Start Wine's services once, so that the first test does not inherit their output pipe.
  "$WINE" cmd /c exit >/dev/null 2>&1 </dev/null
  _lanxi_check_acp || { wine_env_down; return 1; }
  _lanxi_lane_file
  return 0
}

# The environment a test needs to reach this Wine, display and sink, as NAME=value lines in
# $LANXI_ENV_DIR/lane.env. The full run keeps several such environments side by side (its lanes) and each test
# takes in the one ctest gave it (see scripts/wine-run.sh and tests/e2e/run_file.py).
_lanxi_lane_file() {
  {
    echo "LANXI_ENV_DIR=$LANXI_ENV_DIR"
    echo "WINEPREFIX=$WINEPREFIX"
    [ -n "${DISPLAY:-}" ] && echo "DISPLAY=$DISPLAY"
    [ -n "${PULSE_SERVER:-}" ] && echo "PULSE_SERVER=$PULSE_SERVER"
  } >"$LANXI_ENV_DIR/lane.env"
}

wine_env_down() {
  rm -f "$LANXI_ENV_DIR/lane.env"
  "$WINESERVER" -k >/dev/null 2>&1 || true
  if [ -f "$_lanxi_pidfile" ]; then
    local pid
    while read -r pid; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done <"$_lanxi_pidfile"
    sleep 0.2
    while read -r pid; do [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; done <"$_lanxi_pidfile"
    rm -f "$_lanxi_pidfile"
  fi
  return 0
}
