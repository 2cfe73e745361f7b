#!/usr/bin/env bash
# The engine check: renders its pages on software OpenGL with no screen (SDL's offscreen driver on
# llvmpipe), writes the screenshots to $BUILD_DIR/engine-check and checks chosen pixels, on desktop
# OpenGL and on OpenGL ES; then the same pages on the headless backend, and the game binary for a
# few frames on both backends.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/asan}
out="$BUILD_DIR/engine-check"
rm -rf "$out"
mkdir -p "$out"

# Mesa loads its driver with dlopen and unloads it before the leak check runs, so its allocations
# show up as leaks from an unknown module that no suppression can name. Leaks of our own code are
# still checked: by the unit tests and by the headless runs below.
gl_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="$gl_asan" "$BUILD_DIR/tools/engine-check/zolva-engine-check" "$out"
# The same pages on an OpenGL ES 3.0 context: every shader must stay in the subset phones have.
ZOLVA_GLES=1 SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="$gl_asan" "$BUILD_DIR/tools/engine-check/zolva-engine-check" "$out/gles"
"$BUILD_DIR/tools/engine-check/zolva-engine-check" "$out/headless" --headless

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="$gl_asan" "$BUILD_DIR/app/zolva" --data "$data" --frames 5 --fast
"$BUILD_DIR/app/zolva" --data "$data" --headless --frames 5 --fast
echo "engine check passed; screenshots in $out"
