"""Ending cards: one painted scene per ending (content-src/movies/endings.json), drawn with cairo into
img/<name>.png. The card carries no lettering: the game writes the ending's name and line over it."""
import json
import math
import os

import cairo

from .art import to_pil
from .common import CONTENT, SRC, rng, save_png
from .fam import INK, draw_fam
from .famrig import pose_at

W, H = 1280, 720
AMBER = (0.95, 0.67, 0.30)
PLUM = (0.18, 0.07, 0.16)
NIGHT = (0.07, 0.03, 0.07)
SNOW = (0.93, 0.91, 0.95)
WOOD = (0.30, 0.15, 0.09)
GLASS = (0.80, 0.82, 0.86)


def sky(cr, stops):
    g = cairo.LinearGradient(0, 0, 0, H)
    for at, col in stops:
        g.add_color_stop_rgb(at, *col)
    cr.set_source(g)
    cr.paint()


def glow(cr, x, y, rad, col, a):
    g = cairo.RadialGradient(x, y, 0, x, y, rad)
    g.add_color_stop_rgba(0, col[0], col[1], col[2], a)
    g.add_color_stop_rgba(1, col[0], col[1], col[2], 0)
    cr.set_source(g)
    cr.arc(x, y, rad, 0, 2 * math.pi)
    cr.fill()


def ink(cr, col, w=5):
    cr.set_source_rgb(*INK)
    cr.set_line_width(w)
    cr.stroke_preserve()
    cr.set_source_rgb(*col)
    cr.fill()


def ground(cr, y, col, r):
    """A hill line with a seeded wobble, filled to the bottom."""
    cr.move_to(0, H)
    cr.line_to(0, y)
    for x in range(0, W + 40, 40):
        cr.line_to(x, y + r.uniform(-6, 6) + 18 * math.sin(x / 260))
    cr.line_to(W, H)
    cr.close_path()
    ink(cr, col)


def bar_house(cr, x, y, s, lit, windows=3):
    """The bar seen from outside: a small house with a pitched roof, a chimney and a row of windows."""
    cr.save()
    cr.translate(x, y)
    cr.scale(s, s)
    cr.move_to(-160, 0)
    cr.line_to(-160, -130)
    cr.line_to(0, -230)
    cr.line_to(160, -130)
    cr.line_to(160, 0)
    cr.close_path()
    ink(cr, PLUM, 6)
    cr.rectangle(80, -230, 36, 70)
    ink(cr, PLUM, 6)
    for i in range(windows):
        wx = -120 + i * 90
        cr.rectangle(wx, -100, 56, 62)
        ink(cr, AMBER if lit[i % len(lit)] else NIGHT, 5)
        if lit[i % len(lit)]:
            glow(cr, wx + 28, -69, 90, AMBER, 0.35)
    cr.rectangle(110, -86, 36, 86)
    ink(cr, WOOD, 5)
    cr.restore()


def snowfall(cr, r, n, big=5):
    for _ in range(n):
        cr.arc(r.uniform(0, W), r.uniform(0, H), r.uniform(1.5, big), 0, 2 * math.pi)
        cr.set_source_rgba(1, 1, 1, r.uniform(0.35, 0.8))
        cr.fill()


def footprints(cr, x0, y0, x1, y1, n, side):
    for i in range(n):
        u = i / (n - 1)
        x = x0 + (x1 - x0) * u + side * (8 + 10 * (1 - u)) * (1 if i % 2 else -1)
        y = y0 + (y1 - y0) * u
        k = 1.0 - 0.75 * u
        cr.save()
        cr.translate(x, y)
        cr.scale(10 * k, 5 * k)
        cr.arc(0, 0, 1, 0, 2 * math.pi)
        cr.restore()
        cr.set_source_rgb(0.62, 0.60, 0.72)
        cr.fill()


def walker(cr, x, y, s, col=INK):
    """A small figure walking away, seen from behind."""
    cr.save()
    cr.translate(x, y)
    cr.scale(s, s)
    cr.arc(0, -92, 14, 0, 2 * math.pi)
    cr.set_source_rgb(*col)
    cr.fill()
    cr.move_to(-18, -76)
    cr.line_to(18, -76)
    cr.line_to(22, -30)
    cr.line_to(-22, -30)
    cr.close_path()
    cr.fill()
    for dx, a in ((-9, 10), (9, -10)):
        cr.move_to(dx, -32)
        cr.line_to(dx + a, 0)
        cr.set_line_width(11)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.stroke()
    cr.restore()


def tumbler(cr, x, y, s, fill=0.0):
    cr.save()
    cr.translate(x, y)
    cr.scale(s, s)
    cr.move_to(-40, -92)
    cr.line_to(40, -92)
    cr.line_to(32, 18)
    cr.line_to(-32, 18)
    cr.close_path()
    ink(cr, GLASS, 5)
    if fill > 0:
        cr.move_to(-37, 18 - 100 * fill)
        cr.line_to(37, 18 - 100 * fill)
        cr.line_to(30, 13)
        cr.line_to(-30, 13)
        cr.close_path()
        cr.set_source_rgb(0.93, 0.50, 0.16)
        cr.fill()
    cr.move_to(-28, -80)
    cr.line_to(-22, 4)
    cr.set_source_rgba(1, 1, 1, 0.8)
    cr.set_line_width(6)
    cr.stroke()
    cr.restore()


def candle(cr, x, y, h, lit, r):
    cr.rectangle(x - 16, y - h, 32, h)
    ink(cr, (0.95, 0.92, 0.82), 4)
    cr.move_to(x, y - h)
    cr.line_to(x, y - h - 12)
    cr.set_source_rgb(*INK)
    cr.set_line_width(3)
    cr.stroke()
    if lit:
        glow(cr, x, y - h - 24, 80, AMBER, 0.5)
        cr.move_to(x, y - h - 46)
        cr.curve_to(x + 12, y - h - 26, x + 8, y - h - 12, x, y - h - 12)
        cr.curve_to(x - 8, y - h - 12, x - 12, y - h - 26, x, y - h - 46)
        cr.set_source_rgb(1.0, 0.85, 0.45)
        cr.fill()
    else:
        # A thread of smoke from a wick just put out.
        cr.move_to(x, y - h - 12)
        px = x
        for i in range(1, 9):
            px = x + 14 * math.sin(i * 1.1 + r.uniform(-0.2, 0.2))
            cr.line_to(px, y - h - 12 - i * 22)
        cr.set_source_rgba(0.8, 0.78, 0.82, 0.55)
        cr.set_line_width(4)
        cr.stroke()


def fam_figure(cr, x, y, s, pose):
    """Her, from the same rig as her clips, placed and scaled on the card."""
    cr.save()
    cr.translate(x, y)
    cr.scale(s, s)
    cr.translate(-W / 2, -H)
    draw_fam(cr, pose_at({"dur": 1.0, "base": pose, "keys": [{"t": 0}]}, 0.25), 0.25)
    cr.restore()


def frame(cr):
    """The card's dark edge: a vignette and a thin brass line, as on every poster of the game."""
    g = cairo.RadialGradient(W / 2, H / 2, H * 0.35, W / 2, H / 2, W * 0.65)
    g.add_color_stop_rgba(0, 0, 0, 0, 0)
    g.add_color_stop_rgba(1, 0.05, 0.01, 0.04, 0.85)
    cr.set_source(g)
    cr.paint()
    cr.rectangle(22, 22, W - 44, H - 44)
    cr.set_source_rgb(0.77, 0.59, 0.28)
    cr.set_line_width(4)
    cr.stroke()


def scene_dawn(cr, r):
    sky(cr, [(0, (0.24, 0.12, 0.30)), (0.55, (0.85, 0.45, 0.40)), (0.8, (0.98, 0.75, 0.45))])
    glow(cr, 980, 470, 260, (1.0, 0.85, 0.55), 0.8)
    ground(cr, 470, (0.20, 0.10, 0.16), r)
    bar_house(cr, 250, 500, 0.9, [True, False, False])
    cr.move_to(560, H)
    cr.curve_to(700, 600, 820, 520, 930, 470)
    cr.line_to(960, 470)
    cr.curve_to(880, 540, 820, 620, 780, H)
    cr.close_path()
    ink(cr, (0.45, 0.28, 0.30), 4)
    walker(cr, 900, 500, 0.55)


def scene_thaw(cr, r):
    sky(cr, [(0, (0.10, 0.10, 0.22)), (0.6, (0.35, 0.32, 0.50)), (1, (0.55, 0.50, 0.62))])
    cr.arc(1020, 150, 60, 0, 2 * math.pi)
    cr.set_source_rgb(0.96, 0.94, 0.88)
    cr.fill()
    glow(cr, 1020, 150, 180, (0.9, 0.9, 1.0), 0.35)
    ground(cr, 430, SNOW, r)
    footprints(cr, 560, 700, 700, 450, 12, -1)
    footprints(cr, 640, 700, 740, 450, 12, 1)
    walker(cr, 705, 450, 0.42)
    walker(cr, 745, 452, 0.40, (0.47, 0.04, 0.19))
    snowfall(cr, r, 160)


def scene_portrait(cr, r):
    sky(cr, [(0, (0.20, 0.06, 0.12)), (0.6, (0.70, 0.30, 0.15)), (1, (1.0, 0.80, 0.45))])
    for _ in range(70):
        x, y = r.uniform(0, W), r.uniform(40, 640)
        glow(cr, x, y, r.uniform(10, 30), (1.0, 0.75, 0.35), r.uniform(0.4, 0.9))
    glow(cr, W / 2, 420, 420, (1.0, 0.92, 0.70), 0.75)
    fam_figure(cr, W / 2, 760, 0.95, {"smile": 0.9, "eyes": 0.0, "tilt": 4, "blush": 0.4, "rx": -120, "ry": 560,
                                      "lx": 120, "ly": 560})


def ghost_outline(cr):
    """The path of the small ghost by the fire, a sheet with a ragged hem."""
    cr.move_to(930, 520)
    cr.curve_to(930, 400, 1070, 400, 1070, 520)
    cr.line_to(1070, 610)
    for k in range(4):
        cr.line_to(1052 - k * 35, 590 if k % 2 == 0 else 612)
    cr.line_to(930, 610)
    cr.close_path()


def scene_regular(cr, r):
    sky(cr, [(0, (0.10, 0.04, 0.06)), (1, (0.22, 0.09, 0.07))])
    cr.rectangle(340, 160, 600, 460)
    ink(cr, (0.35, 0.20, 0.15), 6)
    cr.rectangle(300, 130, 680, 50)
    ink(cr, WOOD, 6)
    cr.rectangle(430, 300, 420, 320)
    ink(cr, NIGHT, 6)
    glow(cr, 640, 560, 260, AMBER, 0.8)
    for i in range(7):
        x = 480 + i * 55
        cr.move_to(x - 26, 600)
        cr.curve_to(x - 30, 520, x - 6, 500, x, 440 + 30 * (i % 2))
        cr.curve_to(x + 6, 500, x + 30, 520, x + 26, 600)
        cr.close_path()
        cr.set_source_rgb(1.0, 0.55 + 0.05 * (i % 3), 0.2)
        cr.fill()
    # Her newest regular: a small ghost warming by the fire (the glow uses up the path, so it is laid
    # again for the outline).
    ghost_outline(cr)
    glow(cr, 1000, 510, 140, (0.75, 0.95, 1.0), 0.5)
    ghost_outline(cr)
    ink(cr, (0.85, 0.95, 1.0), 4)
    for ex in (975, 1025):
        cr.arc(ex, 490, 9, 0, 2 * math.pi)
        cr.set_source_rgb(*INK)
        cr.fill()
    cr.rectangle(0, 620, W, 100)
    ink(cr, WOOD, 6)


def scene_undertable(cr, r):
    sky(cr, [(0, (0.55, 0.55, 0.72)), (0.7, (0.92, 0.80, 0.75)), (1, (0.98, 0.90, 0.80))])
    ground(cr, 420, SNOW, r)
    cr.save()
    cr.translate(640, 560)
    cr.rotate(math.radians(-80))
    tumbler(cr, 0, 0, 1.3, 0.0)
    cr.restore()
    cr.move_to(700, 560)
    cr.curve_to(780, 600, 880, 590, 940, 620)
    cr.set_source_rgba(0.93, 0.50, 0.16, 0.7)
    cr.set_line_width(14)
    cr.stroke()
    snowfall(cr, r, 60, 3)


def scene_caught(cr, r):
    sky(cr, [(0, (0.05, 0.05, 0.12)), (1, (0.18, 0.18, 0.30))])
    cr.rectangle(380, 90, 520, 560)
    ink(cr, (0.26, 0.14, 0.12), 8)
    cr.rectangle(440, 150, 400, 500)
    ink(cr, WOOD, 8)
    for y in (230, 400):
        cr.rectangle(480, y, 320, 130)
        ink(cr, (0.36, 0.19, 0.11), 5)
    cr.arc(790, 430, 16, 0, 2 * math.pi)
    ink(cr, (0.77, 0.59, 0.28), 4)
    cr.rectangle(0, 640, W, 80)
    ink(cr, SNOW, 5)
    # A frosted hand print on the door where the player was pushed out.
    cr.save()
    cr.translate(620, 320)
    cr.save()
    cr.scale(1, 1.2)
    cr.arc(0, 24, 40, 0, 2 * math.pi)
    cr.restore()
    for a, ln in ((-24, 62), (-8, 72), (8, 70), (22, 60), (62, 48)):
        cr.save()
        cr.rotate(math.radians(a))
        cr.translate(0, -30)
        cr.rectangle(-9, -ln, 18, ln)
        cr.arc(0, -ln, 9, 0, 2 * math.pi)
        cr.restore()
    cr.set_source_rgba(0.85, 0.92, 1.0, 0.75)
    cr.fill()
    cr.restore()
    snowfall(cr, r, 220)


def scene_senthome(cr, r):
    sky(cr, [(0, (0.28, 0.20, 0.26)), (1, (0.16, 0.10, 0.14))])
    cr.rectangle(180, 110, 920, 400)
    ink(cr, (0.98, 0.82, 0.62), 10)
    g = cairo.LinearGradient(0, 110, 0, 510)
    g.add_color_stop_rgb(0, 0.98, 0.80, 0.55)
    g.add_color_stop_rgb(1, 0.80, 0.55, 0.55)
    cr.rectangle(190, 120, 900, 380)
    cr.set_source(g)
    cr.fill_preserve()
    cr.save()
    cr.clip()
    for i in range(9):
        cr.move_to(190 + i * 120, 500)
        cr.line_to(190 + i * 120 + 40, 380 + 20 * (i % 3))
        cr.line_to(190 + i * 120 + 90, 500)
        cr.set_source_rgb(0.55, 0.35, 0.40)
        cr.fill()
    cr.restore()
    cr.move_to(640, 110)
    cr.line_to(640, 510)
    cr.set_source_rgb(*INK)
    cr.set_line_width(10)
    cr.stroke()
    cr.rectangle(120, 540, 1040, 40)
    ink(cr, (0.40, 0.22, 0.16), 6)
    # The plum wine bottle he cannot remember.
    cr.move_to(880, 540)
    cr.line_to(880, 420)
    cr.curve_to(880, 390, 900, 380, 905, 360)
    cr.line_to(905, 320)
    cr.line_to(935, 320)
    cr.line_to(935, 360)
    cr.curve_to(940, 380, 960, 390, 960, 420)
    cr.line_to(960, 540)
    cr.close_path()
    ink(cr, (0.47, 0.04, 0.19), 5)
    glow(cr, 640, 300, 400, (1.0, 0.9, 0.7), 0.25)


def scene_vigil(cr, r):
    sky(cr, [(0, (0.06, 0.02, 0.05)), (1, (0.14, 0.06, 0.08))])
    cr.move_to(0, 520)
    cr.line_to(W, 520)
    cr.line_to(W, H)
    cr.line_to(0, H)
    cr.close_path()
    ink(cr, WOOD, 6)
    for x, h in ((230, 60), (330, 35), (1000, 50), (1090, 25)):
        cr.rectangle(x - 30, 540 - 10, 60, 14)
        cr.set_source_rgb(0.55, 0.52, 0.55)
        cr.fill()
        candle(cr, x, 540, h, False, r)
    tumbler(cr, 560, 560, 1.2)
    tumbler(cr, 720, 560, 1.2)
    glow(cr, 640, 470, 260, (0.95, 0.75, 0.50), 0.25)


SCENES = {"dawn": scene_dawn, "thaw": scene_thaw, "portrait": scene_portrait, "regular": scene_regular,
          "undertable": scene_undertable, "caught": scene_caught, "senthome": scene_senthome, "vigil": scene_vigil}


def card(name, scene):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    cr = cairo.Context(surf)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    SCENES[scene](cr, rng("ending-" + name))
    frame(cr)
    surf.flush()
    save_png(to_pil(surf), os.path.join(CONTENT, "img", name + ".png"))


def build():
    with open(os.path.join(SRC, "movies", "endings.json"), encoding="utf-8") as f:
        src = json.load(f)
    for name, scene in src["cards"].items():
        card(name, scene)
