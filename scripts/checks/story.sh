#!/usr/bin/env bash
# Story sources and the rules they play over. The sources compile deterministically and lint clean
# against the English text table; the shipped content/scripts.json is exactly what they compile to,
# so a source edit without a fresh compile fails here. Then the chatter and the balance table.
set -euo pipefail
tool="${BUILD_DIR:-build/asan}/tools/script/zolva-script"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" compile content-src/scripts -o "$work/a.json"
"$tool" compile content-src/scripts -o "$work/b.json"
cmp "$work/a.json" "$work/b.json"
text=()
[ -f content/Text/text_en.json ] && text=(--text content/Text/text_en.json)
"$tool" lint content-src/scripts "${text[@]}"
if ! cmp -s "$work/a.json" content/scripts.json; then
  echo "story: content/scripts.json is stale; run:" >&2
  echo "  $tool compile content-src/scripts -o content/scripts.json" >&2
  exit 1
fi
"$tool" lint content/scripts.json "${text[@]}"
echo "story: content/scripts.json is current and lints clean"
# Over 1,000 simulated battles every line of the battle's moments is chosen and none takes more
# than half of its moment's runs.
rules=()
[ -f content/rules.json ] && rules=(--rules content/rules.json)
if ! "$tool" chatter --scripts content-src/scripts "${rules[@]}" --battles 1000 >"$work/chatter.txt"; then
  grep -E "DEAD|DOMINANT" "$work/chatter.txt" >&2 || true
  echo "story: a chatter line is dead or dominant (zolva-script chatter)" >&2
  exit 1
fi
tail -n 2 "$work/chatter.txt"
# The balance table: every bot, Normal and Hard, at three seeds, and the difficulty curve the rules
# are tuned to; a rules change that bends it fails here (tools/sim/balance.py lists the targets).
if [ -f content/rules.json ]; then
  sim="${BUILD_DIR:-build/asan}/tools/sim/zolva-sim"
  if ! /usr/bin/python3 tools/sim/balance.py "$sim" content/rules.json --check >"$work/balance.txt"; then
    cat "$work/balance.txt"
    echo "story: the balance table misses a difficulty target (tools/sim/balance.py)" >&2
    exit 1
  fi
  sed '/^targets:/,$d' "$work/balance.txt"
  tail -n 1 "$work/balance.txt"
fi
