"""The keyed cutscenes (content-src/movies/cutscenes.json): the Fam from her clip rig on the green key, with
hearts that leave her lips and drift towards the player, growing as they come, until they burst into small ones.
Encoded exactly as her clips, so the key and the look match them."""
import json
import math
import os

from .common import PINK_F as PINK, CREAM_F as CREAM, INK_F as INK, SRC
from .fam import draw_fam, encode_clip, fill_path
from .famrig import H, W, mouth_at, pose_at

# Little hearts a burst scatters into, and how long they fly.
SPARKS = 7
BURST = 0.4


def heart_path(cr, x, y, size, tilt=0.0):
    """A heart size pixels high, centred on (x, y)."""
    cr.save()
    cr.translate(x, y)
    cr.rotate(math.radians(tilt))
    cr.scale(size / 100.0, size / 100.0)
    cr.move_to(0, 44)
    cr.curve_to(-20, 28, -56, 6, -56, -20)
    cr.curve_to(-56, -42, -36, -52, -24, -52)
    cr.curve_to(-12, -52, -4, -44, 0, -34)
    cr.curve_to(4, -44, 12, -52, 24, -52)
    cr.curve_to(36, -52, 56, -42, 56, -20)
    cr.curve_to(56, 6, 20, 28, 0, 44)
    cr.close_path()
    cr.restore()


def draw_heart(cr, x, y, size, tilt=0.0):
    # Opaque only: a see-through heart would take on the key's green.
    heart_path(cr, x, y, size, tilt)
    fill_path(cr, PINK, INK, max(2.0, size * 0.05))
    if size > 30:
        cr.save()
        cr.translate(x - size * 0.2, y - size * 0.24)
        cr.rotate(math.radians(tilt - 30))
        cr.scale(size * 0.09, size * 0.05)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        cr.set_source_rgb(*CREAM)
        cr.fill()


def ease_in(u):
    return u * u


def hearts_at(movie, t):
    """Every heart drawn at time t: (x, y, size, tilt), the big ones first."""
    out, sparks = [], []
    for h in movie.get("hearts", []):
        t0, t1 = h["t0"], h["t1"]
        if t0 <= t < t1:
            u = (t - t0) / (t1 - t0)
            sx, sy = mouth_at(pose_at(movie, t0))
            # Coming towards the player: slow at first, then fast and large.
            k = ease_in(u)
            x = sx + (h["x"] - sx) * k + h["wobble"] * math.sin(2 * math.pi * 1.5 * u) * (1 - u)
            y = sy + (h["y"] - sy) * k - 30 * math.sin(math.pi * u)
            out.append((x, y, 18 + (h["size"] - 18) * k, 10 * math.sin(2 * math.pi * u)))
        elif t1 <= t < t1 + BURST:
            u = (t - t1) / BURST
            for i in range(SPARKS):
                a = 2 * math.pi * (i + 0.5) / SPARKS
                reach = h["size"] * (0.35 + 0.55 * math.sqrt(u))
                size = h["size"] * 0.22 * (1 - u)
                if size > 2:
                    sparks.append((h["x"] + reach * math.cos(a), h["y"] + reach * math.sin(a) + 40 * u * u, size,
                                   math.degrees(a) * 0.2))
    return out + sparks


def draw_frame(cr, seat, movie, t, pose):
    """Her clip frame as the screen shows it: at view 0 where the seated camera shows her quad on the bar, cut
    off at the table's far edge; at view 1 the whole frame, in front of the table. Hearts fly in front of all."""
    v = max(0.0, min(1.0, pose.get("view", 1.0)))
    s = seat["scale"] + (1 - seat["scale"]) * v
    cr.save()
    cr.rectangle(0, 0, W, seat["table"] + (H - seat["table"]) * v)
    cr.clip()
    cr.translate(seat["x"] * (1 - v), seat["y"] * (1 - v))
    cr.scale(s, s)
    draw_fam(cr, pose, t)
    cr.restore()
    for x, y, size, tilt in hearts_at(movie, t):
        draw_heart(cr, x, y, size, tilt)


def build():
    with open(os.path.join(SRC, "movies", "cutscenes.json"), encoding="utf-8") as f:
        src = json.load(f)
    for name, movie in sorted(src["movies"].items()):
        def draw(cr, t, pose, movie=movie):
            draw_frame(cr, src["seat"], movie, t, pose)
        encode_clip(name, movie, False, draw)
