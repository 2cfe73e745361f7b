"""A small binary glTF 2.0 writer: one node, one mesh, one primitive, one untextured material.

The scene is left-handed (x right, y up, z forward) and the game mirrors x when it loads a .glb, so
positions and normals are mirrored here on the way out. Texture coordinates are written as glTF wants
them, with v counted from the image's top row. The output depends only on the arguments: no names of
tools, no times, floats packed little-endian in a fixed order."""
import json
import struct

ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_SHORT = 5123
UNSIGNED_INT = 5125


def _pad(data, fill):
    return data + fill * ((4 - len(data) % 4) % 4)


def write(path, name, positions, normals, uvs, indices, colour=(1.0, 1.0, 1.0, 1.0)):
    """positions and normals: (x, y, z) in scene coordinates; uvs: (u, v) with v from the top row."""
    pos = [(-x, y, z) for x, y, z in positions]
    nor = [(-x, y, z) for x, y, z in normals]
    blob = bytearray()
    views, accessors = [], []

    def add(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def floats(items, kind, bounds=False):
        flat = [float(v) for item in items for v in item]
        view = add(struct.pack("<%df" % len(flat), *flat), ARRAY_BUFFER)
        acc = {"bufferView": view, "componentType": FLOAT, "count": len(items), "type": kind}
        if bounds:
            # Bounds of the values as stored (rounded to single precision), as the format asks.
            stored = struct.unpack("<%df" % len(flat), struct.pack("<%df" % len(flat), *flat))
            acc["min"] = [min(stored[k::3]) for k in range(3)]
            acc["max"] = [max(stored[k::3]) for k in range(3)]
        accessors.append(acc)
        return len(accessors) - 1

    ip = floats(pos, "VEC3", bounds=True)
    inn = floats(nor, "VEC3")
    iuv = floats(uvs, "VEC2")
    wide = len(pos) > 65535
    fmt = "<%d%s" % (len(indices), "I" if wide else "H")
    view = add(struct.pack(fmt, *indices), ELEMENT_ARRAY_BUFFER)
    accessors.append({"bufferView": view, "componentType": UNSIGNED_INT if wide else UNSIGNED_SHORT,
                      "count": len(indices), "type": "SCALAR"})
    iidx = len(accessors) - 1

    doc = {
        "asset": {"version": "2.0", "generator": "zolvagen"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": name, "mesh": 0}],
        "meshes": [{"name": name, "primitives": [{
            "attributes": {"POSITION": ip, "NORMAL": inn, "TEXCOORD_0": iuv},
            "indices": iidx, "material": 0, "mode": 4}]}],
        "materials": [{"name": name, "pbrMetallicRoughness": {
            "baseColorFactor": [float(c) for c in colour], "metallicFactor": 0.0, "roughnessFactor": 1.0}}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    js = _pad(json.dumps(doc, separators=(",", ":"), sort_keys=True).encode("utf-8"), b" ")
    bin_ = _pad(bytes(blob), b"\0")
    total = 12 + 8 + len(js) + 8 + len(bin_)
    out = bytearray(struct.pack("<4sII", b"glTF", 2, total))
    out += struct.pack("<I4s", len(js), b"JSON") + js
    out += struct.pack("<I4s", len(bin_), b"BIN\0") + bin_
    with open(path, "wb") as f:
        f.write(out)
    return len(out)
