#!/usr/bin/env bash
# Installs what is missing, builds what the tests use, and runs every test:
#   1. native unit tests of the portable code (AddressSanitizer, UBSan), then a short fuzzing run of every
#      parser of the user's files;
#   2. Windows unit tests, cross-compiled and run under Wine, one Wine start per test suite;
#   3. end-to-end tests that drive the real program under Wine and Xvfb.
# Every check must run: a missing program, tool or environment fails its test here (LANXI_STRICT), never
# skips it. Tests that skipped anyway are counted apart and named; so is every failure. The end gives the
# time each part took.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LOGS="$ROOT/build/test-logs"; mkdir -p "$LOGS"
export LANXI_STRICT=1

bash scripts/install-deps.sh || exit 1

passed=0; failed=0; skipped=0
report() { # part ctest-junit [results-dir] -> prints the part's outcomes and adds its counts
  local out counts
  out=$(python3 scripts/test_report.py "$@")
  grep -v '^counts ' <<<"$out" | tee -a "$LOGS/report.txt"
  counts=$(grep '^counts ' <<<"$out" | tail -n1)
  set -- $counts
  passed=$((passed + $2)); failed=$((failed + $3)); skipped=$((skipped + $4))
}
: >"$LOGS/report.txt"
times=()
began=$(date +%s)
mark() { # name -> records the time since the last mark
  local now; now=$(date +%s); times+=("$(printf '%-44s %5d s' "$1" $((now - began)))"); began=$now
}
run_start=$began

# A compiler cache, where there is one, makes every build after the first cheap, a fresh clone's too:
# CCACHE_BASEDIR keeps where the clone lies out of what the cache compares.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

echo "== native unit tests (ASan, UBSan)"
if cmake --preset native "${launcher[@]}" >"$LOGS/native-configure.log" 2>&1 &&
   cmake --build --preset native -j2 --target native_tests >"$LOGS/native-build.log" 2>&1; then
  mark "native: configure and build"
  ctest --preset native -j2 --output-junit "$LOGS/native-junit.xml" 2>&1 | tee "$LOGS/native-ctest.log"
  report "native unit tests" "$LOGS/native-junit.xml"
  mark "native: tests"
else
  tail -n 60 "$LOGS"/native-*.log; failed=$((failed + 1)); mark "native: configure and build (failed)"
fi

echo "== fuzzing every file parser, 60 s of fuzzing in all, two parsers at a time"
if bash tools/run-fuzz.sh 60 >"$LOGS/fuzz.log" 2>&1; then
  grep -E "^fuzz " "$LOGS/fuzz.log"
  passed=$((passed + 1))
else
  tail -n 60 "$LOGS/fuzz.log"; failed=$((failed + 1))
  echo "  failed: fuzzing (see $LOGS/fuzz.log)" >>"$LOGS/report.txt"
fi
mark "fuzzing: build and run"

source scripts/wine-env.sh
echo "== Windows build ($LANXI_WIN_BUILD) and tests under Wine ($LANXI_WINE_ARCH)"
build_ok=1
# The 32-bit release is always built; on a host without 32-bit support the tests run its 64-bit twin.
# Only what the tests run is built here: the program, the Win32 test program and the probe.
presets=(windows); [ "$LANXI_WIN_BUILD" = windows ] || presets+=("$LANXI_WIN_BUILD")
for preset in "${presets[@]}"; do
  targets=(lanxi); [ "$preset" = "$LANXI_WIN_BUILD" ] && targets+=(win32_tests win32_art_tests probe)
  if ! { cmake --preset "$preset" "${launcher[@]}" >"$LOGS/$preset-configure.log" 2>&1 &&
         cmake --build --preset "$preset" -j2 --target "${targets[@]}" >"$LOGS/$preset-build.log" 2>&1; }; then
    tail -n 60 "$LOGS/$preset"-*.log; build_ok=0
  fi
done
mark "Windows: configure and build"
# The Windows tests run in lanes: LANXI_LANES (default 2) whole Wine environments side by side, each with its
# own display, sound sink and Wine prefix (the program is single-instance per Wine server), and ctest runs one
# test per lane at once, the longest first. A lane that does not come up is a failure; its share of the tests
# runs in the lanes that did. The end-to-end files take LANXI_E2E_LANES of them at once (default 2, one per
# lane): most of an end-to-end check is waiting for the program (its opening animation, fades, sounds), so two
# programs side by side take little longer than one. LANXI_E2E_LANES=1 runs them one at a time.
lanes_dir="$ROOT/build/lanes"
lane_up() { # lane -> starts its environment under $lanes_dir/lane
  local prefix="$ROOT/build/wine/prefix-$LANXI_WINE_ARCH"
  [ "$1" = 1 ] || prefix="$prefix-lane$1"
  (export LANXI_ENV_DIR="$lanes_dir/$1" LANXI_WINEPREFIX="$prefix" LANXI_PREFIX_FROM="$ROOT/build/wine/prefix-$LANXI_WINE_ARCH"
   source scripts/wine-env.sh && wine_env_up) >"$LOGS/lane$1-env.log" 2>&1 </dev/null
}
lane_down() { # lane
  (export LANXI_ENV_DIR="$lanes_dir/$1"
   [ "$1" = 1 ] || export LANXI_WINEPREFIX="$ROOT/build/wine/prefix-$LANXI_WINE_ARCH-lane$1"
   source scripts/wine-env.sh && wine_env_down) >/dev/null 2>&1 </dev/null
}
lanes_up=()
lanes_down() { local lane; for lane in "${lanes_up[@]}"; do lane_down "$lane"; done; }
if [ $build_ok = 1 ]; then
  results="$ROOT/build/$LANXI_WIN_BUILD/test-results"
  rm -rf "$results"; mkdir -p "$results"
  trap lanes_down EXIT
  # The first lane makes the Wine prefix when there is none yet; the others copy it.
  for lane in $(seq "${LANXI_LANES:-2}"); do
    if lane_up "$lane"; then
      lanes_up+=("$lane")
    else
      cat "$LOGS/lane$lane-env.log"
      echo "  failed: the Wine environment of lane $lane did not come up (see $LOGS/lane$lane-env.log)" |
        tee -a "$LOGS/report.txt"
      failed=$((failed + 1))
    fi
  done
  if [ ${#lanes_up[@]} -gt 0 ]; then
    export LANXI_LANES_DIR="$lanes_dir"
    lanes_file="$lanes_dir/resources.json"
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"lanes": [%s]}]}\n' \
      "$(printf '{"id": "%s"},' "${lanes_up[@]}" | sed 's/,$//')" >"$lanes_file"
    lanes_ctest() { # tests-at-once ctest-arguments...
      local at_once=$1; shift
      ctest --preset "$LANXI_WIN_BUILD" -j"$at_once" --resource-spec-file "$lanes_file" "$@"
    }
    mark "Windows: Wine environments up (${#lanes_up[@]} lanes)"
    lanes_ctest ${#lanes_up[@]} -R '^win32_' --output-junit "$LOGS/win32-junit.xml" 2>&1 | tee "$LOGS/win32-ctest.log"
    report "Windows unit tests" "$LOGS/win32-junit.xml" "$results"
    mark "Windows: unit tests"
    e2e_lanes=${LANXI_E2E_LANES:-2}; [ "$e2e_lanes" -le ${#lanes_up[@]} ] || e2e_lanes=${#lanes_up[@]}
    lanes_ctest "$e2e_lanes" -E '^win32_' --output-junit "$LOGS/e2e-junit.xml" 2>&1 | tee "$LOGS/e2e-ctest.log"
    report "end-to-end tests" "$LOGS/e2e-junit.xml" "$results"
    mark "end-to-end tests"
  else
    echo "no Wine environment came up"; failed=$((failed + 1))
  fi
  lanes_down; lanes_up=(); trap - EXIT
else
  failed=$((failed + 1))
fi

echo
echo "== report"
cat "$LOGS/report.txt"
echo
echo "== time of each part"
printf '%s\n' "${times[@]}"
printf '%-44s %5d s\n' "whole run" $(($(date +%s) - run_start))
echo
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
