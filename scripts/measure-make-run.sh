#!/usr/bin/env bash
# How long a new player waits: from a fresh clone, `make run` on two cores
# (taskset -c 0,1) without ccache, until the game's first frame is on screen
# (a virtual display, Xvfb). Prints the seconds to the end of the build and
# to the first frame, each run and their medians, and the CPU time of the
# whole run over the number of cores: what the wait would be on idle cores
# (other work on the machine sharing the cores shows as wall time above it).
#   bash scripts/measure-make-run.sh [--runs N] [--repo PATH] [--cores LIST]
set -euo pipefail
runs=1
repo=$(cd "$(dirname "$0")/.." && pwd)
cores=0,1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --repo) repo=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    *) echo "usage: measure-make-run.sh [--runs N] [--repo PATH] [--cores LIST]" >&2; exit 2 ;;
  esac
done
# What a new player has: no compiler cache.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
builds=()
frames=()
cpus=()
ncores=$(taskset -c "$cores" nproc)
for run in $(seq 1 "$runs"); do
  clone=$work/clone-$run
  git clone -q "$repo" "$clone"
  start=$(date +%s.%N)
  # The log's lines carry the wall clock of the moment they were written;
  # the CPU time is that of make and everything it ran.
  TIMEFORMAT='%U %S'
  { time (cd "$clone" && taskset -c "$cores" xvfb-run -a make run \
    ARGS="--frames 30 --prefs-dir $work/prefs-$run --log-level info" 2>&1 |
    while IFS= read -r line; do printf '%s %s\n' "$(date +%s.%N)" "$line"; done) > "$work/run-$run.log"; } \
    2> "$work/time-$run.txt"
  built=$(grep -m1 -E ' \./build/kolva ' "$work/run-$run.log" | cut -d' ' -f1)
  shown=$(grep -m1 'First frame presented' "$work/run-$run.log" | cut -d' ' -f1)
  if [ -z "$shown" ]; then
    tail -20 "$work/run-$run.log" >&2
    echo "measure-make-run: run $run showed no frame" >&2
    exit 1
  fi
  builds+=("$(awk -v a="$built" -v b="$start" 'BEGIN { print a - b }')")
  frames+=("$(awk -v a="$shown" -v b="$start" 'BEGIN { print a - b }')")
  read -r user system < "$work/time-$run.txt"
  cpus+=("$(awk -v u="$user" -v s="$system" -v n="$ncores" 'BEGIN { print (u + s) / n }')")
  printf 'run %d: built in %.0f s, first frame at %.0f s; CPU over %d cores %.0f s\n' "$run" "${builds[-1]}" \
    "${frames[-1]}" "$ncores" "${cpus[-1]}"
  rm -rf "$clone"
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf 'median of %d: built in %.0f s, first frame at %.0f s; CPU over %d cores %.0f s (cores %s, no ccache)\n' \
  "$runs" "$(median "${builds[@]}")" "$(median "${frames[@]}")" "$ncores" "$(median "${cpus[@]}")" "$cores"
