"""The player's hands: first-person sprite animations drawn with cairo, and the "hands" resource.

The idle and gesture hands are the left hand (the game mirrors them for the right), drawn in a layout that the
game scales by 0.67 and shifts by (-448, 446); the drink hands are drawn in a 1920 x 1080 layout scaled to
the 1600-wide page."""
import json
import math
import os

import cairo

from .art import to_pil
from .common import INK_F as INK, PINK_F as PINK, CREAM_F as CREAM, CONTENT, SRC, save_png

SKIN = (0.96, 0.80, 0.70)
SKIN_SH = (0.84, 0.62, 0.54)
SLEEVE = (0.14, 0.07, 0.13)
GLASS = (0.80, 0.82, 0.86)
DRINK = (0.93, 0.50, 0.16)


def ink_fill(cr, col, w=6):
    cr.set_source_rgb(*INK)
    cr.set_line_width(w)
    cr.stroke_preserve()
    cr.set_source_rgb(*col)
    cr.fill()


def finger(cr, x, y, ang, length, width, curl):
    """A finger from its knuckle, in two segments; curl bends the second one."""
    a1 = math.radians(ang)
    x1, y1 = x + math.sin(a1) * length * 0.55, y - math.cos(a1) * length * 0.55
    a2 = a1 + math.radians(80 * curl)
    x2, y2 = x1 + math.sin(a2) * length * 0.45, y1 - math.cos(a2) * length * 0.45
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    for col, w in ((INK, width + 10), (SKIN, width)):
        cr.move_to(x, y)
        cr.line_to(x1, y1)
        cr.line_to(x2, y2)
        cr.set_source_rgb(*col)
        cr.set_line_width(w)
        cr.stroke()
    # Nail.
    cr.arc(x2 - math.sin(a2) * width * 0.18, y2 + math.cos(a2) * width * 0.18, width * 0.22, 0, 2 * math.pi)
    cr.set_source_rgb(0.98, 0.88, 0.84)
    cr.fill()


def hand(cr, cx, cy, rot, curl=0.0, spread=1.0, thumb=0.0, scale=1.0, glass=None):
    """A left hand seen from the back, palm centre (cx, cy), fingers up at rot degrees.
    thumb: 0 along the palm, 1 raised. glass: (fill, tip) for a tumbler held in the grip."""
    cr.save()
    cr.translate(cx, cy)
    cr.rotate(math.radians(rot))
    cr.scale(scale, scale)
    # Sleeve and cuff running off the bottom of the sprite.
    cr.move_to(-92, 80)
    cr.line_to(92, 80)
    cr.line_to(120, 700)
    cr.line_to(-120, 700)
    cr.close_path()
    ink_fill(cr, SLEEVE)
    cr.move_to(-96, 96)
    cr.line_to(96, 96)
    cr.set_source_rgb(*PINK)
    cr.set_line_width(10)
    cr.stroke()
    # Wrist and palm.
    cr.move_to(-66, 90)
    cr.curve_to(-86, 20, -92, -50, -70, -80)
    cr.line_to(70, -84)
    cr.curve_to(92, -40, 86, 20, 66, 90)
    cr.close_path()
    ink_fill(cr, SKIN)
    if glass is not None:
        draw_glass(cr, 0, -40, *glass)
    # Four fingers (the left hand from behind: index on the right).
    for i, (dx, ln) in enumerate(((-54, 118), (-18, 138), (18, 132), (52, 112))):
        ang = (i - 1.5) * 7 * spread
        finger(cr, dx, -78, ang, ln, 34, curl)
    # Thumb on the index side.
    ta = 70 - 70 * thumb
    finger(cr, lerp(70, 92, thumb), lerp(10, -70, thumb), ta, lerp(110, 150, thumb), 38,
           0.15 * (1 - thumb) + 0.5 * (1 - thumb) * curl)
    # A knuckle line for shape.
    cr.move_to(-50, -40)
    cr.curve_to(-20, -50, 20, -50, 50, -44)
    cr.set_source_rgb(*SKIN_SH)
    cr.set_line_width(5)
    cr.stroke()
    cr.restore()


def draw_glass(cr, x, y, fill, tip):
    cr.save()
    cr.translate(x, y)
    cr.rotate(math.radians(tip))
    top, bot, wt, wb = -230, 60, 110, 90
    cr.move_to(-wt, top)
    cr.line_to(wt, top)
    cr.line_to(wb, bot)
    cr.line_to(-wb, bot)
    cr.close_path()
    ink_fill(cr, GLASS)
    if fill > 0.01:
        cr.save()
        cr.move_to(-wt + 8, top + 6)
        cr.line_to(wt - 8, top + 6)
        cr.line_to(wb - 8, bot - 8)
        cr.line_to(-wb + 8, bot - 8)
        cr.close_path()
        cr.clip()
        cr.rotate(-math.radians(tip))
        level = bot - (bot - top) * fill
        cr.rectangle(-400, level, 800, 800)
        cr.set_source_rgb(*DRINK)
        cr.fill()
        cr.restore()
    cr.move_to(-wt + 26, top + 24)
    cr.line_to(-wb + 20, bot - 30)
    cr.set_source_rgb(1, 1, 1)
    cr.set_line_width(12)
    cr.stroke()
    cr.restore()


def lerp(a, b, t):
    return a + (b - a) * t


def ease(t):
    return t * t * (3 - 2 * t)


# Each animation: sprite size in its layout, the frame count and the hand pose per frame (t from 0 to 1).
def wait_pose(t):
    bob = math.sin(2 * math.pi * t)
    return dict(cx=300, cy=470 + 10 * bob, rot=18 + 2 * bob, curl=0.25, spread=0.8, scale=1.45)


def yes_pose(t):
    # The hand rises, the thumb goes up, fingers fold: agreed.
    u = ease(min(1, t * 1.6))
    return dict(cx=300 + 10 * u, cy=lerp(480, 440, u), rot=lerp(18, 4, u), curl=lerp(0.25, 1.0, u),
                spread=lerp(0.8, 0.3, u), thumb=u, scale=1.45)


def no_pose(t):
    # The open palm comes up and wags: no.
    u = ease(min(1, t * 2))
    wag = math.sin(2 * math.pi * 2 * t) * (1 - t) * 14
    return dict(cx=300, cy=lerp(490, 400, u), rot=lerp(18, 0, u) + wag, curl=lerp(0.25, 0.0, u),
                spread=lerp(0.8, 1.5, u), thumb=0.5 * u, scale=1.45)


def cheer_pose(t):
    u = ease(t)
    return dict(cx=lerp(420, 470, u), cy=lerp(700, 480, u), rot=lerp(8, -6, u), curl=0.9, spread=0.5, thumb=0.2,
                glass=(0.7, lerp(0, -8, u)), scale=1.5)


def drink_pose(t):
    # Up to the lips (the glass grows as it nears the eye), tipped, emptied, and down again.
    up = ease(min(1, t / 0.35))
    down = ease(max(0, (t - 0.75) / 0.25))
    k = up * (1 - down)
    fill = lerp(0.7, 0.0, ease(min(1, max(0, (t - 0.3) / 0.4))))
    return dict(cx=lerp(470, 540, k), cy=lerp(480, 420, k) + 300 * down, rot=lerp(-6, -30, k), curl=0.9, spread=0.5,
                thumb=0.2, glass=(fill, lerp(-8, -55, k)), scale=lerp(1.5, 2.0, k))


ANIMS = {
    # name: (pose, frames, looping, layout x, y, w, h)
    "wait": (wait_pose, 6, True, 890, 230, 600, 700),
    "yes": (yes_pose, 9, False, 890, 230, 600, 700),
    "no": (no_pose, 9, False, 890, 230, 600, 700),
    "cheer": (cheer_pose, 8, False, 420, 240, 900, 840),
    "drink": (drink_pose, 14, False, 420, 240, 900, 840),
}


def build():
    hands = []
    for name, (pose, frames, looping, x, y, w, h) in ANIMS.items():
        for f in range(frames):
            t = f / frames if looping else f / max(1, frames - 1)
            surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
            cr = cairo.Context(surf)
            hand(cr, **pose(t))
            save_png(to_pil(surf), os.path.join(CONTENT, "hands", "%s_%d.png" % (name, f)))
        hands.append({"name": name, "frames": frames, "x": x, "y": y, "w": w, "h": h})
    with open(os.path.join(CONTENT, "hands.json"), "w", encoding="utf-8") as fjson:
        json.dump({"hands": hands}, fjson, indent=1)
        fjson.write("\n")
