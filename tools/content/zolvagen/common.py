"""Shared helpers: paths, palette, seeded randomness, reproducible file writing."""
import os
import zlib

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

from .data import palette

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(ROOT, "content")
SRC = os.path.join(ROOT, "content-src")
SHEETS = os.path.join(ROOT, "build", "content-sheets")

# The game's palette: floats for cairo, 0..255 for PIL (Panel keeps its alpha).
PALETTE = palette()
PINK_F, CREAM_F, INK_F, GREY_F, GREEN_F = (PALETTE[n][:3] for n in ("Pink", "Cream", "Ink", "Grey", "Green"))


def to255(c):
    return tuple(int(round(x * 255)) for x in c)


PINK, CREAM, INK, GREY, GREEN = (to255(c) for c in (PINK_F, CREAM_F, INK_F, GREY_F, GREEN_F))
PANEL = to255(PALETTE["Panel"])
# Secondary tones of the bar at night: candle amber, old brass, deep plum.
AMBER = (242, 170, 76)
BRASS = (196, 150, 72)
PLUM = (46, 18, 40)
WINE = (120, 10, 48)

FONT_DISPLAY = "/usr/share/fonts/opentype/lobster/lobster.otf"
FONT_SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
FONT_SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_JA = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
FONT_ZH = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def rng(name):
    """A generator seeded from a name, so every asset has its own stable noise."""
    return np.random.default_rng(zlib.crc32(name.encode("utf-8")))


def out(*parts):
    path = os.path.join(CONTENT, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, path):
    """PNG with no text or time chunks: the bytes depend only on the pixels."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=True)


def font(path, size, index=0):
    return ImageFont.truetype(path, size, index=index)


def rgba(c, a=255):
    return (c[0], c[1], c[2], a if len(c) == 3 else c[3])


class Canvas:
    """An RGBA drawing surface at k times the target size, reduced with a good filter at the end."""

    def __init__(self, w, h, k=4, fill=(0, 0, 0, 0)):
        self.w, self.h, self.k = w, h, k
        self.img = Image.new("RGBA", (w * k, h * k), fill)
        self.d = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * self.k

    def pts(self, points):
        return [(x * self.k, y * self.k) for x, y in points]

    def poly(self, points, fill=None, outline=None, width=1):
        self.d.polygon(self.pts(points), fill=fill)
        if outline is not None:
            pp = self.pts(points)
            self.d.line(pp + [pp[0]], fill=outline, width=int(width * self.k), joint="curve")

    def line(self, points, fill, width):
        self.d.line(self.pts(points), fill=fill, width=max(1, int(width * self.k)), joint="curve")

    def ellipse(self, box, fill=None, outline=None, width=1):
        x0, y0, x1, y1 = box
        self.d.ellipse([x0 * self.k, y0 * self.k, x1 * self.k, y1 * self.k], fill=fill, outline=outline,
                       width=int(width * self.k))

    def rect(self, box, fill=None, outline=None, width=1, radius=0):
        x0, y0, x1, y1 = box
        self.d.rounded_rectangle([x0 * self.k, y0 * self.k, x1 * self.k, y1 * self.k], radius=radius * self.k,
                                 fill=fill, outline=outline, width=int(width * self.k))

    def text(self, xy, text, fnt_path, size, fill, anchor="mm", stroke=0, stroke_fill=None, index=0):
        f = font(fnt_path, int(size * self.k), index)
        self.d.text((xy[0] * self.k, xy[1] * self.k), text, font=f, fill=fill, anchor=anchor,
                    stroke_width=int(stroke * self.k), stroke_fill=stroke_fill)

    def paste(self, layer):
        self.img = Image.alpha_composite(self.img, layer)
        self.d = ImageDraw.Draw(self.img)

    def layer(self):
        return Image.new("RGBA", self.img.size, (0, 0, 0, 0))

    def result(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def wobble(points, r, amp, step=6.0, closed=True):
    """Subdivide a polyline and shift each point a little: the hand-drawn line of the art direction."""
    pts = list(points) + ([points[0]] if closed else [])
    res = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(1, int(np.hypot(x1 - x0, y1 - y0) / step))
        for i in range(n):
            t = i / n
            res.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    if not closed:
        res.append(pts[-1])
    # Low-frequency wobble: smooth the random offsets so the line bends rather than shivers.
    m = len(res)
    off = r.normal(0, 1, (m, 2))
    kern = np.ones(5) / 5
    for c in range(2):
        off[:, c] = np.convolve(np.concatenate([off[-4:, c], off[:, c], off[:4, c]]), kern, "same")[4:-4]
    return [(x + amp * dx, y + amp * dy) for (x, y), (dx, dy) in zip(res, off)]


def rounded_rect_points(x0, y0, x1, y1, rad, seg=8):
    pts = []
    corners = [(x1 - rad, y0 + rad, -90), (x1 - rad, y1 - rad, 0), (x0 + rad, y1 - rad, 90), (x0 + rad, y0 + rad, 180)]
    for cx, cy, a0 in corners:
        for i in range(seg + 1):
            a = np.radians(a0 + 90 * i / seg)
            pts.append((cx + rad * np.cos(a), cy + rad * np.sin(a)))
    return pts


def grain(img, r, strength=10, alpha_only=False):
    """Paper grain: multiply the colour by a little seeded noise, keeping alpha."""
    a = np.asarray(img).astype(np.float32)
    n = r.normal(0, strength, a.shape[:2]).astype(np.float32)
    n = np.asarray(Image.fromarray(np.clip(n + 128, 0, 255).astype(np.uint8)).filter(ImageFilter.GaussianBlur(0.6)),
                   dtype=np.float32) - 128
    for c in range(3):
        a[:, :, c] = np.clip(a[:, :, c] + n, 0, 255)
    return Image.fromarray(a.astype(np.uint8), "RGBA")


def brush_mask(w, h, r, ragged=0.12, streaks=True):
    """Alpha of a horizontal brush stroke: wavy edges, bristle gaps at both ends, dry streaks inside."""
    x = np.linspace(0, 1, w)
    y = np.linspace(0, 1, h)[:, None]

    def smooth_noise(n, scale):
        base = r.normal(0, 1, n // scale + 3)
        return np.interp(np.linspace(0, len(base) - 1.0001, n), np.arange(len(base)), base)

    top = 0.1 + 0.035 * smooth_noise(w, 40) + 0.02 * smooth_noise(w, 9)
    bot = 0.9 + 0.035 * smooth_noise(w, 40) + 0.02 * smooth_noise(w, 9)
    # Ends: each row (bristle) stops at its own length.
    rows = h
    left_end = ragged * (0.25 + 0.75 * np.abs(smooth_noise(rows, 3)))[:, None] * 0.6
    right_end = 1 - ragged * (0.25 + 0.75 * np.abs(smooth_noise(rows, 3)))[:, None] * 0.6
    inside = (y >= top[None, :]) & (y <= bot[None, :]) & (x[None, :] >= left_end) & (x[None, :] <= right_end)
    m = inside.astype(np.float32)
    if streaks:
        s = 0.86 + 0.14 * np.clip(smooth_noise(rows, 2), -1, 1)[:, None]
        dry = np.clip((x[None, :] - 0.75) * 3, 0, 1) * (r.random((rows, 1)) < 0.18)
        m = m * s * (1 - 0.6 * dry)
    img = Image.fromarray((np.clip(m, 0, 1) * 255).astype(np.uint8), "L").filter(ImageFilter.GaussianBlur(1.2))
    return img


def solid(w, h, color, mask):
    layer = Image.new("RGBA", (w, h), rgba(color))
    a = np.asarray(mask, dtype=np.float32) / 255.0 * (rgba(color)[3] / 255.0)
    arr = np.asarray(layer).copy()
    arr[:, :, 3] = (a * 255).astype(np.uint8)
    return Image.fromarray(arr, "RGBA")
