#!/usr/bin/env bash
# The web stage: the page built with Emscripten and its browser tests in headless Chromium (boot,
# saves and a second tab, a phone by touch, save import and export, a battle by touch and by
# mouse, the screenshot tour). The libraries come from the cache outside the clone
# (~/.cache/zolva-web, one folder per Debian source version and recipe revision); a missing one is
# built first, about 12 minutes on four cores for all of them.
set -euo pipefail
cd "$(dirname "$0")/../.."
start=$(date +%s)
bash scripts/web.sh test
echo "web check: passed in $(($(date +%s) - start)) s"
