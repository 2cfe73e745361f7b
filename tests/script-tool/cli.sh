#!/usr/bin/env bash
# zolva-script as authors use it: compile, decompile, compile again; lint and trace exit codes.
set -euo pipefail
tool=$1 sources=$2 data=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" compile "$sources" -o "$work/a.json"
"$tool" compile "$sources" -o "$work/a2.json"
cmp "$work/a.json" "$work/a2.json"
"$tool" decompile "$work/a.json" -o "$work/a.story"
"$tool" compile "$work/a.story" -o "$work/b.json"
cmp "$work/a.json" "$work/b.json"
"$tool" lint "$sources" 2>/dev/null
"$tool" lint "$work/a.json" 2>/dev/null

# A seeded fault: lint reports it with the source line and fails.
printf 'script CS_Bad {\n    Dialogue "X"\n    Dialouge "Y"\n}\n' >"$work/bad.story"
if "$tool" lint "$work/bad.story" >"$work/lint.txt" 2>/dev/null; then
  echo "lint passed a faulty script"; exit 1
fi
grep -q "bad.story:3:5: CS_Bad: unknown command \"Dialouge\"" "$work/lint.txt"

# A compile error names file, line and column and fails.
printf 'script CS_Bad {\n    if HasKey "A" \n}\n' >"$work/broken.story"
if "$tool" compile "$work/broken.story" 2>"$work/err.txt"; then
  echo "compile accepted a broken source"; exit 1
fi
grep -q "broken.story:2:" "$work/err.txt"

# Trace: one line per stage call and the final counters (CS_Odd loops by jumping until the cap).
"$tool" trace --scripts "$data/odd.json" --name CS_Dup >"$work/trace.txt"
[ "$(tail -n 1 "$work/trace.txt")" = '{"depth":0,"jumps":101}' ]
"$tool" trace --scripts "$data/odd.json" --name CS_Dup --rolls x 2>/dev/null && { echo "bad --rolls accepted"; exit 1; }
# Chatter: a line no battle can reach fails the run and is marked; a bad count is a usage error.
printf 'script CS_Battle_Pose {\n    random {\n        option 1 { Dialogue "A" }\n        option 1 { Dialogue "B" }\n        option 1 { if GameLevel == 9 { Dialogue "C" } }\n    }\n}\n' >"$work/pose.story"
if "$tool" chatter --scripts "$work/pose.story" --battles 200 >"$work/chatter.txt"; then
  echo "chatter passed a dead line"; exit 1
fi
grep -q "C .*  DEAD$" "$work/chatter.txt"
grep -q "^1 dead, 0 dominant$" "$work/chatter.txt"
set +e
"$tool" chatter --scripts "$work/pose.story" --battles x 2>/dev/null
[ $? -eq 2 ] || { echo "bad --battles accepted"; exit 1; }
set -e
echo "cli ok"
