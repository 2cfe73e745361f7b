"""Surface materials of the room, painted per texel from the texel's world position and its face.

Each material returns linear colours 0..1 (before light) and whether it glows by itself. Patterns are
taken from world positions, so planks, tiles and wallpaper run on across faces and meshes; all noise
is hashed from integer lattice points, so every build paints the same texels."""
import numpy as np

from . import scenepaint


def _hash(ix, iy, iz, seed):
    h = (ix.astype(np.int64) * 73856093) ^ (iy.astype(np.int64) * 19349663) ^ (iz.astype(np.int64) * 83492791)
    h = (h ^ (seed * 2654435761)) & 0xFFFFFFFF
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    h = h ^ (h >> 16)
    return (h & 0xFFFFFF).astype(np.float64) / float(0xFFFFFF)


def noise(p, scale, seed=0):
    """Value noise in [0, 1] at points p (n x 3), `scale` lattice cells per metre on each axis."""
    q = p * np.asarray(scale, float)
    i = np.floor(q)
    f = q - i
    f = f * f * (3 - 2 * f)
    i = i.astype(np.int64)
    out = 0.0
    for dx in (0, 1):
        for dy in (0, 1):
            for dz in (0, 1):
                w = (f[:, 0] if dx else 1 - f[:, 0]) * (f[:, 1] if dy else 1 - f[:, 1]) * (f[:, 2] if dz else 1 - f[:, 2])
                out = out + w * _hash(i[:, 0] + dx, i[:, 1] + dy, i[:, 2] + dz, seed)
    return out


def fbm(p, scale, seed=0, octaves=3):
    total, amp, norm = 0.0, 1.0, 0.0
    s = np.asarray(scale, float)
    for o in range(octaves):
        total = total + amp * noise(p, s * (2 ** o), seed + o)
        norm += amp
        amp *= 0.5
    return total / norm


def rgb(c):
    return np.asarray(c, float) / 255.0


def mix(a, b, t):
    t = np.clip(t, 0, 1)[:, None]
    return a * (1 - t) + b * t


def solid(c, n, var=None):
    out = np.tile(rgb(c), (n, 1))
    if var is not None:
        out = out * var[:, None]
    return out


def wood(p, n, base, grain_axis, seed, plank=None):
    """Dark stained wood: grain stretched along one axis, a few darker knots."""
    scale = [14.0, 14.0, 14.0]
    scale[grain_axis] = 1.2
    g = fbm(p, scale, seed, 3)
    rings = 0.5 + 0.5 * np.sin((g * 18.0))
    v = 0.78 + 0.22 * rings * (0.6 + 0.4 * fbm(p, [3, 3, 3], seed + 9))
    col = solid(base, len(p), v)
    if plank is not None:
        axis, width = plank
        k = np.floor(p[:, axis] / width)
        tone = 0.85 + 0.3 * _hash(k.astype(np.int64), k.astype(np.int64) * 0 + 3, k.astype(np.int64) * 0, seed)
        col = col * tone[:, None]
        edge = np.abs(p[:, axis] / width - np.round(p[:, axis] / width))
        col = col * np.where(edge < 0.04, 0.45, 1.0)[:, None]
    return col


def grain_axis(normal):
    # Vertical faces grain upwards, horizontal ones along x.
    return 1 if abs(normal[1]) < 0.7 else 0


def paint(name, p, normal, s, t):
    """Colours for the texels at world points p of a face with `normal` and chart coordinates s, t."""
    n = len(p)
    nm = np.asarray(normal, float)
    if name == "floor" or name == "floor_dark":
        base = (112, 70, 44) if name == "floor" else (78, 46, 34)
        col = wood(p, n, base, 2, 11, plank=(0, 0.16))
        # the ends of the boards, staggered per board
        k = np.floor(p[:, 0] / 0.16).astype(np.int64)
        off = _hash(k, k * 0 + 1, k * 0, 5) * 1.8
        e = np.abs(((p[:, 2] + off) / 1.8) - np.round((p[:, 2] + off) / 1.8))
        return col * np.where(e < 0.006, 0.45, 1.0)[:, None], False
    if name == "ceiling" or name == "ceiling_rest":
        if name == "ceiling_rest":
            return solid((150, 160, 165), n, 0.85 + 0.15 * fbm(p, [4, 4, 4], 3)), False
        return wood(p, n, (60, 36, 30), 0, 12, plank=(2, 0.22)), False
    if name == "plaster" or name == "boudoir":
        along = p[:, 0] + p[:, 2]
        stripe = (np.floor(along / 0.2) % 2) == 0
        if name == "plaster":
            a, b = rgb((84, 40, 52)), rgb((70, 32, 44))
        else:
            a, b = rgb((150, 58, 96)), rgb((128, 44, 82))
        col = np.where(stripe[:, None], a, b)
        # a damask-like diamond in the wide stripes
        u = (along % 0.4) / 0.4 - 0.5
        v = (p[:, 1] % 0.36) / 0.36 - 0.5
        diamond = (np.abs(u) * 1.6 + np.abs(v)) < 0.22
        col = np.where((diamond & stripe)[:, None], rgb((104, 62, 58)) if name == "plaster" else col * 1.2, col)
        col = col * (0.82 + 0.3 * fbm(p, [2.5, 2.5, 2.5], 4))[:, None]
        return col, False
    if name == "wainscot":
        col = wood(p, n, (70, 40, 26), 1, 13)
        along = p[:, 0] + p[:, 2]
        e = np.abs((along / 0.6) - np.round(along / 0.6))
        col = col * np.where(e < 0.03, 0.55, 1.0)[:, None]
        col = col * np.where(np.abs(p[:, 1] - 1.06) < 0.02, 1.35, 1.0)[:, None]
        return col, False
    if name in ("wood_dark", "frame", "door", "crate", "chest"):
        base = {"wood_dark": (64, 38, 28), "frame": (150, 112, 52), "door": (74, 40, 28),
                "crate": (120, 84, 52), "chest": (88, 48, 30)}[name]
        col = wood(p, n, base, grain_axis(nm), 14)
        if name == "door":
            e = np.abs((p[:, 0] / 0.3) - np.round(p[:, 0] / 0.3))
            col = col * np.where(e < 0.04, 0.5, 1.0)[:, None]
        if name == "crate":
            e = np.abs((p[:, 1] / 0.125) - np.round(p[:, 1] / 0.125))
            col = col * np.where(e < 0.06, 0.5, 1.0)[:, None]
        return col, False
    if name in ("wood_red", "counter_top", "table_top", "counter_front"):
        base = (120, 40, 30) if name != "counter_front" else (84, 30, 26)
        col = wood(p, n, base, grain_axis(nm), 15)
        if name == "counter_front":
            e = np.abs(((p[:, 2]) / 0.7) - np.round(p[:, 2] / 0.7))
            col = col * np.where(e < 0.05, 0.55, 1.0)[:, None]
        if name == "table_top" and nm[1] > 0.9:
            # a deep plum felt inlay framed by the wood, with the house's diamonds in dull brass
            inner = (s > 0.05) & (s < 0.95) & (t > 0.07) & (t < 0.93)
            felt = solid((52, 22, 46), n, 0.85 + 0.2 * fbm(p, [40, 40, 40], 2))
            d1 = np.abs(((p[:, 0] + p[:, 2]) / 0.2) - np.round((p[:, 0] + p[:, 2]) / 0.2)) < 0.04
            d2 = np.abs(((p[:, 0] - p[:, 2]) / 0.2) - np.round((p[:, 0] - p[:, 2]) / 0.2)) < 0.04
            felt = np.where((d1 | d2)[:, None], rgb((96, 70, 50)), felt)
            edge = inner & ~((s > 0.065) & (s < 0.935) & (t > 0.085) & (t < 0.915))
            felt = np.where(edge[:, None], rgb((196, 150, 72)), felt)
            col = np.where(inner[:, None], felt, col)
        return col, False
    if name in ("brass", "gold", "silver", "iron", "armour"):
        base = {"brass": (196, 150, 72), "gold": (240, 190, 70), "silver": (205, 210, 220),
                "iron": (52, 48, 54), "armour": (150, 150, 160)}[name]
        streak = fbm(p, [4, 40, 4], 21)
        return solid(base, n, 0.7 + 0.45 * streak), name in ("gold", "silver")
    if name in ("velvet", "curtain", "coat", "bedding", "rug", "leather"):
        base = {"velvet": (120, 12, 46), "curtain": (104, 12, 42), "coat": (40, 30, 44),
                "bedding": (200, 90, 130), "rug": (92, 20, 40), "leather": (80, 30, 28)}[name]
        v = 0.85 + 0.25 * fbm(p, [30, 30, 30], 6)
        if name == "curtain":
            v = v * (0.35 + 0.65 * (0.5 + 0.5 * np.sin(p[:, 0] * 22 + 2 * fbm(p, [2, 1, 2], 3))) ** 1.5)
        if name == "velvet":
            # buttoned upholstery: a diamond grid of seams, a brass button at every crossing
            h = p[:, 0] + p[:, 2]
            a1, a2 = (h + p[:, 1]) / 0.12, (h - p[:, 1]) / 0.12
            seam = (np.abs(a1 - np.round(a1)) < 0.05) | (np.abs(a2 - np.round(a2)) < 0.05)
            puff = 0.75 + 0.25 * np.sin(np.pi * (a1 % 1)) * np.sin(np.pi * (a2 % 1))
            v = np.where(seam, v * 0.5, v * puff)
            button = (np.abs(a1 - np.round(a1)) < 0.1) & (np.abs(a2 - np.round(a2)) < 0.1)
            return np.where(button[:, None], rgb((196, 150, 72)), solid(base, n, v)), False
        if name == "rug":
            u = np.abs((s - 0.5)) * 2
            w = np.abs((t - 0.5)) * 2
            border = (np.maximum(u, w) > 0.86) & (np.maximum(u, w) < 0.92)
            v = np.where(border, 2.2, v)
        return solid(base, n, v), False
    if name == "stone":
        row = np.floor(p[:, 1] / 0.16)
        along = p[:, 2] + p[:, 0] + (row % 2) * 0.15
        brick = np.floor(along / 0.3)
        tone = 0.8 + 0.35 * _hash(row.astype(np.int64), brick.astype(np.int64), row.astype(np.int64) * 0, 8)
        col = solid((120, 100, 92), n, tone)
        mortar = (np.abs(p[:, 1] / 0.16 - np.round(p[:, 1] / 0.16)) < 0.06) | \
                 (np.abs(along / 0.3 - np.round(along / 0.3)) < 0.03)
        if abs(nm[1]) > 0.7:
            mortar = np.zeros(n, bool)
        return np.where(mortar[:, None], rgb((40, 30, 30)), col) * (0.85 + 0.2 * fbm(p, [9, 9, 9], 2))[:, None], False
    if name in ("soot", "socket"):
        return solid((18, 10, 12), n), False
    if name == "logs":
        return wood(p, n, (70, 40, 24), 2, 16), False
    if name == "fire":
        # tongues of flame rising from the logs, brightest at the root
        x = (p[:, 2] * 9 + fbm(p, [3, 6, 3], 4) * 2)
        tongue = 0.5 + 0.5 * np.sin(x * 3.0)
        hgt = np.clip(1 - t * (1.1 - 0.6 * tongue), 0, 1)
        col = mix(rgb((120, 20, 10)), rgb((255, 140, 40)), hgt)
        col = mix(col, rgb((255, 230, 150)), np.clip(hgt * 2 - 1.2, 0, 1))
        return col * 1.1, True
    if name in ("shade", "shade_pink"):
        base = (250, 180, 100) if name == "shade" else (255, 120, 170)
        v = 0.75 + 0.25 * fbm(p, [60, 20, 60], 3)
        return solid(base, n, v), True
    if name == "bulb":
        return solid((255, 240, 200), n), True
    if name == "wax":
        return solid((235, 220, 190), n, 0.85 + 0.15 * fbm(p, [60, 60, 60], 1)), False
    if name == "bone":
        return solid((220, 205, 175), n, 0.7 + 0.3 * fbm(p, [50, 50, 50], 17)), False
    if name == "cork":
        return solid((160, 110, 70), n), False
    if name == "label":
        col = solid((232, 220, 190), n, 0.9 + 0.1 * fbm(p, [80, 80, 80], 5))
        band = np.abs(((p[:, 1] * 40) % 1.0) - 0.5) < 0.12
        return np.where(band[:, None], rgb((120, 10, 48)), col), False
    if name.startswith("glass_"):
        base = {"glass_green": (40, 120, 60), "glass_amber": (200, 110, 30), "glass_wine": (140, 20, 50),
                "glass_clear": (190, 200, 200), "glass_blue": (40, 70, 160)}[name]
        col = solid(base, n, 0.75 + 0.25 * fbm(p, [20, 5, 20], 8))
        # a bright vertical highlight on the side that faces the room
        hl = np.clip(1 - np.abs(s - 0.3) * 6, 0, 1) * (abs(nm[1]) < 0.5)
        return mix(col, rgb((255, 240, 225)), hl * 0.7), True
    if name == "liquid":
        return solid((230, 230, 230), n), False
    if name in ("mirror", "mirror_rest"):
        # dim reflections: diagonal streaks of light over a dark glass, a silvered rim
        v = 0.6 + 0.4 * np.clip(np.sin((p[:, 1] + p[:, 0] + p[:, 2]) * 7) * 0.5 + 0.5, 0, 1) * fbm(p, [3, 3, 3], 9)
        base = (70, 60, 80) if name == "mirror" else (90, 110, 130)
        col = solid(base, n, v)
        streak = np.abs(((s * 0.7 + t) * 3) % 1.0 - 0.5) < 0.04
        col = np.where(streak[:, None], col * 1.6, col)
        rim = (s < 0.03) | (s > 0.97) | (t < 0.03) | (t > 0.97)
        return np.where(rim[:, None], rgb((190, 190, 200)), col), False
    if name in ("tile", "tile_floor"):
        if name == "tile_floor":
            a = np.floor(p[:, 0] / 0.3) + np.floor(p[:, 2] / 0.3)
            col = np.where(((a % 2) == 0)[:, None], rgb((170, 165, 150)), rgb((30, 28, 34)))
            return col * (0.85 + 0.2 * fbm(p, [8, 8, 8], 3))[:, None], False
        along = p[:, 0] + p[:, 2]
        grout = (np.abs(along / 0.15 - np.round(along / 0.15)) < 0.03) | \
                (np.abs(p[:, 1] / 0.15 - np.round(p[:, 1] / 0.15)) < 0.03)
        low = p[:, 1] < -4.4
        col = np.where(low[:, None], rgb((50, 96, 100)), rgb((150, 160, 150)))
        col = col * (0.9 + 0.15 * fbm(p, [5, 5, 5], 8))[:, None]
        return np.where(grout[:, None], rgb((60, 60, 58)), col), False
    if name == "stall":
        # painted boards with a cream sign on the stall's door
        along = p[:, 0] + p[:, 2]
        col = solid((52, 92, 96), n, 0.85 + 0.2 * fbm(p, [6, 40, 6], 9))
        seam = np.abs(along / 0.12 - np.round(along / 0.12)) < 0.06
        col = np.where(seam[:, None], col * 0.55, col)
        sign = (np.abs(p[:, 0] - 13.62) < 0.09) & (np.abs(p[:, 1] + 4.0) < 0.09) & (abs(nm[2]) > 0.9)
        return np.where(sign[:, None], rgb((232, 220, 190)), col), False
    if name == "porcelain":
        return solid((225, 228, 222), n, 0.9 + 0.1 * fbm(p, [20, 20, 20], 3)), False
    if name == "hatch":
        col = wood(p, n, (60, 40, 30), 2, 19, plank=(0, 0.2))
        ring = np.abs(np.hypot(p[:, 0] + 2.35, p[:, 2] + 2.4) - 0.05) < 0.01
        return np.where(ring[:, None], rgb((180, 140, 70)), col), False
    if name == "piano":
        v = 0.8 + 0.4 * fbm(p, [3, 30, 3], 2)
        return solid((26, 20, 26), n, v), False
    if name == "keys":
        k = np.floor(p[:, 0] / 0.024)
        white = solid((230, 225, 210), n)
        black = ((k % 7) % 3 != 2) & (t > 0.45)
        edge = np.abs(p[:, 0] / 0.024 - np.round(p[:, 0] / 0.024)) < 0.08
        col = np.where((black | edge)[:, None], rgb((20, 18, 20)), white)
        return col, False
    if name == "board_back":
        col = solid((28, 12, 26), n, 0.85 + 0.2 * fbm(p, [30, 30, 30], 2))
        # painted outlines of the two tubes
        for cx in (-0.32, 0.32):
            xl = (s - 0.5) * 0.94 - cx
            yl = (t - 0.5) * 0.6
            ring = (np.abs(np.abs(xl) - 0.05) < 0.006) & (yl > -0.21) & (yl < 0.2)
            cap = (np.abs(yl + 0.215) < 0.008) & (np.abs(xl) < 0.056)
            col = np.where((ring | cap)[:, None], rgb((196, 150, 72)), col)
        return col, False
    if name == "board_panel":
        return solid((18, 10, 18), n, 0.9 + 0.1 * fbm(p, [60, 60, 60], 2)), False
    if name == "fragment":
        return scenepaint.sample("fragment", s, t), True
    if name == "jukebox":
        return scenepaint.sample("jukebox", s, t) if nm[2] > 0.9 else solid((90, 20, 50), n), True
    if name == "jukebox_top":
        return solid((255, 80, 150), n, 0.8 + 0.2 * np.sin(p[:, 1] * 40)), True
    if name == "night":
        return scenepaint.sample("night", s, t), True
    if name.startswith("painting_"):
        return scenepaint.sample(name, s, t), False
    raise SystemExit("content-src/scene/room.yaml: unknown material %r" % name)
