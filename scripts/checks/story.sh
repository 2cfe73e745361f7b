#!/usr/bin/env bash
# Story sources: they compile deterministically and lint clean; the shipped scripts, when present,
# lint clean against the English text table.
set -euo pipefail
tool="${BUILD_DIR:-build/asan}/tools/script/zolva-script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" compile content-src/scripts -o "$work/a.json"
"$tool" compile content-src/scripts -o "$work/b.json"
cmp "$work/a.json" "$work/b.json"
"$tool" lint content-src/scripts
if [ -f content/scripts.json ]; then
  text=()
  [ -f content/Text/text_en.json ] && text=(--text content/Text/text_en.json)
  "$tool" lint content/scripts.json "${text[@]}"
fi
