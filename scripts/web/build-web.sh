#!/usr/bin/env bash
# make web: builds the web game into WEB_BUILD (build-web/ by default).
#   build-web.sh DESKTOP_BUILD WEB_BUILD JOBS
# 1. installs the web tools (emscripten, Chromium, the source packages' tools);
# 2. builds the libraries for WebAssembly once into the cache;
# 3. builds the desktop build's generated audio (its tools run here);
# 4. builds the game for the web and its page into WEB_BUILD.
set -euo pipefail
cd "$(dirname "$0")/../.."
DESKTOP="${1:-build}"
WEB="${2:-build-web}"
JOBS="${3:-$(nproc)}"

bash scripts/install-deps.sh --web
PREFIX="$(JOBS="$JOBS" bash scripts/web/build-web-libs.sh | tail -1)"

if [ ! -f "$DESKTOP/build.ninja" ]; then
  cmake -S . -B "$DESKTOP" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$DESKTOP" -j "$JOBS" --target kolva_audio_assets

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Paths relative to the checkout in ccache's keys, so a fresh clone
# elsewhere (CI's) finds what an earlier one compiled.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export EM_CACHE="${EM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kolva/em-cache}"
CMAKE_DIR="$WEB/cmake"
mkdir -p "$WEB"
if [ ! -f "$CMAKE_DIR/build.ninja" ] || ! grep -qF "KOLVA_WEB_PREFIX:PATH=$PREFIX" "$CMAKE_DIR/CMakeCache.txt" 2>/dev/null; then
  # ccache, where the machine has it, keeps the compiled game's files too: a
  # fresh checkout's web build (CI's) then compiles little.
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  emcmake cmake -S . -B "$CMAKE_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DKOLVA_WEB_PREFIX:PATH="$PREFIX" -DKOLVA_THREADS=OFF -DKOLVA_BUILD_TESTS=OFF -DKOLVA_BUILD_BENCH=OFF \
    -DKOLVA_WEB_OUT:PATH="$(realpath -m "$WEB")" -DKOLVA_HOST_GENERATED_DIR:PATH="$(realpath -m "$DESKTOP")/generated" \
    >"$CMAKE_DIR.configure.log" 2>&1 || { tail -30 "$CMAKE_DIR.configure.log" >&2; exit 1; }
fi
cmake --build "$CMAKE_DIR" -j "$JOBS"
/usr/bin/python3 scripts/web/render-icons.py web/page/icon.svg "$WEB"
echo "make web: the game is in $WEB/ (index.html, kolva.js, kolva.wasm, kolva.data)."
echo "Serve it with: make serve-web   (then open http://127.0.0.1:8080/)"
