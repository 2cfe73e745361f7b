"""Music loops: composed as MIDI (mido) from a seeded description, rendered with fluidsynth and a General MIDI
sound font, cut to exactly one period so the loop is seamless, encoded with oggenc.

Seamless: the MIDI plays the loop twice; the second pass, which already carries the first pass's reverb and
release tails at its start, is cut out sample-exactly. Played back to back it continues into itself."""
import json
import os
import subprocess
import tempfile

import mido

from .audio import encode, sox
from .common import CONTENT, SRC, rng

SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
TPB = 480

MODES = {
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
}
PROGRESSIONS = {
    "swing": [[0, 3, 6, 2], [5, 1, 4, 0]],
    "tango": [[0, 0, 4, 4], [3, 3, 4, 0]],
    "bolero": [[0, 5, 3, 4]],
    "bossa": [[0, 3, 1, 4], [2, 5, 1, 4]],
    "waltz": [[0, 3, 6, 2], [5, 3, 4, 4], [0, 3, 6, 2], [5, 1, 4, 0]],
    "drift": [[0, 5], [3, 4]],
}


# Leads that sing in a lower register (trumpet, trombone, horn, saxophones) keep the tune at the key's octave.
LOW_LEADS = {56, 57, 60, 65, 66, 67}


class Track:
    def __init__(self, channel, program, name):
        self.ch, self.program, self.name = channel, program, name
        self.events = []  # (tick, kind, note, velocity)

    def note(self, tick, dur, note, vel):
        if 0 < note < 128:
            self.events.append((int(tick), 1, note, max(1, min(127, int(vel)))))
            self.events.append((int(tick + max(1, dur)), 0, note, 0))


def chord_tones(scale, root, degree, seventh=True):
    tones = []
    for k in (0, 2, 4, 6) if seventh else (0, 2, 4):
        idx = degree + k
        tones.append(root + scale[idx % 7] + 12 * (idx // 7))
    return tones


def compose(name, d):
    r = rng("music/" + name)
    style, inten = d["style"], d["intensity"]
    scale = MODES[d["mode"]]
    root = d["root"]
    beats = 3 if style == "waltz" else 4
    bar = beats * TPB
    bars = d["bars"]
    prog_lines = PROGRESSIONS[style]
    chords = []
    for b in range(bars):
        line = prog_lines[(b // len(prog_lines[0])) % len(prog_lines)]
        chords.append(line[b % len(line)])
    swing = style in ("swing", "waltz")

    def sw(t):
        # Swung eighths: the off-beat eighth lands two thirds through the beat.
        if not swing:
            return t
        beat, rem = divmod(t, TPB)
        return beat * TPB + (TPB * 2 // 3 if rem == TPB // 2 else rem)

    tracks = []
    bass = Track(1, d["bass"], "bass")
    comp = Track(2, d["comp"], "comp")
    lead = Track(3, d["lead"], "lead")
    pad = Track(4, d.get("pad", 48), "pad")
    drums = Track(9, 0, "drums")
    for b, deg in enumerate(chords):
        t0 = b * bar
        ch = chord_tones(scale, root - 12, deg)
        nxt = chord_tones(scale, root - 12, chords[(b + 1) % bars])
        broot = ch[0] - 12 if ch[0] - 12 >= 28 else ch[0]
        nroot = nxt[0] - 12 if nxt[0] - 12 >= 28 else nxt[0]
        # Bass.
        if style == "swing":
            walk = [broot, broot + (ch[1] - ch[0]), broot + (ch[2] - ch[0]), nroot + (1 if r.random() < 0.5 else -1)]
            for i, n in enumerate(walk):
                bass.note(t0 + i * TPB, TPB * 0.9, n, 92 + 6 * inten - (8 if i % 2 else 0))
        elif style == "tango":
            for off, dur, n, v in ((0, 1.4, broot, 100), (1.5, 0.45, broot + 7, 80), (2, 0.9, broot, 92),
                                   (3, 0.9, broot + 7, 84)):
                bass.note(t0 + off * TPB, dur * TPB, n, v + 6 * inten)
        elif style == "bolero":
            bass.note(t0, TPB * 1.8, broot, 95)
            bass.note(t0 + 2 * TPB, TPB * 0.9, broot + 7, 80)
            bass.note(t0 + 3 * TPB, TPB * 0.9, broot + 7 - 12 if broot + 7 - 12 > 28 else broot + 7, 80)
        elif style == "bossa":
            for off, n in ((0, broot), (1.5, broot + 7), (2, broot + 7), (3.5, nroot)):
                bass.note(t0 + off * TPB, TPB * 0.45 if off % 1 else TPB * 0.95, n, 90)
        elif style == "waltz":
            bass.note(t0, TPB * 0.95, broot, 88)
            bass.note(t0 + 2 * TPB, TPB * 0.9, broot + 7, 70)
        else:  # drift
            bass.note(t0, bar * 0.98, broot, 70)
        # Comping: chord voicings in the middle register.
        voic = [n + 12 for n in ch[1:]] + [ch[0] + 24]
        voic = sorted(v if v < root + 10 else v - 12 for v in voic)
        if style == "swing":
            for off, dur in ((0, 0.9), (1.5, 0.4)) if b % 2 == 0 else ((0.5, 0.4), (2.5, 1.3)):
                for n in voic:
                    comp.note(sw(t0 + int(off * TPB)), dur * TPB, n, 58 + 6 * inten)
        elif style == "tango":
            for off in (0, 1, 2, 3):
                for n in voic:
                    comp.note(t0 + off * TPB, TPB * 0.35, n, (80 if off % 2 == 0 else 62) + 4 * inten)
        elif style == "bolero":
            for off in (0, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.5):
                for n in voic[:3]:
                    comp.note(t0 + int(off * TPB), TPB * 0.22, n, 56 + (14 if off in (0, 2) else 0) + 6 * inten)
        elif style == "bossa":
            for off, dur in ((0, 0.45), (1.5, 0.45), (2.5, 0.45), (3.5, 0.45)) if b % 2 == 0 else \
                    ((0.5, 0.45), (1.5, 0.45), (3, 0.9)):
                for n in voic:
                    comp.note(t0 + int(off * TPB), dur * TPB, n, 60)
        elif style == "waltz":
            for off in (1, 2):
                for n in voic:
                    comp.note(t0 + off * TPB, TPB * 0.8, n, 52)
        else:
            for n in voic:
                comp.note(t0, bar * 0.98, n, 46 + 6 * inten)
        if inten >= 2 or (style in ("drift", "waltz") and "pad" in d):
            for n in voic[:3]:
                pad.note(t0, bar * 0.98, n + 12, 48 + 4 * inten)
    # Melody: a two-bar motif, answered and varied; strong beats on chord tones.
    if inten >= 1 or style in ("drift", "waltz"):
        steps = 8 if style != "waltz" else 6
        motif_rhythm = []
        t = 0
        while t < steps * 2:
            ln = int(r.choice([1, 2, 2, 3, 4] if style != "drift" else [2, 4, 4, 6]))
            motif_rhythm.append((t, ln))
            t += ln
        motif_moves = [int(r.choice([-3, -2, -1, -1, 1, 1, 2, 2, 3, 4])) for _ in motif_rhythm]
        eighth = TPB // 2
        # An octave above the comping, so the tune sings over the chords.
        lead_lo = root + (0 if d["lead"] in LOW_LEADS else 12)
        starts = [4, 6, 3, 5]
        for phrase in range(0, bars, 2):
            var = (phrase // 2) % 4
            idx = starts[var]
            for k, ((st, ln), mv) in enumerate(zip(motif_rhythm, motif_moves)):
                if var == 3 and k >= len(motif_rhythm) - 2:
                    continue  # the fourth phrase breathes before the loop comes round
                tick = phrase * bar + st * eighth
                if tick >= (phrase + 2) * bar or tick >= bars * bar:
                    break
                # The answer (second phrase of each pair) mirrors the motif's steps.
                idx += -mv if var % 2 == 1 else mv
                idx = max(0, min(10, idx))
                deg = chords[min(bars - 1, tick // bar)]
                if (tick % bar) % TPB == 0:
                    tones = [(scale[(deg + j) % 7]) % 12 for j in (0, 2, 4)]
                    cand = [scale[i % 7] + 12 * (i // 7) for i in range(12)]
                    cur = cand[idx]
                    idx = min(range(12), key=lambda i: (abs(cand[i] - cur) if cand[i] % 12 in tones else 99))
                pitch = lead_lo + scale[idx % 7] + 12 * (idx // 7)
                if ln == 1 and r.random() < 0.15:
                    continue
                vel = 78 + 8 * inten + (8 if (tick % bar) == 0 else 0) - (6 if st % 2 else 0)
                lead.note(sw(tick), ln * eighth * 0.92, pitch, vel)
    # Drums (GM channel 10).
    for b in range(bars):
        t0 = b * bar
        if style == "swing":
            for i in range(4):
                drums.note(t0 + i * TPB, 60, 51, 64 + 8 * inten)
                if i % 2 == 1:
                    drums.note(sw(t0 + i * TPB + TPB // 2), 40, 51, 50 + 6 * inten)
                    drums.note(t0 + i * TPB, 60, 44, 60)
            if inten >= 1:
                drums.note(t0 + 3 * TPB + TPB // 2 + TPB // 6, 40, 38, 36 + 10 * inten)
            if b % 4 == 3 and inten >= 2:
                drums.note(t0 + 3 * TPB, 60, 38, 80)
                drums.note(sw(t0 + 3 * TPB + TPB // 2), 60, 38, 90)
        elif style == "bossa":
            for i in range(8):
                drums.note(t0 + i * TPB // 2, 40, 42 if inten < 2 else 70, 52 if i % 2 else 66)
            for off in ((0, 1.5, 3) if b % 2 == 0 else (1, 2.5)):
                drums.note(t0 + int(off * TPB), 40, 37, 70)
            drums.note(t0, 60, 36, 70)
        elif style == "bolero":
            for off in (0, 0.5, 0.75, 1, 1.5, 2, 2.5, 3, 3.25, 3.5, 3.75):
                drums.note(t0 + int(off * TPB), 40, 38, 34 + 8 * inten + (14 if off == 0 else 0))
            if inten >= 1:
                drums.note(t0, 200, 47 if inten < 2 else 41, 80)
        elif style == "tango":
            if inten >= 1:
                drums.note(t0, 60, 36, 70)
                drums.note(t0 + int(1.5 * TPB), 60, 36, 55)
                drums.note(t0 + 3 * TPB, 60, 39 if inten >= 2 else 37, 60)
        elif style == "waltz":
            drums.note(t0, 60, 51, 48)
            drums.note(t0 + TPB, 60, 44, 40)
            drums.note(t0 + 2 * TPB, 60, 44, 40)
        else:
            if inten >= 1:
                drums.note(t0 + 2 * TPB, 60, 75, 40)
            drums.note(t0, 600, 53, 34)
    tracks = [t for t in (bass, comp, lead, pad, drums) if t.events]
    return tracks, bars * bar, beats


def write_midi(path, tracks, loop_ticks, tempo, repeats=2):
    mid = mido.MidiFile(type=1, ticks_per_beat=TPB)
    meta = mido.MidiTrack()
    meta.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(tempo), time=0))
    mid.tracks.append(meta)
    for tr in tracks:
        mt = mido.MidiTrack()
        if tr.ch != 9:
            mt.append(mido.Message("program_change", channel=tr.ch, program=tr.program, time=0))
            mt.append(mido.Message("control_change", channel=tr.ch, control=91, value=50, time=0))
            pan = {1: 64, 2: 44, 3: 80, 4: 64}.get(tr.ch, 64)
            mt.append(mido.Message("control_change", channel=tr.ch, control=10, value=pan, time=0))
        else:
            mt.append(mido.Message("program_change", channel=9, program=40, time=0))  # brush kit
        evs = []
        for k in range(repeats + 1):
            for tick, kind, note, vel in tr.events:
                evs.append((tick + k * loop_ticks, kind, note, vel))
        # Note-offs first at equal ticks, so a repeated note is not cut by its own release.
        evs.sort(key=lambda e: (e[0], e[1], e[2]))
        last = 0
        for tick, kind, note, vel in evs:
            mt.append(mido.Message("note_on" if kind else "note_off", channel=tr.ch, note=note, velocity=vel,
                                   time=tick - last))
            last = tick
        mid.tracks.append(mt)
    mid.save(path)


def build_one(name, d):
    tracks, loop_ticks, _ = compose(name, d)
    seconds = loop_ticks / TPB * 60.0 / d["tempo"]
    n = int(round(seconds * RATE))
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "m.mid")
        write_midi(mid, tracks, loop_ticks, d["tempo"])
        wav = os.path.join(tmp, "m.wav")
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.5", "-F", wav, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        # The first repeat is lead-in: it fills the reverb and the ringing notes the loop start inherits.
        cut = os.path.join(tmp, "c.wav")
        sox([wav, cut, "trim", "%ds" % n, "%ds" % n, "gain", "-n", "-3"])
        encode(cut, os.path.join(CONTENT, "snd", name + ".ogg"), 2)


def build():
    with open(os.path.join(SRC, "music", "tracks.json"), encoding="utf-8") as f:
        tracks = json.load(f)
    for name, d in sorted(tracks.items()):
        if not name.startswith("//"):
            build_one(name, d)
