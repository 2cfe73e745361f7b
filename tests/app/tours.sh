#!/usr/bin/env bash
# The tours from the command line with --quit-after-tour: each ends the program after its final
# line, with exit status 0 when it counted no errors and 1 when it did.
set -uo pipefail
source "$(dirname "$0")/common.sh"

cp -r "$shipped" "$work/content"

# tour NAME ARGS...: a headless run on a fresh data folder; sets out and status.
tour() {
  local name=$1
  shift
  out=$("$game" --headless --fast --size 64x36 --content "$work/content" --data "$work/data-$name" \
    --quit-after-tour "$@" 2>&1)
  status=$?
}

# The shipped content has no scripts resource yet: the start-up's error for it precedes the tour.
tour shots -zolvashots "$work/shots"
[ "$status" -eq 0 ] || fail "shots: exit $status: $out"
grep -q "^ZOLVASHOTS done errors=0 view=" <<<"$out" || fail "shots: no clean final line: $out"
[ -f "$work/shots/00_notice.png" ] || fail "shots: no first picture"

printf '{"scripts": [{"name": "CS_A", "root": []}, {"name": "CS_B", "root": []}]}' >"$work/content/scripts.json"
tour script -zolvatour "$work/script" "@turn"
[ "$status" -eq 0 ] || fail "script: exit $status: $out"
grep -q "^ZOLVATOUR done errors=0 scripts=2$" <<<"$out" || fail "script: no clean final line: $out"
[ -f "$work/script/turn_13.png" ] || fail "script: no last turn picture"

# The start-up's error for a broken scripts resource comes before the tour and is not counted;
# the tour's own reading of it is.
printf '{"scripts": [' >"$work/content/scripts.json"
tour broken -zolvatour "$work/broken" "CS_A"
[ "$status" -eq 1 ] || fail "broken: exit $status, not 1: $out"
grep -q "^ZOLVATOUR done errors=[1-9]" <<<"$out" || fail "broken: the error was not counted: $out"

exit $((failures > 0))
