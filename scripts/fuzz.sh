#!/usr/bin/env bash
# Fuzzes every reader of bytes from outside the program (fuzz/*.cpp) with libFuzzer: builds the
# fuzz preset (clang-14, ASan + UBSan, only what the targets link), seeds each target from the
# content, then runs each for SECONDS, JOBS at a time. A crash, a leak, a sanitizer report or a
# hang (one input taking over 10 s) fails the run; the input is kept in build/fuzz/findings/.
# The corpus grows in build/fuzz/corpus/ from run to run.
#
#   scripts/fuzz.sh [--seconds N] [--jobs N] [TARGET...]      (default: 60 s, 2 jobs, every target)
#
# CI runs a few seconds per target (scripts/checks/fuzz.sh). Before a release, run every target
# for at least ten minutes on a quiet machine and keep nothing it finds unfixed:
#
#   scripts/fuzz.sh --seconds 600 --jobs 3
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
jobs=2
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
all=(rules progress settings text scripts story fonts records look shaders png clip glb movie)
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
# The small movies and sounds that seed the movie and clip targets, written into this build.
cmake --build build/fuzz -j "$jobs" --target zolva_test_media

out=build/fuzz
scripts_tool="${BUILD_DIR:-build/asan}/tools/script/zolva-script"

# Small real inputs of each kind; what libFuzzer learns beyond them goes to the corpus.
seed() {
  local target="$1"
  shift
  local dir="$out/seeds/$target"
  rm -rf "$dir"
  mkdir -p "$dir"
  local f
  for f in "$@"; do
    [ -f "$f" ] && cp "$f" "$dir/"
  done
  return 0
}
smallest() {  # the N smallest files matching a pattern
  local n="$1"
  shift
  ls -1Sr "$@" 2>/dev/null | head -n "$n"
}
seed rules content/rules.json tests/sim/data/rules_small.json
seed progress fuzz/seeds/progress/*.json
seed settings fuzz/seeds/settings/*.json
seed text content/Text/*.json
seed scripts tests/script-tool/data/odd.json
if [ -x "$scripts_tool" ]; then
  "$scripts_tool" compile content-src/scripts -o "$out/seeds/scripts/scripts.json"
fi
seed story content-src/scripts/*.story
seed fonts content/font/fonts.json
# The records target reads its first byte as the reader: 0 anims, 1 hands, 2 scene.
seed records
for pick in "0 content/anims.json" "1 content/hands.json" "2 content/scene.json"; do
  set -- $pick
  [ -f "$2" ] && { printf "\\$(printf '%03o' "$1")"; cat "$2"; } >"$out/seeds/records/$(basename "$2")"
done
# The look target reads its first byte as the reader too: 0 languages, 1 palette.
seed look
for pick in "0 content/languages.json" "1 content/palette.json"; do
  set -- $pick
  [ -f "$2" ] && { printf "\\$(printf '%03o' "$1")"; cat "$2"; } >"$out/seeds/look/$(basename "$2")"
done
# Each shader followed by the files shaders include, as "@@ NAME" sections.
seed shaders
for f in content/shaders/*.glsl; do
  {
    cat "$f"
    for inc in content/shaders/UvVertex.glsl content/shaders/ChromaKey.glsl; do
      [ -f "$inc" ] && { printf '\n@@ %s\n' "$(basename "$inc" .glsl)"; cat "$inc"; }
    done
  } >"$out/seeds/shaders/$(basename "$f")"
done
seed png $(smallest 4 content/ui/*.png) $(smallest 2 content/*.png)
seed clip $(smallest 3 content/snd/*.ogg) "$out/test-media/blip.wav"
seed glb content/mesh/*.glb
# Content movies are 90 KB and more; the test movies the build writes are a few KB. The files kept
# in fuzz/seeds/movie once crashed a reader.
seed movie "$out"/test-media/*.mp4 fuzz/seeds/movie/*

mkdir -p "$out/findings" "$out/logs"
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
run() {
  local target="$1"
  mkdir -p "$out/corpus/$target"
  if "$out/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$out/findings/$target-" \
      "$out/corpus/$target" "$out/seeds/$target" >"$out/logs/$target.log" 2>&1; then
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$target.log")
    echo "fuzz $target: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    echo "fuzz $target: FAILED, see $out/logs/$target.log"
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error)" "$out/logs/$target.log" | head -5 || true
    return 1
  fi
}

status=0
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
