"""The bar as content: content/scene.json, the room's meshes (content/mesh/*.glb) and their baked
textures (content/tex/*.png), from content-src/scene/room.yaml.

Every face of a mesh gets its own patch of the mesh's texture; each texel is painted with the face's
material at its world position (the mesh's first place) and lit there by the lights of its zone, with
soft shadows from a few boxes. The game draws the room unlit, so this light is the room's light."""
import json
import math
import os

import numpy as np
import yaml
from PIL import Image

from . import glb, scenefx, scenegeo, scenemat
from .common import CONTENT, SRC, save_png

SOURCE = os.path.join(SRC, "scene", "room.yaml")
AMBIENT = np.array([0.16, 0.085, 0.13])
PAD = 1  # texels of bleed around each face patch


def load():
    with open(SOURCE, encoding="utf-8") as f:
        return yaml.safe_load(f)


def basis(n):
    """Directions of a face's texture patch: s runs to the viewer's right, t upwards (or along z)."""
    n = np.asarray(n, float)
    if abs(n[1]) > 0.7:
        return np.array([1.0, 0, 0]), np.array([0, 0, 1.0]) * (1 if n[1] > 0 else -1)
    e1 = np.cross(n, [0, 1.0, 0])
    e1 /= np.linalg.norm(e1)
    e2 = np.cross(e1, n)
    e2 /= np.linalg.norm(e2)
    if e2[1] < 0:
        e2 = -e2
    return e1, e2


def charts(faces):
    """Each face's patch: its origin and directions in the mesh frame and its size in texels."""
    out = []
    for f in faces:
        texel = f["texel"]
        pts = np.array(f["pts"])
        e1, e2 = basis(f["n"])
        a, b = pts @ e1, pts @ e2
        o = (a.min(), b.min())
        size = (max(a.max() - a.min(), 1e-4), max(b.max() - b.min(), 1e-4))
        w = max(1, int(math.ceil(size[0] * texel)))
        h = max(1, int(math.ceil(size[1] * texel)))
        out.append({"e1": e1, "e2": e2, "o": o, "size": size, "w": w, "h": h, "st": np.stack(
            [(a - o[0]) / size[0], (b - o[1]) / size[1]], axis=1)})
    return out


def pack(cs):
    """Shelf packing, tallest first; returns the texture size and sets each patch's corner."""
    area = sum((c["w"] + 2 * PAD) * (c["h"] + 2 * PAD) for c in cs)
    widest = max(c["w"] + 2 * PAD for c in cs)
    width = 16
    while width * width < area * 1.25 or width < widest:
        width *= 2
    order = sorted(range(len(cs)), key=lambda i: (-(cs[i]["h"]), -(cs[i]["w"]), i))
    x = y = shelf = 0
    for i in order:
        c = cs[i]
        w, h = c["w"] + 2 * PAD, c["h"] + 2 * PAD
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        c["x"], c["y"] = x + PAD, y + PAD
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    height = (height + 3) // 4 * 4
    return width, height


def shadowed(p, light, boxes):
    """1 where the way from each point to the light is clear, dimmer where a box stands in it."""
    vis = np.ones(len(p))
    d = light[None, :] - p
    for b in boxes:
        lo, hi = np.array(b[:3]), np.array(b[3:])
        with np.errstate(divide="ignore", invalid="ignore"):
            t0 = (lo[None, :] - p) / d
            t1 = (hi[None, :] - p) / d
        tmin = np.nanmax(np.minimum(t0, t1), axis=1)
        tmax = np.nanmin(np.maximum(t0, t1), axis=1)
        inside = np.all((p > lo - 1e-3) & (p < hi + 1e-3), axis=1)
        hit = (tmax >= tmin) & (tmax > 0.02) & (tmin < 0.98) & ~inside
        vis = np.where(hit, vis * 0.3, vis)
    return vis


def light(p, n, lights, boxes):
    total = np.tile(AMBIENT, (len(p), 1))
    for _, lp, col, power, reach in lights:
        lp = np.asarray(lp, float)
        d = lp[None, :] - p
        dist = np.linalg.norm(d, axis=1) + 1e-6
        ndl = np.clip((d @ n) / dist, 0, 1)
        wrap = 0.2 + 0.8 * ndl
        fall = power / (1 + (dist / reach) ** 2)
        cut = np.clip(1 - (dist / (reach * 4)) ** 2, 0, 1) ** 2
        k = wrap * fall * cut * shadowed(p, lp, boxes)
        total = total + k[:, None] * np.asarray(col, float)[None, :]
    # corners where walls meet the floor hold less light
    if abs(n[1]) < 0.7:
        floor = np.where(p[:, 1] < -2, -5.58, 0.0)
        total = total * (1 - 0.35 * np.exp(-(p[:, 1] - floor) / 0.25))[:, None]
    return total


def tone(c):
    """Light times colour to texel bytes: a soft shoulder instead of hard clipping, display gamma."""
    c = np.maximum(c, 0)
    c = 1 - np.exp(-c * 1.5)
    return np.clip(np.power(c, 1 / 1.4) * 255 + 0.5, 0, 255).astype(np.uint8)


def bake(faces, cs, width, height, to_world, rot, lights, boxes):
    img = np.zeros((height, width, 3), np.uint8)
    for f, c in zip(faces, cs):
        w, h = c["w"], c["h"]
        ii, jj = np.meshgrid(np.arange(-PAD, w + PAD), np.arange(-PAD, h + PAD))
        s = (ii.ravel() + 0.5) / w
        t = 1 - (jj.ravel() + 0.5) / h  # texture rows run downwards, t upwards
        local = (c["o"][0] + s * c["size"][0])[:, None] * c["e1"][None, :] + \
                (c["o"][1] + t * c["size"][1])[:, None] * c["e2"][None, :]
        # the patch lies in the face's plane: move it there along the normal
        n = np.asarray(f["n"], float)
        plane = np.dot(np.array(f["pts"][0]), n)
        local = local + (plane - local @ n)[:, None] * n[None, :]
        world = to_world(local)
        nw = rot @ n
        col, glows = scenemat.paint(f["mat"], world, nw, s, t)
        lit = col * 1.15 if glows else col * light(world + nw[None, :] * 0.01, nw, lights, boxes)
        px = tone(lit).reshape(h + 2 * PAD, w + 2 * PAD, 3)
        img[c["y"] - PAD:c["y"] + h + PAD, c["x"] - PAD:c["x"] + w + PAD] = px
    return img


def outputs(src):
    """The meshes to write: merged groups (every part baked at each of its places, in the group's
    frame) and the meshes that stay on their own (baked at their first place)."""
    groups = src.get("groups", {})
    out = {}
    for name, mesh in src["meshes"].items():
        faces = []
        for part in mesh["parts"]:
            faces += scenegeo.part_faces(part)
        for f in faces:
            f["texel"] = float(mesh.get("texel", src.get("texel", 96)))
        into = mesh.get("into")
        if not into:
            first = mesh["place"][0]
            out[name] = {"faces": faces, "place": mesh["place"], "zone": mesh.get("zone", "bar"), "t": mesh.get("t"),
                         "bake_at": (np.asarray(first["p"], float), first.get("yaw", 0))}
            continue
        if into not in groups:
            raise SystemExit("content-src/scene/room.yaml: meshes.%s.into: no group %r" % (name, into))
        if any("g" in pl for pl in mesh["place"]):
            raise SystemExit("content-src/scene/room.yaml: meshes.%s: a merged part cannot carry a group" % name)
        g = groups[into]
        origin = np.asarray(g["at"], float)
        merged = out.setdefault(into, {"faces": [], "place": [{"p": g["at"]}], "zone": g.get("zone", "bar"),
                                       "t": None, "bake_at": (origin, 0)})
        for pl in mesh["place"]:
            rot = scenegeo.yaw_matrix(pl.get("yaw", 0))
            at = np.asarray(pl["p"], float) - origin
            for f in faces:
                merged["faces"].append({"pts": [tuple(rot @ np.asarray(q) + at) for q in f["pts"]],
                                        "n": tuple(rot @ np.asarray(f["n"])), "mat": f["mat"], "texel": f["texel"]})
    return out


def mesh_files(name, mesh, lights_all, boxes):
    faces = mesh["faces"]
    cs = charts(faces)
    width, height = pack(cs)
    at, yaw = mesh["bake_at"]
    rot = scenegeo.yaw_matrix(yaw)
    lights = [l for l in lights_all if l[0] == mesh["zone"]]

    def to_world(local):
        return local @ rot.T + at[None, :]

    img = bake(faces, cs, width, height, to_world, rot, lights, boxes)
    positions, normals, uvs, indices = [], [], [], []
    for f, c in zip(faces, cs):
        base = len(positions)
        for p, (s, t) in zip(f["pts"], c["st"]):
            positions.append(p)
            normals.append(f["n"])
            # v from the top row, as glTF counts it
            uvs.append(((c["x"] + s * c["w"]) / width, (c["y"] + (1 - t) * c["h"]) / height))
        for k in range(1, len(f["pts"]) - 1):
            indices += [base, base + k, base + k + 1]
    tex = mesh["t"] or ("t_" + name[3:] if name.startswith("sm_") else "t_" + name)
    size = glb.write(os.path.join(CONTENT, "mesh", name + ".glb"), name, positions, normals, uvs, indices)
    save_png(quantise(Image.fromarray(img, "RGB")), os.path.join(CONTENT, "tex", tex + ".png"))
    return tex, size, len(indices) // 3, (width, height)


def quantise(img):
    """256 colours with ordered error diffusion: a third of the bytes, and the same bytes every time."""
    return img.quantize(colors=256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.FLOYDSTEINBERG)


def r7(v):
    return [round(float(x), 4) for x in v]


def build():
    src = load()
    os.makedirs(os.path.join(CONTENT, "mesh"), exist_ok=True)
    os.makedirs(os.path.join(CONTENT, "tex"), exist_ok=True)
    lights, boxes = src["lights"], src["occluders"]
    meshes = []
    report = []
    for name, mesh in outputs(src).items():
        tex, size, tris, dims = mesh_files(name, mesh, lights, boxes)
        report.append((name, size, tris, dims))
        for pl in mesh["place"]:
            e = {"m": name, "t": tex, "p": r7(pl["p"]), "q": scenegeo.yaw_quat(pl.get("yaw", 0)), "s": [1, 1, 1]}
            if "g" in pl:
                e["g"] = pl["g"]
            meshes.append(e)
    # The gauge lights of the board: never instantiated, only their places are read.
    for p in src["gauge"]:
        meshes.append({"m": "sphere", "g": "board", "p": r7(p)})
    fx = scenefx.build()
    scene = {
        "meshes": meshes,
        "sprites": [],
        "glasses": [{"p": r7(p)} for p in src["glasses"]],
        "warps": [{"tag": w["tag"], "p": r7(w["p"]), "yaw": float(w["yaw"])} for w in src["warps"]],
        "spots": [{"id": k, "p": r7(v)} for k, v in src["spots"].items()],
        "ghosts": fx["ghosts"],
        "glows": [{"p": r7(g["p"]), "q": [0, 0, 0, 1], "s": r7(g["s"])} for g in src["glows"]],
        "effects": fx["effects"],
        "glass": fx["glass"],
    }
    with open(os.path.join(CONTENT, "scene.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(scene, f, separators=(",", ":"), sort_keys=False)
        f.write("\n")
    for name, size, tris, dims in report:
        print("  %-26s %6d bytes %5d triangles, texture %dx%d" % (name, size, tris, dims[0], dims[1]))
