"""The program's icon for desktop menus: the logo's neon "Z" on a plum plate, as one SVG (the
scalable icon) and PNG renders of that SVG at the sizes the hicolor theme asks for.

The letter is the logo's Lobster "Z" turned into a path, so the SVG needs no font; the glow, the
green rule with its studs and the star are the logo's own, scaled to a square."""
import io
import subprocess

import numpy as np
from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from PIL import Image

from .common import CREAM, FONT_DISPLAY, GREEN, INK, PINK, PLUM, out, rng, save_png, wobble

SIZES = (48, 64, 128, 256, 512)
VIEW = 512


def hexc(c):
    return "#%02x%02x%02x" % tuple(c[:3])


def glyph_path(char, height, cx, baseline):
    """The display font's outline of `char` as SVG path data, `height` units tall, centred on `cx`."""
    font = TTFont(FONT_DISPLAY)
    glyphs = font.getGlyphSet()
    name = font.getBestCmap()[ord(char)]
    bounds = BoundsPen(glyphs)
    glyphs[name].draw(bounds)
    x0, y0, x1, y1 = bounds.bounds
    k = height / (y1 - y0)
    pen = SVGPathPen(glyphs, ntos=lambda v: "%.2f" % v)
    # Font units grow upwards; the SVG's y grows downwards.
    glyphs[name].draw(TransformPen(pen, (k, 0, 0, -k, cx - (x0 + x1) / 2 * k, baseline + y0 * k)))
    return pen.getCommands()


def points(pts):
    return " ".join("%.2f,%.2f" % (x, y) for x, y in pts)


def svg():
    r = rng("icon")
    z = glyph_path("Z", 300, VIEW / 2 - 6, 372)
    rule = wobble([(112, 424), (400, 420)], r, 0.9, 12, False)
    studs = []
    for x in (92, 420):
        studs.append([(x, 409), (x + 11, 422), (x, 435), (x - 11, 422)])
    star = []
    for i in range(10):
        rad = 36 if i % 2 == 0 else 14
        a = -np.pi / 2 + i * np.pi / 5
        star.append((424 + rad * np.cos(a), 90 + rad * np.sin(a)))
    pink, cream, ink, green, plum = (hexc(c) for c in (PINK, CREAM, INK, GREEN, PLUM))
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % ((VIEW,) * 4),
        "<defs>",
        '<filter id="glow" x="-30%" y="-30%" width="160%" height="160%">'
        '<feGaussianBlur stdDeviation="18"/></filter>',
        '<radialGradient id="lamp" cx="50%%" cy="42%%" r="62%%">'
        '<stop offset="0" stop-color="#5a2450"/><stop offset="1" stop-color="%s"/></radialGradient>' % plum,
        "</defs>",
        # The plate: a rounded square lit from its middle, with the panels' cream inner line.
        '<rect x="16" y="16" width="480" height="480" rx="92" fill="url(#lamp)" stroke="%s" stroke-width="8"/>' % ink,
        '<rect x="38" y="38" width="436" height="436" rx="72" fill="none" stroke="%s" stroke-opacity="0.55" '
        'stroke-width="5"/>' % cream,
        '<path d="%s" fill="%s" filter="url(#glow)"/>' % (z, pink),
        '<path d="%s" transform="translate(9 10)" fill="%s" fill-opacity="0.9" stroke="%s" stroke-opacity="0.9" '
        'stroke-width="14" stroke-linejoin="round"/>' % (z, ink, ink),
        '<path d="%s" fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round" paint-order="stroke"/>'
        % (z, pink, cream),
        '<polyline points="%s" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>'
        % (points(rule), green),
    ]
    parts += ['<polygon points="%s" fill="%s"/>' % (points(s), cream) for s in studs]
    parts.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
                 % (points(star), green, cream))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def build():
    text = svg()
    with open(out("icons", "zolva.svg"), "w", encoding="utf-8") as f:
        f.write(text)
    for size in SIZES:
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png"],
                             input=text.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout
        save_png(Image.open(io.BytesIO(png)).convert("RGBA"), out("icons", "zolva_%d.png" % size))
