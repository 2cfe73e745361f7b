#!/usr/bin/python3
"""The rules generator and the text tables: deterministic, the rules' texts first in English, and a
source whose references do not resolve, or a key given twice, refused with its place."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = sys.argv[1]
TOOL = os.path.join(ROOT, "tools", "content", "rules", "build_rules.py")
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def build(root, *args):
    return subprocess.run(["/usr/bin/python3", TOOL, "--root", root, *args], capture_output=True, text=True)


def fresh():
    root = tempfile.mkdtemp(prefix="zolva-rules-")
    for part in ("rules", "data", "text"):
        shutil.copytree(os.path.join(ROOT, "content-src", part), os.path.join(root, "content-src", part))
    shutil.copytree(os.path.join(ROOT, "tools", "content"), os.path.join(root, "tools", "content"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    os.makedirs(os.path.join(root, "content", "Text"))
    return root


def texts(root):
    env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
    return subprocess.run(["/usr/bin/python3", os.path.join(root, "tools", "content", "generate.py"), "text"],
                          capture_output=True, text=True, env=env)


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        return f.read()


def edit(root, rel, old, new):
    path = os.path.join(root, rel)
    text = read(root, rel)
    assert old in text, old
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new, 1))


roots = []
try:
    # From nothing, twice: the same bytes as the shipped files.
    a, b = fresh(), fresh()
    roots += [a, b]
    expect(build(a).returncode == 0 and build(b).returncode == 0, "builds from the shipped source")
    expect(read(a, "content/rules.json") == read(b, "content/rules.json"), "rules.json is deterministic")
    expect(read(a, "content/rules.json") == read(ROOT, "content/rules.json"), "shipped rules.json is current")

    # The English table: the rules' texts first, then the areas' files; the same bytes as shipped.
    expect(texts(a).returncode == 0 and texts(b).returncode == 0, "text tables build")
    en = "content/Text/text_en.json"
    expect(read(a, en) == read(b, en), "text_en.json is deterministic")
    expect(read(a, en) == read(ROOT, en), "shipped text_en.json is current")
    table = json.loads(read(a, en))
    values = dict(zip(table["k"], table["v"]))
    expect(table["k"][0].startswith("DRINK_") and values.get("DRINK_010") == "House Lager", "rules texts first")
    expect(len(table["k"]) == len(table["v"]) == len(set(table["k"])), "one value per key, no duplicates")
    with open(os.path.join(a, "content-src/text/en/zz_extra.yaml"), "w", encoding="utf-8") as f:
        f.write("SYS_05BTN_TTL_000: New Game Again\n")
    r = texts(a)
    expect(r.returncode != 0 and "zz_extra.yaml" in r.stderr and "title.yaml" in r.stderr,
           f"a key given twice names both files: {r.stderr.strip()}")
    with open(os.path.join(a, "content-src/text/en/zz_extra.yaml"), "w", encoding="utf-8") as f:
        f.write("DRINK_010: Not the rules' name\n")
    r = texts(a)
    expect(r.returncode != 0 and "content-src/rules" in r.stderr, f"a rules key cannot be overridden: {r.stderr.strip()}")
    with open(os.path.join(a, "content-src/text/en/zz_extra.yaml"), "w", encoding="utf-8") as f:
        f.write("SYS_NUMBER: 12\n")
    r = texts(a)
    expect(r.returncode != 0 and "SYS_NUMBER" in r.stderr, f"a text that is not a string is refused: {r.stderr.strip()}")

    expect(build(a, "--check").returncode == 0, "--check passes on fresh output")
    edit(a, "content-src/rules/core.yaml", "playerMax: 20", "playerMax: 21")
    r = build(a, "--check")
    expect(r.returncode == 1 and "out of date" in r.stderr, "--check notices a changed source")

    # Broken sources are refused with a message naming the record, and nothing is written.
    for rel, old, new, word in [
        ("content-src/rules/souls.yaml", "spots: [Fireplace]", "spots: [Attic]", "Attic"),
        ("content-src/rules/souls.yaml", "grantKeys: [KEY_CELLAR]", "grantKeys: [KEY_NONE]", "KEY_NONE"),
        ("content-src/rules/souls.yaml", "needTip: PaintingMemo01", "needTip: Memo999", "Memo999"),
        ("content-src/rules/levels.yaml", "reqKeys: [KEY_SILVER]", "reqKeys: [KEY_BRONZE]", "KEY_BRONZE"),
        ("content-src/rules/core.yaml", "  - id: 40\n", "  - id: 41\n", "40"),
        ("content-src/rules/tricks.yaml", "cutIn: Card\n", "cutIn: Cards\n", "cutIn"),
        ("content-src/rules/souls.yaml", "    maxBonus: 2\n", "    maxBonus: 2\n    maxBonos: 1\n", "maxBonos"),
    ]:
        c = fresh()
        roots.append(c)
        edit(c, rel, old, new)
        r = build(c)
        expect(r.returncode == 1 and word in r.stderr, f"broken {word}: exit {r.returncode}, {r.stderr.strip()}")
        expect(not os.path.exists(os.path.join(c, "content", "rules.json")), f"broken {word}: nothing written")
finally:
    for r in roots:
        shutil.rmtree(r, ignore_errors=True)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
