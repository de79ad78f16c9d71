#!/usr/bin/env bash
# Runs a Windows program in the project's Wine environment (started by wine_env_up in the calling shell).
if [ -z "${WINE:-}" ]; then source "$(dirname "$0")/wine-env.sh"; fi
# In the full run (scripts/test.sh) ctest hands each test one of several environments, its lane
# (CTEST_RESOURCE_GROUP_0_LANES="id:N,slots:1"), described in $LANXI_LANES_DIR/N/lane.env.
if [ -n "${CTEST_RESOURCE_GROUP_0_LANES:-}" ]; then
  lane=${CTEST_RESOURCE_GROUP_0_LANES#id:}; lane=${lane%%,*}
  lane_file="${LANXI_LANES_DIR:-}/$lane/lane.env"
  if [ ! -f "$lane_file" ]; then echo "wine-run: lane $lane has no environment ($lane_file)" >&2; exit 1; fi
  while IFS='=' read -r name value; do export "$name=$value"; done <"$lane_file"
fi
exec "$WINE" "$@"
