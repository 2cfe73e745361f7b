#!/usr/bin/python3
"""The rules generator: deterministic, keeps other owners' texts, drops stale rules texts, and refuses
a source whose references do not resolve."""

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
    for part in ("rules", "data"):
        shutil.copytree(os.path.join(ROOT, "content-src", part), os.path.join(root, "content-src", part))
    os.makedirs(os.path.join(root, "content", "Text"))
    return root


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
    for rel in ("content/rules.json", "content/Text/text_en.json"):
        expect(read(a, rel) == read(b, rel), f"{rel} is deterministic")
    expect(read(a, "content/rules.json") == read(ROOT, "content/rules.json"), "shipped rules.json is current")

    # Another owner's key survives, a rules key whose record is gone does not.
    with open(os.path.join(a, "content/Text/text_en.json"), "w", encoding="utf-8") as f:
        json.dump({"k": ["SYS_HELLO", "DRINK_999"], "v": ["Hello", "A drink no longer poured"]}, f)
    expect(build(a).returncode == 0, "rebuild over an existing table")
    table = json.loads(read(a, "content/Text/text_en.json"))
    texts = dict(zip(table["k"], table["v"]))
    expect(table["k"][0] == "SYS_HELLO" and texts["SYS_HELLO"] == "Hello", "foreign key kept first")
    expect("DRINK_999" not in texts, "stale rules key dropped")
    expect(texts.get("DRINK_010") == "House Lager", "rules texts written")
    expect(len(table["k"]) == len(table["v"]) == len(set(table["k"])), "one value per key, no duplicates")
    expect(build(a, "--check").returncode == 0, "--check passes on fresh output")
    edit(a, "content-src/rules/core.yaml", "name: House Lager", "name: House Ale")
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
