#!/usr/bin/python3
"""Writes content/mesh/engine_check_crate.glb: a 0.6 m cube whose sides carry an embedded 2 x 2
checker texture and whose top is a second primitive with a plain red material, plus a child node
"crate_badge" 0.4 m above it. Deterministic: the same bytes on every run."""
import json
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def checker(x, y):
    light = ((x // 32) + (y // 32)) % 2 == 0
    return (230, 140, 40, 255) if light else (60, 30, 20, 255)


h = 0.3
# Each face: normal and four corners counter-clockwise seen from outside.
faces = {
    "front": ((0, 0, -1), [(-h, -h, -h), (h, -h, -h), (h, h, -h), (-h, h, -h)]),
    "back": ((0, 0, 1), [(h, -h, h), (-h, -h, h), (-h, h, h), (h, h, h)]),
    "left": ((-1, 0, 0), [(-h, -h, h), (-h, -h, -h), (-h, h, -h), (-h, h, h)]),
    "right": ((1, 0, 0), [(h, -h, -h), (h, -h, h), (h, h, h), (h, h, -h)]),
    "bottom": ((0, -1, 0), [(-h, -h, h), (h, -h, h), (h, -h, -h), (-h, -h, -h)]),
    "top": ((0, 1, 0), [(-h, h, -h), (h, h, -h), (h, h, h), (-h, h, h)]),
}
uv = [(0, 1), (1, 1), (1, 0), (0, 0)]

pos, nor, tex, sides, top = [], [], [], [], []
for name, (n, corners) in faces.items():
    base = len(pos)
    for c, t in zip(corners, uv):
        pos.append(c)
        nor.append(n)
        tex.append(t)
    tris = [base, base + 1, base + 2, base, base + 2, base + 3]
    (top if name == "top" else sides).extend(tris)

badge_pos = [(-0.1, 0, -0.1), (0.1, 0, -0.1), (0.1, 0, 0.1), (-0.1, 0, 0.1)]
badge_idx = [0, 2, 1, 0, 3, 2]

blob = bytearray()
views, accessors = [], []


def add(data, target=None):
    while len(blob) % 4:
        blob.append(0)
    view = {"buffer": 0, "byteOffset": len(blob), "byteLength": len(data)}
    if target:
        view["target"] = target
    blob.extend(data)
    views.append(view)
    return len(views) - 1


def floats(items, kind):
    flat = [v for item in items for v in item]
    view = add(struct.pack("<%df" % len(flat), *flat), 34962)
    acc = {"bufferView": view, "componentType": 5126, "count": len(items), "type": kind}
    if kind == "VEC3":
        acc["min"] = [min(i[k] for i in items) for k in range(3)]
        acc["max"] = [max(i[k] for i in items) for k in range(3)]
    accessors.append(acc)
    return len(accessors) - 1


def indices(items):
    view = add(struct.pack("<%dH" % len(items), *items), 34963)
    accessors.append({"bufferView": view, "componentType": 5123, "count": len(items), "type": "SCALAR"})
    return len(accessors) - 1


p, n, t = floats(pos, "VEC3"), floats(nor, "VEC3"), floats(tex, "VEC2")
side_i, top_i = indices(sides), indices(top)
bp = floats(badge_pos, "VEC3")
bi = indices(badge_idx)
image_view = add(png(64, 64, checker))

doc = {
    "asset": {"version": "2.0", "generator": "zolva engine-check"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [
        {"name": "crate", "mesh": 0, "children": [1]},
        {"name": "crate_badge", "mesh": 1, "translation": [0, 0.4, 0]},
    ],
    "meshes": [
        {"name": "crate", "primitives": [
            {"attributes": {"POSITION": p, "NORMAL": n, "TEXCOORD_0": t}, "indices": side_i, "material": 0},
            {"attributes": {"POSITION": p, "NORMAL": n, "TEXCOORD_0": t}, "indices": top_i, "material": 1},
        ]},
        {"name": "badge", "primitives": [{"attributes": {"POSITION": bp}, "indices": bi, "material": 2}]},
    ],
    "materials": [
        {"name": "wood", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0}}},
        {"name": "paint", "pbrMetallicRoughness": {"baseColorFactor": [0.9, 0.1, 0.1, 1]}},
        {"name": "brass", "pbrMetallicRoughness": {"baseColorFactor": [0.9, 0.8, 0.2, 1]}},
    ],
    "textures": [{"source": 0, "sampler": 0}],
    "samplers": [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497, "wrapT": 10497}],
    "images": [{"bufferView": image_view, "mimeType": "image/png", "name": "checker"}],
    "buffers": [{"byteLength": 0}],
    "bufferViews": views,
    "accessors": accessors,
}
while len(blob) % 4:
    blob.append(0)
doc["buffers"][0]["byteLength"] = len(blob)
js = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
js += b" " * (-len(js) % 4)
glb = struct.pack("<III", 0x46546C67, 2, 12 + 8 + len(js) + 8 + len(blob))
glb += struct.pack("<II", len(js), 0x4E4F534A) + js + struct.pack("<II", len(blob), 0x004E4942) + bytes(blob)

out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content/mesh/engine_check_crate.glb"
out.write_bytes(glb)
print(out, len(glb), "bytes")
