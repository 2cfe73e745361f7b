"""Pictures painted onto faces of the room: the paintings, the night outside the window, the
jukebox's front and the heart fragment. Drawn once with PIL in the poster style of the art direction
(flat shapes, ink outlines) and sampled by the baker at each texel's place on its face."""
import functools

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

from .common import AMBER, BRASS, CREAM, GREEN, INK, PINK, PLUM, WINE, rng

W, H = 256, 320


def _canvas(w=W, h=H, fill=(0, 0, 0)):
    img = Image.new("RGB", (w * 2, h * 2), fill)
    return img, ImageDraw.Draw(img)


def _done(img):
    return img.resize((img.width // 2, img.height // 2), Image.LANCZOS)


def painting_bar():
    """A still life: a bottle, a glass and a rose on a table, under a warm lamp."""
    img, d = _canvas(fill=(40, 22, 40))
    d.ellipse([120, 60, 400, 340], fill=(90, 40, 60))
    d.rectangle([0, 470, 512, 640], fill=(90, 34, 28), outline=INK, width=6)
    d.polygon([(190, 470), (190, 260), (215, 230), (215, 160), (245, 160), (245, 230), (270, 260), (270, 470)],
              fill=(40, 110, 60), outline=INK)
    d.rectangle([200, 320, 260, 400], fill=CREAM, outline=INK, width=4)
    d.polygon([(300, 470), (310, 380), (370, 380), (380, 470)], fill=(180, 60, 90), outline=INK)
    d.line([(110, 470), (130, 330)], fill=(30, 90, 40), width=8)
    d.ellipse([95, 290, 165, 350], fill=PINK, outline=INK, width=5)
    d.ellipse([115, 305, 145, 335], fill=WINE)
    return _done(img)


def painting_fam():
    """Her portrait: a black bob with a pink streak, pink lips, brass hoops, on deep plum."""
    img, d = _canvas(fill=PLUM)
    d.ellipse([60, 40, 460, 440], fill=(70, 26, 60))
    d.polygon([(150, 640), (170, 500), (256, 470), (342, 500), (362, 640)], fill=WINE, outline=INK)
    d.rectangle([228, 400, 284, 480], fill=(236, 196, 176), outline=INK, width=4)
    d.ellipse([160, 170, 352, 420], fill=(240, 204, 184), outline=INK, width=5)
    d.chord([130, 120, 382, 380], 180, 360, fill=(20, 14, 20))
    d.rectangle([130, 250, 172, 420], fill=(20, 14, 20))
    d.rectangle([340, 250, 382, 420], fill=(20, 14, 20))
    d.polygon([(300, 130), (330, 140), (300, 300), (285, 290)], fill=PINK)
    d.ellipse([205, 280, 235, 298], fill=INK)
    d.ellipse([277, 280, 307, 298], fill=INK)
    d.chord([226, 350, 286, 385], 0, 180, fill=PINK, outline=INK)
    d.ellipse([145, 380, 175, 420], outline=BRASS, width=7)
    d.ellipse([337, 380, 367, 420], outline=BRASS, width=7)
    return _done(img)


def painting_toilet():
    """A small rabbit in a waistcoat holding a pocket watch."""
    img, d = _canvas(fill=(30, 50, 60))
    d.ellipse([150, 380, 360, 600], fill=WINE, outline=INK, width=5)
    d.ellipse([170, 200, 340, 400], fill=CREAM, outline=INK, width=5)
    d.ellipse([180, 40, 230, 250], fill=CREAM, outline=INK, width=5)
    d.ellipse([280, 40, 330, 250], fill=CREAM, outline=INK, width=5)
    d.ellipse([193, 70, 217, 220], fill=PINK)
    d.ellipse([293, 70, 317, 220], fill=PINK)
    d.ellipse([215, 280, 235, 300], fill=INK)
    d.ellipse([275, 280, 295, 300], fill=INK)
    d.ellipse([245, 320, 265, 335], fill=PINK)
    d.ellipse([300, 460, 370, 530], fill=BRASS, outline=INK, width=5)
    return _done(img)


def night():
    """The street at night through the window: sky, moon, roofs, a pink sign across the way, rain."""
    r = rng("night window")
    img, d = _canvas(360, 280, fill=(14, 18, 44))
    for y in range(0, 560, 4):
        c = int(14 + y / 560 * 30)
        d.line([(0, y), (720, y)], fill=(c, c + 6, 50 + y // 20), width=4)
    d.ellipse([520, 60, 600, 140], fill=(230, 226, 200))
    x = 0
    while x < 720:
        w = int(r.integers(70, 150))
        h = int(r.integers(180, 330))
        d.rectangle([x, 560 - h, x + w, 560], fill=(10, 8, 18))
        for wx in range(x + 12, x + w - 16, 26):
            for wy in range(560 - h + 20, 540, 34):
                if r.random() < 0.3:
                    d.rectangle([wx, wy, wx + 12, wy + 16], fill=AMBER)
        x += w + int(r.integers(4, 20))
    d.rounded_rectangle([120, 250, 330, 310], radius=14, outline=PINK, width=8)
    d.text((150, 262), "OPEN", fill=PINK)
    img = img.filter(ImageFilter.GaussianBlur(1.5))
    d = ImageDraw.Draw(img)
    for _ in range(160):
        x0, y0 = int(r.integers(0, 720)), int(r.integers(0, 560))
        d.line([(x0, y0), (x0 - 6, y0 + 30)], fill=(120, 130, 170), width=1)
    return _done(img)


def jukebox():
    """The front of the jukebox: an arch of coloured tubes over a record window and a grille."""
    img, d = _canvas(160, 240, fill=(70, 14, 40))
    d.pieslice([20, 20, 300, 300], 180, 360, fill=PINK)
    d.pieslice([40, 40, 280, 280], 180, 360, fill=AMBER)
    d.pieslice([60, 60, 260, 260], 180, 360, fill=GREEN)
    d.pieslice([80, 80, 240, 240], 180, 360, fill=(60, 10, 30))
    d.rectangle([60, 160, 260, 250], fill=(30, 10, 24), outline=BRASS, width=6)
    d.ellipse([110, 175, 210, 245], fill=INK, outline=CREAM, width=4)
    for y in range(290, 440, 18):
        d.line([(40, y), (280, y)], fill=BRASS, width=6)
    d.rectangle([20, 20, 300, 460], outline=INK, width=8)
    return _done(img)


def fragment():
    """A shard of a pink glass heart with a bright edge."""
    img, d = _canvas(64, 90, fill=(40, 10, 30))
    d.polygon([(20, 40), (64, 20), (110, 50), (100, 120), (64, 170), (30, 110)], fill=PINK, outline=CREAM)
    d.line([(64, 20), (60, 90), (100, 120)], fill=(255, 150, 190), width=5)
    return _done(img)


PICTURES = {"painting_bar": painting_bar, "painting_fam": painting_fam, "painting_toilet": painting_toilet,
            "night": night, "jukebox": jukebox, "fragment": fragment}


@functools.lru_cache(maxsize=None)
def picture(name):
    return np.asarray(PICTURES[name](), dtype=np.float64) / 255.0


def sample(name, s, t):
    """Colours of picture `name` at face coordinates s (to the viewer's right) and t (up)."""
    a = picture(name)
    h, w = a.shape[:2]
    x = np.clip((np.asarray(s) * w).astype(int), 0, w - 1)
    y = np.clip(((1 - np.asarray(t)) * h).astype(int), 0, h - 1)
    return a[y, x]
