"""The Fam's voice: sung-through babble, not words. A line's letters set the rhythm (one syllable per vowel group,
its consonant from the letters before it) and its punctuation the melody; each syllable is a glottal tone shaped
by the formants of its vowel, so she sounds like a warm, drawn character who speaks in her own tongue. Her mouth
follows the loudness of these clips (its shapes switch at 0.02 and 0.09 RMS), so vowels are loud and steady,
consonants short and soft, and words are parted by small gaps.

content-src/snd/voice.json lists the lines; numpy synthesises, sox places her in the small room, oggenc encodes."""
import os
import re
import tempfile
import zlib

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


def syllables(text):
    """(consonant kind or '', vowel, ends a word, ends a phrase with '?', '.' or '!') per vowel group."""
    out = []
    for word in re.findall(r"[A-Za-z']+[^A-Za-z']*", text):
        letters = re.sub(r"[^a-z]", "", word.lower())
        tail = re.sub(r"[A-Za-z' ]", "", word)
        groups = re.findall(r"([^aeiouy]*)([aeiouy]+)", letters) or [("", "a")]
        for i, (cons, vow) in enumerate(groups):
            c = cons[-1:] if cons else ""
            kind = "fric" if c in FRICATIVES else "plos" if c in PLOSIVES else "nasal" if c in NASALS else ""
            last = i == len(groups) - 1
            out.append((kind, vow[0], last, tail[:1] if last and tail else ""))
    return out


def band_noise(r, n, lo, hi):
    spectrum = np.fft.rfft(r.standard_normal(n))
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < lo) | (f > hi)] = 0
    x = np.fft.irfft(spectrum, n)
    return x / (np.abs(x).max() + 1e-9)


def render_line(name, line):
    r = np.random.default_rng(zlib.crc32(name.encode()))
    sylls = syllables(line["text"])
    tempo = line.get("tempo", 1.0)
    f0 = BASE_F0 * 2 ** (line.get("pitch", 0) / 12)
    # Timeline of syllables: (start, consonant length, vowel length, gap after).
    plan, t = [], 0.12
    for kind, vow, word_end, punct in sylls:
        cl = {"fric": 0.07, "plos": 0.05, "nasal": 0.06, "": 0.0}[kind] / tempo
        vl = r.uniform(0.11, 0.17) / tempo * (1.5 if punct else 1.0)
        gap = (0.28 if punct in ".!?" and punct else 0.16 if punct else 0.05 if word_end else 0.0) / tempo
        plan.append((t, kind, vow, cl, vl, punct))
        t += cl + vl + gap
    total = t + 0.25
    n = int(total * RATE)
    tt = np.arange(n) / RATE
    # Melody: a gentle fall over the line, a lilt per syllable, a rise on a question.
    pitch = np.full(n, f0)
    amp = np.zeros(n)
    f1 = np.zeros((n, 3))
    w1 = np.zeros((n, 3))
    for i, (s, kind, vow, cl, vl, punct) in enumerate(plan):
        a, b = int((s + cl) * RATE), int((s + cl + vl) * RATE)
        semis = r.uniform(-1.5, 2.5) - 2.5 * i / max(1, len(plan))
        seg = np.linspace(0, 1, max(1, b - a))
        contour = semis + (4.0 * seg ** 2 if punct == "?" else -3.0 * seg if punct in ".!" and punct else 0)
        pitch[a:b] = f0 * 2 ** (contour / 12)
        env = np.minimum(1, np.minimum(seg / 0.18, (1 - seg) / 0.25))
        amp[a:b] = np.maximum(amp[a:b], np.clip(env, 0, 1) * r.uniform(0.85, 1.0))
        forms = VOWELS[vow]
        f1[a:b] = [f for f, _ in forms]
        w1[a:b] = [w for _, w in forms]
        if kind == "nasal":
            c0 = int(s * RATE)
            pitch[c0:a] = pitch[a] if a < n else f0
            amp[c0:a] = np.maximum(amp[c0:a], 0.35)
            f1[c0:a] = (260, 1300, 2600)
            w1[c0:a] = (1.0, 0.15, 0.05)
    # Carry formants and pitch through the gaps, and smooth them so vowels glide into each other.
    for arr in (f1, w1):
        filled = arr.copy()
        last = np.array(VOWELS["a"])[:, int(arr is w1)]
        for k in range(n):
            if filled[k, 0] == 0:
                filled[k] = last
            else:
                last = filled[k]
        arr[:] = filled
    kern = np.hanning(int(0.03 * RATE))
    kern /= kern.sum()
    for arr in (f1, w1):
        for j in range(3):
            arr[:, j] = np.convolve(arr[:, j], kern, mode="same")
    pitch = np.convolve(pitch, kern, mode="same")
    amp = np.convolve(amp, np.hanning(int(0.012 * RATE)) / np.hanning(int(0.012 * RATE)).sum(), mode="same")
    pitch *= 1 + 0.012 * np.sin(2 * np.pi * 5.2 * tt) + 0.004 * np.convolve(r.standard_normal(n), kern, "same")
    phase = 2 * np.pi * np.cumsum(pitch) / RATE
    voiced = np.zeros(n)
    for k in range(1, 24):
        fk = pitch * k
        gain = np.zeros(n)
        for j in range(3):
            bw = 60 + f1[:, j] * 0.08
            gain += w1[:, j] / (1 + ((fk - f1[:, j]) / bw) ** 2)
        gain *= k ** -0.6 * (fk < 5000)
        voiced += gain * np.sin(k * phase)
    breath = band_noise(r, n, 500, 6000) * 0.04
    x = (voiced / (np.abs(voiced).max() + 1e-9) + breath) * amp
    for s, kind, vow, cl, vl, punct in plan:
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


def build():
    lines = load("voice.json")
    for name, line in sorted(lines.items()):
        if name.startswith("//"):
            continue
        with tempfile.TemporaryDirectory() as tmp:
            raw = os.path.join(tmp, "raw.wav")
            write_wav(raw, render_line(name, line) * 0.8)
            final = os.path.join(tmp, "final.wav")
            # Warm and close, in the small wooden room; normalised so her mouth reads the vowels as loud.
            sox([raw, final, "bass", "3", "treble", "-2", "reverb", "25", "50", "30", "gain", "-n", "-1.5"])
            encode(final, os.path.join(CONTENT, "snd", name + ".ogg"), 4)
