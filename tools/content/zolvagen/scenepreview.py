"""Pictures of the room from chosen places, drawn by a small software rasteriser from the committed
content (scene.json, the .glb meshes, their textures), so the room can be looked at without the game.

    /usr/bin/python3 tools/content/generate.py scenepreview   -> build/scene-preview/*.png

It draws what the game's room build draws for meshes (the bright or dim tint by the mesh's name, her
room's warmer tint, the glow squares and the glasses' first liquid frame) with the seated camera's
lens, and no post passes. Not content: nothing here is committed."""
import json
import math
import os
import struct

import numpy as np
from PIL import Image

from .common import CONTENT, ROOT

OUT = os.path.join(ROOT, "build", "scene-preview")
W, H = 640, 360
LENS = 58.7
BRIGHT = ("bottle", "candle", "lamp", "lantern", "window", "fire", "picture", "chandelier")


def read_glb(path):
    data = open(path, "rb").read()
    jl = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jl])
    bin_ = data[20 + jl + 8:]

    def acc(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}[a["type"]]
        dt = {5126: "<f4", 5123: "<u2", 5125: "<u4"}[a["componentType"]]
        return np.frombuffer(bin_, dt, a["count"] * n, v["byteOffset"]).reshape(a["count"], n)

    prim = doc["meshes"][0]["primitives"][0]
    pos = acc(prim["attributes"]["POSITION"]).astype(float) * np.array([-1, 1, 1])
    uv = acc(prim["attributes"]["TEXCOORD_0"]).astype(float)
    idx = acc(prim["indices"]).ravel().astype(int)
    return pos, uv, idx


def quat_matrix(q):
    x, y, z, w = q
    return np.array([[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
                     [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
                     [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]])


def euler(pitch, yaw):
    p, y = math.radians(pitch), math.radians(yaw)
    ry = np.array([[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]])
    rx = np.array([[1, 0, 0], [0, math.cos(p), -math.sin(p)], [0, math.sin(p), math.cos(p)]])
    return ry @ rx


def in_her_room(p):
    return -8 < p[2] < -2.6 and 2.4 < p[0] < 10 and p[1] > -1


class Raster:
    def __init__(self, eye, rot, fov):
        self.eye, self.rot = np.asarray(eye, float), rot
        self.f = (H / 2) / math.tan(math.radians(fov) / 2)
        self.img = np.zeros((H, W, 3)) + np.array([0.03, 0.01, 0.03])
        self.depth = np.full((H, W), np.inf)

    def draw(self, world, uv, idx, tex, tint, cutout=None):
        cam = (world - self.eye) @ self.rot
        for k in range(0, len(idx) - 2, 3):
            tri = idx[k:k + 3]
            poly = [(cam[i], uv[i]) for i in tri]
            poly = clip_near(poly, 0.03)
            for j in range(1, len(poly) - 1):
                self.tri(poly[0], poly[j], poly[j + 1], tex, tint, cutout)

    def tri(self, a, b, c, tex, tint, cutout):
        ps = [a[0], b[0], c[0]]
        sx = np.array([W / 2 + p[0] / p[2] * self.f for p in ps])
        sy = np.array([H / 2 - p[1] / p[2] * self.f for p in ps])
        x0, x1 = max(int(math.floor(sx.min())), 0), min(int(math.ceil(sx.max())), W - 1)
        y0, y1 = max(int(math.floor(sy.min())), 0), min(int(math.ceil(sy.max())), H - 1)
        if x0 > x1 or y0 > y1:
            return
        area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0])
        if abs(area) < 1e-9:
            return
        xs, ys = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        w0 = ((sx[1] - xs) * (sy[2] - ys) - (sx[2] - xs) * (sy[1] - ys)) / area
        w1 = ((sx[2] - xs) * (sy[0] - ys) - (sx[0] - xs) * (sy[2] - ys)) / area
        w2 = 1 - w0 - w1
        inside = (w0 >= 0) & (w1 >= 0) & (w2 >= 0)
        if not inside.any():
            return
        iz = np.array([1 / p[2] for p in ps])
        z = 1 / (w0 * iz[0] + w1 * iz[1] + w2 * iz[2])
        region = self.depth[y0:y1 + 1, x0:x1 + 1]
        inside &= z < region
        if not inside.any():
            return
        uvs = [a[1], b[1], c[1]]
        u = (w0 * uvs[0][0] * iz[0] + w1 * uvs[1][0] * iz[1] + w2 * uvs[2][0] * iz[2]) * z
        v = (w0 * uvs[0][1] * iz[0] + w1 * uvs[1][1] * iz[1] + w2 * uvs[2][1] * iz[2]) * z
        if tex is None:
            col = np.broadcast_to(np.array(tint[:3]), u.shape + (3,))
            alpha = np.ones(u.shape)
        else:
            th, tw = tex.shape[:2]
            tx = np.clip((u * tw).astype(int), 0, tw - 1)
            ty = np.clip((v * th).astype(int), 0, th - 1)
            texel = tex[ty, tx]
            col = texel[..., :3] * np.array(tint[:3])
            alpha = texel[..., 3]
        if cutout is not None:
            inside &= alpha >= cutout
        region[inside] = z[inside]
        self.img[y0:y1 + 1, x0:x1 + 1][inside] = col[inside]


def clip_near(poly, near):
    out = []
    for i in range(len(poly)):
        p, q = poly[i], poly[(i + 1) % len(poly)]
        pin, qin = p[0][2] >= near, q[0][2] >= near
        if pin:
            out.append(p)
        if pin != qin:
            t = (near - p[0][2]) / (q[0][2] - p[0][2])
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def load_tex(name, cache):
    if name not in cache:
        path = os.path.join(CONTENT, "tex", name + ".png")
        cache[name] = (np.asarray(Image.open(path).convert("RGBA"), float) / 255.0) if os.path.exists(path) else None
    return cache[name]


def render(scene, eye, rot, fov, rack_down=False, keys=False):
    r = Raster(eye, rot, fov)
    texs, meshes = {}, {}
    for e in scene["meshes"]:
        m = e["m"]
        if m in ("sphere", "cube", "sm_godrays") or (e.get("t", "").startswith("t_key_i_") and not keys):
            continue
        if m not in meshes:
            meshes[m] = read_glb(os.path.join(CONTENT, "mesh", m + ".glb"))
        pos, uv, idx = meshes[m]
        at = np.array(e["p"])
        if m == "sm_chainshelf01" and rack_down:
            at[1] = 1.61
        world = (pos * np.array(e.get("s", [1, 1, 1]))) @ quat_matrix(e.get("q", [0, 0, 0, 1])).T + at
        tint = np.array((0.92, 0.82, 0.92, 1) if any(w in m for w in BRIGHT) else (0.5, 0.38, 0.46, 1))
        if in_her_room(at):
            tint = tint + (np.array([1, 0.86, 0.9, 1]) - tint) * 0.3
        r.draw(world, uv, idx, load_tex(e["t"], texs), tint)
    for g in scene["glows"]:
        s = np.array(g["s"])
        sq = np.array([[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5]]) * s + np.array(g["p"])
        r.draw(sq, np.zeros((4, 2)), np.array([0, 2, 1, 0, 3, 2]), None, (1.0, 0.92, 1.0, 1))
    loop = next(b for b in scene["effects"] if b["id"] == "loop")
    fr = loop["frames"][0]
    v = np.array(fr["v"]).reshape(-1, 2)
    uvf = np.array(fr["uv"]).reshape(-1, 2) * np.array([1, -1]) + np.array([0, 1])
    for gl in scene["glasses"]:
        world = np.concatenate([v * 0.025, np.zeros((len(v), 1))], axis=1) + np.array(gl["p"])
        r.draw(world, uvf, np.arange(len(v)), load_tex(fr["t"], texs), (1, 1, 1, 1), cutout=0.4)
    return Image.fromarray((np.clip(r.img, 0, 1) * 255 + 0.5).astype(np.uint8), "RGB")


def walker_eye(scene, tag):
    w = next(x for x in scene["warps"] if x["tag"] == tag)
    p = w["p"]
    y = -4.68 if p[1] < -1 else max(p[1], 0) + 0.9
    return [p[0], y + 0.7, p[2]], w["yaw"]


def build():
    os.makedirs(OUT, exist_ok=True)
    scene = json.load(open(os.path.join(CONTENT, "scene.json"), encoding="utf-8"))
    views = [("seated", [0, 1.75, -0.12], euler(0, 180), LENS, {}),
             ("seated_shelf_down", [0, 1.75, -0.12], euler(0, 180), LENS, {"rack_down": True}),
             ("leaning", [0.6, 1.85, -1.02], euler(0, 180), LENS, {}),
             ("walk_keys_owned", [-2.2, 1.6, -2.3], euler(10, 180), LENS, {"keys": True})]
    for tag, pitch in (("OP_EnterBar", 5), ("Counter", 5), ("Lose", 5), ("FamRoom", 5), ("AfterInteractGlass", -4),
                       ("Fireplace", 5)):
        eye, yaw = walker_eye(scene, tag)
        views.append(("walk_" + tag, eye, euler(pitch, 180 if tag == "AfterInteractGlass" else yaw), LENS, {}))
    extra = [("walk_stool", [0.9, 1.6, 1.6], euler(8, 200)), ("walk_her_side", [1.5, 1.6, -2.2], euler(8, 110)),
             ("walk_back", [-1.0, 1.6, -2.6], euler(5, 10)), ("walk_restroom_door", [14.4, -3.98, -7.0], euler(5, -10)),
             ("walk_restroom_stall", [13.9, -3.98, -5.0], euler(15, 195))]
    for name, eye, rot in extra:
        views.append((name, eye, rot, LENS, {}))
    for name, eye, rot, fov, opts in views:
        render(scene, eye, rot, fov, **opts).save(os.path.join(OUT, name + ".png"))
        print("  " + os.path.join("build", "scene-preview", name + ".png"))
