#!/usr/bin/env bash
# Measures windowed play on a virtual display, beside the floor: a program
# that only opens a window with a vsync renderer and clears and presents
# every frame (bench/window/IdleWindow.cpp). Each program runs alone on the
# same cores, the two taking turns, RUNS times each; the figures are the
# medians.
#
#   scripts/measure-window.sh [--game PATH] [--idle PATH] [--runs N]
#       [--seconds S] [--settle S] [--size WxH] [--cores LIST]
#       [-- GAME ARGS...]
#
# Prints, for each program: CPU cores used per second of play (user + system
# time of all its threads, Mesa's llvmpipe threads included, over S seconds
# after the first frame and a settle of one second, or of --settle seconds:
# about 4.5 measures the title screen rather than the splash), peak resident
# memory (VmHWM), the time from launch to the first presented frame and
# frames presented per second, and how long its threads, ready to run,
# waited for one of the cores per second (from /proc/PID/task/*/schedstat:
# above a few hundredths, other work on the machine shares the cores and the
# frame rate says more about the machine than about the program); then
# the game's figures over the idle window's. The X server's own work (Xvfb
# copying frames) is not counted in either. Needs Xvfb, taskset and /proc
# (scripts/install-deps.sh installs them); rendering is Mesa's software GL.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/kolva
idle=build/bench/window/idle_window
runs=3
seconds=10
settle=1
size=1280x720
cores=0,1
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --) shift; game_args=("$@"); break ;;
    *) echo "measure-window: unknown option $1 (see the head of this script)" >&2; exit 2 ;;
  esac
done
for tool in Xvfb taskset awk; do
  command -v "$tool" >/dev/null || { echo "measure-window: $tool is missing (run scripts/install-deps.sh)" >&2; exit 1; }
done
for program in "$game" "$idle"; do
  [ -x "$program" ] || { echo "measure-window: $program is not built (make build)" >&2; exit 1; }
done
threads=$(awk -F, '{print NF}' <<<"$cores")
tick=$(getconf CLK_TCK)
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, on cores apart from the measured ones where there are some.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "measure-window: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(head -n1 "$work/display")"

# Milliseconds since midnight of an "HH:MM:SS.mmm..." stamp.
to_ms() { awk -F'[:.]' '{ printf "%d\n", (($1 * 60 + $2) * 60 + $3) * 1000 + substr($4 "000", 1, 3) }' <<<"$1"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Nanoseconds the program's threads have spent ready to run but waiting for a core.
waited_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $2 } END { printf "%.0f\n", s }'; }
now_s() { date +%s.%N; }

# One run of a program: prints "cores rss_mb first_s fps".
measure() {
  local log=$1
  shift
  local launched
  launched=$(to_ms "$(date +%H:%M:%S.%N)")
  DISPLAY=$display LP_NUM_THREADS=$threads taskset -c "$cores" "$@" >"$log" 2>&1 &
  local pid=$!
  local first=""
  for _ in $(seq 400); do
    first=$(grep -m1 'First frame presented' "$log" | grep -o '^[0-9:.]*' || true)
    [ -n "$first" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$first" ]; then
    echo "measure-window: $1 presented no frame; its output:" >&2
    tail -n 20 "$log" >&2
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  sleep "$settle"
  local t0 c0 w0 t1 c1 w1
  t0=$(now_s); c0=$(cpu_ticks "$pid"); w0=$(waited_ns "$pid")
  sleep "$seconds"
  t1=$(now_s); c1=$(cpu_ticks "$pid"); w1=$(waited_ns "$pid")
  local rss
  rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  local presented
  presented=$(grep -m1 -o 'Presented [0-9]* frames in [0-9.]* s' "$log" || true)
  [ -n "$presented" ] || { echo "measure-window: $1 did not say how many frames it presented" >&2; return 1; }
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tick="$tick" -v rss="$rss" \
    -v w0="$w0" -v w1="$w1" -v first="$(to_ms "$first")" -v launched="$launched" -v presented="$presented" 'BEGIN {
      split(presented, p, " ")
      printf "%.3f %.1f %.3f %.1f %.3f\n", (c1 - c0) / tick / (t1 - t0), rss / 1024, (first - launched) / 1000,
        p[2] / p[5], (w1 - w0) / 1e9 / (t1 - t0)
    }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

prefs=$work/prefs
mkdir -p "$prefs"
echo "measure-window: $size on display $display, cores $cores, $runs runs of ${seconds} s each"
# The two programs take turns, so a change in the machine's other work
# falls on both alike.
: >"$work/idle.figures"
: >"$work/game.figures"
for run in $(seq "$runs"); do
  for name in idle game; do
    if [ "$name" = idle ]; then
      figures=$(measure "$work/idle-$run.log" "$idle" --size "$size")
    else
      figures=$(XDG_STATE_HOME=$work/state measure "$work/game-$run.log" "$game" --windowed "$size" \
        --prefs-dir "$prefs" --log-level info "${game_args[@]}")
    fi
    echo "$figures" >>"$work/$name.figures"
    echo "  $name run $run: $(awk '{ printf "%.3f cores, %.1f MB, first frame %.3f s, %.1f fps, waited %.3f s/s", $1, $2, $3, $4, $5 }' <<<"$figures")"
  done
done
for name in idle game; do
  for column in 1 2 3 4 5; do
    awk -v c=$column '{ print $c }' "$work/$name.figures" | median >"$work/$name.median.$column"
  done
done

m() { cat "$work/$1.median.$2"; }
printf '\n%-14s %12s %12s %13s %8s %12s\n' "" "CPU cores" "peak RSS MB" "first frame s" "fps" "waited s/s"
printf '%-14s %12.3f %12.1f %13.3f %8.1f %12.3f\n' "idle window" "$(m idle 1)" "$(m idle 2)" "$(m idle 3)" "$(m idle 4)" \
  "$(m idle 5)"
printf '%-14s %12.3f %12.1f %13.3f %8.1f %12.3f\n' "game" "$(m game 1)" "$(m game 2)" "$(m game 3)" "$(m game 4)" "$(m game 5)"
awk -v a="$(m game 1)" -v b="$(m idle 1)" -v c="$(m game 2)" -v d="$(m idle 2)" -v e="$(m game 3)" \
  -v f="$(m idle 3)" -v g="$(m game 4)" -v h="$(m idle 4)" 'function r(x, y) { return y > 0 ? x / y : 0 }
  BEGIN { printf "%-14s %11.1fx %11.2fx %12.2fx %7.2fx\n", "game / idle", r(a, b), r(c, d), r(e, f), r(g, h) }'
