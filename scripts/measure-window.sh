#!/usr/bin/env bash
# Measures windowed play on a virtual display, beside the floor: a program
# that only opens a window with a vsync renderer and clears and presents
# every frame (bench/window/IdleWindow.cpp). Each program runs alone on the
# same cores, the two taking turns, RUNS times each at each size; the
# figures are the medians.
#
#   scripts/measure-window.sh [--game PATH] [--idle PATH] [--runs N]
#       [--seconds S] [--settle S] [--size WxH]... [--loops L] [--cores LIST]
#       [--logs DIR] [-- GAME ARGS...]
#
# Prints, for each program and size: CPU cores used per second of play (user
# + system time of all its threads over S seconds after the first frame and
# a settle of one second, or of --settle seconds: about 4.5 measures the
# title screen rather than the splash), peak resident memory (VmHWM), the
# time from launch to the first presented frame, frames presented per
# second, how long its threads, ready to run, waited for one of the cores
# per second (from /proc/PID/task/*/schedstat: above a few hundredths,
# other work on the machine shares the cores and the frame rate says more
# about the machine than about the program), and for the game how long its
# frames stayed on screen: the 99th percentile, the longest and how many
# stayed over 25 ms (the game's own count, from the first frame to the
# end); then the game's figures over the idle window's.
#
# --size may be given more than once (default 1280x720). --loops L plays L
# whole loops of the level cycle with the bot (--autoplay is added) instead
# of S seconds (should the bot lose a run, L × 5 worlds over the runs it
# retries): the CPU figure then covers the whole run after the settle,
# and the resident memory after each world of each loop is printed too
# (sampled as the next level begins). The X server's own work (Xvfb copying
# frames) is not counted in either program. Needs Xvfb, taskset and /proc
# (scripts/install-deps.sh installs them); rendering is SDL's software
# renderer on the window's surface (no direct GL on a virtual display).
# --logs DIR keeps each run's log (and its memory samples) in DIR.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/kolva
idle=build/bench/window/idle_window
runs=3
seconds=10
settle=1
sizes=()
loops=0
cores=0,1
logs=""
game_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --size) sizes+=("$2"); shift 2 ;;
    --loops) loops=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --logs) logs=$2; shift 2 ;;
    --) shift; game_args=("$@"); break ;;
    *) echo "measure-window: unknown option $1 (see the head of this script)" >&2; exit 2 ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720)
if [ "$loops" -gt 0 ]; then
  game_args=(--autoplay "${game_args[@]}")
fi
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
screen=$(printf '%s\n' "${sizes[@]}" | awk -Fx '{ if ($1 > w) w = $1; if ($2 > h) h = $2 } END { print w "x" h }')
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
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

# Waits while the program runs: S seconds, or (--loops) until loop L + 1
# begins, noting the resident memory at each level's first line.
wait_play() {
  local pid=$1 log=$2 rsslog=$3
  if [ "$loops" -eq 0 ]; then
    sleep "$seconds"
    return
  fi
  local seen=0 lines
  while kill -0 "$pid" 2>/dev/null; do
    lines=$(grep -c 'Level [0-9]* of loop [0-9]* begins' "$log" || true)
    while [ "$seen" -lt "$lines" ]; do
      seen=$((seen + 1))
      local line
      line=$(grep -m"$seen" -o 'Level [0-9]* of loop [0-9]* begins' "$log" | tail -n1)
      echo "$line $(awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status")" >>"$rsslog"
      case "$line" in *"of loop $((loops + 1)) begins") return ;; esac
      # A run the bot lost is retried from level 1: then L loops' worth of
      # worlds (five each) are enough.
      [ "$seen" -ge $((loops * 5)) ] && return
    done
    grep -q 'Presented [0-9]* frames' "$log" && return  # the run ended (the bot died)
    sleep 0.2
  done
}

# One run of a program: prints "cores rss_mb first_s fps waited p99_ms max_ms hitches".
measure() {
  local log=$1 rsslog=$2
  shift 2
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
  if [ "$rsslog" = - ]; then sleep "$seconds"; else wait_play "$pid" "$log" "$rsslog"; fi
  t1=$(now_s); c1=$(cpu_ticks "$pid"); w1=$(waited_ns "$pid")
  local rss
  rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  local presented frames
  presented=$(grep -m1 -o 'Presented [0-9]* frames in [0-9.]* s' "$log" || true)
  [ -n "$presented" ] || { echo "measure-window: $1 did not say how many frames it presented" >&2; return 1; }
  frames=$(grep -m1 -o 'Frame times: p99 [0-9.]* ms, max [0-9.]* ms, [0-9]* over' "$log" || echo "- 0 0 0 0 0 0 0")
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tick="$tick" -v rss="$rss" \
    -v w0="$w0" -v w1="$w1" -v first="$(to_ms "$first")" -v launched="$launched" -v presented="$presented" \
    -v frames="$frames" 'BEGIN {
      split(presented, p, " ")
      split(frames, f, " ")
      sub(/,/, "", f[7])
      printf "%.3f %.1f %.3f %.1f %.3f %.1f %.1f %d\n", (c1 - c0) / tick / (t1 - t0), rss / 1024, (first - launched) / 1000,
        p[2] / p[5], (w1 - w0) / 1e9 / (t1 - t0), f[4], f[7], f[9]
    }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

prefs=$work/prefs
mkdir -p "$prefs"
span="${seconds} s each"
[ "$loops" -gt 0 ] && span="$loops loops of the level cycle each, the bot playing"
for size in "${sizes[@]}"; do
  echo "measure-window: $size on display $display, cores $cores, $runs runs of $span"
  # The two programs take turns, so a change in the machine's other work
  # falls on both alike.
  : >"$work/idle.figures"
  : >"$work/game.figures"
  for run in $(seq "$runs"); do
    for name in idle game; do
      if [ "$name" = idle ]; then
        figures=$(measure "$work/idle-$run.log" - "$idle" --size "$size")
      else
        rm -rf "$prefs" "$work/state" && mkdir -p "$prefs"
        : >"$work/rss-$run.log"
        figures=$(XDG_STATE_HOME=$work/state measure "$work/game-$run.log" "$work/rss-$run.log" "$game" \
          --windowed "$size" --prefs-dir "$prefs" --log-level info "${game_args[@]}")
      fi
      echo "$figures" >>"$work/$name.figures"
      if [ -n "$logs" ]; then
        mkdir -p "$logs"
        cp "$work/$name-$run.log" "$logs/$size-$name-$run.log"
        [ "$name" = idle ] || cp "$work/rss-$run.log" "$logs/$size-rss-$run.log"
      fi
      echo "  $name run $run: $(awk -v n="$name" '{ printf "%.3f cores, %.1f MB, first frame %.3f s, %.1f fps, waited %.3f s/s", $1, $2, $3, $4, $5
        if (n == "game") printf ", frames p99 %.1f ms, max %.1f ms, %d over 25 ms", $6, $7, $8 }' <<<"$figures")"
    done
  done
  for name in idle game; do
    for column in 1 2 3 4 5 6 7 8; do
      awk -v c=$column '{ print $c }' "$work/$name.figures" | median >"$work/$name.median.$column"
    done
  done

  m() { cat "$work/$1.median.$2"; }
  printf '\n%-14s %10s %12s %13s %7s %11s %9s %9s %9s\n' "$size" "CPU cores" "peak RSS MB" "first frame s" "fps" \
    "waited s/s" "p99 ms" "max ms" "> 25 ms"
  printf '%-14s %10.3f %12.1f %13.3f %7.1f %11.3f\n' "idle window" "$(m idle 1)" "$(m idle 2)" "$(m idle 3)" \
    "$(m idle 4)" "$(m idle 5)"
  printf '%-14s %10.3f %12.1f %13.3f %7.1f %11.3f %9.1f %9.1f %9s\n' "game" "$(m game 1)" "$(m game 2)" "$(m game 3)" \
    "$(m game 4)" "$(m game 5)" "$(m game 6)" "$(m game 7)" "$(m game 8)"
  awk -v a="$(m game 1)" -v b="$(m idle 1)" -v c="$(m game 2)" -v d="$(m idle 2)" -v e="$(m game 3)" \
    -v f="$(m idle 3)" -v g="$(m game 4)" -v h="$(m idle 4)" 'function r(x, y) { return y > 0 ? x / y : 0 }
    BEGIN { printf "%-14s %9.2fx %11.2fx %12.2fx %6.2fx\n", "game / idle", r(a, b), r(c, d), r(e, f), r(g, h) }'
  if [ "$loops" -gt 0 ]; then
    # Memory after each world (median over the runs), one row per loop.
    echo
    echo "resident MB after each world (medians), $size:"
    # A line "Level N of loop L begins MB" is the memory after world N - 1 of loop L
    # (after the cycle's last world of loop L - 1 when N is 1).
    cat "$work"/rss-*.log | awk '{ n = $2; l = $5; if (n > last) last = n; r[NR] = l " " n " " $NF }
      END { for (i = 1; i <= NR; ++i) { split(r[i], f, " "); if (f[2] == 1) { f[1]--; f[2] = last + 1 }
        if (f[1] >= 1) print f[1], f[2] - 1, f[3] } }' | sort -k1,1n -k2,2n >"$work/rss.after"
    for loop in $(awk '{ print $1 }' "$work/rss.after" | sort -un); do
      row=""
      for world in $(awk -v l="$loop" '$1 == l { print $2 }' "$work/rss.after" | sort -un); do
        row="$row $(printf '%8.1f' "$(awk -v l="$loop" -v w="$world" '$1 == l && $2 == w { print $3 }' "$work/rss.after" | median)")"
      done
      echo "  loop $loop:$row"
    done
  fi
  echo
done
