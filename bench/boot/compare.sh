#!/usr/bin/env bash
# Cold start to the first frame: the game (start-up plus one frame) beside the bare window, each run
# RUNS times (default 9) alternately on SDL's offscreen driver; prints the median wall time and the
# median peak memory (maximum resident set) of each, and the game's ratio to the yardstick.
#   bash bench/boot/compare.sh [BUILD_DIR] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
runs=${2:-9}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
measure() {  # prints "seconds kilobytes"; the wall time to the millisecond (time's %e has 10 ms steps)
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$data/time" "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }') $(cat "$data/time")"
}
game=() bare=()
for _ in $(seq "$runs"); do
  game+=("$(measure "$build/app/zolva" --data "$data" --frames 1 --fast)")
  bare+=("$(measure "$build/bench/boot/zolva-bench-bare-window")")
done
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
gs=$(printf '%s\n' "${game[@]}" | cut -d' ' -f1 | median)
gm=$(printf '%s\n' "${game[@]}" | cut -d' ' -f2 | median)
bs=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f1 | median)
bm=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f2 | median)
echo "bare window: ${bs} s, peak ${bm} KB"
echo "game:        ${gs} s, peak ${gm} KB"
awk -v g="$gs" -v b="$bs" 'BEGIN { if (b > 0) printf "ratio: %.2f\n", g / b }'
