#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. native unit tests of the portable code (AddressSanitizer, UBSan), then a short fuzzing run of every
#      parser of the user's files;
#   2. Windows unit tests, cross-compiled and run under Wine;
#   3. end-to-end tests that drive the real program under Wine and Xvfb.
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
LOGS="$ROOT/build/test-logs"; mkdir -p "$LOGS"

bash scripts/install-deps.sh || exit 1

passed=0; failed=0
count() { # ctest log -> adds its counts
  local line; line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$1" | tail -n1)
  [ -n "$line" ] || { failed=$((failed + 1)); return; }
  local f t; f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  t=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")
  passed=$((passed + t - f)); failed=$((failed + f))
}

echo "== native unit tests (ASan, UBSan)"
if cmake --preset native >"$LOGS/native-configure.log" 2>&1 && cmake --build --preset native -j2 >"$LOGS/native-build.log" 2>&1; then
  ctest --preset native -j2 2>&1 | tee "$LOGS/native-ctest.log"; count "$LOGS/native-ctest.log"
else
  tail -n 60 "$LOGS"/native-*.log; failed=$((failed + 1))
fi

echo "== fuzzing every file parser, 60 s in all"
if bash tools/run-fuzz.sh 60 >"$LOGS/fuzz.log" 2>&1; then
  grep -E "^fuzz " "$LOGS/fuzz.log"
  passed=$((passed + 1))
else
  tail -n 60 "$LOGS/fuzz.log"; failed=$((failed + 1))
fi

source scripts/wine-env.sh
echo "== Windows build ($LANXI_WIN_BUILD) and tests under Wine ($LANXI_WINE_ARCH)"
build_ok=1
# The 32-bit release is always built; on a host without 32-bit support the tests run its 64-bit twin.
presets=(windows); [ "$LANXI_WIN_BUILD" = windows ] || presets+=("$LANXI_WIN_BUILD")
for preset in "${presets[@]}"; do
  if ! { cmake --preset "$preset" >"$LOGS/$preset-configure.log" 2>&1 && cmake --build --preset "$preset" -j2 >"$LOGS/$preset-build.log" 2>&1; }; then
    tail -n 60 "$LOGS/$preset"-*.log; build_ok=0
  fi
done
if [ $build_ok = 1 ]; then
  if wine_env_up; then
    trap wine_env_down EXIT
    ctest --preset "$LANXI_WIN_BUILD" 2>&1 | tee "$LOGS/windows-ctest.log"; count "$LOGS/windows-ctest.log"
    wine_env_down; trap - EXIT
  else
    echo "the Wine environment did not come up"; failed=$((failed + 1))
  fi
else
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
