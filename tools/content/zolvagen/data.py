"""The small shared tables: content/languages.json and content/palette.json from content-src/data."""
import json
import os

import yaml

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(ROOT, "content")
SRC = os.path.join(ROOT, "content-src")

PALETTE_NAMES = ["Pink", "Cream", "Ink", "Grey", "Green", "Panel"]


def load(name):
    with open(os.path.join(SRC, "data", name), encoding="utf-8") as f:
        return yaml.safe_load(f)


def languages():
    return load("languages.yaml")["languages"]


def palette():
    """The palette as {name: (r, g, b, a)} floats."""
    table = load("palette.yaml")
    if sorted(table) != sorted(PALETTE_NAMES):
        raise SystemExit("content-src/data/palette.yaml: the colours must be " + ", ".join(PALETTE_NAMES))
    return {n: tuple(float(x) for x in table[n]) for n in PALETTE_NAMES}


def write(name, text):
    with open(os.path.join(CONTENT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def line(value):
    return json.dumps(value, ensure_ascii=False)


def build():
    rows = [line({"code": l["code"], "name": l["name"], "bodyFont": l["body"], "headFont": l["head"]})
            for l in languages()]
    write("languages.json", '{"languages": [\n ' + ",\n ".join(rows) + "\n]}\n")
    rows = [f"{line(n)}: {line(list(c))}" for n, c in palette().items()]
    write("palette.json", "{\n " + ",\n ".join(rows) + "\n}\n")
