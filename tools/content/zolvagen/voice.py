"""The Fam's voice: sung-through babble, not words. A line's letters set the rhythm (one syllable per vowel group,
its consonant from the letters before it) and its punctuation the melody; each syllable is a glottal tone shaped
by the formants of its vowel, so she sounds like a warm, drawn character who speaks in her own tongue. Her mouth
follows the loudness of these clips (its shapes switch at 0.02 and 0.09 RMS), so vowels are loud and steady,
consonants short and soft, and words are parted by small gaps.

Which clips: every voice that content/scripts.json gives a spoken line, babbled from the English text of the
line's key (content/Text/text_en.json), plus the lines listed in content-src/snd/voice.json, which may also set
a clip's text, pitch and tempo. A line's mood comes from its key's group (voice.json "groups"), its colour within
the line from the punctuation of each phrase: a question rises, "!" is brighter and higher, "..." slower, softer
and breathier. Each clip also draws a small pitch and tempo of its own from its name, so that an evening of lines
never repeats one clip. numpy synthesises, sox places her in the small room, oggenc encodes; clips of voices
no longer named are removed."""
import json
import os
import re
import sys
import tempfile
import zlib
from concurrent.futures import ProcessPoolExecutor

import numpy as np

from .audio import RATE, encode, load, sox, write_wav
from .common import CONTENT

# Formants (Hz) and their weights of a warm alto, per vowel letter.
VOWELS = {
    "a": ((820, 1.0), (1250, 0.55), (2850, 0.25)),
    "e": ((560, 1.0), (2050, 0.45), (2900, 0.25)),
    "i": ((380, 1.0), (2500, 0.40), (3200, 0.22)),
    "o": ((520, 1.0), (900, 0.65), (2750, 0.18)),
    "u": ((420, 1.0), (860, 0.45), (2650, 0.15)),
}
VOWELS["y"] = VOWELS["i"]
FRICATIVES = set("sfzhvcx")
PLOSIVES = set("tkpbdgq")
NASALS = set("mnlrwj")
BASE_F0 = 205.0  # her speaking pitch; a line's 'pitch' moves it in semitones
LEAD_IN = 0.12  # silence before the first syllable: the mouth starts closed
TAIL = 0.25
ENDS = (".", "?", "!", "\u2026")  # the marks that end a phrase; "\u2026" stands for "..." too
PHRASE_GAP = {".": 0.28, "?": 0.28, "!": 0.26, "\u2026": 0.45, ",": 0.16}
WORD_GAP = 0.05
# The mood a line takes when its group names none: pitch (semitones), tempo, melodic range, brightness, loudness
# (dB after normalising) and breath.
WARM = {"pitch": 0.0, "tempo": 1.0, "range": 1.0, "bright": 0.0, "gain": 0.0, "breath": 1.0}


def punctuation(tail):
    """The phrase mark a word's trailing characters carry: '?', '!', '\u2026', '.', ',' or ''."""
    if "?" in tail:
        return "?"
    if "!" in tail:
        return "!"
    if "..." in tail or "\u2026" in tail:
        return "\u2026"
    if "." in tail:
        return "."
    if any(c in tail for c in ",;:\u2014\u2013"):
        return ","
    return ""


def syllables(text):
    """(consonant kind or '', vowel, ends a word, the word's phrase mark) per vowel group. Digits are said as one
    syllable each, since she speaks no numbers."""
    text = re.sub(r"[0-9]+", lambda m: " ".join(["ta"] * len(m.group())), text)
    out = []
    for word in re.findall(r"[A-Za-z']+[^A-Za-z']*", text):
        letters = re.sub(r"[^a-z]", "", word.lower())
        tail = re.sub(r"[A-Za-z']", "", word).strip()
        groups = re.findall(r"([^aeiouy]*)([aeiouy]+)", letters) or [("", "a")]
        for i, (cons, vow) in enumerate(groups):
            c = cons[-1:] if cons else ""
            kind = "fric" if c in FRICATIVES else "plos" if c in PLOSIVES else "nasal" if c in NASALS else ""
            last = i == len(groups) - 1
            out.append((kind, vow[0], last, punctuation(tail) if last else ""))
    return out


def phrase_marks(sylls):
    """Per syllable, how its phrase ends: the next '?', '!', '\u2026' or '.' at or after it ('.' when the line
    stops without one)."""
    out, mark = [], "."
    for _, _, _, punct in reversed(sylls):
        if punct in ENDS:
            mark = punct
        out.append(mark)
    return out[::-1]


def mood(line, moods):
    m = dict(WARM)
    m.update(moods.get(line.get("mood", ""), {}))
    return m


def plan(name, line, moods=None):
    """The line's timeline: its pitch and tempo, and per syllable (start, consonant kind, vowel, consonant length,
    vowel length, gap after, how its phrase ends, its own mark), in seconds from the clip's start. The check of
    the clips reads the same timeline."""
    r = np.random.default_rng(zlib.crc32(("plan:" + name).encode()))
    m = mood(line, moods or {})
    # Every clip its own voice of the evening, unless its entry names pitch or tempo.
    pitch = line["pitch"] if "pitch" in line else m["pitch"] + r.uniform(-0.7, 0.7)
    tempo = line["tempo"] if "tempo" in line else m["tempo"] * r.uniform(0.96, 1.04)
    sylls = syllables(line["text"])
    marks = phrase_marks(sylls)
    out, t = [], LEAD_IN
    for (kind, vow, word_end, punct), mark in zip(sylls, marks):
        pace = tempo * (0.8 if mark == "\u2026" else 1.08 if mark == "!" else 1.0)
        cl = {"fric": 0.07, "plos": 0.05, "nasal": 0.06, "": 0.0}[kind] / pace
        vl = r.uniform(0.11, 0.17) / pace
        if punct:
            vl *= 2.0 if punct == "\u2026" else 1.5
        gap = (PHRASE_GAP[punct] if punct else WORD_GAP if word_end else 0.0) / tempo
        out.append((t, kind, vow, cl, vl, gap, mark, punct))
        t += cl + vl + gap
    return {"pitch": pitch, "tempo": tempo, "mood": m, "syllables": out, "length": t + TAIL}


def fill_forward(arr, first):
    """Rows that are all zero take the last non-zero row before them (the first ones take `first`)."""
    set_rows = arr[:, 0] != 0
    idx = np.where(set_rows, np.arange(len(arr)), -1)
    np.maximum.accumulate(idx, out=idx)
    out = np.where((idx >= 0)[:, None], arr[np.maximum(idx, 0)], np.asarray(first)[None, :])
    return out


def smooth(x, kern):
    """np.convolve(x, kern, "same"), through the FFT: the long kernels would take seconds a line directly."""
    n = len(x) + len(kern) - 1
    size = 1 << (n - 1).bit_length()
    y = np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(kern, size), size)[:n]
    start = (len(kern) - 1) // 2
    return y[start:start + len(x)]


def band_noise(r, n, lo, hi):
    spectrum = np.fft.rfft(r.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    x = np.fft.irfft(spectrum, n)
    return x / (np.abs(x).max() + 1e-9)


def render_line(name, line, moods=None):
    p = plan(name, line, moods)
    r = np.random.default_rng(zlib.crc32(name.encode()))
    m = p["mood"]
    sylls = p["syllables"]
    f0 = BASE_F0 * 2 ** (p["pitch"] / 12)
    n = int(p["length"] * RATE)
    tt = np.arange(n) / RATE
    pitch = np.full(n, f0)
    amp = np.zeros(n)
    f1 = np.zeros((n, 3))
    w1 = np.zeros((n, 3))
    tilt = np.full(n, 0.6 - 0.1 * m["bright"])  # harmonics fall as k^-tilt: lower is brighter
    breath = np.full(n, 0.04 * m["breath"])
    # Melody: a gentle fall over each phrase, a lilt per syllable, and the phrase's own ending.
    phrases, first = [], 0
    for i, syl in enumerate(sylls):
        if syl[7] in ENDS or i == len(sylls) - 1:
            phrases += [(first, i)] * (i - first + 1)
            first = i + 1
    for i, (s, kind, vow, cl, vl, gap, mark, punct) in enumerate(sylls):
        a, b = int((s + cl) * RATE), int((s + cl + vl) * RATE)
        first, last_i = phrases[i]
        within = (i - first) / max(1, last_i - first)
        lift = {"!": 2.5, "\u2026": -1.5, "?": 0.8}.get(mark, 0.0)
        reach = m["range"] * (1.4 if mark == "!" else 0.7 if mark == "\u2026" else 1.0)
        semis = lift + r.uniform(-1.5, 2.5) * reach - (1.2 if mark == "?" else 2.5) * within
        seg = np.linspace(0, 1, max(1, b - a))
        last = i == last_i
        if last:
            contour = {"?": 5.0 * seg ** 2, "!": 1.5 - 4.5 * seg, "\u2026": -2.0 * seg}.get(mark, -3.0 * seg)
        elif punct == ",":
            contour = 1.5 * seg  # a comma holds the phrase open
        else:
            contour = 0.0
        pitch[a:b] = f0 * 2 ** ((semis + contour) / 12)
        env = np.minimum(1, np.minimum(seg / 0.18, (1 - seg) / (0.45 if mark == "\u2026" and last else 0.25)))
        loud = 0.7 if mark == "\u2026" else 1.0
        amp[a:b] = np.maximum(amp[a:b], np.clip(env, 0, 1) * r.uniform(0.85, 1.0) * loud)
        forms = VOWELS[vow]
        f1[a:b] = [f for f, _ in forms]
        w1[a:b] = [w for _, w in forms]
        tilt[a:b] += -0.12 if mark == "!" else 0.12 if mark == "\u2026" else 0.0
        breath[a:b] *= 1.8 if mark == "\u2026" else 1.0
        if kind == "nasal":
            c0 = int(s * RATE)
            pitch[c0:a] = pitch[a] if a < n else f0
            amp[c0:a] = np.maximum(amp[c0:a], 0.35 * loud)
            f1[c0:a] = (260, 1300, 2600)
            w1[c0:a] = (1.0, 0.15, 0.05)
    # Carry formants and pitch through the gaps, and smooth them so vowels glide into each other.
    f1 = fill_forward(f1, [f for f, _ in VOWELS["a"]])
    w1 = fill_forward(w1, [w for _, w in VOWELS["a"]])
    kern = np.hanning(int(0.03 * RATE))
    kern /= kern.sum()
    for arr in (f1, w1):
        for j in range(3):
            arr[:, j] = smooth(arr[:, j], kern)
    pitch = smooth(pitch, kern)
    tilt = smooth(tilt, kern)
    breath = smooth(breath, kern)
    amp = smooth(amp, np.hanning(int(0.012 * RATE)) / np.hanning(int(0.012 * RATE)).sum())
    pitch *= 1 + 0.012 * np.sin(2 * np.pi * 5.2 * tt) + 0.004 * smooth(r.standard_normal(n), kern)
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    voiced = np.zeros(n)
    for k in range(1, 24):
        fk = pitch * k
        gain = np.zeros(n)
        for j in range(3):
            bw = 60 + f1[:, j] * 0.08
            gain += w1[:, j] / (1 + ((fk - f1[:, j]) / bw) ** 2)
        gain *= np.power(float(k), -tilt) * (fk < 5000)
        voiced += gain * np.sin(k * phase)
    x = (voiced / (np.abs(voiced).max() + 1e-9) + band_noise(r, n, 500, 6000) * breath) * amp
    for s, kind, vow, cl, vl, gap, mark, punct in sylls:
        c0, c1 = int(s * RATE), int((s + cl) * RATE)
        if kind == "fric" and c1 > c0:
            seg = np.hanning(c1 - c0) * band_noise(r, c1 - c0, 3500, 9000) * 0.22
            x[c0:c1] += seg
        elif kind == "plos" and c1 > c0:
            burst = int(0.012 * RATE)
            # A soft release, not a click: a few milliseconds of rise, then the decay.
            env = np.minimum(np.linspace(0, 1, burst) / 0.2, np.linspace(1, 0, burst))
            x[c1 - burst:c1] += band_noise(r, burst, 1500, 6000) * env * 0.15
    return x


def clip_name(name):
    """Whether a voice names a clip in snd/ itself: scripts come from authors, and a name must not reach another
    folder."""
    return re.fullmatch(r"[A-Za-z0-9_][A-Za-z0-9_.-]*", name) is not None and ".." not in name


def lines():
    """Clip name -> line ({"text", optional "pitch", "tempo", "mood"}) and the moods, from the compiled scripts,
    the English text and voice.json. Problems (a key without English text) come back as messages."""
    src = load("voice.json")
    moods, groups = src.get("moods", {}), src.get("groups", {})
    with open(os.path.join(CONTENT, "scripts.json"), encoding="utf-8") as f:
        scripts = json.load(f)["scripts"]
    with open(os.path.join(CONTENT, "Text", "text_en.json"), encoding="utf-8") as f:
        table = json.load(f)
    english = dict(zip(table["k"], table["v"]))
    out, problems = {}, []
    for script in scripts:
        for node in script["nodes"]:
            voice, key = node.get("s2", ""), node.get("s", "")
            if "Dialogue" not in node.get("t", "") or not voice or not key or voice in out:
                continue
            if not clip_name(voice):
                problems.append("%r (script %s): not a clip name in snd/, so no clip is made" % (voice, script["name"]))
                continue
            if key not in english:
                problems.append("%s (%s, script %s): no English text for the key" % (voice, key, script["name"]))
                continue
            group = max((g for g in groups if key.startswith(g)), key=len, default=None)
            out[voice] = {"text": english[key], "key": key}
            if group:
                out[voice]["mood"] = groups[group]
    for voice, entry in src.get("lines", {}).items():
        if not clip_name(voice):
            problems.append("%r (voice.json): not a clip name in snd/, so no clip is made" % voice)
            continue
        if voice not in out and "text" not in entry:
            problems.append("%s: listed in voice.json without a text, and no script speaks it" % voice)
            continue
        out[voice] = dict(out.get(voice, {}), **entry)
    return dict(sorted(out.items())), moods, problems


def build_one(job):
    name, line, moods = job
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, render_line(name, line, moods) * 0.8)
        final = os.path.join(tmp, "final.wav")
        m = mood(line, moods)
        # Warm and close, in the small wooden room; normalised so her mouth reads the vowels as loud, then a soft
        # mood takes its own level.
        sox([raw, final, "bass", "3", "treble", "-2", "reverb", "25", "50", "30", "gain", "-n",
             "%.2f" % (-1.5 + m["gain"])])
        encode(final, os.path.join(CONTENT, "snd", name + ".ogg"), 4)
    return name


def build():
    todo, moods, problems = lines()
    for p in problems:
        print("voice: " + p, file=sys.stderr)
    jobs = min(4, len(os.sched_getaffinity(0)))
    with ProcessPoolExecutor(max_workers=jobs) as pool:
        done = list(pool.map(build_one, [(name, line, moods) for name, line in todo.items()], chunksize=4))
    snd = os.path.join(CONTENT, "snd")
    kept = set(done)
    # Clips of voices no script names any more, and those a hand-listed line no longer lists.
    for f in sorted(os.listdir(snd)):
        if f.startswith("vo_") and f.endswith(".ogg") and f[:-4] not in kept:
            os.remove(os.path.join(snd, f))
            print("voice: removed snd/%s, which no line names" % f)
    print("voice: %d clips" % len(done))
