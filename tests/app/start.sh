#!/usr/bin/env bash
# zolva --summary over a content folder of our own and a data folder of our own.
set -uo pipefail
source "$(dirname "$0")/common.sh"

mkdir -p "$work/content" "$work/data"
good_save='{"level":0,"round":0,"coins":345,"drinks":[10,20]}'

# start RULES: runs the game's start-up over these rules and the good save; sets out and status.
start() {
  printf '%s' "$1" >"$work/content/rules.json"
  printf '%s' "$good_save" >"$work/data/save.json"
  out=$("$game" --summary --content "$work/content" --data "$work/data" 2>&1)
  status=$?
}

while IFS='|' read -r rules message; do
  start "$rules"
  [ "$status" -eq 1 ] || fail "$rules: exit $status"
  grep -qF "cannot start: rules: $message" <<<"$out" || fail "$rules: no \"cannot start: rules: $message\" in: $out"
  grep -q "save" <<<"$out" && fail "$rules: the save was judged: $out"
  [ "$(cat "$work/data/save.json")" = "$good_save" ] || fail "$rules: the save changed"
done <<'EOF_CASES'
{}|players is empty
{"players": []}|players is empty
{"players": [{"lp": 1}], "levels": []}|levels is empty
{"playerMax": 1e400}|line 1, column 15: expected a number a double can hold, found 1e400
EOF_CASES

# Shipped rules, a save nested 400,000 deep and a good backup: the backup is played.
start "$(cat "$shipped/rules.json")"
[ "$status" -eq 0 ] || fail "shipped rules: exit $status: $out"
grep -q "coins 345" <<<"$out" || fail "shipped rules: the save was not read: $out"
printf '{"hand":' >"$work/data/save.json"
head -c 400000 /dev/zero | tr '\0' '[' >>"$work/data/save.json"
printf '%s' "$good_save" >"$work/data/save.json.bak"
out=$("$game" --summary --content "$work/content" --data "$work/data" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "deep save: exit $status: $(tail -c 600 <<<"$out")"
grep -q "save.json: line 1, column 72: expected at most 64 nested arrays and objects" <<<"$out" ||
  fail "deep save: the reason is not given: $(tail -c 600 <<<"$out")"
grep -q "save restored from" <<<"$out" || fail "deep save: the backup was not used: $out"
grep -q "coins 345" <<<"$out" || fail "deep save: not the backup's coins: $out"

# No display at all, and no driver asked for: the game says so and fails, never runs unseen.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 5 --data "$work/data" 2>&1)
status=$?
[ "$status" -ne 0 ] || fail "no display: exit 0: $(tail -c 600 <<<"$out")"
grep -q "no display found" <<<"$out" || fail "no display: not said: $(tail -c 600 <<<"$out")"

exit $((failures > 0))
