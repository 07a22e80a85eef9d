#!/usr/bin/env bash
# Builds the .deb from a built tree, checks it as Debian would (lintian, the
# desktop entry, the AppStream metainfo, no maintainer scripts or conffiles,
# so removing it leaves nothing behind), unpacks it into a temporary root and
# plays the installed program there headless: the data check, then a short
# run of the bot. Then the same from `cmake --install` into a prefix.
#   bash scripts/check-package.sh [BUILD]      (after the whole build: make build)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

# The player's folders of these runs: nothing may land there.
export XDG_DATA_HOME=$WORK/player-data XDG_STATE_HOME=$WORK/player-state

(cd "$BUILD" && cpack -G DEB -B "$WORK/cpack" > "$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/cpack/kolva_*.deb)
echo "check-package: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
lintian --fail-on error,warning "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error,warning "$deb" > /dev/null 2>&1 || fail "lintian finds errors or warnings in $(basename "$deb")"

dpkg-deb -e "$deb" "$WORK/control"
extra=$(ls "$WORK/control" | grep -v -x -e control -e md5sums || true)
[ -z "$extra" ] || fail "the package has maintainer scripts or conffiles ($extra): removing it could leave files behind"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "the dependencies were not computed from the program's libraries"

root=$WORK/root
dpkg-deb -x "$deb" "$root"
for file in usr/games/kolva usr/share/games/kolva/game/root.json usr/share/games/kolva/generated/text/buildversion.txt \
  usr/share/applications/org.kolva.Kolva.desktop usr/share/metainfo/org.kolva.Kolva.metainfo.xml \
  usr/share/icons/hicolor/48x48/apps/org.kolva.Kolva.png usr/share/icons/hicolor/scalable/apps/org.kolva.Kolva.svg \
  usr/share/man/man6/kolva.6.gz usr/share/doc/kolva/copyright usr/share/doc/kolva/changelog.gz; do
  [ -e "$root/$file" ] || fail "the package has no $file"
done
ls "$root"/usr/share/games/kolva/generated/audio/sounds/*.wav > /dev/null || fail "the package has no sound clips"
desktop-file-validate "$root/usr/share/applications/org.kolva.Kolva.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.kolva.Kolva.metainfo.xml" > "$WORK/appstream.log" 2>&1 ||
  { cat "$WORK/appstream.log" >&2; fail "appstreamcli does not accept the metainfo"; }
zcat "$root/usr/share/man/man6/kolva.6.gz" | grep -q '^\.TH KOLVA "6"' || fail "the man page is not a section 6 page"

# The installed program finds its data from its own place, without --data.
play_installed() {
  local program=$1 data=$2 name=$3
  "$program" --headless --check-data --prefs-dir "$WORK/$name-prefs" --log-level info > "$WORK/$name-check.log" 2>&1 ||
    { cat "$WORK/$name-check.log" >&2; fail "$name: --check-data failed"; }
  grep -q "Data check of $data: all good" "$WORK/$name-check.log" ||
    { cat "$WORK/$name-check.log" >&2; fail "$name: the data check did not read $data"; }
  "$program" --headless --autoplay --frames 600 --prefs-dir "$WORK/$name-prefs" --report "$WORK/$name.json" \
    > "$WORK/$name-play.log" 2>&1 || { cat "$WORK/$name-play.log" >&2; fail "$name: the bot's run failed"; }
  grep -q "Assembling the game root from $data" "$WORK/$name-play.log" ||
    { cat "$WORK/$name-play.log" >&2; fail "$name: the game did not start from $data"; }
  grep -q '"steps": 600' "$WORK/$name.json" || fail "$name: the report does not say 600 steps"
}
play_installed "$root/usr/games/kolva" "$root/usr/share/games/kolva" package

cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" || fail "cmake --install failed"
play_installed "$WORK/prefix/bin/kolva" "$WORK/prefix/share/kolva" cmake-install

for folder in "$XDG_DATA_HOME" "$XDG_STATE_HOME"; do
  [ ! -e "$folder" ] || fail "the runs wrote to the player's folder $folder"
done
echo "check-package: lintian clean, installs and plays from $root and from a cmake --install prefix"
