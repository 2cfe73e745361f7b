#!/usr/bin/env bash
# The engine check's media page on the real backend without a screen: a keyed movie on a quad and a
# short sound mixed through OpenAL's loopback, written to a file and read back.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-build/asan}
out="$BUILD_DIR/engine-check-media"
mkdir -p "$out"
# Mesa's llvmpipe driver keeps a few hundred small allocations to the end of the process, in a
# library loaded at run time that LeakSanitizer cannot name; the unit tests check our own leaks.
ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0 \
SDL_VIDEODRIVER=offscreen ALSOFT_LOGLEVEL=0 ZOLVA_CHECK_SOUND="$out/media.wav" \
  "$BUILD_DIR/tools/engine-check/zolva-engine-check" "$out" --page media
