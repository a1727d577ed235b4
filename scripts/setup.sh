#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing, build into build/, lay out the working
# directory build/run with ini/, data/ and img/.
set -euo pipefail

BRELLOW_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BRELLOW_BUILD="$BRELLOW_ROOT/build"
BRELLOW_RUNDIR="$BRELLOW_BUILD/run"

BRELLOW_PACKAGES=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libsodium-dev
  fonts-wqy-microhei fonts-wqy-zenhei fontconfig
)

brellow_install_packages() {
  local missing=()
  for p in "${BRELLOW_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  if ! $sudo apt-get install -y -q "${missing[@]}"; then
    $sudo apt-get update -q
    $sudo apt-get install -y -q "${missing[@]}"
  fi
}

brellow_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  cmake -S "$BRELLOW_ROOT" -B "$BRELLOW_BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BRELLOW_BUILD" -j "$jobs"
}

brellow_prepare_rundir() {
  mkdir -p "$BRELLOW_RUNDIR/ini" "$BRELLOW_RUNDIR/data" "$BRELLOW_RUNDIR/img"
  cp -u "$BRELLOW_ROOT"/resources/img/*.bmp "$BRELLOW_RUNDIR/img/" 2>/dev/null || true
}

brellow_setup() {
  brellow_install_packages
  brellow_build
  brellow_prepare_rundir
}
