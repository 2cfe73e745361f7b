#!/usr/bin/env bash
# The yardstick for the game's cold start, on SDL's offscreen driver. Each round runs, one after
# the other, the bare window (bench/boot/BareWindow.cpp) and the game of every build given, with
# `zolva --boot-marks`: the boot notice's first frame, the title's first frame (straight from the
# notice once the start-up is through) and the first battle's first frame, with the peak memory at
# each and the battle's worst frame. A second series does the same with Mesa's shader cache off
# (a player's very first start). Prints the median and the spread (lowest to highest) of each
# figure, and the game's times as ratios to the bare window's median.
#   bash bench/boot/compare.sh [--cores N] [--runs R] [--no-cold] BUILD_DIR [BASE_BUILD_DIR]
# --cores N pins every program to the first N cores and sets LP_NUM_THREADS=N (llvmpipe's
# threads). Given two builds, they alternate within each round, so a loaded machine weighs on both.
set -euo pipefail
cd "$(dirname "$0")/../.."
cores="" runs=9 cold=1 builds=()
while (($#)); do
  case "$1" in
    --cores) cores=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --no-cold) cold=0; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) builds+=("$1"); shift ;;
  esac
done
((${#builds[@]})) || builds=(build/release)
bare=${builds[0]}/bench/boot/zolva-bench-bare-window
for b in "${builds[@]}"; do
  [[ -x $b/app/zolva ]] || { echo "compare.sh: no $b/app/zolva (build the release preset)" >&2; exit 2; }
done
[[ -x $bare ]] || { echo "compare.sh: no $bare" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
pin=()
if [[ -n $cores ]]; then
  pin=(taskset -c "0-$((cores - 1))")
  export LP_NUM_THREADS=$cores
fi

# run LABEL SERIES PROGRAM ARGS...: appends "label series mark seconds-since-launch peak-KB" lines
# (and "label series worst MS") to $work/results; a run that fails is reported and counted out.
run() {
  local label=$1 series=$2 start out envs=()
  shift 2
  [[ $series == cold ]] && envs=(MESA_SHADER_CACHE_DISABLE=true)
  rm -rf "$work/data" && mkdir "$work/data"
  start=$(date +%s%N)
  if ! out=$(env "${envs[@]}" "${pin[@]}" "$@" 2>"$work/err"); then
    echo "compare.sh: $label ($series) failed: $(tail -n 3 "$work/err")" >&2
    return 0
  fi
  awk -v s="$start" -v l="$label" -v r="$series" '
    $1 == "ZOLVA" && $2 == "mark" { printf "%s %s %s %.4f %d\n", l, r, $3, ($4 - s) / 1e9, $5 }
    $1 == "ZOLVA" && $2 == "battle-worst-frame-ms" { printf "%s %s worst %s 0\n", l, r, $3 }
  ' <<<"$out" >>"$work/results"
}

series=(warm)
((cold)) && series+=(cold)
for s in "${series[@]}"; do
  # The warm series starts from a filled shader cache, as every start after the first does.
  [[ $s == warm ]] && "${pin[@]}" "${builds[0]}/app/zolva" --data "$work" --fast --frames 200 >/dev/null 2>&1 || true
  for _ in $(seq "$runs"); do
    run bare "$s" "$bare"
    for i in "${!builds[@]}"; do
      run "game$i" "$s" "${builds[$i]}/app/zolva" --data "$work/data" --fast --boot-marks
    done
  done
done

# stat LABEL SERIES MARK FIELD: "median lowest highest count" of a figure (FIELD 4 time, 5 memory).
stat() {
  awk -v l="$1" -v r="$2" -v m="$3" -v f="$4" '$1 == l && $2 == r && $3 == m { print $f }' "$work/results" |
    sort -g | awk '{ a[NR] = $1 } END { if (NR) printf "%s %s %s %d", a[int((NR + 1) / 2)], a[1], a[NR], NR; else print "- - - 0" }'
}

echo "runs: $runs per series${cores:+, pinned to $cores cores with LP_NUM_THREADS=$cores}"
for s in "${series[@]}"; do
  read -r bs blo bhi bn <<<"$(stat bare "$s" notice 4)"
  read -r bm _ _ _ <<<"$(stat bare "$s" notice 5)"
  echo "== $s shader cache"
  printf '  bare window          %7.3f s (%.3f-%.3f, %d runs), peak %.0f MB\n' "$bs" "$blo" "$bhi" "$bn" \
    "$(awk -v k="$bm" 'BEGIN { print k / 1024 }')"
  for i in "${!builds[@]}"; do
    echo "  ${builds[$i]}:"
    for m in notice title battle; do
      read -r t lo hi n <<<"$(stat "game$i" "$s" "$m" 4)"
      read -r kb _ _ _ <<<"$(stat "game$i" "$s" "$m" 5)"
      [[ $n == 0 ]] && { echo "    $m: no runs reached it"; continue; }
      awk -v m="$m" -v t="$t" -v lo="$lo" -v hi="$hi" -v n="$n" -v b="$bs" -v kb="$kb" 'BEGIN {
        printf "    %-8s %7.3f s (%.3f-%.3f, %d runs)  ratio %.2f  peak %.0f MB\n", m, t, lo, hi, n, t / b, kb / 1024 }'
    done
    read -r w lo hi n <<<"$(stat "game$i" "$s" worst 4)"
    [[ $n != 0 ]] && printf '    battle worst frame %.1f ms (%.1f-%.1f) over its first 120 frames\n' "$w" "$lo" "$hi"
  done
done
