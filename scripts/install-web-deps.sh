#!/usr/bin/env bash
# Installs what the web build needs beyond scripts/install-deps.sh: Debian's
# emscripten, Chromium for the browser tests, a Python client of Chromium's
# DevTools protocol, and the tools that unpack Debian source packages.
# Quick no-op when everything is already there.
set -euo pipefail

PACKAGES=(
  emscripten nodejs
  chromium python3 python3-websocket
  dpkg-dev xz-utils
  vorbis-tools libstb-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-web-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
