"""Contact sheets (not committed): every generated picture on a checked backdrop with its name."""
import glob
import os
import subprocess

from PIL import Image, ImageDraw

from .common import CONTENT, FONT_SANS, SHEETS, font


def checker(w, h, s=12):
    img = Image.new("RGBA", (w, h), (70, 62, 70, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, s):
        for x in range((y // s % 2) * s, w, 2 * s):
            d.rectangle([x, y, x + s - 1, y + s - 1], fill=(96, 88, 96, 255))
    return img


def sheet(name, files, cell=(220, 170), cols=6):
    if not files:
        return
    rows = (len(files) + cols - 1) // cols
    cw, ch = cell
    img = Image.new("RGBA", (cols * cw, rows * (ch + 22)), (30, 26, 30, 255))
    f = font(FONT_SANS, 12)
    d = ImageDraw.Draw(img)
    for i, p in enumerate(files):
        x, y = (i % cols) * cw, (i // cols) * (ch + 22)
        bg = checker(cw - 8, ch - 8)
        pic = p if isinstance(p, Image.Image) else Image.open(p).convert("RGBA")
        label = os.path.splitext(os.path.basename(p))[0] if isinstance(p, str) else ""
        pic.thumbnail((cw - 12, ch - 12), Image.LANCZOS)
        bg.alpha_composite(pic, ((cw - 8 - pic.width) // 2, (ch - 8 - pic.height) // 2))
        img.paste(bg, (x + 4, y + 4))
        d.text((x + 6, y + ch), "%s %s" % (label, "" if isinstance(p, Image.Image) else
                                          "%dx%d" % Image.open(p).size), font=f, fill=(230, 230, 230, 255))
    os.makedirs(SHEETS, exist_ok=True)
    img.convert("RGB").save(os.path.join(SHEETS, name + ".png"))


def fam_frames(path, n=8):
    """n frames spread over a clip, read back with ffmpeg."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", path], capture_output=True, text=True)
    total = int(probe.stdout.strip() or 1)
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf",
                          "select='not(mod(n\\,%d))',scale=320:180" % max(1, total // n), "-vsync", "0", "-f",
                          "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    fs = 320 * 180 * 3
    return [Image.frombytes("RGB", (320, 180), raw[i:i + fs]).convert("RGBA") for i in range(0, len(raw) - fs + 1, fs)][:n]


def first_middle_last(path):
    """A clip's first, middle and last frame, where a loop or a chain to her idle must meet."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            "stream=nb_read_frames", "-of", "csv=p=0", path], capture_output=True, text=True)
    total = int(probe.stdout.strip() or 1)
    picks = "+".join("eq(n\\,%d)" % n for n in (0, total // 2, total - 1))
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", "select='%s',scale=320:180" % picks,
                          "-vsync", "0", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"], capture_output=True).stdout
    fs = 320 * 180 * 3
    return [Image.frombytes("RGB", (320, 180), raw[i:i + fs]).convert("RGBA") for i in range(0, len(raw) - fs + 1, fs)]


def labelled(img, text):
    img = img.copy()
    ImageDraw.Draw(img).text((6, 4), text, font=font(FONT_SANS, 14), fill=(255, 255, 255, 255),
                             stroke_width=2, stroke_fill=(0, 0, 0, 255))
    return img


def build_fam_sheets():
    clips = sorted(glob.glob(os.path.join(CONTENT, "mov", "fam_*.mp4")))
    for k in range(0, len(clips), 8):
        cells = []
        for mov in clips[k:k + 8]:
            stem = os.path.basename(mov)[:-4]
            for img, which in zip(first_middle_last(mov), ("first", "middle", "last")):
                cells.append(labelled(img, "%s %s" % (stem, which)))
        sheet("fam_clips_%d" % (k // 8 + 1), cells, (330, 190), 3)


def build_cutscene_sheets():
    """The keyed cutscenes: first, middle and last frame, where they meet her idle."""
    cells = []
    for mov in sorted(glob.glob(os.path.join(CONTENT, "mov", "t_fam_*.mp4"))):
        stem = os.path.basename(mov)[:-4]
        for img, which in zip(first_middle_last(mov), ("first", "middle", "last")):
            cells.append(labelled(img, "%s %s" % (stem, which)))
    sheet("cutscenes", cells, (330, 190), 3)


def build():
    ui = sorted(glob.glob(os.path.join(CONTENT, "ui", "*.png")))
    digits = [p for p in ui if os.path.basename(p)[0] in "pn" and os.path.basename(p)[1].isdigit()]
    sheet("ui", [p for p in ui if p not in digits], (240, 170), 6)
    sheet("digits", digits, (100, 140), 10)
    sheet("drinks", sorted(glob.glob(os.path.join(CONTENT, "drink*.png")),
                           key=lambda p: int(os.path.basename(p)[5:-4])), (140, 240), 8)
    cards = sorted(glob.glob(os.path.join(CONTENT, "card*_*.png")),
                   key=lambda p: tuple(int(v) for v in os.path.basename(p)[4:-4].split("_")))
    sheet("cards", cards, (150, 220), 8)
    hands = sorted(glob.glob(os.path.join(CONTENT, "hands", "*.png")),
                   key=lambda p: (os.path.basename(p).rsplit("_", 1)[0], int(p.rsplit("_", 1)[1][:-4])))
    sheet("hands", hands, (160, 170), 10)
    sheet("cutins", sorted(glob.glob(os.path.join(CONTENT, "fb", "*.png"))), (180, 150), 8)
    for mov in sorted(glob.glob(os.path.join(CONTENT, "mov", "*.mp4"))):
        frames = fam_frames(mov)
        sheet("mov_" + os.path.basename(mov)[:-4], frames, (330, 190), 4)
    build_fam_sheets()
    build_cutscene_sheets()
    sheet("endings", sorted(glob.glob(os.path.join(CONTENT, "img", "ending_*.png"))), (420, 250), 3)
    print("contact sheets in " + SHEETS)
