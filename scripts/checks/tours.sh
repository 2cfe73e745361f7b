#!/usr/bin/env bash
# The tours check: the screenshot tour and the script tour, each a fresh data folder, on software
# OpenGL with no screen, at a small size and back-to-back frames so the stage stays short. Fails
# unless both reach their final line with errors=0. Pictures and their contact sheets go to
# $BUILD_DIR/tours-check.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/asan}
out="$BUILD_DIR/tours-check"
rm -rf "$out"
mkdir -p "$out"

# Mesa's driver allocations show up as leaks no suppression can name (see engine.sh).
gl_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

run_tour() {
    local name=$1 final=$2
    shift 2
    local log="$out/$name.log"
    mkdir -p "$data/$name"
    if ! SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="$gl_asan" "$BUILD_DIR/app/zolva" --data "$data/$name" --fast \
        --size 640x360 --quit-after-tour "$@" >"$log" 2>&1; then
        cat "$log"
        echo "tours check: the $name tour failed" >&2
        return 1
    fi
    if ! grep -q "^$final errors=0 " "$log"; then
        cat "$log"
        echo "tours check: the $name tour did not end with errors=0" >&2
        return 1
    fi
    grep "^$final" "$log"
}

run_tour shots "ZOLVASHOTS done" -zolvashots "$out/shots"
run_tour script "ZOLVATOUR done" -zolvatour "$out/script" "@turn,CS_Battle_Start"
# One labelled sheet per tour, to look the pictures over at a glance.
"$BUILD_DIR/tools/contact-sheet/zolva-contact-sheet" "$out/shots" "$out/shots-sheet.png" 4
"$BUILD_DIR/tools/contact-sheet/zolva-contact-sheet" "$out/script" "$out/script-sheet.png" 5
echo "tours check passed; pictures and sheets in $out"
