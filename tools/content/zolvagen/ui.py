"""The GUI kit: every image under ui/ plus the art the scene and board look up by path."""
import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

from .common import (AMBER, BRASS, CREAM, FONT_DISPLAY, FONT_JA, FONT_SANS, FONT_SERIF, FONT_ZH, GREEN, GREY, INK,
                     PANEL, PINK, PLUM, WINE, Canvas, brush_mask, grain, out, rgba, rng, rounded_rect_points, save_png,
                     solid, wobble)


def shadowed(img, radius=6, offset=(3, 4), opacity=0.55):
    """Soft drop shadow under an RGBA image (same size; the shape must leave room)."""
    a = img.split()[3]
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sa = a.filter(ImageFilter.GaussianBlur(radius)).point(lambda v: int(v * opacity))
    blk = Image.new("RGBA", img.size, (0, 0, 0, 255))
    sh = Image.composite(blk, sh, sa)
    sh = ImageChops.offset(sh, offset[0], offset[1])
    return Image.alpha_composite(sh, img)


def stroke(w, h, color, name, ragged=0.12):
    r = rng(name)
    m = brush_mask(w, h, r, ragged)
    img = solid(w, h, color, m)
    return grain(img, r, 8)


def btn(name, color):
    w, h = 400, 120
    img = stroke(w, h, color, name, 0.10)
    # A lighter bristle highlight along the top third gives the stroke body.
    r = rng(name + "hl")
    hl = brush_mask(w, h // 3, r, 0.2)
    hl_img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    lc = tuple(min(255, int(c * 0.5 + 255 * 0.5)) for c in color[:3])
    hl_img.paste(solid(w, h // 3, rgba(lc, 70), hl), (0, 18))
    img = Image.alpha_composite(img, Image.composite(hl_img, Image.new("RGBA", (w, h)), img.split()[3]))
    save_png(img, out("ui", name + ".png"))


def panel_like(name, w, h, fill, line, line2=None, rad=18, corner=True):
    r = rng(name)
    c = Canvas(w, h, 2)
    pts = rounded_rect_points(6, 6, w - 6, h - 6, rad)
    c.poly(wobble(pts, r, 0.6, 8), fill=fill)
    c.line(wobble(rounded_rect_points(14, 14, w - 14, h - 14, rad - 6), r, 0.8, 8), fill=line, width=2.2)
    if line2:
        c.line(wobble(rounded_rect_points(20, 20, w - 20, h - 20, rad - 9), r, 0.6, 8), fill=line2, width=1.0)
    if corner:
        for cx, cy in ((28, 28), (w - 28, 28), (28, h - 28), (w - 28, h - 28)):
            c.poly([(cx, cy - 6), (cx + 6, cy), (cx, cy + 6), (cx - 6, cy)], fill=line)
    img = grain(c.result(), r, 5)
    save_png(img, out("ui", name + ".png"))


def vignette():
    w, h = 512, 288
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    dx = (x - w / 2) / (w / 2)
    dy = (y - h / 2) / (h / 2)
    d = np.sqrt(dx * dx * 0.8 + dy * dy)
    a = np.clip((d - 0.55) / 0.75, 0, 1) ** 1.6
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:, :, 0], arr[:, :, 1], arr[:, :, 2] = 10, 3, 8
    arr[:, :, 3] = (a * 235).astype(np.uint8)
    save_png(Image.fromarray(arr, "RGBA"), out("ui", "vignette.png"))


def noise():
    w = h = 256
    r = rng("noise")
    n = r.normal(0, 1, (h, w))
    arr = np.zeros((h, w, 4), np.uint8)
    v = np.clip(128 + n * 70, 0, 255)
    arr[:, :, 0] = arr[:, :, 1] = arr[:, :, 2] = v.astype(np.uint8)
    arr[:, :, 3] = np.clip(np.abs(n) * 120, 0, 255).astype(np.uint8)
    img = Image.fromarray(arr, "RGBA")
    d = ImageDraw.Draw(img)
    # A few scratches and dust specks, as on old film stock.
    for _ in range(5):
        x = r.uniform(0, w)
        y0, y1 = r.uniform(0, h * 0.5), r.uniform(h * 0.5, h)
        d.line([(x, y0), (x + r.uniform(-6, 6), y1)], fill=(235, 230, 220, 150), width=1)
    for _ in range(14):
        x, y = r.uniform(0, w), r.uniform(0, h)
        s = r.uniform(0.8, 2.4)
        d.ellipse([x - s, y - s, x + s, y + s], fill=(20, 15, 15, 200) if r.random() < 0.5 else (240, 235, 225, 180))
    save_png(img, out("ui", "noise.png"))


def pause():
    w, h = 224, 140
    r = rng("pause")
    c = Canvas(w, h, 3)
    c.poly(wobble(rounded_rect_points(10, 10, w - 10, h - 10, 30), r, 0.8), fill=rgba(PANEL))
    c.line(wobble(rounded_rect_points(18, 18, w - 18, h - 18, 24), r, 0.8), fill=rgba(CREAM, 200), width=2.5)
    for x in (w / 2 - 26, w / 2 + 10):
        c.poly(wobble([(x, 40), (x + 16, 38), (x + 17, h - 40), (x + 1, h - 38)], r, 0.7, 5), fill=rgba(PINK))
    save_png(grain(c.result(), r, 5), out("ui", "pause.png"))


def frame():
    w, h = 1600, 900
    r = rng("frame")
    c = Canvas(w, h, 1)
    # Dark border that fades inward, then a double ink line and corner flourishes.
    y, x = np.mgrid[0:h, 0:w].astype(np.float32)
    edge = np.minimum(np.minimum(x, w - 1 - x), np.minimum(y, h - 1 - y))
    a = np.clip(1 - (edge - 10) / 70, 0, 1) ** 1.5
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:, :, 0], arr[:, :, 1], arr[:, :, 2] = 12, 5, 11
    arr[:, :, 3] = (a * 250).astype(np.uint8)
    c.paste(Image.fromarray(arr, "RGBA"))
    c.line(wobble([(26, 26), (w - 26, 26), (w - 26, h - 26), (26, h - 26)], r, 1.0, 14), fill=rgba(CREAM, 230), width=3)
    c.line(wobble([(36, 36), (w - 36, 36), (w - 36, h - 36), (36, h - 36)], r, 0.8, 14), fill=rgba(PINK, 200), width=1.6)
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx = 26 if sx > 0 else w - 26
        cy = 26 if sy > 0 else h - 26
        # A quarter-circle flourish and a diamond in each corner.
        pts = [(cx + sx * 60 * np.cos(t), cy + sy * 60 * np.sin(t)) for t in np.linspace(0, np.pi / 2, 20)]
        c.line(pts, fill=rgba(CREAM, 230), width=2.5)
        c.poly([(cx + sx * 18, cy + sy * 6), (cx + sx * 30, cy + sy * 18), (cx + sx * 18, cy + sy * 30),
                (cx + sx * 6, cy + sy * 18)], fill=rgba(GREEN))
    for xm in (w / 2,):
        for ym, s in ((26, 1), (h - 26, -1)):
            c.poly([(xm - 14, ym), (xm, ym - 9 * s), (xm + 14, ym), (xm, ym + 9 * s)], fill=rgba(PINK))
    save_png(c.result(), out("ui", "frame.png"))


def heading():
    w, h = 740, 128
    r = rng("heading")
    c = Canvas(w, h, 2)
    body = [(60, 30), (w - 60, 30), (w - 30, h / 2), (w - 60, h - 30), (60, h - 30), (30, h / 2)]
    c.poly(wobble(body, r, 0.8, 10), fill=rgba(PANEL))
    c.line(wobble(body, r, 0.8, 10) + [wobble(body, r, 0.8, 10)[0]], fill=rgba(CREAM, 220), width=2)
    inner = [(72, 38), (w - 72, 38), (w - 46, h / 2), (w - 72, h - 38), (72, h - 38), (46, h / 2)]
    c.line(wobble(inner, r, 0.5, 10) + [wobble(inner, r, 0.5, 10)[0]], fill=rgba(GREEN, 170), width=1.2)
    for sx in (1, -1):
        x0 = 14 if sx > 0 else w - 14
        c.poly([(x0, h / 2), (x0 + sx * 10, h / 2 - 7), (x0 + sx * 20, h / 2), (x0 + sx * 10, h / 2 + 7)], fill=rgba(PINK))
        c.line([(x0 + sx * 4, h / 2 - 22), (x0 + sx * 4, h / 2 + 22)], fill=rgba(CREAM, 150), width=1.5)
    save_png(shadowed(grain(c.result(), r, 5), 5), out("ui", "heading.png"))


def btn_line():
    w, h = 428, 92
    r = rng("btn_line")
    m = brush_mask(w - 40, 14, r, 0.2)
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    img.paste(solid(w - 40, 14, PINK, m), (20, h - 22))
    c2 = brush_mask(w - 120, 6, r, 0.3)
    img.alpha_composite(solid(w - 120, 6, rgba(CREAM, 150), c2), (60, h - 12))
    save_png(img, out("ui", "btn_line.png"))


def coin_face(name, back):
    s = 256
    r = rng(name)
    c = Canvas(s, s, 3)
    rim = WINE if back else BRASS
    face = (232, 58, 116) if back else (226, 180, 88)
    dark = (90, 6, 40) if back else (120, 80, 30)
    c.ellipse((8, 8, s - 8, s - 8), fill=rgba(dark))
    c.ellipse((12, 12, s - 12, s - 12), fill=rgba(rim))
    c.ellipse((26, 26, s - 26, s - 26), fill=rgba(face))
    ring = [(s / 2 + 98 * np.cos(t), s / 2 + 98 * np.sin(t)) for t in np.linspace(0, 2 * np.pi, 120)]
    c.line(wobble(ring, r, 0.5, 6, False), fill=rgba(dark, 200), width=2.5)
    # Little beads round the rim.
    for t in np.linspace(0, 2 * np.pi, 28, endpoint=False):
        x, y = s / 2 + 110 * np.cos(t), s / 2 + 110 * np.sin(t)
        c.ellipse((x - 3, y - 3, x + 3, y + 3), fill=rgba(CREAM if back else (250, 220, 140), 200))
    if back:
        # A heart pierced by a star: the house's luck.
        hx, hy = s / 2, s / 2 + 6
        heart = [(hx + 16 * np.sin(t) ** 3 * 4.2, hy - (13 * np.cos(t) - 5 * np.cos(2 * t) - 2 * np.cos(3 * t) - np.cos(4 * t)) * 4.2)
                 for t in np.linspace(0, 2 * np.pi, 80)]
        c.poly(heart, fill=rgba(CREAM))
        c.poly([(x + 0, y + 0) for x, y in heart], outline=rgba(dark), width=3)
        star = []
        for i in range(10):
            rad = 26 if i % 2 == 0 else 11
            a = -np.pi / 2 + i * np.pi / 5
            star.append((hx + rad * np.cos(a), hy - 6 + rad * np.sin(a)))
        c.poly(star, fill=rgba(PINK))
    else:
        c.text((s / 2 + 3, s / 2 + 7), "Z", FONT_DISPLAY, 130, rgba(dark, 230))
        c.text((s / 2, s / 2 + 4), "Z", FONT_DISPLAY, 130, rgba((255, 236, 180)))
    # Shine across the upper left.
    shine = c.layer()
    d = ImageDraw.Draw(shine)
    k = c.k
    d.ellipse([40 * k, 34 * k, 130 * k, 100 * k], fill=(255, 255, 255, 60))
    shine = shine.filter(ImageFilter.GaussianBlur(12 * k))
    mask = Image.new("L", shine.size, 0)
    ImageDraw.Draw(mask).ellipse([26 * k, 26 * k, (s - 26) * k, (s - 26) * k], fill=255)
    c.paste(Image.composite(shine, Image.new("RGBA", shine.size), mask))
    save_png(grain(c.result(), r, 6), out("ui", name + ".png"))


def coinbar():
    w, h = 372, 88
    r = rng("coinbar")
    c = Canvas(w, h, 2)
    body = [(8, 14), (w - 60, 10), (w - 20, h / 2), (w - 60, h - 10), (8, h - 14), (24, h / 2)]
    c.poly(wobble(body, r, 0.8, 10), fill=rgba(PANEL))
    wb = wobble(body, r, 0.8, 10)
    c.line(wb + [wb[0]], fill=rgba(BRASS, 230), width=2)
    coin = Image.open(out("ui", "coin.png")).resize((70, 70), Image.LANCZOS)
    img = c.result()
    img.alpha_composite(coin, (w - 92, 9))
    save_png(shadowed(grain(img, r, 5), 4), out("ui", "coinbar.png"))


def checkbox():
    s = 64
    r = rng("checkbox")
    c = Canvas(s, s, 4)
    sq = [(8, 9), (55, 7), (57, 55), (7, 56)]
    c.poly(wobble(sq, r, 0.6, 5), fill=rgba(PANEL))
    w = wobble(sq, r, 0.8, 5)
    c.line(w + [w[0]], fill=rgba(CREAM), width=3.2)
    save_png(c.result(), out("ui", "checkbox.png"))


def check():
    s = 80
    r = rng("check")
    c = Canvas(s, s, 4)
    pts = [(12, 42), (20, 36), (33, 50), (64, 10), (72, 16), (35, 66), (31, 66)]
    c.poly(wobble(pts, r, 0.6, 4), fill=rgba(INK, 160))
    pts2 = [(x - 2, y - 2) for x, y in pts]
    c.poly(wobble(pts2, r, 0.6, 4), fill=rgba(PINK))
    save_png(c.result(), out("ui", "check.png"))


def banner():
    w, h = 1000, 80
    r = rng("banner")
    c = Canvas(w, h, 2)
    body = [(0, 6), (w, 6), (w - 24, h / 2), (w, h - 6), (0, h - 6), (24, h / 2)]
    c.poly(wobble(body, r, 0.7, 12), fill=rgba(CREAM))
    c.line(wobble([(40, 14), (w - 40, 14)], r, 0.5, 12, False), fill=rgba(PINK, 200), width=2)
    c.line(wobble([(40, h - 14), (w - 40, h - 14)], r, 0.5, 12, False), fill=rgba(PINK, 200), width=2)
    save_png(grain(c.result(), r, 9), out("ui", "banner.png"))


def help_icon():
    s = 72
    r = rng("help")
    c = Canvas(s, s, 4)
    ring = [(s / 2 + 30 * np.cos(t), s / 2 + 30 * np.sin(t)) for t in np.linspace(0, 2 * np.pi, 60, endpoint=False)]
    c.poly(wobble(ring, r, 0.4, 4), fill=rgba(PANEL))
    wr = wobble(ring, r, 0.5, 4)
    c.line(wr + [wr[0]], fill=rgba(GREEN), width=3)
    c.text((s / 2, s / 2 + 2), "?", FONT_SERIF, 40, rgba(CREAM))
    save_png(c.result(), out("ui", "help.png"))


def obi(name, color, edge):
    w, h = 1120, 64
    r = rng(name)
    m = brush_mask(w, h, r, 0.05, streaks=True)
    img = solid(w, h, color, m)
    # Two fine edge lines like a printed ribbon.
    d = ImageDraw.Draw(img)
    for y in (12, h - 13):
        pts = wobble([(40, y), (w - 40, y)], r, 0.4, 20, False)
        d.line(pts, fill=rgba(edge, 160), width=2)
    save_png(grain(img, r, 7), out("ui", name + ".png"))


def brush():
    w, h = 680, 152
    r = rng("brush")
    m = brush_mask(w, h, r, 0.16)
    img = solid(w, h, (245, 240, 235), m)
    # Bristle grooves, darker, running along the stroke.
    arr = np.asarray(img).astype(np.float32)
    rows = np.clip(r.normal(0, 1, (h, 1)) * 0.08, -0.2, 0.2)
    arr[:, :, :3] *= (0.92 + rows)[:, :, None]
    img = Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")
    save_png(grain(img, r, 6), out("ui", "brush.png"))


def band():
    w, h = 1024, 220
    r = rng("band")
    y = np.linspace(0, 1, h)[:, None]
    a = np.clip(1 - np.abs(y - 0.5) * 2.0, 0, 1) ** 0.5
    a = np.repeat(a, w, 1) * 0.85
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:, :, 0], arr[:, :, 1], arr[:, :, 2] = 20, 6, 16
    arr[:, :, 3] = (a * 255).astype(np.uint8)
    img = Image.fromarray(arr, "RGBA")
    d = ImageDraw.Draw(img)
    for yy, col, wd in ((34, PINK, 4), (44, CREAM, 1), (h - 44, CREAM, 1), (h - 34, PINK, 4)):
        d.line(wobble([(0, yy), (w, yy)], r, 0.6, 24, False), fill=rgba(col, 220), width=wd)
    save_png(img, out("ui", "band.png"))


def next_mark():
    w, h = 56, 26
    c = Canvas(w, h, 4)
    c.poly([(4, 3), (w - 4, 3), (w / 2, h - 3)], fill=rgba(PINK), outline=rgba(CREAM), width=2)
    save_png(c.result(), out("ui", "next.png"))


def xp(name, on):
    w, h = 840, 32
    r = rng(name)
    c = Canvas(w, h, 2)
    if on:
        c.rect((2, 5, w - 2, h - 5), fill=rgba(GREEN), radius=10)
        c.rect((8, 8, w - 8, 13), fill=rgba((170, 255, 210), 150), radius=3)
    else:
        c.rect((0, 2, w, h - 2), fill=rgba((8, 4, 8), 235), outline=rgba(CREAM, 150), width=2, radius=13)
    save_png(grain(c.result(), r, 4), out("ui", name + ".png"))


def hand_button(name, hover, left):
    w, h = 400, 112
    r = rng("hand")
    c = Canvas(w, h, 2)
    # A flat plate with a thumb notch on the outer side, like a palm pressed to glass.
    plate = [(30, 18), (w - 30, 14), (w - 10, h / 2), (w - 30, h - 12), (30, h - 16), (10, h / 2)]
    fill = (72, 8, 36, 240) if hover else rgba(PANEL)
    wp = wobble(plate, r, 0.8, 10)
    c.poly(wp, fill=fill)
    c.line(wp + [wp[0]], fill=rgba(PINK if hover else CREAM, 230), width=2.5)
    # The hand: palm and four fingers, a thumb pointing to the table's centre.
    hx = 60
    col = rgba(PINK if hover else (210, 190, 200), 210)
    c.rect((hx - 22, 48, hx + 16, 92), fill=col, radius=12)
    for i, fy in enumerate((26, 22, 24, 30)):
        fx = hx - 20 + i * 10
        c.rect((fx, fy, fx + 8, 60), fill=col, radius=4)
    c.poly([(hx + 10, 64), (hx + 34, 52), (hx + 38, 60), (hx + 16, 78)], fill=col)
    img = c.result()
    if left:
        img = img.transpose(Image.FLIP_LEFT_RIGHT)
    if hover:
        glow = img.split()[3].filter(ImageFilter.GaussianBlur(8))
        g = Image.new("RGBA", img.size, rgba(PINK, 255))
        g.putalpha(glow.point(lambda v: int(v * 0.35)))
        img = Image.alpha_composite(g, img)
    save_png(img, out("ui", name + ".png"))


def cardback():
    w, h = 360, 520
    r = rng("cardback")
    c = Canvas(w, h, 2)
    c.rect((4, 4, w - 4, h - 4), fill=rgba(CREAM), radius=22)
    c.rect((14, 14, w - 14, h - 14), fill=rgba(PLUM), radius=16)
    # Diamond lattice in wine, then a pink and green medallion.
    step = 36
    lay = c.layer()
    d = ImageDraw.Draw(lay)
    k = c.k
    for i in range(-16, 20):
        x0 = i * step
        d.line([(x0 * k, 14 * k), ((x0 + h) * k, (14 + h) * k)], fill=rgba(WINE, 255), width=2 * k)
        d.line([((x0 + h) * k, 14 * k), (x0 * k, (14 + h) * k)], fill=rgba(WINE, 255), width=2 * k)
    mask = Image.new("L", lay.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([22 * k, 22 * k, (w - 22) * k, (h - 22) * k], radius=12 * k, fill=255)
    c.paste(Image.composite(lay, Image.new("RGBA", lay.size), mask))
    c.rect((22, 22, w - 22, h - 22), outline=rgba(PINK), width=2.5, radius=12)
    cx, cy = w / 2, h / 2
    c.ellipse((cx - 84, cy - 84, cx + 84, cy + 84), fill=rgba(INK), outline=rgba(CREAM), width=3)
    c.ellipse((cx - 70, cy - 70, cx + 70, cy + 70), outline=rgba(GREEN), width=2)
    c.text((cx, cy + 6), "Z", FONT_DISPLAY, 110, rgba(PINK), stroke=1.5, stroke_fill=rgba(CREAM))
    for dy in (-1, 1):
        y = cy + dy * 170
        c.poly([(cx, y - 18), (cx + 14, y), (cx, y + 18), (cx - 14, y)], fill=rgba(GREEN))
    save_png(grain(c.result(), r, 7), out("ui", "cardback.png"))


def doll():
    w, h = 256, 512
    r = rng("doll")
    c = Canvas(w, h, 2)
    body = (236, 222, 210)
    inner = (255, 150, 180)
    ink = rgba(INK)
    # Ears, head, body, feet; a pink bow. A stuffed toy seen from the front.
    for sx in (-1, 1):
        ex = w / 2 + sx * 34
        c.poly(wobble([(ex - 18, 170), (ex - 22, 70), (ex - 6, 16), (ex + 12, 40), (ex + 16, 170)], r, 0.8, 8),
               fill=rgba(body), outline=ink, width=3)
        c.poly(wobble([(ex - 10, 160), (ex - 12, 80), (ex - 3, 40), (ex + 6, 62), (ex + 8, 160)], r, 0.6, 8),
               fill=rgba(inner))
    c.ellipse((w / 2 - 76, 320, w / 2 + 76, 480), fill=rgba(body), outline=ink, width=3)
    c.ellipse((w / 2 - 44, 360, w / 2 + 44, 450), fill=rgba((250, 240, 232)))
    c.ellipse((w / 2 - 80, 140, w / 2 + 80, 300), fill=rgba(body), outline=ink, width=3)
    for sx in (-1, 1):
        ex = w / 2 + sx * 30
        c.ellipse((ex - 9, 200, ex + 9, 222), fill=ink)
        c.ellipse((ex - 3, 203, ex + 2, 209), fill=rgba(CREAM))
        c.ellipse((w / 2 + sx * 52 - 12, 236, w / 2 + sx * 52 + 12, 250), fill=rgba(inner, 180))
        c.ellipse((w / 2 + sx * 50 - 26, 462, w / 2 + sx * 50 + 26, 500), fill=rgba(body), outline=ink, width=3)
    c.poly([(w / 2 - 8, 236), (w / 2 + 8, 236), (w / 2, 246)], fill=rgba(PINK))
    c.line([(w / 2, 246), (w / 2 - 10, 258)], fill=ink, width=2.5)
    c.line([(w / 2, 246), (w / 2 + 10, 258)], fill=ink, width=2.5)
    c.poly([(w / 2, 306), (w / 2 - 42, 286), (w / 2 - 40, 326)], fill=rgba(PINK), outline=ink, width=2)
    c.poly([(w / 2, 306), (w / 2 + 42, 286), (w / 2 + 40, 326)], fill=rgba(PINK), outline=ink, width=2)
    c.ellipse((w / 2 - 10, 296, w / 2 + 10, 316), fill=rgba(PINK), outline=ink, width=2)
    save_png(grain(c.result(), r, 5), out("ui", "doll.png"))


def nopuke():
    s = 256
    r = rng("nopuke")
    c = Canvas(s, s, 2)
    c.rect((6, 6, s - 6, s - 6), fill=rgba(CREAM), outline=rgba(INK), width=4, radius=16)
    # A queasy face, then the forbidding ring over it.
    c.ellipse((58, 58, 198, 198), fill=rgba(GREEN), outline=rgba(INK), width=4)
    for sx in (-1, 1):
        x = 128 + sx * 28
        c.line([(x - 10, 106), (x + 10, 118)], fill=rgba(INK), width=5)
        c.line([(x - 10, 118), (x + 10, 106)], fill=rgba(INK), width=5)
    c.line(wobble([(92, 160), (108, 150), (124, 162), (140, 150), (156, 162), (166, 154)], r, 1.0, 6, False),
           fill=rgba(INK), width=5)
    c.ellipse((30, 30, 226, 226), outline=rgba(PINK), width=18)
    c.line([(62, 194), (194, 62)], fill=rgba(PINK), width=18)
    save_png(grain(c.result(), r, 6), out("ui", "nopuke.png"))


def divider():
    w, h = 16, 480
    y = np.linspace(0, 1, h)[:, None]
    a = np.clip(np.minimum(y, 1 - y) * 8, 0, 1)
    x = np.linspace(-1, 1, w)[None, :]
    a = a * np.clip(1.6 - np.abs(x) * 2.2, 0, 1)
    arr = np.zeros((h, w, 4), np.uint8)
    arr[:, :, :3] = CREAM
    arr[:, :, 3] = (a * 255).astype(np.uint8)
    save_png(Image.fromarray(arr, "RGBA"), out("ui", "divider.png"))


def boardline():
    w, h = 380, 48
    r = rng("boardline")
    m = brush_mask(w, h, r, 0.18)
    save_png(solid(w, h, CREAM, m), out("ui", "boardline.png"))


def digits():
    for prefix, fill, edge in (("p", PINK, CREAM), ("n", CREAM, INK)):
        for dgt in "0123456789":
            h = 128
            w = 84
            c = Canvas(w, h, 3)
            c.text((w / 2 + 3, h / 2 + 8), dgt, FONT_DISPLAY, 118, rgba(INK, 200), stroke=5, stroke_fill=rgba(INK, 200))
            c.text((w / 2, h / 2 + 4), dgt, FONT_DISPLAY, 118, rgba(fill), stroke=4, stroke_fill=rgba(edge))
            save_png(c.result(), out("ui", prefix + dgt + ".png"))


def logo(name, sub, sub_font, sub_index=0):
    w, h = 1280, 780
    r = rng(name)
    c = Canvas(w, h, 2)
    # A pink neon-sign wordmark on a cream outline, with a green underline and the night's star.
    glow = c.layer()
    gd = ImageDraw.Draw(glow)
    from .common import font
    k = c.k
    f = font(FONT_DISPLAY, 330 * k)
    gd.text((w / 2 * k, 330 * k), "Zolva", font=f, fill=rgba(PINK, 255), anchor="mm")
    glow = glow.filter(ImageFilter.GaussianBlur(26 * k))
    c.paste(glow)
    c.text((w / 2 + 10, 340), "Zolva", FONT_DISPLAY, 330, rgba(INK, 230), stroke=10, stroke_fill=rgba(INK, 230))
    c.text((w / 2, 330), "Zolva", FONT_DISPLAY, 330, rgba(PINK), stroke=9, stroke_fill=rgba(CREAM))
    line = wobble([(260, 520), (w - 260, 514)], r, 1.2, 16, False)
    c.line(line, fill=rgba(GREEN), width=9)
    for sx in (-1, 1):
        x = w / 2 + sx * 410
        c.poly([(x, 500), (x + 14, 517), (x, 534), (x - 14, 517)], fill=rgba(CREAM))
    if sub:
        c.text((w / 2, 610), sub, sub_font, 92, rgba(CREAM), stroke=3, stroke_fill=rgba(INK), index=sub_index)
    else:
        c.text((w / 2, 610), "a night of glasses and cards", FONT_SERIF, 64, rgba(CREAM), stroke=2,
               stroke_fill=rgba(INK))
    star = []
    for i in range(10):
        rad = 34 if i % 2 == 0 else 13
        a = -np.pi / 2 + i * np.pi / 5
        star.append((1010 + rad * np.cos(a), 130 + rad * np.sin(a)))
    c.poly(star, fill=rgba(GREEN), outline=rgba(CREAM), width=3)
    save_png(c.result(), out("ui", name + ".png"))


def build():
    btn("btn_off", CREAM)
    btn("btn_on", PINK)
    panel_like("panel", 512, 384, rgba(PANEL), rgba(CREAM, 170), rgba(PINK, 120))
    panel_like("box", 640, 140, rgba((10, 5, 10), 225), rgba(PINK, 200), None, rad=20, corner=False)
    vignette()
    noise()
    pause()
    frame()
    heading()
    btn_line()
    coin_face("coin", False)
    coin_face("coin_back", True)
    coinbar()
    checkbox()
    check()
    banner()
    help_icon()
    obi("obi_pink", PINK, CREAM)
    obi("obi_green", GREEN, INK)
    brush()
    band()
    next_mark()
    xp("xp_off", False)
    xp("xp_on", True)
    hand_button("hand_r", False, False)
    hand_button("hand_r_on", True, False)
    hand_button("hand_l", False, True)
    hand_button("hand_l_on", True, True)
    cardback()
    doll()
    nopuke()
    divider()
    boardline()
    digits()
    logo("logo_en", None, None)
    logo("logo_ja", "ゾルバ", FONT_JA)
    logo("logo_zh", "佐尔瓦", FONT_ZH)
