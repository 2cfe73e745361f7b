#!/usr/bin/python3
"""Regenerates the game's content from content-src/ into content/.

    /usr/bin/python3 tools/content/generate.py            every kind
    /usr/bin/python3 tools/content/generate.py ui sfx     only these kinds

Kinds: data (the languages and palette tables), ui (GUI kit), art (drink and card pictures), hands (the player's hands), sfx, voice, music, fam (her clips and the title movie,
then anims), cutins (the house-rule flipbooks), opening (the opening movies), anims (the anims resource alone), sheets (contact sheets under build/, not content).
The generation tools come from scripts/content-setup.sh. The same sources give the same bytes."""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# kind -> (module, function); modules load only when their kind runs, so the cheap kinds need no
# image or sound libraries.
KINDS = {
    "data": ("data", "build"),
    "ui": ("ui", "build"),
    "art": ("art", "build"),
    "sfx": ("audio", "build_sfx"),
    "voice": ("audio", "build_voice"),
    "music": ("music", "build"),
    "fam": ("fam", "build_all"),
    "anims": ("anims", "build"),
    "hands": ("hands", "build"),
    "cutins": ("cutins", "build"),
    "opening": ("opening", "build"),
}
EXTRA = {"sheets": ("sheets", "build")}


def main(argv):
    kinds = argv or list(KINDS)
    table = dict(KINDS, **EXTRA)
    for k in kinds:
        if k not in table:
            sys.exit("unknown kind %r; kinds: %s" % (k, ", ".join(table)))
    for k in kinds:
        mod, fn = table[k]
        print("== " + k, flush=True)
        getattr(importlib.import_module("zolvagen." + mod), fn)()


if __name__ == "__main__":
    main(sys.argv[1:])
