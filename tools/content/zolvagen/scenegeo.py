"""The room's shapes as flat faces: boxes, cylinders and a few composite props, in a mesh's own frame.

A face is a convex planar polygon with the normal its front shows and a material name; the baker
gives every face its own patch of the mesh's texture."""
import math

import numpy as np

SIDES = {"+x": (1, 0, 0), "-x": (-1, 0, 0), "+y": (0, 1, 0), "-y": (0, -1, 0), "+z": (0, 0, 1), "-z": (0, 0, -1)}


def face(pts, n, mat):
    return {"pts": [tuple(float(c) for c in p) for p in pts], "n": tuple(float(c) for c in n), "mat": mat}


def box(c, mat, faces=None, inside=False):
    x0, y0, z0, x1, y1, z1 = c
    keep = set(faces.split()) if faces else set(SIDES)
    out = []
    quads = {
        "+x": [(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)],
        "-x": [(x0, y0, z1), (x0, y0, z0), (x0, y1, z0), (x0, y1, z1)],
        "+y": [(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)],
        "-y": [(x0, y0, z1), (x1, y0, z1), (x1, y0, z0), (x0, y0, z0)],
        "+z": [(x1, y0, z1), (x0, y0, z1), (x0, y1, z1), (x1, y1, z1)],
        "-z": [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)],
    }
    for side in SIDES:
        if side in keep:
            n = SIDES[side]
            out.append(face(quads[side], tuple(-v for v in n) if inside else n, mat))
    return out


def cyl(c, mat, r2=None, sides=10, caps="top bottom"):
    x, y0, z, r, h = c
    r2 = r if r2 is None else r2
    out = []
    ring = [(math.cos(2 * math.pi * i / sides), math.sin(2 * math.pi * i / sides)) for i in range(sides)]
    slope = (r - r2) / h if h else 0.0
    for i in range(sides):
        (c0, s0), (c1, s1) = ring[i], ring[(i + 1) % sides]
        pts = [(x + r * c0, y0, z + r * s0), (x + r * c1, y0, z + r * s1),
               (x + r2 * c1, y0 + h, z + r2 * s1), (x + r2 * c0, y0 + h, z + r2 * s0)]
        cm, sm = math.cos(2 * math.pi * (i + 0.5) / sides), math.sin(2 * math.pi * (i + 0.5) / sides)
        n = np.array([cm, slope, sm])
        out.append(face(pts, n / np.linalg.norm(n), mat))
    caps = caps or ""
    if "top" in caps and r2 > 0:
        out.append(face([(x + r2 * c, y0 + h, z + r2 * s) for c, s in reversed(ring)], (0, 1, 0), mat))
    if "bottom" in caps:
        out.append(face([(x + r * c, y0, z + r * s) for c, s in ring], (0, -1, 0), mat))
    return out


BOTTLE_GLASS = ["glass_green", "glass_amber", "glass_wine", "glass_clear", "glass_green", "glass_amber",
                "glass_blue"]


def bottles(shape):
    """A row of bottles of mixed shapes standing on a shelf, seeded so the row is the same every build.
    Sides facing `back` (the wall behind a shelf) are never seen and are left out."""
    rng = np.random.default_rng(int(shape.get("seed", 0)))
    a, b = np.array(shape["from"], float), np.array(shape["to"], float)
    back = np.array(shape.get("back", [0, 0, 0]), float)
    n = int(shape["count"])
    out = []
    for i in range(n):
        t = i / max(n - 1, 1)
        p = a + (b - a) * t + np.array([rng.uniform(-0.04, 0.04), 0, rng.uniform(-0.03, 0.03)]) * (n > 3)
        kind = rng.integers(0, 3)
        glass = BOTTLE_GLASS[int(rng.integers(0, len(BOTTLE_GLASS)))]
        r = float(rng.uniform(0.032, 0.045))
        h = float(rng.uniform(0.17, 0.26)) if kind != 2 else float(rng.uniform(0.1, 0.14))
        x, y, z = p
        if kind == 2:  # a squat decanter
            r *= 1.4
            out += cyl([x, y, z, r, h], glass, sides=6, caps="top")
            out += cyl([x, y + h, z, r * 0.45, 0.07], "glass_clear", r2=r * 0.3, sides=4, caps="top")
        else:
            neck = 0.06 + 0.05 * (kind == 1)
            out += cyl([x, y, z, r, h * 0.35], glass, sides=6, caps="")
            out += cyl([x, y + h * 0.35, z, r * 1.04, h * 0.35], "label", sides=6, caps="")
            out += cyl([x, y + h * 0.7, z, r, h * 0.3], glass, sides=6, caps="")
            out += cyl([x, y + h, z, r, 0.035], glass, r2=r * 0.3, sides=6, caps="")
            out += cyl([x, y + h + 0.035, z, r * 0.3, neck], glass, sides=4, caps="")
            out += cyl([x, y + h + 0.035 + neck, z, r * 0.36, 0.02], "cork", sides=4, caps="top")
    return [f for f in out if np.dot(f["n"], back) < 0.5]


def chain(c):
    """Links hanging straight up from (x, y, z): flat links alternating by a quarter turn, each drawn
    as one thin card to the front and one to the side."""
    x, y, z, length = c
    out = []
    k = 0
    step = 0.07
    while k * step < length:
        yy = y + k * step
        if k % 2:
            out += box([x - 0.004, yy, z - 0.016, x + 0.004, yy + step * 1.15, z + 0.016], "iron", "+x")
        else:
            out += box([x - 0.016, yy, z - 0.004, x + 0.016, yy + step * 1.15, z + 0.004], "iron", "+z")
        k += 1
    return out


def rack(shape):
    """The diamond lattice of a wine rack with bottle ends showing in its cells."""
    x0, y0, z = shape["from"]
    cols, rows, step = int(shape["cols"]), int(shape["rows"]), float(shape["step"])
    out = []
    rng = np.random.default_rng(7)
    for i in range(cols + 1):
        out += box([x0 + i * step - 0.008, y0, z - 0.02, x0 + i * step + 0.008, y0 + rows * step, z + 0.01],
                   "wood_dark", "+z +x -x")
    for j in range(rows + 1):
        out += box([x0, y0 + j * step - 0.008, z - 0.02, x0 + cols * step, y0 + j * step + 0.008, z + 0.01],
                   "wood_dark", "+z +y -y")
    for i in range(cols):
        for j in range(rows):
            if rng.random() < 0.78:
                cx, cy = x0 + (i + 0.5) * step, y0 + (j + 0.5) * step
                glass = BOTTLE_GLASS[int(rng.integers(0, len(BOTTLE_GLASS)))]
                pts = [(cx + 0.045 * math.cos(a), cy + 0.045 * math.sin(a), z - 0.015)
                       for a in np.linspace(0, 2 * math.pi, 9)[:-1]]
                out.append(face(pts, (0, 0, 1), glass))
    return out


def skull(c):
    """A small skull candle holder: a rounded cranium, a jaw and two dark eye sockets facing +z."""
    x, y, z, r = c
    out = []
    out += cyl([x, y, z, r * 0.7, r * 0.5], "bone", r2=r * 0.8, sides=10, caps="bottom")
    out += cyl([x, y + r * 0.5, z, r * 0.8, r * 0.6], "bone", r2=r * 0.9, sides=10, caps="")
    out += cyl([x, y + r * 1.1, z, r * 0.9, r * 0.4], "bone", r2=r * 0.35, sides=10, caps="top")
    for dx in (-0.35, 0.35):
        cx = x + dx * r
        pts = [(cx + 0.2 * r * math.cos(a), y + 0.85 * r + 0.2 * r * math.sin(a), z + r * 0.9)
               for a in np.linspace(0, 2 * math.pi, 7)[:-1]]
        out.append(face(pts, (0, 0, 1), "socket"))
    pts = [(x - 0.08 * r, y + 0.55 * r, z + r * 0.86), (x + 0.08 * r, y + 0.55 * r, z + r * 0.86),
           (x, y + 0.72 * r, z + r * 0.88)]
    out.append(face(pts, (0, 0, 1), "socket"))
    return out


def key(shape):
    """An old key lying on its display stand: a ring bow, a shaft and a toothed bit, facing +z."""
    mat = shape["mat"]
    out = []
    for i in range(12):
        a0, a1 = 2 * math.pi * i / 12, 2 * math.pi * (i + 1) / 12
        ro, ri = 0.035, 0.02
        pts = [(ro * math.cos(a0), 0.05 + ro * math.sin(a0), 0.006), (ro * math.cos(a1), 0.05 + ro * math.sin(a1), 0.006),
               (ri * math.cos(a1), 0.05 + ri * math.sin(a1), 0.006), (ri * math.cos(a0), 0.05 + ri * math.sin(a0), 0.006)]
        out.append(face(pts, (0, 0, 1), mat))
    out += box([-0.007, -0.08, 0, 0.007, 0.016, 0.012], mat)
    out += box([0.007, -0.08, 0, 0.032, -0.06, 0.012], mat)
    out += box([0.007, -0.05, 0, 0.026, -0.035, 0.012], mat)
    out += box([-0.02, -0.005, 0, 0.02, 0.005, 0.012], mat)
    return out


def flames(c):
    """Crossed flame cards in a grate: flat shapes the fire texture paints."""
    x, y, z, w, h = c
    out = []
    for k, dz in enumerate((-0.22, 0.0, 0.22)):
        hh = h * (0.8 if k != 1 else 1.0)
        out.append(face([(x - 0.01, y, z + dz - w / 3), (x - 0.01, y, z + dz + w / 3),
                         (x - 0.01, y + hh, z + dz + w / 3), (x - 0.01, y + hh, z + dz - w / 3)], (-1, 0, 0), "fire"))
    return out


def part_faces(part):
    if "box" in part:
        return box(part["box"], part["mat"], part.get("faces"), part.get("inside", False))
    if "cyl" in part:
        return cyl(part["cyl"], part["mat"], part.get("r2"), int(part.get("sides", 10)),
                   part.get("caps", "top bottom"))
    for kind, fn in (("bottles", bottles), ("chain", chain), ("rack", rack), ("skull", skull), ("key", key),
                     ("flames", flames)):
        if kind in part:
            return fn(part[kind])
    raise SystemExit("content-src/scene/room.yaml: unknown part %r" % sorted(part))


def yaw_matrix(deg):
    """Rotation about y by `deg` degrees, positive turning +z towards +x (the scene's convention)."""
    a = math.radians(deg)
    return np.array([[math.cos(a), 0, math.sin(a)], [0, 1, 0], [-math.sin(a), 0, math.cos(a)]])


def yaw_quat(deg):
    a = math.radians(deg) / 2
    return [0.0, round(math.sin(a), 7), 0.0, round(math.cos(a), 7)]
