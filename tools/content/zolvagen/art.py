"""Drink pictures (drink<id>) and trick card pictures (card<id>_<rank>), drawn with cairo.

The drink ids come from content/rules.json when it is there, joined with the looks of content-src/art/drinks.json,
so adding a drink to the rules and running this again gives it a picture."""
import json
import math
import os

import cairo
import numpy as np
from PIL import Image

from .common import INK_F as INK, CREAM_F as CREAM, PINK_F as PINK, GREEN_F as GREEN, CONTENT, SRC, rng, save_png

PLUM = (0.18, 0.07, 0.16)
WINE = (0.47, 0.04, 0.19)
BRASS = (0.77, 0.59, 0.28)
GOLD = (0.95, 0.78, 0.35)


def to_pil(surf):
    w, h = surf.get_width(), surf.get_height()
    surf.flush()
    arr = np.frombuffer(bytes(surf.get_data()), np.uint8).reshape(h, surf.get_stride() // 4, 4)[:, :w]
    # Cairo keeps premultiplied BGRA; PNG wants straight RGBA.
    a = arr[:, :, 3:4].astype(np.float32)
    rgb = np.where(a > 0, arr[:, :, [2, 1, 0]].astype(np.float32) * 255.0 / np.maximum(a, 1), 0)
    out = np.concatenate([np.clip(rgb + 0.5, 0, 255).astype(np.uint8), arr[:, :, 3:4]], axis=2)
    return Image.fromarray(out, "RGBA")


def c255(c, a=1.0):
    return (c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, a)


def ink_fill(cr, rgba_, width=5.0, outline=INK):
    cr.set_source_rgb(*outline)
    cr.set_line_width(width)
    cr.stroke_preserve()
    cr.set_source_rgba(*rgba_)
    cr.fill()


def glass_outline(cr, kind, w, h):
    """Path of the glass body (the part that holds liquid), returns (top y, bottom y, stem)."""
    cx = w / 2
    if kind == "tumbler":
        t, b = h * 0.42, h * 0.95
        cr.move_to(cx - 80, t); cr.line_to(cx + 80, t); cr.line_to(cx + 68, b); cr.line_to(cx - 68, b); cr.close_path()
    elif kind == "highball":
        t, b = h * 0.25, h * 0.96
        cr.move_to(cx - 64, t); cr.line_to(cx + 64, t); cr.line_to(cx + 58, b); cr.line_to(cx - 58, b); cr.close_path()
    elif kind == "shot":
        t, b = h * 0.56, h * 0.95
        cr.move_to(cx - 62, t); cr.line_to(cx + 62, t); cr.line_to(cx + 46, b); cr.line_to(cx - 46, b); cr.close_path()
    elif kind == "mug":
        t, b = h * 0.3, h * 0.95
        cr.move_to(cx - 74, t); cr.line_to(cx + 58, t); cr.line_to(cx + 58, b); cr.line_to(cx - 74, b); cr.close_path()
    elif kind == "coupe":
        t, b = h * 0.38, h * 0.56
        cr.move_to(cx - 96, t); cr.line_to(cx + 96, t)
        cr.curve_to(cx + 90, b, cx + 30, b + 10, cx, b + 10)
        cr.curve_to(cx - 30, b + 10, cx - 90, b, cx - 96, t)
        cr.close_path()
        b = b + 10
    elif kind == "wine":
        t, b = h * 0.24, h * 0.6
        cr.move_to(cx - 66, t); cr.line_to(cx + 66, t)
        cr.curve_to(cx + 86, b - 50, cx + 60, b, cx, b)
        cr.curve_to(cx - 60, b, cx - 86, b - 50, cx - 66, t)
        cr.close_path()
    elif kind == "flute":
        t, b = h * 0.17, h * 0.66
        cr.move_to(cx - 40, t); cr.line_to(cx + 40, t)
        cr.curve_to(cx + 44, b - 60, cx + 26, b, cx, b)
        cr.curve_to(cx - 26, b, cx - 44, b - 60, cx - 40, t)
        cr.close_path()
    else:  # goblet
        t, b = h * 0.3, h * 0.62
        cr.move_to(cx - 84, t); cr.line_to(cx + 84, t)
        cr.curve_to(cx + 84, b - 20, cx + 50, b, cx, b)
        cr.curve_to(cx - 50, b, cx - 84, b - 20, cx - 84, t)
        cr.close_path()
    return t, b


def stem(cr, kind, w, h, b):
    cx = w / 2
    if kind in ("coupe", "wine", "flute", "goblet"):
        cr.rectangle(cx - 7, b - 4, 14, h * 0.95 - b - 10)
        ink_fill(cr, (0.88, 0.9, 0.94, 1), 4)
        cr.save()
        cr.translate(cx, h * 0.95)
        cr.scale(1, 0.22)
        cr.arc(0, 0, 62 if kind != "goblet" else 70, 0, 2 * math.pi)
        cr.restore()
        ink_fill(cr, (0.88, 0.9, 0.94, 1), 4)
        if kind == "goblet":
            cr.arc(cx, b + 30, 14, 0, 2 * math.pi)
            ink_fill(cr, (*BRASS, 1), 3)


def draw_drink(did, look, w, h):
    r = rng("drink%d" % did)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    kind = look["glass"]
    liquid = look["liquid"]
    # Soft warm glow behind the glass: the candle light of the bar.
    g = cairo.RadialGradient(w / 2, h * 0.6, 10, w / 2, h * 0.6, w * 0.7)
    g.add_color_stop_rgba(0, 1.0, 0.7, 0.35, 0.28)
    g.add_color_stop_rgba(1, 1.0, 0.7, 0.35, 0.0)
    cr.set_source(g)
    cr.paint()
    t, b = glass_outline(cr, kind, w, h)
    cr.new_path()
    stem(cr, kind, w, h, b)
    # Liquid clipped to the body.
    level = t + (b - t) * (0.12 if kind not in ("coupe", "shot") else 0.08)
    t, b = glass_outline(cr, kind, w, h)
    cr.save()
    cr.clip()
    cr.set_source_rgba(0.85, 0.9, 0.96, 0.35)
    cr.paint()
    lg = cairo.LinearGradient(0, level, 0, b)
    lc = c255(liquid)
    lg.add_color_stop_rgba(0, min(1, lc[0] * 1.15 + 0.05), min(1, lc[1] * 1.15 + 0.05), min(1, lc[2] * 1.15 + 0.05), 0.95)
    lg.add_color_stop_rgba(1, lc[0] * 0.6, lc[1] * 0.6, lc[2] * 0.6, 0.98)
    cr.rectangle(0, level, w, h)
    cr.set_source(lg)
    cr.fill()
    # Ice cubes.
    for i in range(look.get("ice", 0)):
        x = w / 2 + (i - (look.get("ice", 0) - 1) / 2) * 44 + r.uniform(-6, 6)
        y = level + 14 + r.uniform(0, 40) + (i % 2) * 26
        cr.save()
        cr.translate(x, y)
        cr.rotate(r.uniform(-0.5, 0.5))
        cr.rectangle(-20, -20, 40, 40)
        cr.set_source_rgba(1, 1, 1, 0.45)
        cr.fill_preserve()
        cr.set_source_rgba(1, 1, 1, 0.8)
        cr.set_line_width(2.5)
        cr.stroke()
        cr.restore()
    if look.get("bubbles"):
        for _ in range(14):
            x, y = r.uniform(w / 2 - 50, w / 2 + 50), r.uniform(level + 10, b - 10)
            cr.arc(x, y, r.uniform(2, 5), 0, 2 * math.pi)
            cr.set_source_rgba(1, 1, 1, 0.7)
            cr.set_line_width(1.8)
            cr.stroke()
    if look.get("foam"):
        cr.rectangle(0, level - 6, w, 34)
        cr.set_source_rgba(1, 0.97, 0.9, 1)
        cr.fill()
        for i in range(6):
            cr.arc(w / 2 - 70 + i * 28, level - 2, 16, 0, 2 * math.pi)
            cr.fill()
    cr.restore()
    t, b = glass_outline(cr, kind, w, h)
    cr.set_source_rgb(*INK)
    cr.set_line_width(5)
    cr.stroke()
    # Highlight down the left of the glass.
    cr.move_to(w / 2 - (58 if kind not in ("flute",) else 28), t + 14)
    cr.line_to(w / 2 - (50 if kind not in ("flute",) else 24), min(b - 20, t + (b - t) * 0.7))
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.set_line_width(6)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.stroke()
    if kind == "mug":
        cr.move_to(w / 2 + 58, t + 40)
        cr.curve_to(w / 2 + 110, t + 40, w / 2 + 110, b - 50, w / 2 + 58, b - 50)
        cr.set_source_rgb(*INK)
        cr.set_line_width(16)
        cr.stroke_preserve()
        cr.set_source_rgba(0.9, 0.92, 0.96, 1)
        cr.set_line_width(9)
        cr.stroke()
    garnish(cr, look.get("garnish", "none"), w, t, r)
    return to_pil(surf)


def garnish(cr, kind, w, t, r):
    cx = w / 2
    if kind == "lime":
        cr.arc(cx + 56, t, 30, 0, 2 * math.pi)
        ink_fill(cr, (0.55, 0.85, 0.25, 1), 4)
        cr.arc(cx + 56, t, 20, 0, 2 * math.pi)
        cr.set_source_rgb(0.85, 0.97, 0.6)
        cr.fill()
        for k in range(6):
            a = k * math.pi / 3
            cr.move_to(cx + 56, t)
            cr.line_to(cx + 56 + 20 * math.cos(a), t + 20 * math.sin(a))
        cr.set_source_rgb(0.55, 0.85, 0.25)
        cr.set_line_width(2.5)
        cr.stroke()
    elif kind == "cherry":
        cr.move_to(cx + 20, t - 10)
        cr.curve_to(cx + 28, t - 46, cx + 44, t - 62, cx + 54, t - 70)
        cr.set_source_rgb(*INK)
        cr.set_line_width(4)
        cr.stroke()
        cr.arc(cx + 18, t - 4, 18, 0, 2 * math.pi)
        ink_fill(cr, (0.85, 0.02, 0.2, 1), 4)
        cr.arc(cx + 12, t - 10, 5, 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, 0.8)
        cr.fill()
    elif kind == "olive":
        cr.move_to(cx - 60, t - 70)
        cr.line_to(cx + 20, t + 40)
        cr.set_source_rgb(*BRASS)
        cr.set_line_width(4)
        cr.stroke()
        cr.save()
        cr.translate(cx - 14, t - 8)
        cr.scale(1.3, 1)
        cr.arc(0, 0, 15, 0, 2 * math.pi)
        cr.restore()
        ink_fill(cr, (0.45, 0.6, 0.2, 1), 4)
        cr.arc(cx - 8, t - 8, 5, 0, 2 * math.pi)
        cr.set_source_rgb(0.9, 0.2, 0.2)
        cr.fill()
    elif kind == "mint":
        for k, a in enumerate((-0.6, 0.0, 0.6)):
            cr.save()
            cr.translate(cx + 30, t - 4)
            cr.rotate(a)
            cr.move_to(0, 0)
            cr.curve_to(-18, -20, -10, -50, 0, -56)
            cr.curve_to(10, -50, 18, -20, 0, 0)
            cr.restore()
            ink_fill(cr, (0.25, 0.7, 0.35, 1), 3)
    elif kind == "flame":
        for sc, col in ((1.0, (1.0, 0.45, 0.1, 1)), (0.6, (1.0, 0.85, 0.3, 1))):
            cr.save()
            cr.translate(cx, t - 2)
            cr.scale(sc, sc)
            cr.move_to(-30, 0)
            cr.curve_to(-40, -40, -6, -50, -4, -96)
            cr.curve_to(20, -60, 40, -40, 30, 0)
            cr.close_path()
            cr.restore()
            ink_fill(cr, col, 3 if sc == 1.0 else 0.1, INK if sc == 1.0 else col[:3])
    elif kind == "skull":
        cr.arc(cx, t - 44, 30, 0, 2 * math.pi)
        ink_fill(cr, (*CREAM, 1), 4)
        cr.rectangle(cx - 16, t - 24, 32, 20)
        ink_fill(cr, (*CREAM, 1), 4)
        for sx in (-1, 1):
            cr.arc(cx + sx * 11, t - 46, 8, 0, 2 * math.pi)
            cr.set_source_rgb(*INK)
            cr.fill()
        cr.move_to(cx - 4, t - 30); cr.line_to(cx, t - 38); cr.line_to(cx + 4, t - 30); cr.close_path()
        cr.fill()
    elif kind == "star":
        pts = []
        for i in range(10):
            rad = 30 if i % 2 == 0 else 12
            a = -math.pi / 2 + i * math.pi / 5
            pts.append((cx + 44 + rad * math.cos(a), t - 30 + rad * math.sin(a)))
        cr.move_to(*pts[0])
        for q in pts[1:]:
            cr.line_to(*q)
        cr.close_path()
        ink_fill(cr, (*GOLD, 1), 3.5)
    elif kind == "umbrella":
        cr.move_to(cx + 10, t + 30)
        cr.line_to(cx + 34, t - 44)
        cr.set_source_rgb(*INK)
        cr.set_line_width(4)
        cr.stroke()
        cr.save()
        cr.translate(cx + 36, t - 46)
        cr.rotate(0.3)
        cr.move_to(-56, 0)
        cr.curve_to(-50, -40, 50, -40, 56, 0)
        cr.close_path()
        cr.restore()
        ink_fill(cr, (*PINK, 1), 3.5)


def rules():
    path = os.path.join(CONTENT, "rules.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def drink_ids():
    """Drink id -> alcohol: every drink of the rules, and every look authored ahead of the rules."""
    with open(os.path.join(SRC, "art", "drinks.json"), encoding="utf-8") as f:
        looks = {int(k): v for k, v in json.load(f).items() if not k.startswith("//")}
    ids = {d["id"]: d.get("alcohol", 0) for d in rules().get("drinks", [])}
    for k in looks:
        ids.setdefault(k, looks[k].get("alcohol", 5))
    return ids, looks


def build_drinks():
    ids, looks = drink_ids()
    glasses = ["tumbler", "highball", "coupe", "shot", "wine", "flute", "goblet"]
    for did, alcohol in sorted(ids.items()):
        look = looks.get(did)
        if look is None:
            r = rng("look%d" % did)
            look = {"glass": glasses[did % len(glasses)], "liquid": [int(v) for v in r.integers(40, 255, 3)],
                    "garnish": "none"}
        # Strong drinks stand taller on the table (240 units against 190).
        h = 480 if alcohol > 4 else 380
        save_png(draw_drink(did, look, 208, h), os.path.join(CONTENT, "drink%d.png" % did))


RANK_FRAME = [CREAM, GREEN, PINK, GOLD]


def emblem(cr, kind, cx, cy, tint, r):
    col = (tint[0] / 255.0, tint[1] / 255.0, tint[2] / 255.0, 1)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    if kind == "flame":
        # A struck match with its flame.
        cr.move_to(cx - 60, cy + 110); cr.line_to(cx + 10, cy - 10)
        cr.set_source_rgb(*INK); cr.set_line_width(20); cr.stroke_preserve()
        cr.set_source_rgb(0.85, 0.7, 0.45); cr.set_line_width(12); cr.stroke()
        for sc, c in ((1.0, col), (0.55, (1, 0.9, 0.4, 1))):
            cr.save(); cr.translate(cx + 14, cy - 10); cr.scale(sc, sc)
            cr.move_to(-40, 0); cr.curve_to(-60, -60, -10, -80, -4, -140)
            cr.curve_to(30, -90, 60, -60, 40, 0); cr.curve_to(20, 30, -20, 30, -40, 0)
            cr.restore(); ink_fill(cr, c, 5 if sc == 1 else 0.1, INK if sc == 1 else c[:3])
    elif kind == "hands":
        for s in (-1, 1):
            cr.save(); cr.translate(cx + s * 50, cy + 20); cr.scale(s, 1)
            cr.rectangle(-36, -20, 60, 90)
            for i in range(4):
                cr.rectangle(-36 + i * 15, -80 + abs(i - 1.5) * 8, 13, 70)
            cr.restore()
            ink_fill(cr, col, 5)
            cr.save(); cr.translate(cx + s * 50, cy + 20); cr.scale(s, 1)
            cr.move_to(24, 30); cr.line_to(48, -4); cr.set_source_rgb(*INK); cr.set_line_width(16); cr.stroke_preserve()
            cr.set_source_rgba(*col); cr.set_line_width(9); cr.stroke()
            cr.restore()
    elif kind == "ice":
        cr.save(); cr.translate(cx - 10, cy + 40); cr.rotate(0.2)
        cr.rectangle(-60, -60, 120, 120); cr.restore(); ink_fill(cr, (0.8, 0.93, 1, 1), 5)
        cr.move_to(cx + 90, cy - 120); cr.line_to(cx + 20, cy + 10)
        cr.set_source_rgb(*INK); cr.set_line_width(12); cr.stroke_preserve()
        cr.set_source_rgb(0.85, 0.88, 0.92); cr.set_line_width(6); cr.stroke()
        cr.move_to(cx + 90, cy - 120); cr.line_to(cx + 120, cy - 160)
        cr.set_source_rgb(*INK); cr.set_line_width(26); cr.stroke_preserve()
        cr.set_source_rgb(*WINE); cr.set_line_width(18); cr.stroke()
    elif kind == "demon":
        cr.arc(cx, cy + 10, 70, 0, 2 * math.pi); ink_fill(cr, col, 5)
        for s in (-1, 1):
            cr.move_to(cx + s * 40, cy - 40); cr.curve_to(cx + s * 70, cy - 80, cx + s * 80, cy - 110, cx + s * 60, cy - 140)
            cr.curve_to(cx + s * 50, cy - 100, cx + s * 30, cy - 80, cx + s * 10, cy - 56); cr.close_path()
            ink_fill(cr, (*CREAM, 1), 5)
            cr.move_to(cx + s * 46, cy); cr.line_to(cx + s * 16, cy + 8)
            cr.set_source_rgb(1, 0.9, 0.3); cr.set_line_width(8); cr.stroke()
        cr.move_to(cx - 30, cy + 40); cr.curve_to(cx - 10, cy + 54, cx + 10, cy + 54, cx + 30, cy + 40)
        cr.set_source_rgb(*INK); cr.set_line_width(6); cr.stroke()
        # Lightning below.
        cr.move_to(cx + 20, cy + 70); cr.line_to(cx - 10, cy + 120); cr.line_to(cx + 14, cy + 120); cr.line_to(cx - 20, cy + 170)
        cr.set_source_rgb(*INK); cr.set_line_width(14); cr.stroke_preserve()
        cr.set_source_rgb(1, 0.9, 0.3); cr.set_line_width(7); cr.stroke()
    elif kind == "bell":
        cr.move_to(cx - 80, cy + 70); cr.curve_to(cx - 70, cy + 20, cx - 60, cy - 90, cx, cy - 90)
        cr.curve_to(cx + 60, cy - 90, cx + 70, cy + 20, cx + 80, cy + 70); cr.close_path(); ink_fill(cr, col, 5)
        cr.arc(cx, cy + 84, 20, 0, 2 * math.pi); ink_fill(cr, (*BRASS, 1), 5)
        cr.arc(cx, cy - 100, 14, 0, 2 * math.pi); cr.set_source_rgb(*INK); cr.set_line_width(6); cr.stroke()
        for s in (-1, 1):
            for k in range(3):
                rr = 100 + k * 18
                cr.arc(cx, cy, rr, (-0.35 if s > 0 else math.pi - 0.35), (0.35 if s > 0 else math.pi + 0.35))
                cr.new_sub_path()
            cr.set_source_rgb(*CREAM); cr.set_line_width(4); cr.stroke()
    elif kind == "hammer":
        cr.save(); cr.translate(cx, cy); cr.rotate(-0.6)
        cr.rectangle(-10, -40, 20, 170); ink_fill(cr, (0.6, 0.36, 0.18, 1), 5)
        cr.rectangle(-70, -80, 140, 50); ink_fill(cr, col, 5)
        cr.restore()
        for k in range(6):
            a = -0.3 + k * 0.5
            cr.move_to(cx + 60 + 20 * math.cos(a), cy + 80 + 20 * math.sin(a))
            cr.line_to(cx + 60 + 50 * math.cos(a), cy + 80 + 50 * math.sin(a))
        cr.set_source_rgb(*CREAM); cr.set_line_width(5); cr.stroke()
    elif kind == "potion":
        cr.move_to(cx - 20, cy - 90); cr.line_to(cx + 20, cy - 90); cr.line_to(cx + 20, cy - 30)
        cr.curve_to(cx + 80, cy - 10, cx + 80, cy + 100, cx, cy + 100)
        cr.curve_to(cx - 80, cy + 100, cx - 80, cy - 10, cx - 20, cy - 30); cr.close_path()
        ink_fill(cr, (0.85, 0.9, 0.96, 1), 5)
        cr.move_to(cx - 66, cy + 30); cr.curve_to(cx - 64, cy + 90, cx + 64, cy + 90, cx + 66, cy + 30); cr.close_path()
        cr.set_source_rgba(*col); cr.fill()
        cr.rectangle(cx - 26, cy - 116, 52, 30); ink_fill(cr, (0.6, 0.36, 0.18, 1), 5)
        for _ in range(5):
            x, y = cx + r.uniform(-40, 40), cy + r.uniform(40, 80)
            cr.arc(x, y, r.uniform(4, 8), 0, 2 * math.pi); cr.set_source_rgb(*CREAM); cr.set_line_width(3); cr.stroke()
    elif kind == "coin":
        cr.arc(cx, cy, 90, 0, 2 * math.pi); ink_fill(cr, col, 6)
        cr.arc(cx, cy, 70, math.pi / 2, 3 * math.pi / 2); cr.close_path(); cr.set_source_rgb(*CREAM); cr.fill()
        cr.arc(cx, cy, 70, -math.pi / 2, math.pi / 2); cr.close_path(); cr.set_source_rgb(*WINE); cr.fill()
        # A wing on the light half, a horn on the dark.
        cr.move_to(cx - 10, cy - 20); cr.curve_to(cx - 50, cy - 60, cx - 70, cy - 10, cx - 60, cy + 20)
        cr.curve_to(cx - 40, cy + 10, cx - 20, cy + 10, cx - 10, cy - 20); ink_fill(cr, (1, 1, 1, 1), 3)
        cr.move_to(cx + 14, cy + 30); cr.curve_to(cx + 30, cy - 10, cx + 50, cy - 30, cx + 40, cy - 60)
        cr.curve_to(cx + 60, cy - 30, cx + 50, cy + 10, cx + 30, cy + 36); cr.close_path(); ink_fill(cr, (*PINK, 1), 3)
    elif kind == "lips":
        cr.move_to(cx - 100, cy); cr.curve_to(cx - 60, cy - 60, cx - 20, cy - 50, cx, cy - 30)
        cr.curve_to(cx + 20, cy - 50, cx + 60, cy - 60, cx + 100, cy)
        cr.curve_to(cx + 60, cy + 70, cx - 60, cy + 70, cx - 100, cy); cr.close_path(); ink_fill(cr, col, 6)
        cr.move_to(cx - 96, cy); cr.curve_to(cx - 40, cy + 14, cx + 40, cy + 14, cx + 96, cy)
        cr.set_source_rgb(*INK); cr.set_line_width(5); cr.stroke()
        for s in (-1, 1):
            cr.save(); cr.translate(cx + s * 70, cy - 100); cr.scale(0.5, 0.5)
            cr.move_to(0, 30); cr.curve_to(-60, -10, -30, -60, 0, -30); cr.curve_to(30, -60, 60, -10, 0, 30)
            cr.restore(); ink_fill(cr, (*PINK, 1), 3)
    elif kind == "shot":
        cr.move_to(cx - 56, cy - 40); cr.line_to(cx + 56, cy - 40); cr.line_to(cx + 42, cy + 90); cr.line_to(cx - 42, cy + 90)
        cr.close_path(); ink_fill(cr, (0.85, 0.9, 0.96, 1), 5)
        cr.move_to(cx - 50, cy - 10); cr.line_to(cx + 50, cy - 10); cr.line_to(cx + 40, cy + 84); cr.line_to(cx - 40, cy + 84)
        cr.close_path(); cr.set_source_rgb(0.93, 0.5, 0.16); cr.fill()
        cr.arc(cx, cy - 80, 64, math.radians(200), math.radians(500))
        cr.set_source_rgb(*INK); cr.set_line_width(14); cr.stroke_preserve()
        cr.set_source_rgb(*GREEN); cr.set_line_width(7); cr.stroke()
        a = math.radians(500)
        hx, hy = cx + 64 * math.cos(a), cy - 80 + 64 * math.sin(a)
        cr.move_to(hx - 16, hy - 14); cr.line_to(hx + 10, hy + 4); cr.line_to(hx - 18, hy + 16)
        cr.set_source_rgb(*GREEN); cr.set_line_width(7); cr.stroke()


def draw_card(tid, rank, look):
    w, h = 360, 520
    r = rng("card%d_%d" % (tid, rank))
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    cr = cairo.Context(surf)
    fr = RANK_FRAME[min(rank, 3)]

    def rrect(x0, y0, x1, y1, rad):
        cr.new_sub_path()
        cr.arc(x1 - rad, y0 + rad, rad, -math.pi / 2, 0)
        cr.arc(x1 - rad, y1 - rad, rad, 0, math.pi / 2)
        cr.arc(x0 + rad, y1 - rad, rad, math.pi / 2, math.pi)
        cr.arc(x0 + rad, y0 + rad, rad, math.pi, 1.5 * math.pi)
        cr.close_path()

    rrect(4, 4, w - 4, h - 4, 22)
    ink_fill(cr, (*fr, 1), 5)
    rrect(18, 18, w - 18, h - 18, 14)
    g = cairo.RadialGradient(w / 2, h * 0.45, 20, w / 2, h * 0.45, h * 0.6)
    g.add_color_stop_rgb(0, 0.30, 0.10, 0.22)
    g.add_color_stop_rgb(1, 0.08, 0.03, 0.07)
    cr.set_source(g)
    cr.fill()
    # Halftone dots in the tint behind the emblem, denser with rank.
    tint = look["tint"]
    for _ in range(60 + 50 * rank):
        x, y = r.uniform(30, w - 30), r.uniform(60, h - 110)
        cr.arc(x, y, r.uniform(1.5, 3.5), 0, 2 * math.pi)
        cr.set_source_rgba(tint[0] / 255.0, tint[1] / 255.0, tint[2] / 255.0, 0.25)
        cr.fill()
    # Sun rays for higher ranks.
    if rank >= 2:
        for k in range(16):
            a = k * math.pi / 8
            cr.move_to(w / 2 + 110 * math.cos(a), h * 0.42 + 110 * math.sin(a))
            cr.line_to(w / 2 + 150 * math.cos(a), h * 0.42 + 150 * math.sin(a))
        cr.set_source_rgba(*fr, 0.7)
        cr.set_line_width(4)
        cr.stroke()
    rrect(30, 30, w - 30, h - 30, 10)
    cr.set_source_rgba(*fr, 0.9)
    cr.set_line_width(2.5)
    cr.stroke()
    emblem(cr, look["emblem"], w / 2, h * 0.42, tint, r)
    # Rank: one diamond per level on a band at the foot of the card.
    cr.rectangle(30, h - 100, w - 60, 56)
    cr.set_source_rgba(0.05, 0.02, 0.05, 0.9)
    cr.fill()
    n = rank + 1
    for i in range(n):
        x = w / 2 + (i - (n - 1) / 2) * 46
        y = h - 72
        cr.move_to(x, y - 17); cr.line_to(x + 14, y); cr.line_to(x, y + 17); cr.line_to(x - 14, y); cr.close_path()
        ink_fill(cr, (*(PINK if rank < 3 else GOLD), 1), 3)
    if rank == 3:
        for sx in (-1, 1):
            for sy in (-1, 1):
                x = w / 2 + sx * (w / 2 - 34)
                y = h / 2 + sy * (h / 2 - 34)
                cr.arc(x, y, 10, 0, 2 * math.pi)
                ink_fill(cr, (*GOLD, 1), 3)
    return to_pil(surf)


def build_cards():
    with open(os.path.join(SRC, "art", "cards.json"), encoding="utf-8") as f:
        looks = {int(k): v for k, v in json.load(f).items() if not k.startswith("//")}
    tricks = sorted({t["id"] for t in rules().get("tricks", []) if t.get("id", 0) > 0} | set(looks))
    for tid in tricks:
        look = looks.get(tid, {"emblem": "coin", "tint": [200, 200, 200]})
        for rank in range(4):
            save_png(draw_card(tid, rank, look), os.path.join(CONTENT, "card%d_%d.png" % (tid, rank)))


def build():
    build_drinks()
    build_cards()
