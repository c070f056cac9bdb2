#!/usr/bin/env bash
# Builds the program on a fresh machine (./setup.sh) and starts it. Settings, log and
# working folders lie beside the program in build/app.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: the program is built (build/app/zorvida) but there is no display:" >&2
  echo "run: DISPLAY and WAYLAND_DISPLAY are empty. Start it from a graphical session." >&2
  exit 1
fi
exec build/app/zorvida "$@"
