#!/usr/bin/env bash
# Installs the Debian packages Kolva needs to build, run and test; with
# --web also what the web build needs: Debian's emscripten, Chromium for the
# browser tests, a Python client of Chromium's DevTools protocol, and the
# tools that unpack Debian source packages.
# Quick no-op when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libx11-dev
  libbox2d-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-comfortaa
  espeak-ng ffmpeg vorbis-tools libstb-dev
  xvfb xauth util-linux libgl1-mesa-dri libglx-mesa0 xdotool
  clang libclang-rt-14-dev clang-format clang-tidy
  dpkg-dev file help2man lintian appstream desktop-file-utils
)
if [ "${1:-}" = "--web" ]; then
  PACKAGES+=(emscripten nodejs chromium python3 python3-websocket xz-utils)
fi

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

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
