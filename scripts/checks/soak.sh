#!/usr/bin/env bash
# The short soak: 30 battles played by `zolva --autoplay` on the headless backend with back-to-back
# frames, in a data folder of its own. Fails on an error line, a run that does not reach its final
# line with errors=0, or resident memory at battle 30 more than 5 % above that at battle 10. With
# the caches bounded it measured -0.7 %; the content door that kept every picture and clip it ever
# loaded measured +8.3 % under the same options. The log goes to $BUILD_DIR/soak-check.log;
# bench/soak/soak.sh is the long run.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/asan}
log="$BUILD_DIR/soak-check.log"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# A small quarantine, handed back to the system as it is freed, so the sanitizer's resident memory
# follows the program's.
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=16:allocator_release_to_os_interval_ms=1000"
status=0
ASAN_OPTIONS="$asan" ALSOFT_LOGLEVEL=0 "$BUILD_DIR/app/zolva" --headless --fast --size 640x360 --data "$data" \
    --autoplay 30 --autoplay-seed 1 >"$log" 2>&1 || status=$?
if ! /usr/bin/python3 bench/soak/figures.py "$log" --from 10 --to 30 --max-growth-pct 5 || ((status != 0)); then
    tail -n 40 "$log"
    echo "soak check: failed (exit status $status; the log is $log)" >&2
    exit 1
fi
