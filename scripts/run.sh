#!/usr/bin/env bash
# Installs what is missing, builds, and starts 澜汐音效台 under Wine.
# On a desktop (DISPLAY set) the program opens in a window there and this script waits until it ends.
# Without a display it runs under Xvfb, saves a screenshot of the main window and prints its path.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LOGS="$ROOT/build/run-logs"; mkdir -p "$LOGS"

bash scripts/install-deps.sh || exit 1
source scripts/wine-env.sh
for preset in windows $LANXI_WIN_BUILD; do
  cmake --preset "$preset" >"$LOGS/$preset-configure.log" 2>&1 &&
    cmake --build --preset "$preset" -j2 --target lanxi program_zip >"$LOGS/$preset-build.log" 2>&1 ||
    { tail -n 40 "$LOGS/$preset"-*.log; exit 1; }
done
echo "release folder: $ROOT/build/windows/澜汐音效台 (zip: $ROOT/build/windows/澜汐音效台.zip)"
PROGRAM="$ROOT/build/$LANXI_WIN_BUILD/澜汐音效台"
CAPTION="澜汐主持音效精简版 v8.2.14"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  wine_env_up --desktop || exit 1
  trap wine_env_down EXIT
  cd "$PROGRAM" && "$WINE" ./澜汐音效台.exe
  exit 0
fi

wine_env_up || exit 1
trap wine_env_down EXIT
cd "$PROGRAM"
"$WINE" ./澜汐音效台.exe >"$LOGS/program.log" 2>&1 &
echo $! >>"$LANXI_ENV_DIR/pids"
window=""
for _ in $(seq 150); do
  window=$(xdotool search --onlyvisible --name "$CAPTION" 2>/dev/null | head -n1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "the main window did not appear"; exit 1; }
sleep 3  # the window fades in over about 2.5 s
mkdir -p "$ROOT/build/screenshots"
shot="$ROOT/build/screenshots/main-window.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$shot"
echo "screenshot of the main window: $shot"
