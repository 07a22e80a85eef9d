#!/usr/bin/env bash
# Runs clang-tidy (the checks of the root's .clang-tidy) over the project's
# C++ files and fails on any finding.
#   scripts/check-tidy.sh [BUILD] [REV | --all]
# REV (default HEAD~1): the files changed since that revision, a changed
# header by the source file beside it. --all: every file of the build (the
# whole tree takes about ten minutes on 2 cores, so CI checks what changed;
# before landing, run it against origin/main). BUILD (default build) is a
# configured build folder: its compile_commands.json gives the flags.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
since="${2:-HEAD~1}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-tidy: $build/compile_commands.json is missing (configure the build first: make configure)" >&2
  exit 2
fi
root="$PWD"
if [ "$since" = "--all" ]; then
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' 'tools/*.cpp' 'testkit/*.cpp')
else
  if ! git rev-parse -q --verify "$since^{commit}" > /dev/null; then
    echo "check-tidy: no revision $since to compare with; nothing checked"
    exit 0
  fi
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$since" -- '*.cpp' '*.hpp')
  files=()
  for f in "${changed[@]}"; do
    case "$f" in
      *.hpp) [ -f "${f%.hpp}.cpp" ] && files+=("${f%.hpp}.cpp") ;;
      *) files+=("$f") ;;
    esac
  done
fi
# Only files the build compiles (a fuzz target or a web-only file is not in it).
mapfile -t files < <(for f in "${files[@]}"; do
  grep -qF "\"file\": \"$root/$f\"" "$build/compile_commands.json" && echo "$root/$f"
done | sort -u)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-tidy: no C++ file of the build changed since $since"
  exit 0
fi
echo "check-tidy: ${#files[@]} files"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet > "$log" 2>&1 || true
if grep -qE '(warning|error): .*\[[a-z]+-[a-z0-9.-]+(,-warnings-as-errors)?\]$' "$log"; then
  grep -E -A3 '(warning|error): .*\[[a-z]+-[a-z0-9.-]+(,-warnings-as-errors)?\]$' "$log" >&2
  echo "check-tidy: clang-tidy found the problems above" >&2
  exit 1
fi
echo "check-tidy: clean"
