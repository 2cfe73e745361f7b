#!/usr/bin/python3
"""The shipped room against what the rules and the game ask of it: a place for every spot the rules
name (souls, keys, visits, the rabbit's hiding places), a picture for every soul, flipbook frames
that stay inside their sheets, and meshes whose every face has its own patch of its texture."""

import json
import os
import struct
import sys

ROOT = sys.argv[1]
CONTENT = os.path.join(ROOT, "content")
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def load(name):
    with open(os.path.join(CONTENT, name), encoding="utf-8") as f:
        return json.load(f)


scene, rules = load("scene.json"), load("rules.json")
spots = {s["id"]: s["p"] for s in scene["spots"]}

wanted = {"Stool", "RabbitBarTable", "RabbitBox", "RabbitUnderFamTable", "RabbitTreasureBox", "RabbitArmorStool",
          "RabbitFamRoomSide", "RabbitToilet"}
wanted |= {s["spot"] for s in rules.get("spots", [])}
wanted |= {k["spot"] for k in rules.get("keys", []) if k.get("spot")}
for soul in rules.get("souls", []):
    wanted |= set(soul.get("spots", []))
for name in sorted(wanted):
    expect(name in spots, "no scene spot for %s" % name)
    if name in spots:
        expect(len(spots[name]) == 3, "spot %s needs three numbers" % name)


def in_her_room(p):
    return -8 < p[2] < -2.6 and 2.4 < p[0] < 10 and p[1] > -1


# Spots the search shows only inside her room, or only outside, are placed on the right side.
for name in ("FamRoomDoorInside", "FamRoomDresser", "FamRoomPainting"):
    expect(in_her_room(spots.get(name, [0, 0, 0])), "%s is in her room" % name)
for name in ("FamRoomDoor", "Stool", "BarCounter"):
    expect(not in_her_room(spots.get(name, [4, 0, -4])), "%s is outside her room" % name)
for name in ("Mirror", "ToiletPainting", "DoorToBar", "RabbitToilet"):
    expect(spots.get(name, [0, 0, 0])[1] < -3, "%s is down in the restroom" % name)

ghosts = {g["id"] for g in scene["ghosts"]}
for soul in rules.get("souls", []):
    expect(soul["id"] in ghosts, "no picture for soul %s" % soul["id"])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


books = [("effects " + e["id"], e) for e in scene["effects"]] + [("ghosts " + g["id"], g) for g in scene["ghosts"]]
books.append(("glass", scene["glass"]))
for where, book in books:
    expect(len(book.get("frames", [])) >= 1, "%s has no frame" % where)
    for k, fr in enumerate(book.get("frames", [])):
        expect(os.path.exists(os.path.join(CONTENT, "tex", fr["t"] + ".png")), "%s frame %d: no texture" % (where, k))
        expect(len(fr["v"]) % 6 == 0 and len(fr["v"]) > 0, "%s frame %d: whole triangles" % (where, k))
        expect(len(fr["uv"]) >= len(fr["v"]), "%s frame %d: a uv for every vertex" % (where, k))
        expect(all(0 <= u <= 1 for u in fr["uv"]), "%s frame %d: uvs inside the sheet" % (where, k))


def glb(path):
    data = open(path, "rb").read()
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    expect(magic == b"glTF" and version == 2 and total == len(data), "%s: a glTF 2 binary" % path)
    jl = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jl])
    binary = data[20 + jl + 8:]
    prim = doc["meshes"][0]["primitives"][0]

    def acc(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        n = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}[a["type"]]
        fmt = {5126: "f", 5123: "H", 5125: "I"}[a["componentType"]]
        expect(v["byteOffset"] + v["byteLength"] <= len(binary), "%s: views inside the buffer" % path)
        flat = struct.unpack_from("<%d%s" % (a["count"] * n, fmt), binary, v["byteOffset"])
        return [flat[i:i + n] for i in range(0, len(flat), n)]

    return acc(prim["attributes"]["POSITION"]), acc(prim["attributes"]["TEXCOORD_0"]), \
        [i[0] for i in acc(prim["indices"])]


seen = set()
for e in scene["meshes"]:
    if e["m"] in ("sphere", "cube", "sm_godrays") or e["m"] in seen:
        continue
    seen.add(e["m"])
    path = os.path.join(CONTENT, "mesh", e["m"] + ".glb")
    expect(os.path.exists(path), "no mesh file for %s" % e["m"])
    expect(os.path.exists(os.path.join(CONTENT, "tex", e["t"] + ".png")), "no texture for %s" % e["m"])
    if not os.path.exists(path):
        continue
    pos, uv, idx = glb(path)
    expect(len(idx) % 3 == 0 and max(idx) < len(pos), "%s: indices in range" % e["m"])
    expect(all(0 <= c <= 1 for t in uv for c in t), "%s: uvs inside the texture" % e["m"])
    # Baked light belongs to one place: no two triangles may share texels, so their patches are
    # compared as uv boxes of whole faces (triangles sharing a vertex belong to one face).
    w, h = png_size(os.path.join(CONTENT, "tex", e["t"] + ".png"))
    faces = {}
    parent = list(range(len(pos)))

    def root(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    for k in range(0, len(idx), 3):
        a, b, c = idx[k:k + 3]
        parent[root(b)] = root(a)
        parent[root(c)] = root(a)
    for i, t in enumerate(uv):
        box = faces.setdefault(root(i), [1e9, 1e9, -1e9, -1e9])
        box[0], box[1] = min(box[0], t[0] * w), min(box[1], t[1] * h)
        box[2], box[3] = max(box[2], t[0] * w), max(box[3], t[1] * h)
    boxes = sorted(faces.values())
    overlaps = 0
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if b[0] >= a[2] - 0.5:
                break
            if b[1] < a[3] - 0.5 and a[1] < b[3] - 0.5:
                overlaps += 1
    expect(overlaps == 0, "%s: %d face patches overlap in its texture" % (e["m"], overlaps))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("scene: %d spots, %d soul pictures, %d meshes checked" % (len(spots), len(ghosts), len(seen)))
