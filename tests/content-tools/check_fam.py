#!/usr/bin/python3
"""The Fam's clips and rows as the anims kind writes them: her state picks a clip with no gap in alcohol at any
level, the stages follow her drinking, and every clip meets her rest pose (or the clip it follows) where the game
chains it, so a swap never jumps."""

import json
import os
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
from zolvagen import anims, famrig  # noqa: E402

failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def row(rows, tag, alcohol, level, tenth):
    """The game's walk over the rows: the first that fits, else the first with the tag (flagged)."""
    first = None
    for r in rows:
        if r["tag"] != tag:
            continue
        first = first or r
        tens = r.get("tens", 0)
        if (r.get("minA", 0) <= alcohol <= r.get("maxA", 0) and r.get("minL", 0) <= level <= r.get("maxL", 0)
                and (tens == 0 or (tens == 2) == tenth)):
            return r, False
    return first, True


with open(os.path.join(ROOT, "content", "anims.json"), encoding="utf-8") as f:
    shipped = json.load(f)
with open(os.path.join(ROOT, "content-src", "fam", "clips.json"), encoding="utf-8") as f:
    src = json.load(f)
rows = shipped["rows"]
names = {a["name"] for a in shipped["anims"]}

# Every level and every drink count resolves by a row of its own, never by the fallback, and the stage (her
# idle phase) never goes back down as she drinks.
for tag in src["stages"]["tags"]:
    for level in range(1, 8):
        last = 0
        for alcohol in range(-3, 121):
            r, fell = row(rows, tag, alcohol, min(level, 5), False)
            expect(r is not None and not fell, "%s level %d alcohol %d: no row fits" % (tag, level, alcohol))
            if r is None:
                continue
            expect(r["anim"] in names, "%s row names no clip: %s" % (tag, r["anim"]))
            if tag == "Idle":
                expect(r["phase"] >= last, "Idle level %d alcohol %d: phase fell to %d" % (level, alcohol, r["phase"]))
                last = r["phase"]
        expect(tag != "Idle" or last == len(src["stages"]["from"]),
               "Idle level %d never reaches her last stage" % level)

# On every tenth round she idles in its own clip, but her stage (what the scripts read as her drunkenness)
# is the one she stands in on any other round.
for level in range(1, 8):
    for alcohol in range(-3, 121):
        tenth, fell = row(rows, "Idle", alcohol, min(level, 5), True)
        other, _ = row(rows, "Idle", alcohol, min(level, 5), False)
        expect(tenth is not None and not fell and tenth["tens"] == 2,
               "Idle level %d alcohol %d: no tenth-round row" % (level, alcohol))
        if tenth and other:
            expect(tenth["phase"] == other["phase"], "Idle level %d alcohol %d: tenth round in stage %d, else %d"
                   % (level, alcohol, tenth["phase"], other["phase"]))

# Where the stages start, from the lowest house limit of each level (18, 25, 36, 46, 52).
for tag, alcohol, level, tenth, want in [
    ("Idle", 0, 1, False, "Idle.Sober"),
    ("Idle", 6, 1, False, "Idle.Sober"),
    ("Idle", 7, 1, False, "Idle.Tipsy"),
    ("Idle", 11, 1, False, "Idle.Drunk.B"),
    ("Idle", 16, 1, False, "Idle.Limit"),
    ("Idle", 0, 2, False, "Idle.Sober.B"),
    ("Idle", 10, 2, False, "Idle.Tipsy.B"),
    ("Idle", 15, 2, False, "Idle.Drunk"),
    ("Idle", 90, 5, False, "Idle.Limit"),
    ("Idle", 40, 5, True, "Idle.Tenth"),
    ("Cheers", 0, 3, False, "Cheers.Sober"),
    ("Cheers", 13, 3, False, "Cheers.Tipsy"),
    ("Drink.Strong", 21, 3, False, "Drink.Strong.Sober"),
    ("Drink.Strong", 22, 3, False, "Drink.Strong.Drunk"),
    ("Talk", 0, 1, False, "Talk.A"),
    ("Talk", 40, 4, False, "Talk.Drunk"),
    ("Suggest", 0, 1, False, "Suggest.Card"),
    ("Suggest", 0, 2, False, "Suggest.Lean"),
    ("Win.A", 30, 3, False, "Win.A.Drunk"),
    ("Result.Strong", 5, 3, False, "Result.Strong.Sober"),
]:
    r, _ = row(rows, tag, alcohol, level, tenth)
    got = r["anim"] if r else None
    expect(got == want, "%s at alcohol %d, level %d%s: %s, not %s" % (
        tag, alcohol, level, " (tenth round)" if tenth else "", got, want))

# The stage rows of a small table: the boundary drink belongs to the stage it starts.
small = anims.stage_rows({"famMax": [10], "from": [0.5], "tags": {"T": [["a"], ["b"]]}})
for alcohol, want in [(-1, "a"), (4, "a"), (5, "b"), (400, "b")]:
    r, fell = row(small, "T", alcohol, 1, False)
    expect(r and not fell and r["anim"] == want, "small table, alcohol %d: %s" % (alcohol, r and r["anim"]))

# Chaining: loops close on their first frame; one-shots start and end at her rest (the idle's first frame),
# except where 'from' says which clip's last frame they start from. Blush and the glass's fill carry what she
# drank; the cards of the shuffle are in her hand for the whole clip.
POSE = ["x", "y", "lean", "tilt", "nod", "look", "rx", "ry", "lx", "ly", "zoom", "rhold", "eyes", "smile", "mouth",
        "brow", "wink", "card", "tip"]
clips = src["clips"]
rest = famrig.pose_at(clips["Idle.Sober"], 0)
followed = {f for c in clips.values() for f in c.get("from", [])}


def differ(a, b):
    return [k for k in POSE if abs(a[k] - b[k]) > 1e-6]


for name, clip in sorted(clips.items()):
    if clip.get("backdrop"):
        continue
    first, last = famrig.pose_at(clip, 0), famrig.pose_at(clip, clip["dur"])
    if clip.get("loop"):
        expect(not differ(first, last), "%s: the loop does not close: %s" % (name, differ(first, last)))
        if name != "DA_FamAnim_Idle_A_02":  # her seat in the search is a pose of its own
            expect(not differ(first, rest), "%s: the idle starts off her rest: %s" % (name, differ(first, rest)))
        continue
    starts = [famrig.pose_at(clips[f], clips[f]["dur"]) for f in clip.get("from", [])] or [rest]
    for s in starts:
        expect(not differ(first, s), "%s: starts off the frame before it: %s" % (name, differ(first, s)))
    if name not in followed:
        expect(not differ(last, rest), "%s: ends off her rest: %s" % (name, differ(last, rest)))

# A talking clip has a mouth track with a top edge for each of its frames, and its head never sways so far
# sideways that her drawn mouth shows beside the mouth image (the track has one x for the whole clip).
mouths = {m["movie"]: m for m in shipped["mouths"]}
for name, clip in sorted(clips.items()):
    if not clip.get("talks"):
        continue
    m = mouths.get(clip["movie"])
    frames = int(round(clip["dur"] * famrig.FPS))
    expect(m is not None and len(m["small"]["ys"]) == frames, "%s: no mouth track of %d frames" % (name, frames))
    if m is None:
        continue
    centre = m["small"]["x"] + m["small"]["w"] / 2
    worst = max(abs(famrig.mouth_at(famrig.pose_at(clip, f / famrig.FPS))[0] - centre) for f in range(frames))
    expect(worst <= famrig.MOUTH_SLACK, "%s: her mouth sways %.1f px off its track" % (name, worst))

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
