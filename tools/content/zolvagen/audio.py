"""Sound effects: layers synthesised with seeded numpy, shaped and mixed by sox, encoded by oggenc.

A recipe (content-src/snd/*.json) is a list of layers; each layer is a generator, a start time and a sox effect
chain. The mix gets a final sox chain, is peak-normalised and written as Ogg Vorbis with a fixed serial number."""
import json
import os
import subprocess
import tempfile
import wave
import zlib

import numpy as np

from .common import CONTENT, SRC, rng

RATE = 44100


def write_wav(path, x, rate=RATE):
    x = np.clip(x, -1, 1)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes((x * 32000).astype("<i2").tobytes())


def env_exp(n, decay, attack=0.002):
    t = np.arange(n) / RATE
    e = np.exp(-t / max(decay, 1e-4))
    a = int(attack * RATE)
    if a > 0:
        e[:a] *= np.linspace(0, 1, a)
    return e


def gen_modes(g, r, n):
    """Struck object: inharmonic partials each with its own decay (glass, metal, wood, bells)."""
    t = np.arange(n) / RATE
    x = np.zeros(n)
    base = g.get("base", 1.0)
    det = g.get("detune", 0.0)
    glide = g.get("glide", 0.0)
    for i, f in enumerate(g["freqs"]):
        d = g["decays"][i] if i < len(g["decays"]) else g["decays"][-1]
        a = g["amps"][i] if i < len(g["amps"]) else g["amps"][-1]
        ff = f * base * (1 + det * r.normal())
        # glide: Hz per second, the pitch sliding as a coin rolls away.
        ph = 2 * np.pi * (ff * t + glide * t * t / 2) + r.uniform(0, 2 * np.pi)
        x += a * np.sin(ph) * env_exp(n, d, g.get("attack", 0.0015))
    return x


def gen_noise(g, r, n):
    color = g.get("color", "white")
    w = r.normal(0, 0.35, n)
    if color == "pink":
        # Paul Kellet's economy filter.
        b0 = b1 = b2 = 0.0
        out = np.empty(n)
        for i, v in enumerate(w):
            b0 = 0.99765 * b0 + v * 0.0990460
            b1 = 0.96300 * b1 + v * 0.2965164
            b2 = 0.57000 * b2 + v * 1.0526913
            out[i] = b0 + b1 + b2 + v * 0.1848
        w = out * 0.25
    elif color == "brown":
        w = np.cumsum(w) * 0.02
        w -= np.convolve(w, np.ones(512) / 512, "same")
    attack, hold, decay = g.get("attack", 0.002), g.get("hold", 0.0), g.get("decay", 0.1)
    t = np.arange(n) / RATE
    e = np.where(t < attack, t / max(attack, 1e-5), 1.0)
    e = np.where(t > attack + hold, np.exp(-(t - attack - hold) / decay), e)
    if g.get("swell"):
        # Rises to its peak at 'swell' seconds, then falls: a whoosh.
        s = g["swell"]
        e = np.where(t < s, (t / s) ** 2, np.exp(-(t - s) / decay))
    return w * e


def gen_tone(g, r, n):
    """A pitched voice with a frequency sweep and an attack/decay envelope."""
    t = np.arange(n) / RATE
    f0, f1 = g["f0"], g.get("f1", g["f0"])
    dur = g.get("sweep", n / RATE)
    f = np.where(t < dur, f0 * (f1 / f0) ** (t / dur), f1)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    shape = g.get("shape", "sine")
    if shape == "sine":
        x = np.sin(ph)
    elif shape == "tri":
        x = 2 / np.pi * np.arcsin(np.sin(ph))
    elif shape == "saw":
        x = 2 * ((ph / (2 * np.pi)) % 1) - 1
    else:
        x = np.sign(np.sin(ph))
    trem = g.get("trem")
    if trem:
        x *= 1 - trem[1] * (0.5 + 0.5 * np.sin(2 * np.pi * trem[0] * t))
    attack, decay = g.get("attack", 0.005), g.get("decay", 0.2)
    hold = g.get("hold", 0.0)
    e = np.where(t < attack, t / attack, 1.0)
    e = np.where(t > attack + hold, np.exp(-(t - attack - hold) / decay), e)
    return x * e


def gen_clicks(g, r, n):
    """A run of tiny struck sounds (rattles, chains, shuffles): each a short burst of resonant noise."""
    x = np.zeros(n)
    times = g.get("times")
    if times is None:
        count, span = g["count"], g["span"]
        accel = g.get("accel", 1.0)
        u = np.sort(r.uniform(0, 1, count)) ** accel
        times = list(u * span)
    for i, tt in enumerate(times):
        s = int(tt * RATE)
        ln = int(g.get("len", 0.02) * RATE)
        if s >= n:
            continue
        ln = min(ln, n - s)
        burst = r.normal(0, 1, ln) * env_exp(ln, g.get("decay", 0.004), 0.0003)
        f = g.get("freq")
        if f:
            ff = f * (1 + g.get("spread", 0.2) * r.normal())
            tt2 = np.arange(ln) / RATE
            burst = 0.5 * burst + np.sin(2 * np.pi * ff * tt2) * env_exp(ln, g.get("ring", 0.01), 0.0002)
        amp = g.get("amp", 1.0) * (1 - g.get("fade", 0.0) * i / max(1, len(times)))
        x[s:s + ln] += burst * amp * r.uniform(0.6, 1.0)
    return x


GENS = {"modes": gen_modes, "noise": gen_noise, "tone": gen_tone, "clicks": gen_clicks}


def sox(args):
    subprocess.run(["sox", "-R", "-V1"] + args, check=True)


def render(name, recipe, dest):
    r = rng("snd/" + name)
    length = recipe["len"]
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, layer in enumerate(recipe["layers"]):
            n = int(layer.get("len", length - layer.get("at", 0.0)) * RATE)
            x = GENS[layer["gen"]](layer, r, n) * layer.get("gain", 1.0)
            # Taper the last fifth so a layer that still rings never ends in a click.
            m = max(1, n // 5)
            x[-m:] *= 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, m))
            raw = os.path.join(tmp, "l%d.wav" % i)
            write_wav(raw, x / max(1e-9, np.max(np.abs(x))) * 0.7 * layer.get("gain", 1.0))
            shaped = os.path.join(tmp, "s%d.wav" % i)
            fx = layer.get("sox", "").split()
            at = layer.get("at", 0.0)
            sox([raw, shaped] + fx + (["pad", "%.4f" % at] if at > 0 else []) + ["trim", "0", "%.4f" % length])
            parts.append(shaped)
        mix = os.path.join(tmp, "mix.wav")
        if len(parts) > 1:
            sox(["-m"] + parts + [mix])
        else:
            sox([parts[0], mix])
        final = os.path.join(tmp, "final.wav")
        post = recipe.get("sox", "").split()
        if recipe.get("tail"):
            post = ["pad", "0", "%.3f" % recipe["tail"]] + post
        fade_out = recipe.get("fadeout", 0.03)
        total = recipe.get("trim", length + recipe.get("tail", 0))
        sox([mix, final] + post + ["trim", "0", "%.4f" % total,
                                   "fade", "t", "0.001", "%.4f" % total, "%.4f" % fade_out,
                                   "gain", "-n", "%.1f" % recipe.get("level", -1.5)])
        encode(final, dest, recipe.get("quality", 4))


def encode(wav, dest, quality=4):
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    serial = zlib.crc32(os.path.basename(dest).encode()) & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", dest, wav], check=True)


def load(name):
    with open(os.path.join(SRC, "snd", name), encoding="utf-8") as f:
        return json.load(f)


def build_sfx():
    recipes = load("sfx.json")
    for name, recipe in sorted(recipes.items()):
        if name.startswith("//"):
            continue
        render(name, recipe, os.path.join(CONTENT, "snd", name + ".ogg"))
