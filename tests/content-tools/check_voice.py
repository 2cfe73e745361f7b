#!/usr/bin/python3
"""The Fam's babble voice: a line's letters give its syllables and its punctuation the melody; every line a script
speaks has its clip, made from the line's present text, and no clip is left over; and every clip moves her mouth
as the game reads it (RMS over 1024 samples: under 0.02 closed, from 0.09 wide): each syllable opens it, each
pause between phrases closes it, and the clip starts and ends closed. Prints the loudness range over the clips.
Needs the content tools (numpy, sox); without them the test is skipped."""

import os
import shutil
import subprocess
import sys

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
try:
    import numpy as np
    from zolvagen import voice
except ImportError as e:
    print("skipped: %s (scripts/content-setup.sh installs the content tools)" % e)
    sys.exit(77)
if not shutil.which("sox"):
    print("skipped: no sox (scripts/content-setup.sh installs it)")
    sys.exit(77)

CLOSED, WIDE, WINDOW = 0.02, 0.09, 1024
ELLIPSIS = "\u2026"
failures = []


def expect(cond, what):
    if not cond:
        failures.append(what)


# One syllable per vowel group; its consonant is the letter before the vowel; a word carries its phrase mark.
for text, want in [
    ("Zolva.", [("fric", "o", False, ""), ("fric", "a", True, ".")]),
    ("Sit down.", [("fric", "i", True, ""), ("plos", "o", True, ".")]),
    ("One more glass?", [("", "o", False, ""), ("nasal", "e", True, ""), ("nasal", "o", False, ""),
                         ("nasal", "e", True, ""), ("nasal", "a", True, "?")]),
    ("Hm", [("", "a", True, "")]),
    ("Oh... no!", [("", "o", True, ELLIPSIS), ("nasal", "o", True, "!")]),
    ("Oh\u2026 well, then; fine?!", [("", "o", True, ELLIPSIS), ("nasal", "e", True, ","), ("fric", "e", True, ","),
                                  ("fric", "i", False, ""), ("nasal", "e", True, "?")]),
    ("What a 400", [("fric", "a", True, ""), ("", "a", True, ""), ("plos", "a", True, ""), ("plos", "a", True, ""),
                    ("plos", "a", True, "")]),
]:
    got = voice.syllables(text)
    expect(got == want, "syllables of %r: %r" % (text, got))

# Each syllable follows how its phrase ends; a line without a final mark ends as a statement.
for text, want in [
    ("Sit down. One more glass?", [".", ".", "?", "?", "?", "?", "?"]),
    ("Oh... no", [ELLIPSIS, "."]),
    ("Well, sit!", ["!", "!"]),
]:
    got = voice.phrase_marks(voice.syllables(text))
    expect(got == want, "phrase marks of %r: %r" % (text, got))

# Clips are made only under snd/ itself, whatever a script names.
for name, ok in [("vo_sys_dialogue_win_010", True), ("sys_startup_000", True), ("Vo-2.take", True),
                 ("../rules", False), ("a/b", False), ("..", False), (".hidden", False), ("x..y", False),
                 ("", False), ("/abs", False), ("a\\b", False), ("vo_\u00e9", False)]:
    expect(voice.clip_name(name) == ok, "clip name %r taken as %s" % (name, "safe" if not ok else "unsafe"))

# The same line renders the same samples: regeneration is byte-identical.
line = {"text": "Welcome back, darling.", "pitch": 0}
expect((voice.render_line("x", line) == voice.render_line("x", line)).all(), "a line renders differently twice")


def f0(x, a, b):
    """Her pitch between two sample positions, by autocorrelation over 100-400 Hz."""
    seg = x[a:b] - x[a:b].mean()
    ac = np.correlate(seg, seg, "full")[len(seg) - 1:]
    lo, hi = voice.RATE // 400, voice.RATE // 100
    return voice.RATE / (lo + int(np.argmax(ac[lo:hi])))


def last_vowel(name, line):
    s, _, _, cl, vl, _, _, _ = voice.plan(name, line)["syllables"][-1]
    a, b = int((s + cl) * voice.RATE), int((s + cl + vl) * voice.RATE)
    third = (b - a) // 3
    return (a, a + third), (b - third, b)


def brightness(x):
    spec = np.abs(np.fft.rfft(x))
    f = np.fft.rfftfreq(len(x), 1 / voice.RATE)
    return float((spec * f).sum() / spec.sum())


# Punctuation colours the same words: a question rises at its end where a statement falls; "!" is brighter and
# quicker; "..." is slower and softer. Same name, so only the marks differ.
plain, asked = {"text": "You drink it all."}, {"text": "You drink it all?"}
for ln, rises in [(plain, False), (asked, True)]:
    x = voice.render_line("colour", ln)
    (a0, a1), (b0, b1) = last_vowel("colour", ln)
    start, end = f0(x, a0, a1), f0(x, b0, b1)
    expect((end > start * 2 ** (2 / 12)) if rises else (end < start),
           "%r: pitch %.0f Hz to %.0f Hz at its end" % (ln["text"], start, end))
bright = {"text": "You drink it all!"}
expect(brightness(voice.render_line("colour", bright)) > brightness(voice.render_line("colour", plain)),
       "'!' is not brighter than '.'")
expect(voice.plan("colour", bright)["length"] < voice.plan("colour", plain)["length"], "'!' is not quicker")
trailing = {"text": "You drink it all..."}
x_trail, x_plain = voice.render_line("colour", trailing), voice.render_line("colour", plain)
expect(len(x_trail) > 1.15 * len(x_plain), "'...' is not slower")
expect(np.abs(x_trail).max() < 0.85 * np.abs(x_plain).max(), "'...' is not softer")
# A mood moves the whole line: tender is lower and slower than her default, teasing higher and quicker.
moods = {"tender": {"pitch": -3, "tempo": 0.8}, "teasing": {"pitch": 3, "tempo": 1.2}}
base = voice.plan("mood", {"text": "Sit down."}, moods)
for mood, lower in [("tender", True), ("teasing", False)]:
    p = voice.plan("mood", {"text": "Sit down.", "mood": mood}, moods)
    expect((p["pitch"] < base["pitch"]) == lower and (p["length"] > base["length"]) == lower,
           "mood %s: pitch %.1f, length %.2f against %.1f, %.2f" % (mood, p["pitch"], p["length"],
                                                                     base["pitch"], base["length"]))
# A clip's own pitch and tempo, when its entry gives them, are kept exactly.
fixed = voice.plan("anything", {"text": "Zolva.", "pitch": -1, "tempo": 0.85, "mood": "teasing"}, moods)
expect(fixed["pitch"] == -1 and fixed["tempo"] == 0.85, "an entry's pitch and tempo are not kept")


def samples(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768


def rms_at(x, centre):
    a = max(0, min(len(x) - WINDOW, int(centre) - WINDOW // 2))
    w = x[a:a + WINDOW]
    return float(np.sqrt((w * w).mean()))


# Every clip as the game plays it.
lines, moods, problems = voice.lines()
for p in problems:
    failures.append("voice source: " + p)
snd = os.path.join(ROOT, "content", "snd")
stale = sorted(f for f in os.listdir(snd) if f.startswith("vo_") and f[:-4] not in lines)
expect(not stale, "clips no line names: %s" % ", ".join(stale[:8]))
figures = {}
for name, ln in lines.items():
    path = os.path.join(snd, name + ".ogg")
    if not os.path.exists(path):
        failures.append("%s: no clip (generate.py voice)" % name)
        continue
    x = samples(path)
    p = voice.plan(name, ln, moods)
    # A clip is as long as its timeline to the sample; a line whose text changed since has another length.
    if abs(len(x) / voice.RATE - p["length"]) > 0.005:
        failures.append("%s: %.3f s long, its line %.3f s: the clip is stale (generate.py voice)"
                        % (name, len(x) / voice.RATE, p["length"]))
        continue
    hop = [rms_at(x, c) for c in range(WINDOW // 2, len(x) - WINDOW // 2, WINDOW // 2)]
    vowels, shut = [], []
    for s, kind, vow, cl, vl, gap, mark, punct in p["syllables"]:
        vowels.append(rms_at(x, (s + cl + vl / 2) * voice.RATE))
        if punct and gap * p["tempo"] >= voice.PHRASE_GAP[","] - 1e-9:
            shut.append((punct, rms_at(x, (s + cl + vl + gap / 2) * voice.RATE)))
    quiet = [i for i, v in enumerate(vowels) if v < CLOSED]
    expect(not quiet, "%s: %d of %d syllables leave her mouth closed (%r)"
           % (name, len(quiet), len(vowels), ln["text"]))
    open_gaps = [(m, round(v, 3)) for m, v in shut if v >= CLOSED]
    expect(not open_gaps, "%s: her mouth stays open in the pauses after %s" % (name, open_gaps))
    expect(hop[0] < CLOSED and hop[-1] < CLOSED, "%s: the clip does not start and end closed" % name)
    wide = sum(v >= WIDE for v in vowels) / len(vowels)
    expect(wide >= 0.5, "%s: only %.0f%% of syllables open her mouth wide" % (name, 100 * wide))
    figures[name] = {"seconds": len(x) / voice.RATE, "max": max(hop), "median": float(np.median(vowels)),
                     "wide": wide}

if figures:
    print("%d clips, %.1f s in all" % (len(figures), sum(f["seconds"] for f in figures.values())))
    for key, label in [("seconds", "length (s)"), ("max", "loudest window"), ("median", "median syllable"),
                       ("wide", "syllables wide open")]:
        v = np.array([f[key] for f in figures.values()])
        q1, q3 = np.percentile(v, [25, 75])
        lo, hi = q1 - 1.5 * (q3 - q1), q3 + 1.5 * (q3 - q1)
        out = sorted((n for n, f in figures.items() if not lo <= f[key] <= hi), key=lambda n: figures[n][key])
        print("%-20s min %.3f  median %.3f  max %.3f;  outliers: %s" % (
            label, v.min(), np.median(v), v.max(),
            ", ".join("%s %.3f" % (n, figures[n][key]) for n in out[:6]) + (" ..." if len(out) > 6 else "")
            if out else "none"))

for f in failures:
    print("FAIL: " + f)
sys.exit(1 if failures else 0)
