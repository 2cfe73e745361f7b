#!/usr/bin/python3
"""Builds content/rules.json from content-src/rules/.

The source keeps each record's English text beside it; this script gives every text a key, checks
that every id the records refer to exists, and writes the rules deterministically. The texts go into
content/Text/text_en.json through `tools/content/generate.py text`, which calls `build` here.

Usage: build_rules.py [--root DIR] [--check]
  --check  write nothing; exit 1 if rules.json differs from what would be written.
"""

import argparse
import json
import os
import sys

import yaml

DRINK = ["id", "alcohol", "specialCard", "name", "special", "transformOnly", "cards"]
PATTERN = ["strong", "weak", "weight"]
LEVEL = ["famMax", "tableLevel", "bgm", "searchBgm", "fam", "combos", "comboChance", "rerollCost",
         "reqKeys", "loseKeys", "returnKeys", "reqWins", "returnWins", "soulDrop", "uniqueRate",
         "needApproval"]
TRICK = ["id", "name", "video", "desc", "required", "param", "extra", "fromMax"]
FAM = ["id", "reqSpecial", "reqFamPct", "name", "desc", "cutIn", "enabled", "reqDrinks"]
PLAYER = ["xp", "xpHard", "alcoholMax", "handLimit", "startCards", "lp"]
SOUL = ["id", "name", "main", "sub", "accept", "series", "appearOn", "script", "needTip", "coin",
        "weight", "minLevel", "needWins", "needSpecial", "maxBonus", "handBonus", "freeBonus", "rankTo",
        "nextFree", "nextMax", "nextReq", "drawCount", "unique", "guaranteed", "spots", "needSouls",
        "grantKeys", "levels", "unlockDrinks", "rankUp", "coinMult", "drawFrom", "boosts"]
KEY = ["id", "name", "desc", "spot", "unlocks"]
SPOT = ["spot", "label", "script", "appearOn", "famRoom", "whenLose", "soul", "cost"]

SOUL_TEXT = ["name", "main", "sub", "accept"]
SOUL_INTS = ["coin", "weight", "minLevel", "needWins", "needSpecial", "maxBonus", "handBonus",
             "freeBonus", "rankTo", "nextFree", "nextMax", "nextReq", "drawCount"]
SOUL_LISTS = ["spots", "needSouls", "grantKeys", "levels", "unlockDrinks", "rankUp"]

FIXED_SPOTS = ["FamRoomDoorInside", "ToiletPainting", "BarPainting", "DoorToBar", "Stool"]
FIXED_KEYS = ["KEY_VAZOVAV_FRAGMENT", "KEY_SILVER", "KEY_GOLD"]
FIXED_SOULS = ["SOULS_UNIQUE_ICE01", "SOULS_UNIQUE_ICE02", "SOULS_UNIQUE_ICE03"]
FIXED_DRINKS = [10, 20, 30, 40, 120]
TIPS = ["Memo000", "Memo010", "Memo020", "Memo030", "Memo040", "Memo050", "Memo060", "Memo070",
        "Memo080", "Memo090", "Memo100", "Memo110", "Memo120", "Memo130", "Memo140",
        "PaintingMemo01", "PaintingMemo02", "PaintingMemo03", "LustSoul"]
APPEAR = ["", "Both", "Win", "Lose"]
CUT_INS = ["", "Bottle", "Rule", "Card"]


# Text keys the rules own; any other key of the English table belongs to someone else and is kept.


class Problem(Exception):
    pass


class Texts:
    """The English texts in the order the rules name them."""

    def __init__(self):
        self.keys = []
        self.values = {}

    def add(self, key, value, where):
        if not isinstance(value, str) or not value.strip():
            raise Problem(f"{where}: needs an English text")
        if key in self.values and self.values[key] != value:
            raise Problem(f"{where}: text key {key} is given two different texts")
        if key not in self.values:
            self.keys.append(key)
        self.values[key] = value
        return key


def record(fields, values, where):
    unknown = set(values) - set(fields)
    if unknown:
        raise Problem(f"{where}: unknown fields {sorted(unknown)}")
    return {f: values[f] for f in fields if f in values}


def typed(value, kind, where):
    ok = {"int": lambda v: isinstance(v, int) and not isinstance(v, bool),
          "num": lambda v: isinstance(v, (int, float)) and not isinstance(v, bool),
          "bool": lambda v: isinstance(v, bool),
          "str": lambda v: isinstance(v, str)}[kind]
    if not ok(value):
        raise Problem(f"{where}: expected {kind}, found {value!r}")
    return value


def cards(rows, where):
    out = []
    for i, row in enumerate(rows):
        if len(row) != 2:
            raise Problem(f"{where}[{i}]: a card entry is [trick, weight]")
        out.append({"trick": typed(row[0], "int", where), "weight": typed(row[1], "int", where)})
    return out


def build_drinks(src, texts):
    out = []
    for d in src:
        where = f"drink {d.get('id')}"
        d = dict(d)
        d["name"] = texts.add(f"DRINK_{d['id']:03d}", d["name"], where)
        d["cards"] = cards(d.get("cards", []), where)
        for flag in ("special", "transformOnly"):
            d[flag] = bool(d.get(flag, False))
        d.setdefault("specialCard", 0)
        out.append(record(DRINK, d, where))
    return out


def build_levels(src):
    out = []
    for i, lv in enumerate(src):
        where = f"level {i + 1}"
        lv = dict(lv)
        lv["bgm"] = [{"minAlcohol": a, "clip": c} for a, c in lv.get("bgm", [])]
        lv["fam"] = [{"id": a, "cost": c, "weight": float(w), "famScale": s} for a, c, w, s in lv.get("fam", [])]
        lv["combos"] = [{"a": a, "b": b, "cost": c, "weight": float(w), "random": r, "famScale": s}
                        for a, b, c, w, r, s in lv.get("combos", [])]
        lv["comboChance"] = float(lv.get("comboChance", 0))
        for k in ("reqKeys", "loseKeys", "returnKeys"):
            lv.setdefault(k, [])
        for k in ("reqWins", "returnWins", "soulDrop", "uniqueRate", "rerollCost"):
            lv.setdefault(k, 0)
        lv.setdefault("needApproval", False)
        if len(lv["famMax"]) != len(lv["tableLevel"]):
            raise Problem(f"{where}: famMax and tableLevel need one entry per round")
        out.append(record(LEVEL, lv, where))
    return out


def build_tricks(src, texts):
    out = []
    for t in src:
        tid = t["id"]
        where = f"trick {tid}"
        ranks = t["ranks"]
        rec = {
            "id": tid,
            "name": texts.add(f"TRICK_{tid:02d}_NAME", t["name"], where),
            "video": t.get("video", ""),
            "desc": [texts.add(f"TRICK_{tid:02d}_DESC_{r}", row[3], f"{where} rank {r}") for r, row in enumerate(ranks)],
            "required": [typed(row[0], "int", where) for row in ranks],
            "param": [typed(row[1], "int", where) for row in ranks],
            "extra": [typed(row[2], "int", where) for row in ranks],
            "fromMax": bool(t.get("fromMax", False)),
        }
        unknown = set(t) - {"id", "name", "video", "ranks", "fromMax"}
        if unknown:
            raise Problem(f"{where}: unknown fields {sorted(unknown)}")
        out.append(rec)
    return out


def build_fams(src, texts):
    out = []
    for f in src:
        fid = f["id"]
        where = f"fam rule {fid}"
        f = dict(f)
        f["name"] = texts.add(f"FAM_{fid:02d}_NAME", f["name"], where)
        f["desc"] = texts.add(f"FAM_{fid:02d}_DESC", f["desc"], where)
        f.setdefault("cutIn", "")
        f.setdefault("enabled", True)
        f.setdefault("reqSpecial", 0)
        f.setdefault("reqFamPct", 0)
        f.setdefault("reqDrinks", [])
        if f["cutIn"] not in CUT_INS:
            raise Problem(f"{where}: cutIn {f['cutIn']!r}")
        out.append(record(FAM, f, where))
    return out


def build_souls(src, texts):
    out = []
    for s in src:
        sid = s["id"]
        where = f"soul {sid}"
        s = dict(s)
        for field in SOUL_TEXT:
            s[field] = texts.add(f"{sid}_{field.upper()}", s.get(field), f"{where} {field}")
        for field in ("series", "appearOn", "script", "needTip"):
            s.setdefault(field, "")
        for field in SOUL_INTS:
            typed(s.setdefault(field, 0), "int", f"{where} {field}")
        for field in SOUL_LISTS:
            s.setdefault(field, [])
        s["unique"] = bool(s.get("unique", False))
        s["guaranteed"] = bool(s.get("guaranteed", False))
        # Absent means no change; the record's own empty value (0) would wipe the next battle's coins.
        s["coinMult"] = float(s.get("coinMult", 1))
        s["drawFrom"] = cards(s.get("drawFrom", []), where)
        s["boosts"] = [{"drink": d, "mult": float(m)} for d, m in s.get("boosts", [])]
        if s["appearOn"] not in APPEAR:
            raise Problem(f"{where}: appearOn {s['appearOn']!r}")
        out.append(record(SOUL, s, where))
    return out


def build_keys(src, texts):
    out = []
    for k in src:
        where = f"key {k['id']}"
        k = dict(k)
        k["name"] = texts.add(f"{k['id']}_NAME", k["name"], where)
        k["desc"] = texts.add(f"{k['id']}_DESC", k["desc"], where)
        k.setdefault("unlocks", [])
        out.append(record(KEY, k, where))
    return out


def build_spots(src, texts):
    out = []
    for sp in src:
        where = f"spot {sp['spot']}"
        sp = dict(sp)
        if sp.get("label"):
            sp["label"] = texts.add(f"SPOT_{sp['spot'].upper()}", sp["label"], where)
        for field in ("label", "script", "appearOn"):
            sp.setdefault(field, "")
        for field in ("famRoom", "whenLose", "soul", "cost"):
            sp[field] = bool(sp.get(field, False))
        if sp["appearOn"] not in APPEAR:
            raise Problem(f"{where}: appearOn {sp['appearOn']!r}")
        out.append(record(SPOT, sp, where))
    return out


def check(rules):
    """Every reference names something that exists, and the fixed ids are there."""
    drinks = {d["id"]: d for d in rules["drinks"]}
    tricks = {t["id"] for t in rules["tricks"]}
    fams = {f["id"] for f in rules["famSkills"]}
    souls = {s["id"] for s in rules["souls"]}
    keys = {k["id"] for k in rules["keys"]}
    spots = {s["spot"] for s in rules["spots"]}

    def need(cond, what):
        if not cond:
            raise Problem(what)

    langs = rules["languages"]
    need(len(langs) == len(set(langs)) and "en" in langs, "languages must be distinct codes and include en")
    for i in FIXED_DRINKS:
        need(i in drinks, f"drink {i} is missing")
    need(drinks[10]["cards"], "drink 10 needs cards: drinks without cards use its list")
    need(drinks[10]["alcohol"] < 5 and drinks[20]["alcohol"] >= 5, "drink 10 must be weak, drink 20 strong")
    need(sorted(tricks) == list(range(1, 11)), "tricks must be 1 to 10")
    need(sorted(fams) == list(range(1, 20)), "fam rules must be 1 to 19")
    for k in FIXED_KEYS:
        need(k in keys, f"key {k} is missing")
    for s in FIXED_SOULS:
        need(s in souls, f"soul {s} is missing")
    for s in FIXED_SPOTS:
        need(s in spots, f"spot {s} is missing")
    need(len(rules["levels"]) >= 2, "need the regular levels and the challenge level")
    need(rules["patterns"] and all(p["weight"] > 0 for p in rules["patterns"]), "patterns need weights")
    need(rules["players"], "the player table is empty")

    for t in rules["tricks"]:
        n = len(t["required"])
        need(n == 4 and len(t["param"]) == n and len(t["extra"]) == n and len(t["desc"]) == n,
             f"trick {t['id']}: four ranks with desc, param and extra each")
    for d in rules["drinks"]:
        for c in d["cards"]:
            need(c["trick"] <= 0 or c["trick"] in tricks, f"drink {d['id']}: card {c['trick']} is no trick")
    for f in rules["famSkills"]:
        for d in f["reqDrinks"]:
            need(d in drinks, f"fam rule {f['id']}: drink {d}")
    for i, lv in enumerate(rules["levels"]):
        for w in lv["fam"]:
            need(w["id"] in fams, f"level {i + 1}: rule {w['id']}")
        for c in lv["combos"]:
            need(c["random"] or (c["a"] in fams and c["b"] in fams), f"level {i + 1}: combo {c}")
        for k in lv["reqKeys"] + lv["loseKeys"] + lv["returnKeys"]:
            need(k in keys, f"level {i + 1}: key {k}")
    for s in rules["souls"]:
        where = f"soul {s['id']}"
        for k in s["grantKeys"]:
            need(k in keys, f"{where}: key {k}")
        for o in s["needSouls"]:
            need(o in souls, f"{where}: soul {o}")
        for d in s["unlockDrinks"] + [b["drink"] for b in s["boosts"]]:
            need(d in drinks, f"{where}: drink {d}")
        for t in s["rankUp"] + [c["trick"] for c in s["drawFrom"]]:
            need(t in tricks, f"{where}: trick {t}")
        for sp in s["spots"]:
            need(sp in spots, f"{where}: spot {sp}")
        need(not s["needTip"] or s["needTip"] in TIPS, f"{where}: tip {s['needTip']}")
        need(not s["rankUp"] or s["rankTo"] > 0, f"{where}: rankUp without rankTo")
    reachable = {10, 20}
    for s in rules["souls"]:
        reachable.update(s["unlockDrinks"])
    for k in rules["keys"]:
        reachable.update(k["unlocks"])
    for d in rules["drinks"]:
        need(d["transformOnly"] or d["id"] in reachable, f"drink {d['id']}: nothing ever unlocks it")
    for k in rules["keys"]:
        need(k["spot"] in spots, f"key {k['id']}: spot {k['spot']}")
        for d in k["unlocks"]:
            need(d in drinks, f"key {k['id']}: drink {d}")


def build(src_dir):
    def load(name):
        with open(os.path.join(src_dir, name), encoding="utf-8") as f:
            return yaml.safe_load(f)

    core, tricks, levels, souls = (load(n) for n in ("core.yaml", "tricks.yaml", "levels.yaml", "souls.yaml"))
    # The language list lives with the languages' names and fonts.
    languages = load(os.path.join("..", "data", "languages.yaml"))["languages"]
    texts = Texts()
    rules = {
        "playerMax": core["playerMax"],
        "hardFamMax": float(core["hardFamMax"]),
        "languages": [l["code"] for l in languages],
        "drinks": build_drinks(core["drinks"], texts),
        "levels": build_levels(levels["levels"]),
        "patterns": [dict(zip(PATTERN, row)) for row in core["patterns"]],
        "tricks": build_tricks(tricks["tricks"], texts),
        "famSkills": build_fams(tricks["famSkills"], texts),
        "players": [dict(zip(PLAYER, row)) for row in core["players"]],
        "souls": build_souls(souls["souls"], texts),
        "keys": build_keys(souls["keys"], texts),
        "spots": build_spots(souls["spots"], texts),
    }
    check(rules)
    return rules, texts


def dump_rules(rules):
    # One record per line: readable and easy to diff, and a designer can still edit it by hand.
    lines = ["{"]
    items = list(rules.items())
    for i, (key, value) in enumerate(items):
        tail = "," if i + 1 < len(items) else ""
        if isinstance(value, list) and value and isinstance(value[0], dict):
            lines.append(f"  {json.dumps(key)}: [")
            for j, rec in enumerate(value):
                sep = "," if j + 1 < len(value) else ""
                lines.append("    " + json.dumps(rec, ensure_ascii=False) + sep)
            lines.append("  ]" + tail)
        else:
            lines.append(f"  {json.dumps(key)}: {json.dumps(value, ensure_ascii=False)}{tail}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..", "..")))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    try:
        rules, _ = build(os.path.join(args.root, "content-src", "rules"))
    except (Problem, KeyError, TypeError, ValueError) as e:
        print(f"build_rules: {e}", file=sys.stderr)
        return 1
    rules_path = os.path.join(args.root, "content", "rules.json")
    outputs = {rules_path: dump_rules(rules)}
    stale = False
    for path, text in outputs.items():
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current == text:
            continue
        if args.check:
            print(f"build_rules: {os.path.relpath(path, args.root)} is out of date", file=sys.stderr)
            stale = True
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
