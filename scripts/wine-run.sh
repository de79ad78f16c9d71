#!/usr/bin/env bash
# Runs a Windows program in the project's Wine environment (started by wine_env_up in the calling shell).
if [ -z "${WINE:-}" ]; then source "$(dirname "$0")/wine-env.sh"; fi
exec "$WINE" "$@"
