#!/usr/bin/env bash
# The long night: `zolva --autoplay` for many battles on the headless backend and in a window on
# SDL's offscreen driver (both with --fast, so frames run back to back), each in a data folder of
# its own. Prints, per run, the errors, the resident memory after battle 50 and at the end, its
# growth per 100 battles after the first 50 (a least-squares line through the ten-battle lines),
# and the frame-time trend: p50 and p99 over the first 50 battles against the last 50.
#   bash bench/soak/soak.sh [--headless N] [--window N] [--seed S] [--keep DIR] [BUILD_DIR]
# Defaults: 500 headless battles, 100 in the window, seed 1, build/release. --headless 0 or
# --window 0 skips that run. The logs go to DIR (default: a temporary folder, removed).
set -euo pipefail
cd "$(dirname "$0")/../.."
headless=500 window=100 seed=1 keep="" build=build/release
while (($#)); do
  case "$1" in
    --headless) headless=$2; shift 2 ;;
    --window) window=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
zolva=$build/app/zolva
[[ -x $zolva ]] || { echo "soak.sh: no $zolva (build the release preset)" >&2; exit 2; }
if [[ -n $keep ]]; then
  work=$keep
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
export ALSOFT_LOGLEVEL=0 ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

status=0
# run LABEL BATTLES ARGS...: the autoplay's lines into $work/LABEL.log, then its figures.
run() {
  local label=$1 battles=$2
  shift 2
  ((battles > 0)) || return 0
  rm -rf "$work/$label-data"
  mkdir -p "$work/$label-data"
  local from=$SECONDS rc=0
  "$zolva" "$@" --fast --data "$work/$label-data" --autoplay "$battles" --autoplay-seed "$seed" \
    >"$work/$label.log" 2>&1 || rc=$?
  echo "== $label: $battles battles in $((SECONDS - from)) s, exit status $rc"
  ((rc == 0)) || status=1
  /usr/bin/python3 bench/soak/figures.py "$work/$label.log" || status=1
}

run headless "$headless" --headless
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} run window "$window"
exit $status
