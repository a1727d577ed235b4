#!/usr/bin/env bash
# Set up this machine (packages, build) and start the Dunmoor chat server in build/run.
# With a display it opens the administrator's window; without one it runs headless and takes the
# administrator password from BRELLOW_ADMIN_PASSWORD (asked for when it is not set).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
brellow_setup

server="$BRELLOW_BUILD/dunmoor"
if [ ! -x "$server" ]; then
  echo "The build did not produce $server." >&2
  exit 1
fi

cd "$BRELLOW_RUNDIR"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$server" "$@"
fi
if [ -z "${BRELLOW_ADMIN_PASSWORD:-}" ]; then
  if [ -t 0 ]; then
    read -r -s -p "Administrator password (6 to 16 bytes): " BRELLOW_ADMIN_PASSWORD
    echo
    export BRELLOW_ADMIN_PASSWORD
  else
    echo "No display: set BRELLOW_ADMIN_PASSWORD to run the server headless." >&2
    exit 1
  fi
fi
exec "$server" --headless "$@"
