"""The opening movies: a street at night, the bar's neon sign flickering on, the door opening into warm light,
and the Fam at her table with one spoken line shown in the player's language."""
import json
import math
import os
import subprocess

import cairo

from .common import PINK_F as PINK, CREAM_F as CREAM, CONTENT, SRC, rng
from .fam import H, W, FPS, draw_bar, draw_fam, draw_table_front
from .famrig import pose_at



def ease(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def sign_on(t):
    """The neon's brightness: two false starts, then on with a slight hum."""
    if t < 0.6:
        return 0.0
    if t < 0.75 or 1.1 <= t < 1.2:
        return 1.0
    if t < 1.45:
        return 0.15
    return 0.92 + 0.08 * math.sin(t * 40)


def street(cr, t, rain):
    g = cairo.LinearGradient(0, 0, 0, H)
    g.add_color_stop_rgb(0, 0.05, 0.03, 0.10)
    g.add_color_stop_rgb(1, 0.12, 0.05, 0.10)
    cr.set_source(g)
    cr.paint()
    # Brick wall.
    for row in range(0, 24):
        y = 40 + row * 30
        off = 30 if row % 2 else 0
        for col in range(-1, 22):
            x = col * 64 + off
            cr.rectangle(x + 2, y + 2, 60, 26)
            shade = 0.16 + 0.04 * ((row * 7 + col * 3) % 5) / 4
            cr.set_source_rgb(shade + 0.05, shade * 0.55, shade * 0.6)
            cr.fill()
    # The doorway, with its lit window.
    cr.rectangle(520, 300, 240, 420)
    cr.set_source_rgb(0.05, 0.02, 0.04)
    cr.fill()
    on = sign_on(t)
    # Neon sign over the door, with its glow on the bricks.
    if on > 0.2:
        rg = cairo.RadialGradient(640, 200, 10, 640, 200, 420)
        rg.add_color_stop_rgba(0, 1.0, 0.1, 0.4, 0.45 * on)
        rg.add_color_stop_rgba(1, 1.0, 0.1, 0.4, 0.0)
        cr.set_source(rg)
        cr.paint()
    cr.select_font_face("Lobster Two", cairo.FONT_SLANT_ITALIC, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(150)
    ext = cr.text_extents("Zolva")
    x0, y0 = 640 - ext.width / 2 - ext.x_bearing, 250
    cr.move_to(x0, y0)
    cr.text_path("Zolva")
    cr.set_line_width(10)
    cr.set_source_rgb(0.25 + 0.75 * on, 0.05 + 0.35 * on * 0.3, 0.15 + 0.4 * on)
    cr.stroke_preserve()
    cr.set_source_rgb(0.3 + 0.7 * on, 0.1 + 0.8 * on * 0.85, 0.2 + 0.7 * on * 0.85)
    cr.fill()
    # Rain.
    cr.set_line_width(1.5)
    for x, y0_, sp, ln in rain:
        y = (y0_ + t * sp) % (H + 60) - 60
        cr.move_to(x, y)
        cr.line_to(x - 4, y + ln)
        cr.set_source_rgba(0.8, 0.8, 1.0, 0.22)
        cr.stroke()


def door(cr, t):
    """The door swings open between 3.4 and 4.6 s, warm light behind it."""
    k = ease((t - 3.4) / 1.2)
    light = cairo.LinearGradient(0, 300, 0, 720)
    light.add_color_stop_rgb(0, 1.0, 0.75, 0.4)
    light.add_color_stop_rgb(1, 0.8, 0.4, 0.2)
    cr.rectangle(530, 310, 220, 410)
    cr.set_source(light)
    cr.fill()
    wd = 220 * (1 - 0.85 * k)
    cr.rectangle(530, 310, wd, 410)
    cr.set_source_rgb(0.30, 0.14, 0.08)
    cr.fill_preserve()
    cr.set_source_rgb(0.07, 0.04, 0.07)
    cr.set_line_width(5)
    cr.stroke()
    if wd > 60:
        cr.rectangle(530 + wd * 0.25, 350, wd * 0.5, 90)
        cr.set_source_rgb(1.0, 0.7, 0.35)
        cr.fill()
        cr.arc(530 + wd - 26, 520, 9, 0, 2 * math.pi)
        cr.set_source_rgb(0.77, 0.59, 0.28)
        cr.fill()


def render(name, recipe, dur):
    dest = os.path.join(CONTENT, "mov", name + ".mp4")
    r = rng("opening-rain")
    rain = [(r.uniform(0, W), r.uniform(0, H), r.uniform(500, 800), r.uniform(18, 40)) for _ in range(140)]
    clip = {"dur": dur, "keys": [{"t": 5.5, "look": 0.4, "smile": 0.5, "x": 0}, {"t": 7.0, "look": 0.0, "smile": 0.9},
                                 {"t": 10.0, "tilt": 4, "smile": 0.9}],
            "base": {"rhold": 1, "rx": -150, "ry": 600, "fill": 0.7, "zoom": 0.9}, "blinks": [6.2, 8.4]}
    frames = int(round(dur * FPS))
    cmd = ["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "%dx%d" % (W, H), "-r", str(FPS),
           "-i", "-", "-c:v", "libx264", "-preset", "medium", "-crf", "24", "-tune", "animation", "-threads", "1",
           "-x264-params", "threads=1:lookahead-threads=1:cpu-independent=1", "-pix_fmt", "yuv420p", "-g", str(FPS * 2),
           "-movflags", "+faststart", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-map_metadata", "-1", dest]
    proc = subprocess.Popen(cmd, stdin=subprocess.PIPE)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    for f in range(frames):
        t = f / FPS
        cr = cairo.Context(surf)
        cr.set_source_rgb(0, 0, 0)
        cr.paint()
        if t < 5.2:
            cr.save()
            z = 1 + 1.6 * ease((t - 2.8) / 2.4)
            cr.translate(640, 515)
            cr.scale(z, z)
            cr.translate(-640, -515)
            street(cr, t, rain)
            door(cr, t)
            cr.restore()
        else:
            draw_bar(cr, t, dur)
            draw_fam(cr, pose_at(clip, t), t)
            draw_table_front(cr)
            a = ease((t - 6.6) / 0.6)
            if a > 0:
                cr.select_font_face(recipe["font"], cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
                cr.set_font_size(44)
                ext = cr.text_extents(recipe["line"])
                x, y = 640 - ext.width / 2 - ext.x_bearing, 690
                cr.move_to(x + 3, y + 3)
                cr.set_source_rgba(0, 0, 0, 0.8 * a)
                cr.show_text(recipe["line"])
                cr.move_to(x, y)
                cr.set_source_rgba(*CREAM, a)
                cr.show_text(recipe["line"])
        # Cross-fade through warm light from the door into the bar, and out to black at the end.
        flash = max(0.0, 1 - abs(t - 5.2) / 0.5)
        if flash > 0:
            cr.set_source_rgba(1.0, 0.8, 0.55, flash)
            cr.paint()
        fade = ease((t - 9.3) / 0.7) if t > 9.3 else ease(1 - t / 0.5)
        if fade > 0:
            cr.set_source_rgba(0, 0, 0, fade)
            cr.paint()
        surf.flush()
        proc.stdin.write(bytes(surf.get_data()))
    proc.stdin.close()
    if proc.wait() != 0:
        raise RuntimeError("ffmpeg failed for " + name)


def build():
    with open(os.path.join(SRC, "movies", "opening.json"), encoding="utf-8") as f:
        src = json.load(f)
    for name, recipe in sorted(src["movies"].items()):
        render(name, recipe, src["dur"])
