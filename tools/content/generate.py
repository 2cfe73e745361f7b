#!/usr/bin/python3
"""Regenerates the game's content from content-src/ into content/.

    /usr/bin/python3 tools/content/generate.py            every kind
    /usr/bin/python3 tools/content/generate.py ui sfx     only these kinds

Kinds: data (the languages and palette tables), text (the text tables), ui (GUI kit), art (drink and card pictures), hands (the player's hands), sfx, voice (the Fam's babble for every line content/scripts.json
speaks: run it after compiling a story edit), music, fam (her clips and the title movie,
then anims), cutins (the house-rule flipbooks), opening (the opening movies), cutscenes (the keyed
movies drawn over the bar), scene (the bar's room: scene.json,
its meshes and baked textures), endings (the ending cards), icons (the program's icon for desktop menus,
from the logo's letter), anims (the anims resource alone), sheets (contact sheets under build/, not content), scenepreview (pictures
of the room under build/scene-preview/, not content).
The generation tools come from scripts/content-setup.sh. The same sources give the same bytes.

Every run that writes content rewrites tools/content/manifest.json (see manifest.py): the files each kind
wrote, with their hashes, so CI can tell a stale or hand-edited file from a generated one."""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import manifest  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")

# kind -> (module, function); modules load only when their kind runs, so the cheap kinds need no
# image or sound libraries.
KINDS = {
    "data": ("data", "build"),
    "text": ("text", "build"),
    "ui": ("ui", "build"),
    "art": ("art", "build"),
    "sfx": ("audio", "build_sfx"),
    "voice": ("voice", "build"),
    "music": ("music", "build"),
    "fam": ("fam", "build_media"),
    "anims": ("anims", "build"),
    "hands": ("hands", "build"),
    "cutins": ("cutins", "build"),
    "opening": ("opening", "build"),
    "cutscenes": ("cutscenes", "build"),
    "endings": ("endings", "build"),
    "scene": ("scene", "build"),
    "icons": ("icons", "build"),
}
EXTRA = {"sheets": ("sheets", "build"), "scenepreview": ("scenepreview", "build")}
# Kinds whose output another kind is built from: anims.json lists the clips the fam kind draws.
FOLLOW = {"fam": "anims"}


def snapshot():
    """Name -> (modification time, inode) of every content file: what a kind rewrites changes it."""
    out = {}
    for rel in manifest.content_files(CONTENT):
        st = os.stat(os.path.join(CONTENT, rel))
        out[rel] = (st.st_mtime_ns, st.st_ino)
    return out


def main(argv):
    kinds = argv or list(KINDS)
    table = dict(KINDS, **EXTRA)
    for k in kinds:
        if k not in table:
            sys.exit("unknown kind %r; kinds: %s" % (k, ", ".join(table)))
    for k, then in FOLLOW.items():
        if k in kinds and then not in kinds:
            kinds.insert(kinds.index(k) + 1, then)
    written = {}
    for k in kinds:
        mod, fn = table[k]
        print("== " + k, flush=True)
        before = snapshot()
        getattr(importlib.import_module("zolvagen." + mod), fn)()
        for rel, stamp in snapshot().items():
            if before.get(rel) == stamp or k in EXTRA:
                continue
            if rel in written:
                sys.exit("content/%s is written by both the %s and the %s kind" % (rel, written[rel], k))
            written[rel] = k
    ran = [k for k in kinds if k in KINDS]
    if ran:
        manifest.update(ROOT, set(ran), written)


if __name__ == "__main__":
    main(sys.argv[1:])
