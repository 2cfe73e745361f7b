#!/usr/bin/env bash
# The GUI pages of the engine check, one per language, rendered offscreen with their pixel checks
# (buttons, panels, the paragraph, clipping) and no missing glyph.
set -euo pipefail
BUILD_DIR=${BUILD_DIR:-build/asan}
tool="$BUILD_DIR/tools/engine-check/zolva-engine-check"
if [ ! -x "$tool" ]; then
  echo "gui check: $tool not built" >&2
  exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for lang in ja en zh-hans zh-hant ko fr de pl ru pt-br es es-419 it tr th; do
  # Mesa's software rasteriser keeps allocations until exit; leaks there are not ours.
  if ! SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 "$tool" "$out" --page "gui_$lang" >"$out/log" 2>&1; then
    cat "$out/log"
    status=1
  fi
done
[ $status -eq 0 ] && echo "gui: 15 passed, 0 failed"
exit $status
