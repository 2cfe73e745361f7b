#!/usr/bin/python3
"""The content manifest on small trees: a run of some kinds replaces only their entries, and the check
finds unlisted, changed, vanished and no-longer-generated files."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
import manifest  # noqa: E402

failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


def tree(files):
    root = tempfile.mkdtemp(prefix="zolva-manifest-")
    os.makedirs(os.path.join(root, "tools", "content"))
    for rel, data in files.items():
        path = os.path.join(root, "content", rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    return root


def write(root, rel, data):
    with open(os.path.join(root, "content", rel), "wb") as f:
        f.write(data)


def entries(root):
    return {rel: e["kind"] for rel, e in manifest.load(os.path.join(root, manifest.MANIFEST))["files"].items()}


def cli(root, *args):
    return subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "content", "manifest.py"), *args,
                           "--root", root], capture_output=True, text=True)


# A run of one kind replaces that kind's entries only.
root = tree({"ui/a.png": b"a", "ui/old.png": b"o", "snd/x.ogg": b"x", "rules.json": b"{}", "font/F.ttf": b"f"})
manifest.update(root, {"ui", "sfx"}, {"ui/a.png": "ui", "ui/old.png": "ui", "snd/x.ogg": "sfx"})
expect(manifest.check(root) == [], "a fresh manifest checks clean: %s" % manifest.check(root))
manifest.update(root, {"ui"}, {"ui/a.png": "ui"})
expect(entries(root) == {"ui/a.png": "ui", "snd/x.ogg": "sfx"}, "ui's stale entry goes, sfx's stays: %s" % entries(root))
problems = manifest.check(root)
expect(len(problems) == 1 and "ui/old.png" in problems[0] and "no generator writes it" in problems[0],
       "a file its kind stopped writing is unlisted: %s" % problems)

# Changed, vanished and unknown files; other tools' files by their one-level patterns.
os.remove(os.path.join(root, "content", "ui/old.png"))
write(root, "snd/x.ogg", b"changed")
os.remove(os.path.join(root, "content", "ui/a.png"))
os.makedirs(os.path.join(root, "content", "font", "deeper"))
write(root, "font/deeper/G.ttf", b"g")
problems = "\n".join(manifest.check(root))
expect("snd/x.ogg differs from what the sfx kind last wrote" in problems, "a changed file: " + problems)
expect("ui/a.png is listed for the ui kind but is not there" in problems, "a vanished file: " + problems)
expect("font/deeper/G.ttf: no generator writes it" in problems, "a pattern names one level: " + problems)
expect("font/F.ttf" not in problems and "rules.json" not in problems, "other tools' files pass: " + problems)
expect(cli(root, "check").returncode == 1, "check fails on problems")
shutil.rmtree(root)

# compare: the kinds' files and hashes in a rebuilt tree against the committed one.
committed = tree({"ui/a.png": b"a", "ui/b.png": b"b", "anims.json": b"{}"})
manifest.update(committed, {"ui", "anims"}, {"ui/a.png": "ui", "ui/b.png": "ui", "anims.json": "anims"})
rebuilt = tree({"ui/a.png": b"A", "ui/c.png": b"c", "anims.json": b"{}"})
manifest.update(rebuilt, {"ui", "anims"}, {"ui/a.png": "ui", "ui/c.png": "ui", "anims.json": "anims"})
other = os.path.join(rebuilt, manifest.MANIFEST)
r = cli(committed, "compare", other, "ui")
expect(r.returncode == 1, "compare fails when the kind's files differ")
for line in ("content/ui/a.png differs from what its sources generate",
             "content/ui/b.png is committed for the ui kind, which no longer writes it",
             "content/ui/c.png is written by the ui kind but not committed"):
    expect(line in r.stderr, "compare says " + line + ":\n" + r.stderr)
expect(cli(committed, "compare", other, "anims").returncode == 0, "an identical kind compares clean")
expect(cli(committed, "files", "ui").stdout.split() == ["ui/a.png", "ui/b.png"], "files lists a kind's files")
with open(os.path.join(committed, manifest.MANIFEST), encoding="utf-8") as f:
    text = f.read()
manifest.update(committed, {"ui"}, {"ui/a.png": "ui", "ui/b.png": "ui"})
with open(os.path.join(committed, manifest.MANIFEST), encoding="utf-8") as f:
    expect(f.read() == text, "the same run writes the same manifest")
shutil.rmtree(committed)
shutil.rmtree(rebuilt)

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
