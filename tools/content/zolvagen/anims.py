"""The "anims" resource: one animation per clip of content-src/fam/clips.json, the rows that pick her clips by
alcohol, level and round, her mouth tracks, the flipbooks and the staff rolls.
Needs nothing but the standard library, so CI can rebuild and compare it."""
import json
import math
import os

from . import famrig
from .famrig import MOUTH_H, MOUTH_W

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def mouth_track(clip):
    """Where her mouth is in every frame of a clip, so the mouth images follow her head."""
    frames = int(round(clip["dur"] * famrig.FPS))
    pts = [famrig.mouth_at(famrig.pose_at(clip, f / famrig.FPS)) for f in range(frames)]
    x = round(sum(p[0] for p in pts) / len(pts) - MOUTH_W / 2, 1)
    ys = [round(p[1] - MOUTH_H / 2, 1) for p in pts]
    # Alternate the two mouth shapes every few frames so a long vowel does not freeze.
    variant = [0] * 4 + [1] * 4
    shape = {"x": x, "w": MOUTH_W, "h": MOUTH_H, "ys": ys, "variant": variant}
    return {"movie": clip["movie"], "width": famrig.W, "height": famrig.H,
            "small": dict(shape, tex=["fam_small_a", "fam_small_o"]),
            "large": dict(shape, tex=["fam_large_a", "fam_large_o"])}


def stage_rows(stages):
    """Rows per level and drunkenness stage: Row() walks them in order, so within a level the stages part the
    alcohol range without gaps (alcohol below 0 or past every limit still lands in the first or last). The
    rows of 'tenth' come first: they answer their tag on every tenth round, each with the stage it stands in,
    so her drunkenness still reads right on those rounds."""
    rows = []

    def per_level(tag, clips_of, tens):
        for li, top in enumerate(stages["famMax"]):
            level = li + 1
            starts = [math.ceil(f * top) for f in stages["from"]]
            for s in range(len(stages["from"]) + 1):
                clips = clips_of(s)
                lo = -1000.0 if s == 0 else float(starts[s - 1])
                hi = 1000.0 if s == len(stages["from"]) else float(starts[s] - 1)
                rows.append({"tag": tag, "anim": clips[li % len(clips)], "minA": lo, "maxA": hi,
                             "minL": float(level), "maxL": 100.0 if level == len(stages["famMax"]) else float(level),
                             "tens": tens, "phase": s if tag == "Idle" else 0})

    for tag, anim in stages.get("tenth", {}).items():
        per_level(tag, lambda s: [anim], 2)
    for tag, per_stage in stages["tags"].items():
        if len(per_stage) != len(stages["from"]) + 1:
            raise ValueError(f"stages: {tag} needs one clip list per stage ({len(stages['from']) + 1})")
        per_level(tag, lambda s: per_stage[s], 0)
    return rows


def build():
    with open(os.path.join(ROOT, "content-src", "fam", "clips.json"), encoding="utf-8") as f:
        src = json.load(f)
    anims = []
    for name, clip in sorted(src["clips"].items()):
        if clip.get("backdrop"):
            continue  # the title movie is played by name, not as one of her animations
        anims.append({"name": name, "movie": clip["movie"], "script": clip.get("script", ""),
                      "loop": bool(clip.get("loop", False))})
    mouths = []
    for name, clip in sorted(src["clips"].items()):
        if clip.get("talks"):
            mouths.append(mouth_track(clip))
    with open(os.path.join(ROOT, "content-src", "fam", "books.json"), encoding="utf-8") as f:
        cut = json.load(f)["cutins"]
    books = [{"name": name, "key": "", "fps": cut["fps"], "w": cut["w"], "h": cut["h"], "frames": cut["frames"]}
             for name in cut["books"]]
    rows = src.get("rows", []) + (stage_rows(src["stages"]) if "stages" in src else [])
    with open(os.path.join(ROOT, "content-src", "movies", "endings.json"), encoding="utf-8") as f:
        rolls = [{"name": name, "lines": lines} for name, lines in json.load(f)["rolls"].items()]
    res = {"anims": anims, "rows": rows, "books": books, "rolls": rolls, "mouths": mouths}
    with open(os.path.join(ROOT, "content", "anims.json"), "w", encoding="utf-8") as f:
        json.dump(res, f, indent=1)
        f.write("\n")
