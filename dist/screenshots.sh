#!/usr/bin/env bash
# Takes the AppStream screenshots from the screenshot tour at 1280x720 into dist/screenshots/, under
# the names the metainfo gives them; publish that folder as the homepage's screenshots/.
#   bash dist/screenshots.sh [BUILD_DIR]     (default build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/app/zolva" --data "$work/data" --fast \
  --size 1280x720 --quit-after-tour -zolvashots "$work/shots" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }
mkdir -p dist/screenshots
cp "$work/shots/02_title.png" dist/screenshots/title.png
cp "$work/shots/06_glasses.png" dist/screenshots/table.png
cp "$work/shots/11_walk_turn.png" dist/screenshots/search.png
ls -l dist/screenshots
