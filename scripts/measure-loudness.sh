#!/usr/bin/env bash
# Measures the game's mix as a player hears it at the default volumes:
# each world's level played by the bot for a minute (--world N --autoplay),
# and the first minute of the game itself from the splash (title music,
# the start, the first level), each recorded through SDL's disk audio
# driver (SDL_AUDIODRIVER=disk: the mixer's own output, 48 kHz stereo
# float, in real time) in a window on a virtual display, with fresh
# settings (so the default volumes), then measured with FFmpeg's ebur128
# filter: integrated loudness (LUFS) and true peak (dBTP).
#
#   scripts/measure-loudness.sh [--game PATH] [--seconds S] [--worlds "1 2 3 4 5"]
#       [--no-game] [--keep DIR]
#
# Prints one line per recording and the spread of the worlds' loudness, and
# exits 1 when a figure misses the targets: -16 +/-2 LUFS integrated, true
# peak at most -1 dBTP, the worlds within +/-1 LU of their mean. The first
# two seconds of each recording (the level coming in) are left out.
# The recordings run side by side, one virtual display each; --keep DIR
# keeps the raw recordings (f32le, 48000 Hz, 2 channels).
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/kolva
seconds=60
worlds="1 2 3 4 5"
with_game=1
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --worlds) worlds=$2; shift 2 ;;
    --no-game) with_game=0; shift ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "measure-loudness: unknown option $1 (see the head of this script)" >&2; exit 2 ;;
  esac
done
for tool in ffmpeg xvfb-run awk; do
  command -v "$tool" >/dev/null || { echo "measure-loudness: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
done
[ -x "$game" ] || { echo "measure-loudness: $game is not built (make build)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
skip=2
frames=$(( (seconds + skip + 1) * 60 ))

# One recording: NAME, then the game's arguments.
record() {
  local name=$1
  shift
  mkdir -p "$work/$name-prefs"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" XDG_STATE_HOME="$work/$name-state" \
    xvfb-run -a "$game" --windowed 640x360 --frames "$frames" --prefs-dir "$work/$name-prefs" \
    --log-level error "$@" >"$work/$name.log" 2>&1 || true
}

names=()
pids=()
for w in $worlds; do
  record "world$w" --world "$w" --autoplay &
  pids+=($!)
  names+=("world$w")
done
if [ "$with_game" -eq 1 ]; then
  record game --autoplay &
  pids+=($!)
  names+=(game)
fi
for pid in "${pids[@]}"; do
  wait "$pid"
done

# Integrated loudness and true peak of one recording, as "I TP".
measure() {
  ffmpeg -hide_banner -nostats -f f32le -ar 48000 -ac 2 -i "$1" -ss "$skip" -t "$seconds" \
    -af ebur128=peak=true -f null - 2>&1 |
    awk '/Integrated loudness:/ {section="i"} /True peak:/ {section="tp"}
         section=="i" && $1=="I:" {i=$2} section=="tp" && $1=="Peak:" {tp=$2}
         END {print i, tp}'
}

status=0
printf '%-8s %10s %12s\n' recording "LUFS" "true peak"
world_figures=()
for name in "${names[@]}"; do
  raw="$work/$name.raw"
  if [ ! -s "$raw" ]; then
    echo "measure-loudness: $name recorded nothing (see its log below)" >&2
    cat "$work/$name.log" >&2
    status=1
    continue
  fi
  read -r lufs tp < <(measure "$raw")
  verdict=$(awk -v i="$lufs" -v tp="$tp" 'BEGIN {
    ok = (i >= -18 && i <= -14 && tp <= -1); print ok ? "ok" : "out of range" }')
  [ "$verdict" = ok ] || status=1
  printf '%-8s %10s %12s  %s\n' "$name" "$lufs" "$tp dBTP" "$verdict"
  case "$name" in world*) world_figures+=("$lufs") ;; esac
  [ -n "$keep" ] && mkdir -p "$keep" && cp "$raw" "$keep/"
done
if [ ${#world_figures[@]} -gt 1 ]; then
  spread=$(printf '%s\n' "${world_figures[@]}" | awk '
    {v[NR]=$1; s+=$1} END {m=s/NR; d=0; for (k in v) {x=v[k]-m; if (x<0) x=-x; if (x>d) d=x}
    printf "%.1f %.1f", m, d}')
  read -r mean dev <<<"$spread"
  verdict=$(awk -v d="$dev" 'BEGIN {print d <= 1.0 ? "ok" : "out of range"}')
  [ "$verdict" = ok ] || status=1
  printf 'worlds: mean %s LUFS, farthest %s LU from it  %s\n' "$mean" "$dev" "$verdict"
fi
exit $status
