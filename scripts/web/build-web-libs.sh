#!/usr/bin/env bash
# Builds the libraries the web game links (zlib, libpng, FreeType, Box2D,
# SDL2, SDL2_image, SDL2_ttf) for WebAssembly from Debian's own source
# packages, and copies in the header-only ones (fmt, spdlog, nlohmann-json,
# CLI11). The prefix is cached outside the checkout, named after the
# versions it was built from, so only the first build on a machine pays:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/kolva/web-<versions>
# The prefix is built in a temporary folder beside it and renamed into place
# whole, so two builds at once never see half a prefix.
# Prints the prefix's path as its last line.
set -euo pipefail

JOBS="${JOBS:-$(nproc)}"
CACHE_ROOT="${XDG_CACHE_HOME:-$HOME/.cache}/kolva"
SOURCES=(zlib libpng1.6 freetype box2d libsdl2 libsdl2-image libsdl2-ttf)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# Source packages need a deb-src entry; a fresh machine has none. One is
# added in a file of its own, with the URIs and suites of the machine's own
# Debian entries.
add_deb_src() {
  local list=/etc/apt/sources.list.d/kolva-deb-src.sources
  if [ -f "$list" ] || apt-cache showsrc zlib 2>/dev/null | grep -q '^Package:'; then
    return 0
  fi
  local tmp
  tmp="$(mktemp)"
  # deb822 files: every enabled stanza whose Types has deb, again as deb-src;
  # one-line files: each "deb [options] URI SUITE COMPONENTS" line likewise.
  python3 - /etc/apt/sources.list.d/*.sources /etc/apt/sources.list >"$tmp" <<'PY'
import re, sys
out = []
for path in sys.argv[1:]:
    try:
        text = open(path, encoding="utf-8").read()
    except OSError:
        continue
    if path.endswith(".sources"):
        for stanza in re.split(r"\n\s*\n", text):
            fields = {}
            for line in stanza.splitlines():
                m = re.match(r"^([A-Za-z-]+):\s*(.*)$", line)
                if m:
                    fields[m.group(1).lower()] = m.group(2).strip()
            if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes") == "no":
                continue
            if "uris" not in fields or "suites" not in fields:
                continue
            entry = ["Types: deb-src", "URIs: " + fields["uris"], "Suites: " + fields["suites"]]
            if "components" in fields:
                entry.append("Components: " + fields["components"])
            if "signed-by" in fields:
                entry.append("Signed-By: " + fields["signed-by"])
            out.append("\n".join(entry))
    else:
        for line in text.splitlines():
            words = line.split("#", 1)[0].split()
            if not words or words[0] != "deb":
                continue
            words = words[1:]
            if words and words[0].startswith("["):
                while words and not words[0].endswith("]"):
                    words.pop(0)
                words.pop(0)
            if len(words) >= 2:
                entry = ["Types: deb-src", "URIs: " + words[0], "Suites: " + words[1]]
                if len(words) > 2:
                    entry.append("Components: " + " ".join(words[2:]))
                out.append("\n".join(entry))
print("\n\n".join(out))
PY
  if [ ! -s "$tmp" ]; then
    echo "build-web-libs: no Debian apt entry found to add a deb-src entry beside" >&2
    exit 1
  fi
  echo "build-web-libs: adding $list"
  $SUDO install -m 0644 "$tmp" "$list"
  rm -f "$tmp"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
}

# The prefix's name says what it was built from: the emscripten and the
# source package versions (as Debian's candidate binary packages name them).
version_of() {
  apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -V | tail -1
}

add_deb_src
versions="emsdk-$(dpkg-query -W -f='${Version}' emscripten)"
for s in "${SOURCES[@]}"; do
  versions="$versions-$s-$(version_of "$s")"
done
# Bump when this script changes what goes into the prefix.
RECIPE=1
key="$(printf '%s-r%s' "$versions" "$RECIPE" | md5sum | cut -c1-12)"
PREFIX="$CACHE_ROOT/web-$key"
if [ -f "$PREFIX/.complete" ]; then
  echo "$PREFIX"
  exit 0
fi

mkdir -p "$CACHE_ROOT"
WORK="$(mktemp -d "$CACHE_ROOT/.build-XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
STAGE="$WORK/prefix"
mkdir -p "$STAGE" "$WORK/src"
echo "build-web-libs: building the web libraries into $PREFIX (once per machine)" >&2
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Debian's emscripten keeps its cache read-only under /usr/share; a copy of
# our own lets it add the system libraries it builds on demand.
export EM_CACHE="${EM_CACHE:-$CACHE_ROOT/em-cache}"
if [ ! -d "$EM_CACHE" ]; then
  cp -r /usr/share/emscripten/cache "$EM_CACHE.tmp.$$" && mv "$EM_CACHE.tmp.$$" "$EM_CACHE" || rm -rf "$EM_CACHE.tmp.$$"
fi

(cd "$WORK/src" && apt-get source --download-only -q "${SOURCES[@]}" >/dev/null)
unpack() {  # unpack NAME: the upstream tarball of source package NAME into $WORK/src/NAME
  local tarball
  tarball="$(ls "$WORK/src/$1"_*.orig.tar.* | grep -v '\.asc$' | head -1)"
  mkdir -p "$WORK/src/$1"
  tar -xf "$tarball" -C "$WORK/src/$1" --strip-components=1
  echo "$WORK/src/$1"
}

COMMON=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$STAGE" -DCMAKE_PREFIX_PATH="$STAGE"
        -DCMAKE_FIND_ROOT_PATH="$STAGE" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
        -DCMAKE_C_FLAGS=-O2 -DCMAKE_CXX_FLAGS=-O2 -G Ninja)
cmake_build() {  # cmake_build SOURCE_DIR ARGS...: configure, build and install into the stage
  local src="$1"
  shift
  emcmake cmake -S "$src" -B "$src/_build" "${COMMON[@]}" "$@" >"$src/_build.log" 2>&1 ||
    { tail -40 "$src/_build.log" >&2; exit 1; }
  cmake --build "$src/_build" -j "$JOBS" >>"$src/_build.log" 2>&1 || { tail -40 "$src/_build.log" >&2; exit 1; }
  cmake --install "$src/_build" >>"$src/_build.log" 2>&1 || { tail -40 "$src/_build.log" >&2; exit 1; }
}

# zlib by hand: Debian's tarball lacks win32/ (its CMake list wants it), and
# zconf.h is made from zconf.h.in.
zsrc="$(unpack zlib)"
(
  cd "$zsrc"
  cp zconf.h.in zconf.h
  files=(adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees uncompr zutil)
  objs=()
  for f in "${files[@]}"; do
    emcc -O2 -I. -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$f.c" -o "$f.o"
    objs+=("$f.o")
  done
  emar rcs libz.a "${objs[@]}"
  mkdir -p "$STAGE/lib" "$STAGE/include"
  cp libz.a "$STAGE/lib/"
  cp zlib.h zconf.h "$STAGE/include/"
)
ZLIB=(-DZLIB_LIBRARY="$STAGE/lib/libz.a" -DZLIB_INCLUDE_DIR="$STAGE/include")

cmake_build "$(unpack libpng1.6)" "${ZLIB[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DPNG_ARM_NEON=off -DSKIP_INSTALL_PROGRAMS=ON
# FreeType against that zlib (its own copy would clash: duplicate zlibVersion).
cmake_build "$(unpack freetype)" "${ZLIB[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build "$(unpack box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# SDL2 without threads: the page runs the game on the browser's main thread.
cmake_build "$(unpack libsdl2)" -DSDL_THREADS=OFF -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_build "$(unpack libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_TESTS=OFF "${ZLIB[@]}" \
  -DPNG_LIBRARY="$STAGE/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$STAGE/include"
cmake_build "$(unpack libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_FREETYPE=ON "${ZLIB[@]}"

# Header-only libraries: the system's own headers (no code of theirs is
# compiled for the host), with CMake packages that say header-only.
mkdir -p "$STAGE/include"
cp -r /usr/include/fmt /usr/include/spdlog /usr/include/nlohmann /usr/include/CLI "$STAGE/include/"
# Installed CMake and pkg-config files may name the stage; they name the
# prefix's final place instead.
grep -rlF "$STAGE" "$STAGE" --include='*.cmake' --include='*.pc' --include='*-config' 2>/dev/null |
  while read -r f; do sed -i "s|$STAGE|$PREFIX|g" "$f"; done
touch "$STAGE/.complete"
if mv -T "$STAGE" "$PREFIX" 2>/dev/null; then
  :
elif [ -f "$PREFIX/.complete" ]; then
  :  # another build finished first: its prefix is as good as ours
else
  echo "build-web-libs: could not move the prefix into $PREFIX" >&2
  exit 1
fi
echo "$PREFIX"
