"""The Fam: a stylised woman drawn with cairo from a small pose rig, animated from key poses
(content-src/fam/clips.json), on pure green for the chroma key, encoded as H.264 by ffmpeg.

Every shape is opaque: only anti-aliased edges mix with the key colour, which the key shader's despill handles."""
import json
import math
import os
import subprocess

import cairo
import numpy as np

from .common import PINK_F as PINK, CREAM_F as CREAM, INK_F as INK, CONTENT, SRC, rng
from .famrig import FIGURE_X0, FIGURE_X1, FPS, H, MOUTH_H, MOUTH_W, MOUTH_Y, SCALE, W, mouth_at, pose_at  # noqa: F401

KEY = (0.0, 1.0, 0.0)

SKIN = (0.93, 0.77, 0.67)
SKIN_SH = (0.80, 0.58, 0.52)
HAIR = (0.11, 0.06, 0.12)
HAIR_HI = (0.32, 0.12, 0.26)
DRESS = (0.47, 0.04, 0.19)
DRESS_HI = (0.62, 0.08, 0.27)
GLASS = (0.80, 0.82, 0.86)
GLASS_HI = (0.96, 0.97, 1.0)
DRINK = (0.93, 0.50, 0.16)
BRASS = (0.77, 0.59, 0.28)
CARD = (0.96, 0.93, 0.86)
CARD_BACK = (0.35, 0.09, 0.25)

def fill_path(cr, color, outline=INK, width=4.0):
    cr.set_source_rgb(*outline)
    cr.set_line_width(width)
    cr.stroke_preserve()
    cr.set_source_rgb(*color)
    cr.fill()


def limb(cr, pts, w, color):
    """A limb: an ink outline stroke with the skin stroke inside it, round caps and joints."""
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for col, lw in ((INK, w + 7), (color, w)):
        cr.move_to(*pts[0])
        for q in pts[1:]:
            cr.line_to(*q)
        cr.set_source_rgb(*col)
        cr.set_line_width(lw)
        cr.stroke()


def arm_points(sx, sy, tx, ty, outward):
    """Two-bone reach from the shoulder to the hand target, the elbow bent away from her centre line."""
    l1, l2 = 150.0, 135.0
    dx, dy = tx - sx, ty - sy
    d = max(20.0, min(math.hypot(dx, dy), (l1 + l2) * 0.985))
    ux, uy = dx / math.hypot(dx, dy), dy / math.hypot(dx, dy)
    alpha = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    best = None
    for sgn in (1, -1):
        ca, sa = math.cos(sgn * alpha), math.sin(sgn * alpha)
        ex, ey = sx + (ux * ca - uy * sa) * l1, sy + (ux * sa + uy * ca) * l1
        score = ey + 0.35 * ex * outward
        if best is None or score > best[0]:
            best = (score, ex, ey)
    _, ex, ey = best
    hx, hy = sx + ux * d, sy + uy * d
    return (sx, sy), (ex, ey), (hx, hy)


def draw_glass(cr, hx, hy, fill, tip):
    cr.save()
    cr.translate(hx, hy)
    cr.rotate(math.radians(tip))
    # A short tumbler held at its lower half.
    top, bot, wt, wb = -92, 18, 40, 32
    cr.move_to(-wt, top)
    cr.line_to(wt, top)
    cr.line_to(wb, bot)
    cr.line_to(-wb, bot)
    cr.close_path()
    fill_path(cr, GLASS, INK, 4)
    if fill > 0.01:
        level = bot - (bot - top - 8) * min(1, fill)
        # The liquid stays level while the glass tips.
        cr.save()
        cr.move_to(-wt + 5, top + 4)
        cr.line_to(wt - 5, top + 4)
        cr.line_to(wb - 5, bot - 5)
        cr.line_to(-wb + 5, bot - 5)
        cr.close_path()
        cr.clip()
        cr.rotate(-math.radians(tip))
        cr.rectangle(-120, level, 240, 240)
        cr.set_source_rgb(*DRINK)
        cr.fill()
        cr.restore()
    cr.move_to(-wt + 10, top + 10)
    cr.line_to(-wb + 8, bot - 12)
    cr.set_source_rgb(*GLASS_HI)
    cr.set_line_width(5)
    cr.stroke()
    cr.restore()


def draw_cards(cr, hx, hy, fan, t):
    cr.save()
    cr.translate(hx, hy - 40)
    n = 5
    for i in range(n):
        a = (i - (n - 1) / 2) * (5 + 16 * fan) + 4 * math.sin(2 * math.pi * (t * 2.5 + i * 0.21)) * fan
        cr.save()
        cr.rotate(math.radians(a))
        cr.rectangle(-36, -112, 72, 112)
        fill_path(cr, CARD_BACK if i % 2 else CARD, INK, 3.5)
        cr.rectangle(-27, -103, 54, 94)
        cr.set_source_rgb(*(PINK if i % 2 else CARD_BACK))
        cr.set_line_width(2.5)
        cr.stroke()
        cr.restore()
    cr.restore()


def hand(cr, x, y, ang, side):
    cr.save()
    cr.translate(x, y)
    cr.rotate(ang * -side if side else ang)
    cr.arc(0, 0, 19, 0, 2 * math.pi)
    fill_path(cr, SKIN, INK, 4)
    cr.restore()


def draw_lips(cr, my, m, sm):
    mw = 28 + 6 * sm
    cr.move_to(-mw, my - 8 * sm)
    cr.curve_to(-12, my - 10, 12, my - 10, mw, my - 8 * sm)
    cr.curve_to(14, my + 10 + 26 * m, -14, my + 10 + 26 * m, -mw, my - 8 * sm)
    cr.close_path()
    fill_path(cr, PINK, INK, 3.5)
    if m > 0.12:
        cr.move_to(-mw + 8, my - 4 * sm)
        cr.curve_to(-10, my - 2, 10, my - 2, mw - 8, my - 4 * sm)
        cr.curve_to(10, my + 4 + 22 * m, -10, my + 4 + 22 * m, -mw + 8, my - 4 * sm)
        cr.close_path()
        cr.set_source_rgb(0.28, 0.04, 0.12)
        cr.fill()


def draw_pucker(cr, my, m, sm, k):
    """Lips drawn together into a small round bud, pushed forward for a kiss; k blends from her resting mouth."""
    mw = (28 + 6 * sm) * (1 - k) + 15 * k
    lift = 8 * sm * (1 - k)
    top, bot = my - 10 - 4 * k, my + 10 + 26 * m * (1 - k) + 8 * k
    cr.move_to(-mw, my - lift)
    cr.curve_to(-mw * 0.6, top - 2 * k, -4, top, 0, top + 3 * k)
    cr.curve_to(4, top, mw * 0.6, top - 2 * k, mw, my - lift)
    cr.curve_to(mw * 0.7, bot, -mw * 0.7, bot, -mw, my - lift)
    cr.close_path()
    fill_path(cr, PINK, INK, 3.5)
    # Where the lips meet: a short line with a small dark opening at its middle.
    cr.move_to(-mw * 0.55, my + 1)
    cr.curve_to(-mw * 0.2, my + 3, mw * 0.2, my + 3, mw * 0.55, my + 1)
    cr.set_source_rgb(*INK)
    cr.set_line_width(2.5)
    cr.stroke()
    cr.save()
    cr.translate(0, my + 2)
    cr.scale(1.0, 0.7)
    cr.arc(0, 0, 3.5 * k, 0, 2 * math.pi)
    cr.restore()
    cr.set_source_rgb(0.28, 0.04, 0.12)
    cr.fill()


def draw_fam(cr, p, t):
    cx = W / 2 + p["x"]
    base_y = 90 + p["y"]
    br = p["breath"]
    cr.save()
    # Drawn a little larger than the rig's units, anchored at the bottom centre of the frame.
    cr.translate(W / 2, H)
    cr.scale(SCALE * p["zoom"], SCALE * p["zoom"])
    cr.translate(-W / 2, -H)
    cr.translate(cx, 720)
    cr.rotate(math.radians(p["lean"]))
    cr.translate(-cx, -720)
    neck_x, neck_y = cx, base_y + 300 - 3 * br
    head_x = neck_x + 4 * math.sin(math.radians(p["tilt"])) * 20
    head_y = neck_y - 118 + p["nod"]

    # Back hair: a bob that falls to the jaw, behind the neck.
    cr.save()
    cr.translate(head_x, head_y)
    cr.rotate(math.radians(p["tilt"]))
    cr.move_to(-118, -20)
    cr.curve_to(-130, 80, -100, 130, -70, 140)
    cr.line_to(70, 140)
    cr.curve_to(100, 130, 130, 80, 118, -20)
    cr.curve_to(110, -130, -110, -130, -118, -20)
    fill_path(cr, HAIR, INK, 5)
    cr.restore()

    # Torso: shoulders, a wine dress with a sweetheart neckline and pink trim.
    sh_y = neck_y + 58 - 3 * br
    arms = []
    for side, tx, ty, hold in ((1, p["rx"], p["ry"], p["rhold"]), (-1, p["lx"], p["ly"], p["lhold"])):
        arms.append((side, hold) + arm_points(cx - side * 158, sh_y + 34, cx + tx, ty + p["y"], -side))
    # Upper arms first, so the shoulders of the dress cover where they join.
    for side, hold, s_, e_, h_ in arms:
        limb(cr, [s_, e_], 54, SKIN)
    cr.move_to(cx - 150, 760)
    cr.curve_to(cx - 160, sh_y + 160, cx - 200, sh_y + 40, cx - 170, sh_y + 12)
    cr.curve_to(cx - 120, sh_y - 14, cx + 120, sh_y - 14, cx + 170, sh_y + 12)
    cr.curve_to(cx + 200, sh_y + 40, cx + 160, sh_y + 160, cx + 150, 760)
    cr.close_path()
    fill_path(cr, SKIN, INK, 5)
    # Neck.
    cr.move_to(neck_x - 34, neck_y - 40)
    cr.line_to(neck_x - 38, sh_y + 8)
    cr.line_to(neck_x + 38, sh_y + 8)
    cr.line_to(neck_x + 34, neck_y - 40)
    cr.close_path()
    fill_path(cr, SKIN, INK, 4)
    cr.move_to(neck_x - 32, sh_y - 8)
    cr.curve_to(neck_x - 10, sh_y + 6, neck_x + 10, sh_y + 6, neck_x + 32, sh_y - 8)
    cr.set_source_rgb(*SKIN_SH)
    cr.set_line_width(5)
    cr.stroke()
    dy = sh_y + 70
    cr.move_to(cx - 146, 760)
    cr.curve_to(cx - 156, dy + 80, cx - 178, dy + 10, cx - 150, dy - 14)
    cr.curve_to(cx - 100, dy - 30, cx - 40, dy + 6, cx, dy + 40)
    cr.curve_to(cx + 40, dy + 6, cx + 100, dy - 30, cx + 150, dy - 14)
    cr.curve_to(cx + 178, dy + 10, cx + 156, dy + 80, cx + 146, 760)
    cr.close_path()
    fill_path(cr, DRESS, INK, 5)
    cr.move_to(cx - 150, dy - 8)
    cr.curve_to(cx - 100, dy - 24, cx - 40, dy + 12, cx, dy + 46)
    cr.curve_to(cx + 40, dy + 12, cx + 100, dy - 24, cx + 150, dy - 8)
    cr.set_source_rgb(*PINK)
    cr.set_line_width(7)
    cr.stroke()
    # Straps.
    for s in (-1, 1):
        cr.move_to(cx + s * 118, dy - 18)
        cr.line_to(cx + s * 104, sh_y - 4)
        cr.set_source_rgb(*DRESS_HI)
        cr.set_line_width(9)
        cr.stroke()
    # Necklace: a brass chain with a pink stone.
    cr.move_to(neck_x - 40, sh_y)
    cr.curve_to(neck_x - 30, sh_y + 44, neck_x + 30, sh_y + 44, neck_x + 40, sh_y)
    cr.set_source_rgb(*BRASS)
    cr.set_line_width(3)
    cr.stroke()
    cr.arc(neck_x, sh_y + 36, 8, 0, 2 * math.pi)
    fill_path(cr, PINK, INK, 3)

    # Head.
    cr.save()
    cr.translate(head_x, head_y)
    cr.rotate(math.radians(p["tilt"]))
    cr.move_to(0, -112)
    cr.curve_to(70, -112, 92, -50, 90, 0)
    cr.curve_to(88, 60, 50, 108, 0, 112)
    cr.curve_to(-50, 108, -88, 60, -90, 0)
    cr.curve_to(-92, -50, -70, -112, 0, -112)
    fill_path(cr, SKIN, INK, 5)
    # Blush.
    if p["blush"] > 0.02:
        for s in (-1, 1):
            cr.save()
            cr.translate(s * 50, 36)
            cr.scale(1.6, 1)
            cr.arc(0, 0, 14, 0, 2 * math.pi)
            cr.restore()
            b = min(1, p["blush"])
            cr.set_source_rgb(SKIN[0] + (1.0 - SKIN[0]) * b * 0.6, SKIN[1] - 0.35 * b, SKIN[2] - 0.2 * b)
            cr.fill()
    # Eyes: almond shapes, lids closing with 'eyes', pupils following 'look'.
    for s in (-1, 1):
        ex, ey = s * 38, 4
        open_ = max(0.0, min(1.0, p["eyes"] * (1 - (p["wink"] if s > 0 else 0))))
        hgt = 17 * open_
        if hgt > 1.5:
            cr.move_to(ex - 24, ey)
            cr.curve_to(ex - 10, ey - hgt * 1.4, ex + 10, ey - hgt * 1.4, ex + 24, ey)
            cr.curve_to(ex + 10, ey + hgt * 0.9, ex - 10, ey + hgt * 0.9, ex - 24, ey)
            cr.close_path()
            cr.set_source_rgb(*CREAM)
            cr.fill_preserve()
            cr.save()
            cr.clip()
            cr.arc(ex + p["look"] * 10, ey - 2, 11, 0, 2 * math.pi)
            cr.set_source_rgb(0.25, 0.08, 0.18)
            cr.fill()
            cr.arc(ex + p["look"] * 10, ey - 2, 5, 0, 2 * math.pi)
            cr.set_source_rgb(*INK)
            cr.fill()
            cr.arc(ex + p["look"] * 10 + 4, ey - 6, 3, 0, 2 * math.pi)
            cr.set_source_rgb(*CREAM)
            cr.fill()
            cr.restore()
        # Upper lid line with lashes (also the closed eye).
        lid = ey - hgt * 1.05
        cr.move_to(ex - 27, ey + 1)
        cr.curve_to(ex - 10, lid - 4, ex + 10, lid - 4, ex + 28, ey - 2)
        cr.set_source_rgb(*INK)
        cr.set_line_width(5)
        cr.stroke()
        cr.move_to(ex + s * 26, ey - 2)
        cr.line_to(ex + s * 36, ey - 10)
        cr.set_line_width(4)
        cr.stroke()
        # Brow.
        by = ey - 34 - 12 * p["brow"] * (1 if s < 0 else 1.3)
        cr.move_to(ex - 24, by + 6)
        cr.curve_to(ex - 8, by - 6, ex + 10, by - 6, ex + 26, by + 2 + s * 2)
        cr.set_line_width(6)
        cr.stroke()
    # Nose.
    cr.move_to(-2, 16)
    cr.curve_to(-6, 34, -10, 42, 2, 46)
    cr.set_source_rgb(*SKIN_SH)
    cr.set_line_width(4)
    cr.stroke()
    # Mouth: pink lips; 'mouth' opens, 'smile' lifts the corners.
    m, sm = p["mouth"], p["smile"]
    my = MOUTH_Y
    if p["pucker"] > 0.01:
        draw_pucker(cr, my, m, sm, min(1.0, p["pucker"]))
    else:
        draw_lips(cr, my, m, sm)
    # Side locks of the bob fall over the cheeks; brass hoops swing under them.
    for s in (-1, 1):
        cr.move_to(s * 70, -60)
        cr.curve_to(s * 100, -20, s * 104, 60, s * 92, 124)
        cr.curve_to(s * 80, 118, s * 70, 110, s * 66, 96)
        cr.curve_to(s * 76, 50, s * 74, 0, s * 60, -40)
        cr.close_path()
        fill_path(cr, HAIR, INK, 4)
        cr.arc(s * 84, 130, 13, 0, 2 * math.pi)
        cr.set_source_rgb(*BRASS)
        cr.set_line_width(4.5)
        cr.stroke()
    # Fringe: a heavy straight bob fringe with a pink streak.
    cr.move_to(-96, -10)
    cr.curve_to(-100, -100, -50, -130, 0, -128)
    cr.curve_to(50, -130, 100, -100, 96, -10)
    cr.curve_to(80, -40, 60, -46, 40, -44)
    cr.line_to(-70, -42)
    cr.curve_to(-84, -38, -90, -28, -96, -10)
    fill_path(cr, HAIR, INK, 5)
    cr.move_to(-30, -122)
    cr.curve_to(-50, -100, -60, -70, -58, -44)
    cr.set_source_rgb(*PINK)
    cr.set_line_width(9)
    cr.stroke()
    cr.move_to(30, -122)
    cr.curve_to(60, -110, 76, -80, 80, -50)
    cr.set_source_rgb(*HAIR_HI)
    cr.set_line_width(6)
    cr.stroke()
    cr.restore()

    # Forearms and hands last, so they pass in front of the face and body.
    for side, hold, s_, e_, h_ in arms:
        limb(cr, [e_, h_], 54, SKIN)
        # A bracelet at the wrist.
        wx, wy = e_[0] + (h_[0] - e_[0]) * 0.8, e_[1] + (h_[1] - e_[1]) * 0.8
        cr.arc(wx, wy, 16, 0, 2 * math.pi)
        cr.set_source_rgb(*BRASS)
        cr.set_line_width(5)
        cr.stroke()
        if side == 1 and hold > 0.5:
            draw_glass(cr, h_[0], h_[1] - 6, p["fill"], p["tip"])
        if side == -1 and hold > 0.5:
            draw_cards(cr, h_[0] - 20, h_[1], p["fan"], t)
        if side == -1 and p["card"] > 0.5:
            # One card held up beside her face: the house rule she offers.
            cr.save()
            cr.translate(h_[0] - 6, h_[1] - 20)
            cr.rotate(math.radians(-12))
            cr.rectangle(-40, -118, 80, 120)
            fill_path(cr, CARD_BACK, INK, 4)
            cr.rectangle(-30, -108, 60, 100)
            cr.set_source_rgb(*PINK)
            cr.set_line_width(3)
            cr.stroke()
            cr.move_to(0, -84)
            cr.line_to(16, -58)
            cr.line_to(0, -32)
            cr.line_to(-16, -58)
            cr.close_path()
            cr.set_source_rgb(*CREAM)
            cr.fill()
            cr.restore()
        cr.arc(h_[0], h_[1], 27, 0, 2 * math.pi)
        fill_path(cr, SKIN, INK, 4)
        # Pink nails: three dots on the knuckles.
        for k in (-1, 0, 1):
            cr.arc(h_[0] + 12 * k, h_[1] - 22, 5, 0, 2 * math.pi)
            cr.set_source_rgb(*PINK)
            cr.fill()
    cr.restore()


def draw_bar(cr, t, dur):
    """The title backdrop: the bar at night behind her, with soft lights that drift."""
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgb(0, 0.10, 0.04, 0.08)
    g.add_color_stop_rgb(0.7, 0.20, 0.08, 0.10)
    g.add_color_stop_rgb(1, 0.08, 0.03, 0.05)
    cr.set_source(g)
    cr.paint()
    r = rng("title-bokeh")
    # Shelves with bottles, dark silhouettes against warm back light.
    for shelf_y in (190, 330):
        cr.rectangle(0, shelf_y, W, 10)
        cr.set_source_rgb(0.30, 0.16, 0.10)
        cr.fill()
        x = 10.0
        while x < W:
            bw = r.uniform(26, 44)
            bh = r.uniform(70, 120)
            col = [(0.35, 0.10, 0.14), (0.18, 0.22, 0.12), (0.42, 0.25, 0.08), (0.12, 0.10, 0.18)][int(r.integers(4))]
            cr.rectangle(x, shelf_y - bh * 0.6, bw, bh * 0.6)
            cr.rectangle(x + bw * 0.35, shelf_y - bh, bw * 0.3, bh * 0.4)
            cr.set_source_rgb(*col)
            cr.fill()
            cr.rectangle(x + bw * 0.15, shelf_y - bh * 0.5, bw * 0.12, bh * 0.35)
            cr.set_source_rgba(1, 0.85, 0.6, 0.25)
            cr.fill()
            x += bw + r.uniform(4, 20)
    n = 26
    for i in range(n):
        bx = r.uniform(0, W)
        by = r.uniform(40, 460)
        rad = r.uniform(14, 46)
        ph = r.uniform(0, 2 * math.pi)
        a = 0.10 + 0.08 * math.sin(2 * math.pi * t / dur + ph)
        col = [(1.0, 0.65, 0.3), (1.0, 0.2, 0.45), (1.0, 0.85, 0.6)][i % 3]
        rg = cairo.RadialGradient(bx, by, 0, bx, by, rad)
        rg.add_color_stop_rgba(0, col[0], col[1], col[2], a * 2)
        rg.add_color_stop_rgba(1, col[0], col[1], col[2], 0)
        cr.set_source(rg)
        cr.arc(bx, by, rad, 0, 2 * math.pi)
        cr.fill()


def draw_table_front(cr):
    cr.rectangle(0, 640, W, 80)
    g = cairo.LinearGradient(0, 640, 0, 720)
    g.add_color_stop_rgb(0, 0.36, 0.18, 0.10)
    g.add_color_stop_rgb(1, 0.16, 0.07, 0.05)
    cr.set_source(g)
    cr.fill()
    cr.rectangle(0, 636, W, 8)
    cr.set_source_rgb(*BRASS)
    cr.fill()


def outside_figure(surf, name, frame):
    """Raises when frame `frame` of clip `name` has anything but the key outside her figure's columns."""
    px = np.frombuffer(surf.get_data(), np.uint8).reshape(H, surf.get_stride() // 4, 4)[:, :W]
    sides = np.concatenate([px[:, :FIGURE_X0], px[:, FIGURE_X1:]], axis=1)
    key = (sides[..., 0] == 0) & (sides[..., 1] == 255) & (sides[..., 2] == 0)  # BGRA
    if not key.all():
        ys, xs = np.nonzero(~key)
        x = int(xs[0]) if xs[0] < FIGURE_X0 else int(xs[0]) + FIGURE_X1 - FIGURE_X0
        raise RuntimeError("%s frame %d: her figure reaches column %d, row %d, outside %d..%d" %
                           (name, frame, x, int(ys[0]), FIGURE_X0, FIGURE_X1))


def encode_clip(name, clip, backdrop=False, draw=None):
    """Draws and encodes one clip; draw(cr, t, pose), when given, draws each frame over the key in her place."""
    dest = os.path.join(CONTENT, "mov", name + ".mp4")
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    frames = int(round(clip["dur"] * FPS))
    cmd = ["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "%dx%d" % (W, H), "-r", str(FPS),
           "-i", "-", "-c:v", "libx264", "-preset", "medium", "-crf", "23", "-tune", "animation", "-threads", "1",
           "-x264-params", "threads=1:lookahead-threads=1:cpu-independent=1", "-pix_fmt", "yuv420p", "-g", str(FPS * 2),
           "-movflags", "+faststart", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1",
           "-metadata", "creation_time=", dest]
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    for f in range(frames):
        # Loops sample the clip on [0, dur) so the last frame leads back into the first.
        t = f / FPS
        cr = cairo.Context(surf)
        if backdrop:
            draw_bar(cr, t, clip["dur"])
        else:
            cr.set_source_rgb(*KEY)
            cr.paint()
        pose = pose_at(clip, t)
        if draw:
            draw(cr, t, pose)
        else:
            draw_fam(cr, pose, t)
        if backdrop:
            draw_table_front(cr)
        surf.flush()
        if not backdrop and draw is None:
            outside_figure(surf, name, f)
        proc.stdin.write(bytes(surf.get_data()))
    proc.stdin.close()
    if proc.wait() != 0:
        raise RuntimeError("ffmpeg failed for " + name)


def mouth_image(name, open_, wide):
    """An open mouth on a patch of her skin, drawn over the closed mouth of the video while she speaks."""
    k = 2
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, MOUTH_W * k, MOUTH_H * k)
    cr = cairo.Context(surf)
    cr.scale(k * SCALE, k * SCALE)
    cx, cy = MOUTH_W / 2 / SCALE, MOUTH_H / 2 / SCALE
    # Skin patch with a soft edge so it melts into the face around it.
    g = cairo.RadialGradient(cx, cy, 10, cx, cy, cx)
    g.add_color_stop_rgba(0, *SKIN, 1)
    g.add_color_stop_rgba(0.85, *SKIN, 1)
    g.add_color_stop_rgba(1, *SKIN, 0)
    cr.save()
    cr.scale(1, MOUTH_H / MOUTH_W)
    cr.arc(cx, cy * MOUTH_W / MOUTH_H, cx, 0, 2 * math.pi)
    cr.restore()
    cr.set_source(g)
    cr.fill()
    mw = 22 + 12 * wide
    top, bot = cy - 6 - 4 * open_, cy + 6 + 16 * open_
    cr.move_to(cx - mw, cy)
    cr.curve_to(cx - mw * 0.5, top - 4, cx + mw * 0.5, top - 4, cx + mw, cy)
    cr.curve_to(cx + mw * 0.5, bot, cx - mw * 0.5, bot, cx - mw, cy)
    cr.close_path()
    fill_path(cr, PINK, INK, 3.5)
    inner = 0.7
    cr.move_to(cx - mw * inner, cy)
    cr.curve_to(cx - mw * 0.4, cy - 3 - 2 * open_, cx + mw * 0.4, cy - 3 - 2 * open_, cx + mw * inner, cy)
    cr.curve_to(cx + mw * 0.4, bot - 6, cx - mw * 0.4, bot - 6, cx - mw * inner, cy)
    cr.close_path()
    cr.set_source_rgb(0.28, 0.04, 0.12)
    cr.fill()
    # Teeth along the top of the opening.
    cr.rectangle(cx - mw * 0.45, cy - 3 - 2 * open_, mw * 0.9, 4 + 2 * open_)
    cr.set_source_rgb(*CREAM)
    cr.fill()
    from .art import to_pil
    from .common import save_png
    save_png(to_pil(surf), os.path.join(CONTENT, "mouth", name + ".png"))


def build_mouths():
    mouth_image("fam_small_a", 0.35, 0.2)
    mouth_image("fam_small_o", 0.45, -0.3)
    mouth_image("fam_large_a", 0.95, 0.35)
    mouth_image("fam_large_o", 1.0, -0.2)


def build():
    with open(os.path.join(SRC, "fam", "clips.json"), encoding="utf-8") as f:
        src = json.load(f)
    for name, clip in sorted(src["clips"].items()):
        encode_clip(clip["movie"], clip, clip.get("backdrop", False))


def build_media():
    """Her clips, the title movie and the mouth images; generate.py follows with the anims kind."""
    build()
    build_mouths()
