#!/usr/bin/env bash
# Kill trials: `zolva --autoplay` in one data folder, ended by SIGKILL at a random moment, TRIALS
# times (each start a new seed and a delay drawn from 0.2 to MAX seconds); after each kill the
# next start (`zolva --summary`, which loads as the game does) must continue the run from save.json,
# or from save.json.bak with its warning when save.json is unreadable. A kill before the first save
# may leave none; once a save was seen, a start without one is a lost save. Also counts stray
# files the writes left in the folder. Prints one line per trial and the totals; exits 1 on a loss.
#   bash bench/soak/kill-trials.sh [--trials N] [--max-seconds S] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
trials=50 max=8 build=build/release
while (($#)); do
  case "$1" in
    --trials) trials=$2; shift 2 ;;
    --max-seconds) max=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
zolva=$build/app/zolva
[[ -x $zolva ]] || { echo "kill-trials.sh: no $zolva" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=$work/data
mkdir -p "$data"
export ALSOFT_LOGLEVEL=0 ALSOFT_DRIVERS=null
RANDOM=42

lost=0 restored=0 continued=0 nosave=0 seen=0 stray=0
for ((t = 1; t <= trials; t++)); do
  delay=$(awk -v r=$RANDOM -v m="$max" 'BEGIN { printf "%.2f", 0.2 + (m - 0.2) * r / 32767 }')
  "$zolva" --headless --fast --data "$data" --autoplay 100000 --autoplay-seed "$t" >"$work/run.log" 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  out=$("$zolva" --headless --data "$data" --summary 2>&1 || true)
  verdict=
  if grep -q "(continued)" <<<"$out"; then
    if grep -q "save restored from" <<<"$out"; then
      if grep -q "save unreadable" <<<"$out"; then verdict=restored; restored=$((restored + 1)); else verdict=lost; fi
    else
      verdict=continued; continued=$((continued + 1))
    fi
    seen=1
  elif ((seen)); then
    verdict=lost
  else
    verdict=no-save-yet; nosave=$((nosave + 1))
  fi
  [[ $verdict == lost ]] && lost=$((lost + 1))
  others=$(find "$data" -mindepth 1 -maxdepth 1 ! -name save.json ! -name save.json.bak ! -name settings.json | wc -l)
  stray=$others
  echo "trial $t: killed after ${delay} s: $verdict$( ((others)) && echo ", $others stray file(s)")"
  if [[ $verdict == lost ]]; then
    echo "$out" | sed 's/^/  | /'
  fi
done
echo "kill trials: $trials kills, $continued continued from save.json, $restored from the backup with its warning," \
  "$nosave before any save, $lost lost; stray files at the end: $stray"
((lost == 0))
