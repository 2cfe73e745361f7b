#!/usr/bin/env bash
# CI stage: the content checker over content/; the committed content against its manifest (every file
# listed, each with the hash its generator last wrote), which covers the slow kinds (sounds, music, the
# Fam's movies) without regenerating them; then the cheap generated content rebuilt from nothing and
# compared with what is committed. Areas listed in REQUIRED must be complete; the rest is counted as
# still missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build/debug}

# What the content pipeline delivers so far; add an area here once its content is complete.
REQUIRED=rules,look,ui,art,sound,voice,music,fam,title,hands,flipbooks,opening,movies,scene,translation

checker="$BUILD_DIR/tools/content-check/zolva-content-check"
if [ ! -x "$checker" ]; then
  echo "content: $checker is not built" >&2
  exit 1
fi
"$checker" --content content --require "$REQUIRED" --quiet
# The game's own switch runs the same checker; nothing may be broken.
"$BUILD_DIR/app/zolva" --content content --check-content >/dev/null

if ! /usr/bin/python3 tools/content/manifest.py check; then
  echo "content: the committed content does not match tools/content/manifest.json" >&2
  exit 1
fi
echo "content: every file is listed in the manifest with the hash its generator wrote"

# Rebuild into a scratch copy of the tree so a difference never touches the working files.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/tools"
cp -r content content-src "$scratch/"
cp -r tools/content "$scratch/tools/"

kinds=(data text anims)
# Images are cheap too, but need Debian's PIL, numpy and cairo (scripts/content-setup.sh).
if /usr/bin/python3 -c "import PIL, numpy, cairo" 2>/dev/null; then
  kinds+=(ui art hands cutins endings scene)
  # The icons are the logo's letter as a path (fontTools), rendered by rsvg-convert.
  if command -v rsvg-convert >/dev/null && /usr/bin/python3 -c "import fontTools" 2>/dev/null; then
    kinds+=(icons)
  fi
else
  echo "content: PIL/numpy/cairo not installed; only the JSON kinds are rebuilt (scripts/content-setup.sh adds the rest)"
fi
# The rebuilt kinds start from nothing, so a file their generators no longer write cannot survive.
/usr/bin/python3 tools/content/manifest.py files "${kinds[@]}" | (cd "$scratch/content" && xargs -r -d '\n' rm -f --)
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 "$scratch/tools/content/generate.py" "${kinds[@]}" >/dev/null

if ! /usr/bin/python3 tools/content/manifest.py compare "$scratch/tools/content/manifest.json" "${kinds[@]}" ||
  ! diff -r -q content "$scratch/content"; then
  echo "content: the committed content differs from what its sources generate; run" >&2
  echo "  /usr/bin/python3 tools/content/generate.py ${kinds[*]}" >&2
  exit 1
fi
echo "content: regenerated ${kinds[*]} from nothing: identical to the committed files"
