#!/usr/bin/env bash
# The installed tree: `cmake --install` into a scratch prefix, and the installed program finds the
# installed content by itself (not the checkout's), unless --content or ZOLVA_CONTENT_DIR says otherwise.
set -uo pipefail
build="$3"
source "$(dirname "$0")/common.sh"

prefix="$work/opt/zolva"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
installed="$prefix/bin/zolva"
[ -x "$installed" ] || { echo "FAIL: no program in $prefix/bin"; exit 1; }
for f in share/zolva/rules.json share/man/man6/zolva.6 share/icons/hicolor/scalable/apps/zolva.svg \
  share/icons/hicolor/48x48/apps/zolva.png share/applications/org.zolva.Zolva.desktop \
  share/metainfo/org.zolva.Zolva.metainfo.xml; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
ls "$prefix"/lib*/zolva/zolva-moviecodec.so >/dev/null 2>&1 || fail "the movie module is not installed"
[ -e "$prefix/share/zolva/icons" ] && fail "the icons are installed with the content as well"

unset ZOLVA_CONTENT_DIR
run() { out=$("$@" 2>&1); status=$?; }

run "$installed" --data "$work/data" --headless --frames 3
[ "$status" -eq 0 ] || fail "installed, as it is: exit $status: $out"

# Without its rules the installed content cannot start the game, and the message names the file the
# program looked in: the installed one.
mv "$prefix/share/zolva/rules.json" "$work/rules.json"
run "$installed" --data "$work/data" --headless --frames 3
[ "$status" -ne 0 ] || fail "the installed content lost its rules, yet the game started: $out"
grep -qF "$prefix/share/zolva" <<<"$out" || fail "the failure does not name the installed content: $out"

# The overrides still win over the installed content.
run "$installed" --data "$work/data" --headless --frames 3 --content "$shipped"
[ "$status" -eq 0 ] || fail "--content: exit $status: $out"
run env ZOLVA_CONTENT_DIR="$shipped" "$installed" --data "$work/data" --headless --frames 3
[ "$status" -eq 0 ] || fail "ZOLVA_CONTENT_DIR: exit $status: $out"

# The whole tree moves: what was found beside the program is found beside it elsewhere.
mv "$work/rules.json" "$prefix/share/zolva/rules.json"
mv "$work/opt" "$work/moved"
run "$work/moved/zolva/bin/zolva" --data "$work/data" --headless --frames 3
[ "$status" -eq 0 ] || fail "moved tree: exit $status: $out"

exit $((failures > 0))
