#!/usr/bin/python3
"""The Fam's babble voice: a line's letters give its syllables, and every shipped clip both opens her mouth wide
(loudness windows over 0.09) and closes it between syllables (under 0.02), as her mouth shapes read the voice.
Needs the content tools (numpy, sox); without them the test is skipped."""

import array
import json
import os
import shutil
import subprocess
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
try:
    from zolvagen import voice
except ImportError as e:
    print("skipped: %s (scripts/content-setup.sh installs the content tools)" % e)
    sys.exit(77)
if not shutil.which("sox"):
    print("skipped: no sox (scripts/content-setup.sh installs it)")
    sys.exit(77)

failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


# One syllable per vowel group; its consonant is the letter before the vowel; a phrase ends on its punctuation.
for text, want in [
    ("Zolva.", [("fric", "o", False, ""), ("fric", "a", True, ".")]),
    ("Sit down.", [("fric", "i", True, ""), ("plos", "o", True, ".")]),
    ("One more glass?", [("", "o", False, ""), ("nasal", "e", True, ""), ("nasal", "o", False, ""),
                         ("nasal", "e", True, ""), ("nasal", "a", True, "?")]),
    ("Hm", [("", "a", True, "")]),
]:
    got = voice.syllables(text)
    expect(got == want, "syllables of %r: %r" % (text, got))

# The same line renders the same samples: regeneration is byte-identical.
line = {"text": "Welcome back, darling.", "pitch": 0}
expect((voice.render_line("x", line) == voice.render_line("x", line)).all(), "a line renders differently twice")


def windows(path, n=1024):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    x = array.array("h")
    x.frombytes(raw)
    out = []
    for i in range(0, len(x) - n, n // 2):
        s = sum(v * v for v in x[i:i + n]) / n
        out.append((s ** 0.5) / 32768)
    return out


with open(os.path.join(ROOT, "content-src", "snd", "voice.json"), encoding="utf-8") as f:
    lines = {k: v for k, v in json.load(f).items() if not k.startswith("//")}
for name in sorted(lines):
    w = windows(os.path.join(ROOT, "content", "snd", name + ".ogg"))
    loud = [i for i, v in enumerate(w) if v >= 0.09]
    expect(len(loud) >= 0.2 * len(w), "%s: her mouth opens wide in only %d of %d windows" % (name, len(loud), len(w)))
    if len(voice.syllables(lines[name]["text"])) > 1 and loud:
        inner = w[loud[0]:loud[-1] + 1]
        expect(min(inner) < 0.02, "%s: her mouth never closes between syllables" % name)
    expect(w[0] < 0.02 and w[-1] < 0.02, "%s: the clip does not start and end closed" % name)

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
