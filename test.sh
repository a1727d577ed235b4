#!/usr/bin/env bash
# Set up this machine (packages, build) and run every test; non-zero exit on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
brellow_setup
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BRELLOW_BUILD" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
