"""The text tables content/Text/text_<code>.json from content-src/text/<code>/*.yaml.

Each language folder holds flat `KEY: text` files, one per area of the game, so that people working
on different screens or scenes never edit the same file. English also takes every text the rules
records carry (tools/content/rules), ahead of its own files. A key given twice is an error naming
both places."""
import json
import os
import sys

import yaml

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SRC = os.path.join(ROOT, "content-src", "text")
OUT = os.path.join(ROOT, "content", "Text")


def rules_texts():
    sys.path.insert(0, os.path.join(ROOT, "tools", "content", "rules"))
    import build_rules

    _, texts = build_rules.build(os.path.join(ROOT, "content-src", "rules"))
    return [(k, texts.values[k]) for k in texts.keys]


def read_folder(folder, rows, where):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".yaml"):
            continue
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, ROOT)
        with open(path, encoding="utf-8") as f:
            table = yaml.safe_load(f) or {}
        if not isinstance(table, dict):
            raise SystemExit(f"{rel}: expected KEY: text lines")
        for key, value in table.items():
            if not isinstance(key, str) or not isinstance(value, str):
                raise SystemExit(f"{rel}: {key!r}: a key and its text must both be strings")
            if key in where:
                raise SystemExit(f"{rel}: {key} is already given in {where[key]}")
            where[key] = rel
            rows.append((key, value))


def dump(rows):
    keys = ",\n".join("  " + json.dumps(k, ensure_ascii=False) for k, _ in rows)
    values = ",\n".join("  " + json.dumps(v, ensure_ascii=False) for _, v in rows)
    return '{"k": [\n' + keys + '\n],\n"v": [\n' + values + "\n]}\n"


def build():
    os.makedirs(OUT, exist_ok=True)
    for code in sorted(os.listdir(SRC)):
        folder = os.path.join(SRC, code)
        if not os.path.isdir(folder):
            continue
        rows, where = [], {}
        if code == "en":
            for key, value in rules_texts():
                where[key] = "content-src/rules"
                rows.append((key, value))
        read_folder(folder, rows, where)
        with open(os.path.join(OUT, f"text_{code}.json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(dump(rows))
