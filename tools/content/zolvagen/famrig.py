"""The Fam's pose rig without any drawing: key poses eased in between, and where her mouth is in the frame.
Standard library only, so the anims resource (mouth tracks included) can be rebuilt anywhere."""
import math

W, H, FPS = 1280, 720, 30
SCALE = 1.15  # the figure is drawn this much larger than the rig's units, anchored at the bottom centre
MOUTH_Y = 72  # the mouth's centre below the head's centre, in rig units
# Frame pixels a mouth image covers. Its skin patch is opaque to 85 % of its half-width, so it hides her drawn
# mouth while the head sways up to MOUTH_SLACK pixels off the track's one x (a mouth track follows only y).
MOUTH_W, MOUTH_H = 130, 60
MOUTH_SLACK = 14
# The columns her figure keeps within in every clip on the key: the bar's quad spans only these (a fifth of the
# frame's width on either side is key the rasteriser need not shade), so the fam kind refuses a frame beyond them.
FIGURE_X0, FIGURE_X1 = 240, 1040

DEFAULTS = {
    "x": 0.0, "y": 0.0, "lean": 0.0, "tilt": 0.0, "nod": 0.0, "look": 0.0, "eyes": 1.0, "brow": 0.0,
    "mouth": 0.0, "smile": 0.4, "blush": 0.0, "wink": 0.0,
    "pucker": 0.0,  # 1: lips pursed into a small round kiss
    # Arms: shoulder and elbow angles in degrees, 0 = hanging down, positive = towards her centre line.
    # Hand targets in pixels, x from her centre line (negative: screen left, her right hand).
    "rx": -95.0, "ry": 615.0, "lx": 95.0, "ly": 615.0,
    "rhold": 0.0, "lhold": 0.0,  # 1: the right hand holds the glass; left 1: cards
    "zoom": 1.0,  # a clip's own size on top of SCALE
    "fill": 0.8, "tip": 0.0, "fan": 0.0, "shake": 0.0, "sway": 0.0, "card": 0.0,
}


def ease(t):
    return t * t * (3 - 2 * t)


def pose_at(clip, t):
    p = dict(DEFAULTS)
    p.update(clip.get("base", {}))
    keys = clip["keys"]
    params = set()
    for k in keys:
        params.update(k.keys())
    params.discard("t")
    for name in params:
        pts = [(k["t"], k[name]) for k in keys if name in k]
        if t <= pts[0][0]:
            p[name] = pts[0][1]
        elif t >= pts[-1][0]:
            p[name] = pts[-1][1]
        else:
            for (t0, v0), (t1, v1) in zip(pts, pts[1:]):
                if t0 <= t <= t1:
                    u = ease((t - t0) / max(1e-6, t1 - t0))
                    p[name] = v0 + (v1 - v0) * u
                    break
    # Life that every clip shares: breathing and blinks, periodic in the clip length so loops close.
    dur = clip["dur"]
    cycles = max(1, round(dur / 3.2))
    p["breath"] = math.sin(2 * math.pi * cycles * t / dur)
    for b in clip.get("blinks", []):
        d = abs(t - b)
        if d < 0.09:
            p["eyes"] = min(p["eyes"], d / 0.09)
    if p["sway"]:
        p["tilt"] += p["sway"] * math.sin(2 * math.pi * 2 * t / dur)
        p["x"] += p["sway"] * 1.6 * math.sin(2 * math.pi * t / dur)
    if p["shake"]:
        p["y"] += p["shake"] * math.sin(2 * math.pi * 7 * t)
    return p



def mouth_at(p):
    """The mouth's centre in frame pixels for pose p (the transforms of the drawing, applied by hand)."""
    cx = W / 2 + p["x"]
    neck_y = 90 + p["y"] + 300 - 3 * p["breath"]
    tilt = math.radians(p["tilt"])
    head_x = cx + 4 * math.sin(tilt) * 20
    head_y = neck_y - 118 + p["nod"]
    x, y = head_x - MOUTH_Y * math.sin(tilt), head_y + MOUTH_Y * math.cos(tilt)
    lean = math.radians(p["lean"])
    dx, dy = x - cx, y - 720
    x, y = cx + dx * math.cos(lean) - dy * math.sin(lean), 720 + dx * math.sin(lean) + dy * math.cos(lean)
    k = SCALE * p["zoom"]
    return W / 2 + k * (x - W / 2), H + k * (y - H)
