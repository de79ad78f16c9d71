#!/usr/bin/env bash
# Builds and runs every benchmark and prints their figures (benchmarks are not tests: no figure fails):
#   1. native benchmarks of the portable code (bench/native), built in a Release configuration;
#   2. Windows benchmark programs under bench/, run under Wine;
#   3. the start-up of the real program under Wine (bench/startup.py).
#
#   scripts/bench.sh [--runs N] [--lines N]     (both passed to the start-up benchmarks)
#
# Also: the click-to-onset comparison in a recording of the sink (bench/audio_onset.py); the main output and
# the monitor, with a second sink loaded for the monitor (bench/monitor_onset.py running monitor_latency.exe,
# which needs the two devices and so is not run alone); and, when LANXI_BENCH_SOAK_SECONDS is set (600 for the
# usual figure), continuous playback with every core busy (audio_latency.exe --soak), before and after.
# It ends with 0 when every benchmark ran.
#
# Build folders: LANXI_BENCH_NATIVE_DIR (default build/native-release) and LANXI_BENCH_WIN_DIR (default
# the Windows preset's own folder); the Wine environment: LANXI_ENV_DIR and LANXI_WINEPREFIX as for the tests.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LOGS="$ROOT/build/bench-logs"; mkdir -p "$LOGS"

bash scripts/install-deps.sh || exit 1
source scripts/wine-env.sh
NATIVE_DIR="${LANXI_BENCH_NATIVE_DIR:-$ROOT/build/native-release}"
WIN_DIR="${LANXI_BENCH_WIN_DIR:-$ROOT/build/$LANXI_WIN_BUILD}"
status=0
echo "machine: $(nproc) CPUs, load average $(cut -d" " -f1-3 /proc/loadavg)"

# The benchmark executables a Ninja build folder knows under its bench/ folder.
bench_targets() {
  ninja -C "$1" -t targets all 2>/dev/null | sed -nE "s#^(bench/[^:]*$2): .*_EXECUTABLE_LINKER.*#\1#p" | sort
}

echo "== native benchmarks (Release)"
cmake -S . -B "$NATIVE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$LOGS/native-configure.log" 2>&1 ||
  { tail -n 40 "$LOGS/native-configure.log"; status=1; }
mapfile -t native_benches < <(bench_targets "$NATIVE_DIR" "")
if [ ${#native_benches[@]} -gt 0 ] && ninja -C "$NATIVE_DIR" -j2 "${native_benches[@]}" >"$LOGS/native-build.log" 2>&1; then
  for exe in "${native_benches[@]}"; do
    echo "-- $(basename "$exe")"
    timeout 600 "$NATIVE_DIR/$exe" || status=1
  done
else
  tail -n 40 "$LOGS/native-build.log" 2>/dev/null; echo "no native benchmark was built"; status=1
fi

echo "== Windows build ($LANXI_WIN_BUILD) in $WIN_DIR"
if ! cmake --preset "$LANXI_WIN_BUILD" -B "$WIN_DIR" >"$LOGS/win-configure.log" 2>&1; then
  tail -n 40 "$LOGS/win-configure.log"; exit 1
fi
mapfile -t win_benches < <(bench_targets "$WIN_DIR" '\.exe')
if ! { cmake --build "$WIN_DIR" -j2 --target lanxi >"$LOGS/win-build.log" 2>&1 &&
       { [ ${#win_benches[@]} -eq 0 ] || ninja -C "$WIN_DIR" -j2 "${win_benches[@]}" >>"$LOGS/win-build.log" 2>&1; }; }; then
  tail -n 40 "$LOGS/win-build.log"; exit 1
fi

wine_env_up || { echo "the Wine environment did not come up"; exit 1; }
trap wine_env_down EXIT
for exe in "${win_benches[@]}"; do
  # It needs a second output device for the monitor: it runs below, beside a second sink.
  [ "$(basename "$exe")" = monitor_latency.exe ] && continue
  echo "== $(basename "$exe") under Wine"
  (cd "$(dirname "$WIN_DIR/$exe")" && timeout 600 "$WINE" "$WIN_DIR/$exe" </dev/null 2>>"$LOGS/wine-stderr.log") ||
    status=1
done
latency_exe=$(ls "$WIN_DIR"/bench/audio_latency.exe 2>/dev/null)
if [ -n "$latency_exe" ]; then
  echo "== trigger -> onset in a recording of the sink"
  (cd "$WIN_DIR/bench" && timeout 600 /usr/bin/python3 "$ROOT/bench/audio_onset.py" "$latency_exe" --count 20) ||
    status=1
  soak="${LANXI_BENCH_SOAK_SECONDS:-0}"
  if [ "$soak" -gt 0 ]; then
    for mode in "" full; do
      echo "== continuous playback for $soak s with every core busy ${mode:+(plain buffering)}"
      timeout $((soak + 300)) "$WINE" "$latency_exe" --soak "$soak" -1 $mode </dev/null \
        2>>"$LOGS/wine-stderr.log" || status=1
    done
  fi
fi
monitor_exe=$(ls "$WIN_DIR"/bench/monitor_latency.exe 2>/dev/null)
if [ -n "$monitor_exe" ]; then
  echo "== main output and monitor: trigger -> first frame and onset on each, with a second sink as the monitor"
  (cd "$WIN_DIR/bench" && timeout 900 /usr/bin/python3 "$ROOT/bench/monitor_onset.py" "$monitor_exe" --count 40) ||
    status=1
fi
echo "== start-up of the program under Wine"
timeout 1200 /usr/bin/python3 bench/startup.py --program-dir "$WIN_DIR/澜汐音效台" "$@" || status=1
echo "== start-up with a built-in skin and with a 25-megapixel photo as the custom skin"
timeout 1200 /usr/bin/python3 bench/skin_startup.py --program-dir "$WIN_DIR/澜汐音效台" "$@" || status=1
wine_env_down; trap - EXIT
exit $status
