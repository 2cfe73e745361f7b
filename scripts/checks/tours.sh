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
    # Every picture the tour's path named was written (the screenshot lands at the end of its frame).
    local missing=0 pictures=0
    while read -r picture; do
        pictures=$((pictures + 1))
        if [ ! -s "$out/$name/$picture" ]; then
            echo "tours check: the $name tour named $picture but did not write it" >&2
            missing=1
        fi
    done < <(sed -n 's/^tour picture: //p' "$log")
    [ "$missing" -eq 0 ] || return 1
    [ "$pictures" -gt 0 ] || { echo "tours check: the $name tour named no pictures" >&2; return 1; }
}

run_tour shots "ZOLVASHOTS done" -zolvashots "$out/shots"
run_tour script "ZOLVATOUR done" -zolvatour "$out/script" "@turn,CS_Battle_Start"
# The full pass counted every script of the resource, and each one finished.
if grep -q "script did not finish" "$out/script.log"; then
    grep "script did not finish" "$out/script.log"
    echo "tours check: a script of the full pass did not finish" >&2
    exit 1
fi
expected=$(/usr/bin/python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))["scripts"]))' content/scripts.json)
if ! grep -q "^ZOLVATOUR done errors=0 scripts=$expected\b" "$out/script.log"; then
    echo "tours check: the script tour did not count all $expected scripts of content/scripts.json" >&2
    exit 1
fi
# One labelled sheet per tour, to look the pictures over at a glance.
"$BUILD_DIR/tools/contact-sheet/zolva-contact-sheet" "$out/shots" "$out/shots-sheet.png" 4
"$BUILD_DIR/tools/contact-sheet/zolva-contact-sheet" "$out/script" "$out/script-sheet.png" 5
echo "tours check passed; pictures and sheets in $out"
