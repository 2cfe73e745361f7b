"""The flipbooks of the bar (the glasses' liquid, the trick effects) and the soul pictures, drawn as
sheets (content/tex/fx_*.png, content/tex/souls.png) and cut into `Bar.Frame`s for the scene.

Frames are drawn with a cut-out in mind: the room's material keeps a texel only above 40 % alpha and
draws it opaque, so every shape is solid with an ink outline, no soft glass. Glasses and effects face
the seated player (they look at them from +z, where +x is on their left), so their pictures are
mirrored across x; soul pictures turn to the camera and are not."""
import json
import math
import os

import numpy as np
from PIL import Image, ImageDraw

from .common import AMBER, BRASS, CREAM, GREEN, INK, PINK, PLUM, WINE, rng, save_png, CONTENT

K = 4  # supersampling of the drawings


class Sheet:
    def __init__(self, name, cell, cols, rows):
        self.name, self.cell, self.cols, self.rows = name, cell, cols, rows
        self.img = Image.new("RGBA", (cell[0] * cols * K, cell[1] * rows * K), (0, 0, 0, 0))
        self.next = 0

    def draw(self, fn, *args):
        """Draws one cell with fn(draw, w, h, *args) in supersampled pixels; returns its index."""
        i = self.next
        self.next += 1
        cw, ch = self.cell[0] * K, self.cell[1] * K
        layer = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
        fn(ImageDraw.Draw(layer), cw, ch, *args)
        self.img.paste(layer, ((i % self.cols) * cw, (i // self.cols) * ch))
        return i

    def uv(self, i):
        """Texture coordinates of cell i, (0, 0) at the image's bottom-left as the scene counts them."""
        W, H = self.cols * self.cell[0], self.rows * self.cell[1]
        x0, y0 = (i % self.cols) * self.cell[0], (i // self.cols) * self.cell[1]
        inset = 0.5
        return ((x0 + inset) / W, 1 - (y0 + self.cell[1] - inset) / H,
                (x0 + self.cell[0] - inset) / W, 1 - (y0 + inset) / H)

    def save(self):
        img = self.img.resize((self.img.width // K, self.img.height // K), Image.LANCZOS)
        save_png(img, os.path.join(CONTENT, "tex", self.name + ".png"))

    def frame(self, i, half_w, height, mirror):
        u0, v0, u1, v1 = self.uv(i)
        if mirror:
            u0, u1 = u1, u0
        x0, x1 = -half_w, half_w
        v = [x0, 0, x1, 0, x1, height, x0, 0, x1, height, x0, height]
        uv = [u0, v0, u1, v0, u1, v1, u0, v0, u1, v1, u0, v1]
        return {"t": self.name, "v": [round(a, 4) for a in v], "uv": [round(a, 6) for a in uv]}


def glass_shape(w, h):
    """The tumbler's outline: a slightly tapered cup standing on a thick base."""
    top, bot = 0.14 * h, 0.92 * h
    return [(0.16 * w, top), (0.84 * w, top), (0.78 * w, bot), (0.22 * w, bot)]


def draw_glass(d, w, h, level, wobble, ring, pour):
    s = K
    cup = glass_shape(w, h)
    if ring > 0:
        d.polygon([(x + (ring * 5 * s if x > w / 2 else -ring * 5 * s), y + (-ring * 4 * s if y < h / 2 else ring * 3 * s))
                   for x, y in cup], fill=PINK + (255,))
    d.polygon(cup, fill=(60, 40, 70, 255), outline=INK + (255,))
    top, bot = cup[0][1], cup[2][1]
    if level > 0:
        surface = bot - (bot - top) * level
        frac = (surface - top) / (bot - top)
        left = cup[0][0] + (cup[3][0] - cup[0][0]) * frac
        right = cup[1][0] + (cup[2][0] - cup[1][0]) * frac
        pts = [(left, surface + wobble * s), ((left + right) / 2, surface - wobble * s), (right, surface + wobble * s),
               (cup[2][0], bot), (cup[3][0], bot)]
        d.polygon(pts, fill=(214, 20, 92, 255))
        d.line([(left + 3 * s, surface + 2 * s), (right - 3 * s, surface + 2 * s)], fill=(255, 120, 170, 255), width=2 * s)
        r = rng("bubbles %d" % int(wobble * 10 + level * 100))
        for _ in range(3 if bot - surface > 14 * s else 0):
            bx = float(r.uniform(left + 6 * s, right - 6 * s))
            by = float(r.uniform(surface + 6 * s, bot - 6 * s))
            d.ellipse([bx - 1.5 * s, by - 1.5 * s, bx + 1.5 * s, by + 1.5 * s], fill=(255, 170, 200, 255))
    if pour:
        d.rectangle([w * 0.47, 0, w * 0.53, bot - (bot - top) * level], fill=(214, 20, 92, 255))
    d.line([cup[0], cup[3]], fill=INK + (255,), width=3 * s)
    d.line([cup[1], cup[2]], fill=INK + (255,), width=3 * s)
    d.line([(cup[0][0] + 5 * s, top + 6 * s), (cup[3][0] + 5 * s, bot - 8 * s)], fill=CREAM + (255,), width=2 * s)
    d.rectangle([cup[3][0] - 2 * s, bot, cup[2][0] + 2 * s, h * 0.98], fill=(90, 70, 100, 255), outline=INK + (255,),
                width=2 * s)


def draw_fire(d, w, h, k):
    r = rng("fire %d" % k)
    for layer, col in enumerate([(200, 40, 20), AMBER, (255, 230, 150)]):
        scale = 1 - layer * 0.28
        pts = []
        n = 9
        for i in range(n + 1):
            a = math.pi * i / n
            x = w / 2 + math.cos(a) * w * 0.36 * scale
            y = h * 0.95 - math.sin(a) * h * 0.3 * scale
            pts.append((x, y))
        for i in range(4):
            cx = w / 2 + (i - 1.5) * w * 0.16 * scale + float(r.uniform(-4, 4)) * K
            tip = h * (0.95 - (0.55 + 0.3 * float(r.random())) * scale)
            pts.insert(0, (cx, tip))
        pts = sorted(pts[:4], key=lambda p: p[0]) + pts[4:]
        base = [(w / 2 - w * 0.36 * scale, h * 0.95), (w / 2 + w * 0.36 * scale, h * 0.95)]
        poly = [base[0]]
        for x, y in pts[:4]:
            poly += [(x - w * 0.07 * scale, h * 0.7), (x, y), (x + w * 0.07 * scale, h * 0.7)]
        poly.append(base[1])
        d.polygon(poly, fill=col + (255,), outline=INK + (255,) if layer == 0 else None)


def draw_smoke(d, w, h, k):
    r = rng("smoke %d" % k)
    for i in range(6):
        rad = (0.12 + 0.04 * k / 5 + 0.06 * float(r.random())) * w
        cx = w / 2 + float(r.uniform(-0.22, 0.22)) * w
        cy = h * (0.8 - 0.1 * i - 0.06 * k)
        tone = 150 + 12 * i
        d.ellipse([cx - rad, cy - rad, cx + rad, cy + rad], fill=(tone, tone - 20, tone, 255), outline=INK + (255,),
                  width=2 * K)


def draw_thunder(d, w, h, k):
    x = w * (0.45 + 0.05 * (k % 2))
    pts = [(x, 0), (x + 0.2 * w, 0), (x + 0.05 * w, 0.42 * h), (x + 0.25 * w, 0.42 * h), (x - 0.1 * w, h),
           (x + 0.0 * w, 0.55 * h), (x - 0.18 * w, 0.55 * h)]
    glow = (255, 240, 200) if k % 2 == 0 else AMBER
    d.polygon(pts, fill=glow + (255,), outline=INK + (255,))
    if k >= 2:
        d.ellipse([w * 0.2, h * 0.82, w * 0.8, h * 1.0], outline=(255, 240, 200, 255), width=3 * K)


def draw_hammer(d, w, h, k):
    ang = [-60, -30, 0, 0][k]
    cx, cy = w * 0.5, h * 0.95
    a = math.radians(ang)
    hx, hy = cx + math.sin(a) * h * 0.55, cy - math.cos(a) * h * 0.55
    d.line([(cx, cy), (hx, hy)], fill=(120, 80, 50, 255), width=6 * K)
    px, py = math.cos(a) * w * 0.22, math.sin(a) * w * 0.22
    qx, qy = -math.sin(a) * h * 0.1, math.cos(a) * h * 0.1
    head = [(hx - px - qx, hy - py - qy), (hx + px - qx, hy + py - qy), (hx + px + qx, hy + py + qy),
            (hx - px + qx, hy - py + qy)]
    d.polygon(head, fill=(90, 90, 100, 255), outline=INK + (255,))
    if k >= 2:
        for i in range(8):
            b = 2 * math.pi * i / 8
            r0, r1 = w * 0.08, w * (0.3 if k == 3 else 0.2)
            d.line([(cx + math.cos(b) * r0, h * 0.55 + math.sin(b) * r0), (cx + math.cos(b) * r1, h * 0.55 + math.sin(b) * r1)],
                   fill=CREAM + (255,), width=3 * K)


def draw_confuse(d, w, h, k):
    for i in range(5):
        a = 2 * math.pi * (i / 5 + k / 12)
        cx, cy = w / 2 + math.cos(a) * w * 0.32, h * 0.5 + math.sin(a) * h * 0.16
        rr = w * 0.06
        star = []
        for j in range(10):
            b = math.pi * j / 5 + a
            rad = rr if j % 2 == 0 else rr * 0.45
            star.append((cx + math.cos(b) * rad, cy + math.sin(b) * rad))
        d.polygon(star, fill=(AMBER if i % 2 else PINK) + (255,), outline=INK + (255,))
    d.arc([w * 0.3, h * 0.35, w * 0.7, h * 0.65], 30 * k, 30 * k + 250, fill=CREAM + (255,), width=3 * K)


EMBLEMS = [("HEARTH", "flame"), ("CANDLE", "flame"), ("ICE", "crystal"), ("COIN", "coin"), ("POCKET", "coin"),
           ("GREEDY", "coin"), ("BELL", "bell"), ("HAMMER", "bar"), ("LIPS", "lips"), ("ROSE", "lips"),
           ("PLUM", "lips"), ("SIGHT", "eye"), ("CARD", "diamond"), ("DEALER", "diamond"), ("HORN", "horn"),
           ("SMOKE", "ring"), ("LIVER", "drop"), ("BOTTOMLESS", "drop"), ("SHOT", "drop")]
SOUL_TONES = [PINK, (110, 200, 255), AMBER, CREAM, GREEN, (200, 130, 255)]


def draw_soul(d, w, h, soul):
    r = rng(soul)
    tone = SOUL_TONES[int(r.integers(0, len(SOUL_TONES)))]
    sway = float(r.uniform(-0.12, 0.12)) * w
    body = []
    for i in range(24):
        a = math.pi * 2 * i / 24
        x = w / 2 + math.cos(a) * w * 0.34
        y = h * 0.42 + math.sin(a) * h * 0.28
        if math.sin(a) > 0.3:  # the lower half trails into a wavy tail
            y = h * 0.42 + math.sin(a) * h * (0.28 + 0.25 * math.sin(a))
            x += sway * math.sin(a) + math.sin(a * 5) * w * 0.04
        body.append((x, y))
    d.polygon(body, fill=tone + (255,), outline=INK + (255,), width=2 * K)
    d.ellipse([w * 0.3, h * 0.3, w * 0.42, h * 0.38], fill=INK + (255,))
    d.ellipse([w * 0.58, h * 0.3, w * 0.7, h * 0.38], fill=INK + (255,))
    emblem = next((e for key, e in EMBLEMS if key in soul), "diamond")
    cx, cy, s = w / 2, h * 0.52, w * 0.1
    fill, ink = PLUM + (255,), INK + (255,)
    if emblem == "flame":
        d.polygon([(cx, cy - 1.6 * s), (cx + s, cy + 0.4 * s), (cx, cy + s), (cx - s, cy + 0.4 * s)], fill=AMBER + (255,), outline=ink)
    elif emblem == "crystal":
        d.polygon([(cx, cy - 1.5 * s), (cx + 0.8 * s, cy), (cx, cy + 1.5 * s), (cx - 0.8 * s, cy)], fill=(200, 240, 255, 255), outline=ink)
    elif emblem == "coin":
        d.ellipse([cx - s, cy - s, cx + s, cy + s], fill=BRASS + (255,), outline=ink, width=K)
    elif emblem == "bell":
        d.chord([cx - s, cy - s, cx + s, cy + 1.4 * s], 180, 360, fill=BRASS + (255,), outline=ink)
        d.rectangle([cx - 1.1 * s, cy + 0.2 * s, cx + 1.1 * s, cy + 0.45 * s], fill=BRASS + (255,), outline=ink)
    elif emblem == "bar":
        d.rectangle([cx - 1.2 * s, cy - 0.5 * s, cx + 1.2 * s, cy + 0.2 * s], fill=(120, 120, 130, 255), outline=ink)
        d.rectangle([cx - 0.2 * s, cy + 0.2 * s, cx + 0.2 * s, cy + 1.4 * s], fill=(120, 80, 50, 255), outline=ink)
    elif emblem == "lips":
        d.chord([cx - 1.2 * s, cy - 0.6 * s, cx + 1.2 * s, cy + 0.8 * s], 0, 180, fill=WINE + (255,), outline=ink)
        d.chord([cx - 1.2 * s, cy - 0.8 * s, cx + 1.2 * s, cy + 0.4 * s], 180, 360, fill=WINE + (255,), outline=ink)
    elif emblem == "eye":
        d.ellipse([cx - 1.2 * s, cy - 0.6 * s, cx + 1.2 * s, cy + 0.6 * s], fill=CREAM + (255,), outline=ink)
        d.ellipse([cx - 0.4 * s, cy - 0.4 * s, cx + 0.4 * s, cy + 0.4 * s], fill=ink)
    elif emblem == "horn":
        d.polygon([(cx - 1.2 * s, cy + s), (cx + 1.0 * s, cy - 1.2 * s), (cx + 0.4 * s, cy + 0.6 * s)], fill=CREAM + (255,), outline=ink)
    elif emblem == "ring":
        d.ellipse([cx - s, cy - s, cx + s, cy + s], outline=fill, width=3 * K)
    elif emblem == "drop":
        d.polygon([(cx, cy - 1.4 * s), (cx + 0.9 * s, cy + 0.3 * s), (cx, cy + s), (cx - 0.9 * s, cy + 0.3 * s)], fill=WINE + (255,), outline=ink)
    else:
        d.polygon([(cx, cy - s), (cx + s, cy), (cx, cy + s), (cx - s, cy)], fill=fill, outline=ink)


def souls():
    with open(os.path.join(CONTENT, "rules.json"), encoding="utf-8") as f:
        return [s["id"] for s in json.load(f).get("souls", [])]


def build():
    glass = Sheet("fx_glass", (48, 72), 8, 3)
    books = {}
    cells = [glass.draw(draw_glass, 0.8 * (k + 1) / 8, 0, 0, k < 6) for k in range(8)]
    books["start"] = ([glass.frame(i, 2, 6, True) for i in cells], 12)
    loop = [glass.draw(draw_glass, 0.8, (0, 1.5, 0, -1.5)[k], 0, False) for k in range(4)]
    books["loop"] = ([glass.frame(i, 2, 6, True) for i in loop], 5)
    cells = [glass.draw(draw_glass, 0.8, 0, (k + 1) / 6, False) for k in range(6)]
    books["select"] = ([glass.frame(i, 2, 6, True) for i in cells], 14)
    # The fallback plays for any effect the scene lacks: a full glass, standing still.
    fallback = {"frames": [glass.frame(loop[0], 2, 6, True)], "fps": 1}
    glass.save()

    fx = Sheet("fx_tricks", (64, 80), 6, 5)
    for name, fn, n, fps in (("fire", draw_fire, 6, 12), ("smoke", draw_smoke, 6, 10),
                             ("thunder", draw_thunder, 4, 10), ("hammer", draw_hammer, 4, 8),
                             ("confuse", draw_confuse, 6, 10)):
        cells = [fx.draw(fn, k) for k in range(n)]
        books[name] = ([fx.frame(i, 2.4, 6, True) for i in cells], fps)
    fx.save()

    ids = souls()
    cols = 8
    sheet = Sheet("souls", (64, 96), cols, (len(ids) + cols - 1) // cols)
    ghosts = []
    for soul in ids:
        i = sheet.draw(draw_soul, soul)
        ghosts.append({"id": soul, "frames": [sheet.frame(i, 0.33, 1.0, False)], "fps": 1})
    sheet.save()
    effects = [{"id": k, "frames": v[0], "fps": v[1]} for k, v in books.items()]
    return {"effects": effects, "ghosts": ghosts, "glass": fallback}
