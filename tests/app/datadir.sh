#!/usr/bin/env bash
# Where the window build looks for the save when no --data is given: the XDG data folder, and the
# home's .local/share when XDG_DATA_HOME is empty or relative (which the XDG rules say to ignore).
# An unreadable save in the expected folder makes the start-up name the file it read.
set -uo pipefail
source "$(dirname "$0")/common.sh"

unset ZOLVA_DATA_DIR
while IFS='|' read -r name xdg expected; do
  home="$work/$name/home"
  expected=${expected//HOME/$home}
  expected=${expected//WORK/$work}
  xdg=${xdg//WORK/$work}
  mkdir -p "$home" "$work/$name/cwd" "$expected"
  printf '{' >"$expected/save.json"
  out=$(cd "$work/$name/cwd" && HOME="$home" XDG_DATA_HOME="$xdg" SDL_VIDEODRIVER=offscreen \
    "$game" --content "$shipped" --fast --size 64x36 --frames 2 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$name: exit $status: $(tail -n 5 <<<"$out")"
  grep -qF "save unreadable, starting fresh: $expected/save.json:" <<<"$out" ||
    fail "$name: the save was not looked for in $expected: $(grep -i save <<<"$out")"
done <<'EOF_CASES'
xdg|WORK/xdg/data|WORK/xdg/data/zolva
empty||HOME/.local/share/zolva
relative|data|HOME/.local/share/zolva
EOF_CASES

exit $((failures > 0))
