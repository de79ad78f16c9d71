#!/usr/bin/env bash
# The layers of app/, read from the includes of its sources:
#   app/main.cpp          the process's start
#   app/main_window       the main window: wires the features below it
#   app/soundpad, app/hotkeys, app/songs, app/shell
#                         the features: each includes its own folder and app/base, never app/main_window and
#                         never another feature's windows; what one asks of another is given to it as a
#                         callback by the main window
#   app/base              what several features use: includes no folder of app/ but its own
#
# Usage: tools/app-layers.sh [--check] [source-dir]
#   prints how many includes go from each app folder (and from tests and bench) to each other one; with
#   --check, also prints every include that breaks the layers and exits 1 when there is one.
set -euo pipefail

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
cd "${1:-$(dirname "$0")/..}"

# A feature may use another's portable vocabulary (no window, no state): what a hotkey record is and how a
# combination is written, which a sound button's tip tells.
allowed_across='app/hotkeys/hotkey_records.h app/hotkeys/hotkey_words.h'

grep -rnoE '^#include "app/[^"]+"' app tests bench --include='*.cpp' --include='*.h' |
  awk -F: -v check="$check" -v allowed="$allowed_across" '
    function folder(path, parts, n) {
      n = split(path, parts, "/")
      if (parts[1] != "app") return parts[1]
      return n == 2 ? "app" : parts[1] "/" parts[2]
    }
    function rank(f) {
      if (f == "app") return 3
      if (f == "app/main_window") return 2
      if (f == "app/base") return 0
      return 1
    }
    BEGIN { split(allowed, list, " "); for (i in list) vocabulary[list[i]] = 1 }
    {
      file = $1
      target = $3
      sub(/^#include "/, "", target)
      sub(/"$/, "", target)
      from = folder(file)
      to = folder(target)
      if (from == to) next
      edges[from " -> " to]++
      if (from !~ /^app/) next
      broken = rank(to) > rank(from) || (rank(to) == 1 && rank(from) == 1 && !(target in vocabulary))
      if (broken) breaks[++nbreaks] = file " includes " target
    }
    END {
      for (e in edges) printf "%5d  %s\n", edges[e], e | "sort -k2"
      close("sort -k2")
      if (!check) exit 0
      for (i = 1; i <= nbreaks; i++) print "breaks the layers: " breaks[i]
      exit nbreaks > 0
    }'
