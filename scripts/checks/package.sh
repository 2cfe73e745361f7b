#!/usr/bin/env bash
# CI stage: the Debian packages built from a clean clone of the committed tree, checked by lintian
# and the desktop validators, unpacked into a scratch root with the clone removed (so neither the
# checkout's content nor its build can stand in), and the unpacked program run headless and through
# the screenshot tour with no content path given. The packages and the validators' output are kept
# in $BUILD_DIR/package-check.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/asan}
out="$BUILD_DIR/package-check"
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
started=$SECONDS

# dpkg-buildpackage writes the packages beside the source folder, so the clone gets a folder of its own.
git clone -q --no-hardlinks "$PWD" "$scratch/src/zolva"
# debhelper gives the build a HOME of its own, which would hide the compiler cache: name it.
if command -v ccache >/dev/null; then
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR
  # Debian's flags map the clone's path to "." in what is compiled, so the option only differs
  # between clones, never the objects: keep it out of the hash or every clone misses.
  export CCACHE_IGNOREOPTIONS="-ffile-prefix-map=*"
  ccache -z >/dev/null
fi
jobs=$(nproc)
if ! (cd "$scratch/src/zolva" && DEB_BUILD_OPTIONS="parallel=$jobs noautodbgsym" dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  echo "package check: dpkg-buildpackage failed (log in $out/build.log)" >&2
  exit 1
fi
if command -v ccache >/dev/null; then ccache -s | grep -Ei "hits|misses" | tr -s ' ' >"$out/ccache.txt" || true; fi
echo "package: built in $((SECONDS - started)) s"
cp "$scratch"/src/*.deb "$scratch"/src/*.changes "$scratch"/src/*.buildinfo "$out/"
ls -l "$out"/*.deb | awk '{print "package: " $5 " bytes  " $NF}'

# The validators; lintian fails the stage on an error, and its warnings are listed.
lintian --fail-on error "$out"/*.changes 2>&1 | tee "$out/lintian.txt" | sed 's/^/lintian: /'
root="$scratch/root"
for deb in "$out"/*.deb; do dpkg -x "$deb" "$root"; done
rm -rf "$scratch/src"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml | sed 's/^/appstream: /'

# The menu entry starts the installed program, wherever the root was unpacked.
exec_line=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop)
[ "$exec_line" = /usr/games/zolva ] || { echo "package check: the menu entry runs \"$exec_line\"" >&2; exit 1; }
game="$root$exec_line"
# One version: the project's, which the program reports; the packages' must be the same.
version=$("$game" --version)
echo "package: $version"
changelog=$(dpkg-parsechangelog -l debian/changelog -S Version)
case "$version" in
  "zolva $changelog (commit "*) ;;
  *) echo "package check: debian/changelog is at $changelog but the program says \"$version\"" >&2; exit 1 ;;
esac
man -l "$root/usr/share/man/man6/zolva.6.gz" >/dev/null

# Nothing may lead the program to content elsewhere; unset what a developer's shell might export.
unset ZOLVA_CONTENT_DIR ZOLVA_DATA_DIR
data="$scratch/data"
mkdir -p "$data/headless" "$data/shots"
if ! "$game" --data "$data/headless" --headless --fast --frames 300 >"$out/headless.log" 2>&1; then
  cat "$out/headless.log"
  echo "package check: the installed program did not run 300 frames headless" >&2
  exit 1
fi
grep "ZOLVA quit after 300 frames" "$out/headless.log"
if ! SDL_VIDEODRIVER=offscreen "$game" --data "$data/shots" --fast --size 640x360 --quit-after-tour \
  -zolvashots "$out/shots" >"$out/shots.log" 2>&1; then
  cat "$out/shots.log"
  echo "package check: the installed program's screenshot tour failed" >&2
  exit 1
fi
grep "^ZOLVASHOTS done errors=0 " "$out/shots.log"
# The tour plays movies; a missing movie module would have been counted, but say so plainly.
if grep -q "movie decoding is not available" "$out/shots.log"; then
  echo "package check: the installed program found no movie module" >&2
  exit 1
fi
echo "package check passed in $((SECONDS - started)) s; packages, logs and pictures in $out"
