"""Cut-in flipbooks: a burst with the icons of the house rules in force (bottle, rule scroll, card), drawn
with cairo into fb/<book>_<image>.png. The books themselves are listed in the anims resource."""
import json
import math
import os

import cairo

from .art import to_pil
from .common import INK_F as INK, PINK_F as PINK, CREAM_F as CREAM, GREEN_F as GREEN, CONTENT, SRC, save_png

WINE = (0.47, 0.04, 0.19)
PLUM = (0.18, 0.07, 0.16)
GOLD = (0.95, 0.78, 0.35)


def ink_fill(cr, col, w=8):
    cr.set_source_rgb(*INK)
    cr.set_line_width(w)
    cr.stroke_preserve()
    cr.set_source_rgb(*col)
    cr.fill()


def icon(cr, kind):
    """An icon about 260 units tall centred on the origin."""
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    if kind == "bottle":
        cr.move_to(-22, -130); cr.line_to(22, -130); cr.line_to(22, -70)
        cr.curve_to(70, -50, 70, -20, 70, 0); cr.line_to(70, 120); cr.curve_to(70, 134, 60, 140, 50, 140)
        cr.line_to(-50, 140); cr.curve_to(-60, 140, -70, 134, -70, 120); cr.line_to(-70, 0)
        cr.curve_to(-70, -20, -70, -50, -22, -70); cr.close_path()
        ink_fill(cr, (0.2, 0.45, 0.3))
        cr.rectangle(-60, 10, 120, 80)
        ink_fill(cr, CREAM, 5)
        cr.move_to(0, 26); cr.line_to(22, 50); cr.line_to(0, 74); cr.line_to(-22, 50); cr.close_path()
        cr.set_source_rgb(*PINK); cr.fill()
        cr.rectangle(-26, -150, 52, 26)
        ink_fill(cr, WINE, 5)
        cr.move_to(-50, -20); cr.line_to(-50, 100)
        cr.set_source_rgba(1, 1, 1, 0.7); cr.set_line_width(10); cr.stroke()
    elif kind == "scroll":
        cr.rectangle(-90, -120, 180, 230)
        ink_fill(cr, CREAM)
        for y in (-120, 110):
            cr.save(); cr.translate(0, y); cr.scale(1, 0.3)
            cr.arc(-100, 0, 30, 0, 2 * math.pi); cr.restore(); ink_fill(cr, (0.85, 0.75, 0.6), 5)
            cr.save(); cr.translate(0, y); cr.scale(1, 0.3)
            cr.arc(100, 0, 30, 0, 2 * math.pi); cr.restore(); ink_fill(cr, (0.85, 0.75, 0.6), 5)
            cr.rectangle(-100, y - 9, 200, 18); ink_fill(cr, (0.85, 0.75, 0.6), 5)
        for i in range(5):
            y = -80 + i * 32
            cr.move_to(-60, y); cr.line_to(60 - (30 if i == 4 else 0), y)
            cr.set_source_rgb(*INK); cr.set_line_width(6); cr.stroke()
        cr.arc(50, 80, 30, 0, 2 * math.pi)
        ink_fill(cr, PINK, 5)
        cr.move_to(50, 62); cr.line_to(64, 80); cr.line_to(50, 98); cr.line_to(36, 80); cr.close_path()
        cr.set_source_rgb(*CREAM); cr.fill()
    else:  # card
        cr.save(); cr.rotate(math.radians(-8))
        cr.rectangle(-90, -130, 180, 260)
        ink_fill(cr, CREAM)
        cr.rectangle(-72, -112, 144, 224)
        cr.set_source_rgb(*PLUM); cr.fill()
        cr.move_to(0, -70); cr.line_to(46, 0); cr.line_to(0, 70); cr.line_to(-46, 0); cr.close_path()
        ink_fill(cr, PINK, 5)
        cr.restore()


def burst(cr, w, h, k, spin):
    cx, cy = w / 2, h / 2
    rad = 300 * k
    for i in range(24):
        a0 = spin + i * 2 * math.pi / 24
        cr.move_to(cx, cy)
        cr.arc(cx, cy, rad, a0, a0 + math.pi / 24)
        cr.close_path()
        cr.set_source_rgb(*(WINE if i % 2 else PINK))
        cr.fill()
    cr.arc(cx, cy, rad * 0.62, 0, 2 * math.pi)
    ink_fill(cr, PLUM, 6)
    cr.arc(cx, cy, rad * 0.62 - 14, 0, 2 * math.pi)
    cr.set_source_rgb(*GOLD)
    cr.set_line_width(4)
    cr.stroke()


# Image i: the burst grows in (0-3), breathes (4, 5), flashes (6) and snaps shut (7).
STAGES = [(0.25, 0.3), (0.6, 0.7), (1.05, 1.1), (0.95, 0.98), (1.0, 1.0), (1.03, 1.04), (1.12, 1.15), (0.4, 0.2)]


def build():
    with open(os.path.join(SRC, "fam", "books.json"), encoding="utf-8") as f:
        recipe = json.load(f)["cutins"]
    w, h = recipe["w"], recipe["h"]
    for name, icons in recipe["books"].items():
        for i in range(recipe["images"]):
            kb, ki = STAGES[i]
            surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
            cr = cairo.Context(surf)
            burst(cr, w, h, min(kb, 0.9) * (h / 600), i * 0.04)
            n = len(icons)
            for j, ic in enumerate(icons):
                cr.save()
                # Pairs sit apart in proportion to their size, so they stay inside the burst as it grows and shuts.
                x = w / 2 + (j - (n - 1) / 2) * 170 * min(1.0, ki)
                cr.translate(x, h / 2 + 10)
                cr.rotate(math.radians((j - (n - 1) / 2) * 14))
                s = ki * (0.9 if n == 1 else 0.72)
                cr.scale(s, s)
                icon(cr, ic)
                cr.restore()
            if i == 6:
                cr.set_source_rgba(1, 1, 1, 0.35)
                cr.arc(w / 2, h / 2, 260, 0, 2 * math.pi)
                cr.fill()
            save_png(to_pil(surf), os.path.join(CONTENT, "fb", "%s_%d.png" % (name, i)))
