#!/usr/bin/python3
"""Builds content/font/: every font resource the languages name, subset to the characters the
text tables and the sample paragraphs use, with the licence beside them and the alias table
(fonts.json) that maps each resource name to the files that serve it.

Re-run it whenever content/Text/*.json grows:  /usr/bin/python3 tools/fonts/subset.py
The source fonts come from Debian's free font packages; missing ones are fetched with
`apt-get download` into a cache folder and unpacked there (nothing is installed).
"""

import argparse
import glob
import json
import os
import subprocess
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACKAGES = ["fonts-noto-core", "fonts-noto-extra", "fonts-noto-cjk-extra"]
NOTO = "usr/share/fonts/truetype/noto/"
CJK = "usr/share/fonts/opentype/noto/"

sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
from zolvagen.data import languages  # noqa: E402

LANGUAGES = languages()
ALL_LANGS = [l["code"] for l in LANGUAGES]
# Languages drawn with the Latin (and Cyrillic) faces.
LATIN_LANGS = [l["code"] for l in LANGUAGES if l["body"] == "font/Oswald-Medium"]
# Shown on the language buttons whatever the current language is, so the fallback chain needs them.
DISPLAY_NAMES = {l["code"]: l["name"] for l in LANGUAGES}

# CJK collections hold JP, KR, SC, TC, HK as faces 0-4.
FACE = {"ja": 0, "ko": 1, "zh-hans": 2, "zh-hant": 3}


def ranges(*pairs):
    out = set()
    for lo, hi in pairs:
        out.update(range(lo, hi + 1))
    return out


ASCII = ranges((0x20, 0x7E))
PUNCT = ranges((0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC), (0x2122, 0x2122), (0x2190, 0x2193),
               (0x00A0, 0x00BF), (0x00D7, 0x00D7), (0x00F7, 0x00F7))
LATIN = ASCII | ranges((0xA0, 0xFF), (0x100, 0x17F), (0x218, 0x21B), (0x2C6, 0x2DD), (0x400, 0x45F),
                       (0x490, 0x491)) | PUNCT
THAI = ASCII | ranges((0x0E00, 0x0E7F)) | PUNCT
CJK_BASE = ASCII | PUNCT | ranges((0x3000, 0x303F), (0xFF01, 0xFF5E), (0xFF61, 0xFF65), (0x30FB, 0x30FC))
KANA = ranges((0x3041, 0x3096), (0x3099, 0x30FF))
# Marks the screens draw in every language (the settings' option arrow, the level-up arrow); the
# text faces have none, so a symbols face at the end of the fallback chain serves them.
SYMBOLS = {0x25B6, 0x25BC}

# (output file, source file, face, base characters, languages whose texts it serves)
OUTPUTS = [
    ("NotoSansCondensed-Medium.ttf", NOTO + "NotoSans-CondensedMedium.ttf", 0, LATIN, LATIN_LANGS),
    ("NotoSansCondensed-MediumItalic.ttf", NOTO + "NotoSans-CondensedMediumItalic.ttf", 0, LATIN, LATIN_LANGS),
    ("NotoSerif-Black.ttf", NOTO + "NotoSerif-Black.ttf", 0, LATIN, LATIN_LANGS),
    ("NotoSansThai-SemiBold.ttf", NOTO + "NotoSansThai-SemiBold.ttf", 0, THAI, ["th"]),
    ("NotoSerifThai-Black.ttf", NOTO + "NotoSerifThai-Black.ttf", 0, THAI, ["th"]),
    ("NotoSansSymbols2-Regular.ttf", NOTO + "NotoSansSymbols2-Regular.ttf", 0, SYMBOLS, []),
]
for code, tag in [("ja", "JP"), ("zh-hans", "SC"), ("zh-hant", "TC"), ("ko", "KR")]:
    base = CJK_BASE | (KANA if code == "ja" else set())
    OUTPUTS.append((f"NotoSansCJK{tag}-Medium.otf", CJK + "NotoSansCJK-Medium.ttc", FACE[code], base, [code]))
    OUTPUTS.append((f"NotoSerifCJK{tag}-Black.otf", CJK + "NotoSerifCJK-Black.ttc", FACE[code], base, [code]))

# Resource name -> files tried in order for each character; the shared fallback comes after them.
ALIASES = {
    "font/Oswald-Medium": {"files": ["NotoSansCondensed-Medium.ttf"], "italic": ["NotoSansCondensed-MediumItalic.ttf"]},
    "font/NotoSerif-Black": {"files": ["NotoSerif-Black.ttf"]},
    "font/ShipporiAntiqueB1-Regular": {"files": ["NotoSansCJKJP-Medium.otf"]},
    "font/NotoSerifJP-Black": {"files": ["NotoSerifCJKJP-Black.otf"]},
    "font/MiSans-Demibold": {"files": ["NotoSansCJKSC-Medium.otf"]},
    "font/NotoSerifSC-Black": {"files": ["NotoSerifCJKSC-Black.otf"]},
    "font/MiSansTC-Demibold": {"files": ["NotoSansCJKTC-Medium.otf"]},
    "font/NotoSerifTC-Black": {"files": ["NotoSerifCJKTC-Black.otf"]},
    "font/MinSans-SemiBold": {"files": ["NotoSansCJKKR-Medium.otf"]},
    "font/NotoSerifKR-Black": {"files": ["NotoSerifCJKKR-Black.otf"]},
    "font/MiSansThai-Demibold": {"files": ["NotoSansThai-SemiBold.ttf", "NotoSansCondensed-Medium.ttf"]},
    "font/NotoSerifThai-Black": {"files": ["NotoSerifThai-Black.ttf", "NotoSerif-Black.ttf"]},
}
FALLBACK = ["NotoSansCondensed-Medium.ttf", "NotoSansCJKJP-Medium.otf", "NotoSansCJKSC-Medium.otf",
            "NotoSansCJKTC-Medium.otf", "NotoSansCJKKR-Medium.otf", "NotoSansThai-SemiBold.ttf",
            "NotoSansSymbols2-Regular.ttf"]


def language_texts(code):
    """Every text of one language: the sample paragraphs and, when present, its text table."""
    texts = []
    with open(os.path.join(ROOT, "tools/fonts/samples.json"), encoding="utf-8") as f:
        texts += list(json.load(f).get(code, {}).values())
    table = os.path.join(ROOT, "content/Text", f"text_{code}.json")
    if os.path.exists(table):
        with open(table, encoding="utf-8") as f:
            data = json.load(f)
        texts += [v for v in data.get("v", []) if isinstance(v, str)]
    texts.append(DISPLAY_NAMES[code])
    return texts


def fetch_sources(cache):
    os.makedirs(cache, exist_ok=True)
    tree = os.path.join(cache, "root")
    for pkg in PACKAGES:
        if not glob.glob(os.path.join(cache, pkg + "_*.deb")):
            subprocess.run(["apt-get", "download", pkg], cwd=cache, check=True)
        stamp = os.path.join(cache, pkg + ".unpacked")
        if not os.path.exists(stamp):
            deb = sorted(glob.glob(os.path.join(cache, pkg + "_*.deb")))[-1]
            subprocess.run(["dpkg-deb", "-x", deb, tree], check=True)
            open(stamp, "w").close()
    return tree


def find_source(rel, tree):
    for base in ["/", tree]:
        path = os.path.join(base, rel)
        if os.path.exists(path):
            return path
    sys.exit(f"source font missing: {rel}")


def subset_font(src, face, chars, out):
    options = subset.Options()
    options.layout_features = ["*"]
    options.hinting = False
    options.font_number = face
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = subset.load_font(src, options, dontLoadGlyphNames=True)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=sorted(chars))
    sub.subset(font)
    subset.save_font(font, out, options)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cache", default=os.path.join(tempfile.gettempdir(), "zolva-font-packages"),
                    help="folder for the downloaded font packages")
    args = ap.parse_args()

    tree = fetch_sources(args.cache)
    outdir = os.path.join(ROOT, "content/font")
    os.makedirs(outdir, exist_ok=True)

    chars_of = {code: set() for code in ALL_LANGS}
    for code in ALL_LANGS:
        for text in language_texts(code):
            chars_of[code].update(ord(c) for c in text if ord(c) >= 0x20)
    names = set(ord(c) for n in DISPLAY_NAMES.values() for c in n)

    for out, src, face, base, langs in OUTPUTS:
        wanted = set(base)
        for code in langs:
            wanted |= chars_of[code]
        if out in FALLBACK:
            wanted |= names
        subset_font(find_source(src, tree), face, wanted, os.path.join(outdir, out))

    # The fonts are OFL-1.1: the packages' copyright files (with the licence text) ship beside them.
    for pkg in PACKAGES:
        with open(os.path.join(tree, "usr/share/doc", pkg, "copyright"), encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(outdir, f"LICENSE-{pkg}.txt"), "w", encoding="utf-8") as f:
            f.write(text)

    with open(os.path.join(outdir, "fonts.json"), "w", encoding="utf-8") as f:
        json.dump({"fonts": ALIASES, "fallback": FALLBACK}, f, indent=2, ensure_ascii=False)
        f.write("\n")

    # Every character of every language must be served by some font of its chain.
    cmaps = {out: set(TTFont(os.path.join(outdir, out)).getBestCmap()) for out, *_ in OUTPUTS}
    body = {"ja": "font/ShipporiAntiqueB1-Regular", "zh-hans": "font/MiSans-Demibold",
            "zh-hant": "font/MiSansTC-Demibold", "ko": "font/MinSans-SemiBold", "th": "font/MiSansThai-Demibold"}
    head = {"ja": "font/NotoSerifJP-Black", "zh-hans": "font/NotoSerifSC-Black", "zh-hant": "font/NotoSerifTC-Black",
            "ko": "font/NotoSerifKR-Black", "th": "font/NotoSerifThai-Black"}
    missing = 0
    for code in ALL_LANGS:
        for res in [body.get(code, "font/Oswald-Medium"), head.get(code, "font/NotoSerif-Black")]:
            chain = ALIASES[res]["files"] + FALLBACK
            have = set().union(*(cmaps[f] for f in chain))
            lost = sorted(c for c in chars_of[code] | names | SYMBOLS if c not in have and not chr(c).isspace())
            if lost:
                missing += 1
                print(f"{code} {res}: no glyph for {''.join(map(chr, lost))}", file=sys.stderr)

    for out, *_ in OUTPUTS:
        print(f"{os.path.getsize(os.path.join(outdir, out)):>9}  content/font/{out}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
