#!/usr/bin/env bash
# Records a windowed run with real key presses and a click (xdotool), at the
# display's own frame rate, replays the recording headless and wants the two
# end-of-run reports to be the same. Run it on a display:
#   xvfb-run -a bash scripts/check-window-replay.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_STATE_HOME=$WORK/state XDG_DATA_HOME=$WORK/data
STEPS=420

"$BUILD/kolva" --frames $STEPS --seed 9 --prefs-dir "$WORK/window-prefs" --log-level error \
  --record "$WORK/recorded.txt" --report "$WORK/window.json" 2>"$WORK/window.log" &
game=$!
window=$(xdotool search --sync --onlyvisible --name '^Kolva$' | head -1)
for _ in 1 2 3; do
  sleep 0.4
  xdotool key --window "$window" space
done
xdotool mousemove --window "$window" 960 317 click 1   # a press of the pointer
sleep 0.3
xdotool key --window "$window" Return Up
if ! wait $game; then
  echo "check-window-replay: the windowed run failed:" >&2
  cat "$WORK/window.log" >&2
  exit 1
fi
if ! grep -q ' key Space$' "$WORK/recorded.txt"; then
  echo "check-window-replay: no key press reached the recording:" >&2
  cat "$WORK/recorded.txt" >&2
  exit 1
fi

"$BUILD/kolva" --headless --frames $STEPS --input "$WORK/recorded.txt" --prefs-dir "$WORK/replay-prefs" \
  --log-level error --report "$WORK/replay.json"
if ! diff -u "$WORK/window.json" "$WORK/replay.json"; then
  echo "check-window-replay: the headless replay ends elsewhere; the recording was:" >&2
  cat "$WORK/recorded.txt" >&2
  exit 1
fi
echo "check-window-replay: $(grep -c '^[0-9]' "$WORK/recorded.txt") recorded inputs replayed to the same report" \
  "(hash $(sed -n 's/.*"hash": "\(.*\)".*/\1/p' "$WORK/replay.json"))"
