#!/usr/bin/python3
"""Runs zolva-sim on small scenarios and checks what it prints and how it exits."""

import json
import os
import re
import subprocess
import sys
import tempfile

SIM, DATA, CONTENT = sys.argv[1], sys.argv[2], sys.argv[3]
RULES = f"{DATA}/rules_small.json"
CONTENT_RULES = f"{CONTENT}/rules.json"
failures = []


def sim(*args):
    return subprocess.run([SIM, *args], capture_output=True, text=True, timeout=60)


def script(ops, *extra):
    return sim("script", "--rules", RULES, "--seed", "5", *extra, "--do", ops)


def expect(cond, what):
    if not cond:
        failures.append(what)


def lines(result):
    return [json.loads(line) for line in result.stdout.splitlines()]


# A won turn: 13 + 7 for the player, 28 + 7 for the Fam against her 30 pays 2 x 55 = 110, after a
# lock-in of two 7s (14 x 1.5 = 21).
r = script("match; lockin; set match.player 13; set match.fam 28; pick 0; search win 20; takesoul Jukebox; spots; "
           "advance win")
expect(r.returncode == 0, f"won scenario exit {r.returncode}: {r.stderr}")
out = lines(r)
expect([o["op"] for o in out] == ["match", "lockin", "set match.player 13", "set match.fam 28", "pick 0",
                                  "search win 20", "takesoul Jukebox", "spots", "advance win"], "one line per op")
if len(out) == 9:
    lock, won, search, took, spots, adv = out[1], out[4], out[5], out[6], out[7], out[8]
    expect(lock["match"]["phase"] == "Pick" and lock["match"]["lastBonus"] == 21, "lock-in pays 21")
    expect(len(lock["match"]["glasses"]) == 2 and all(not g["revealed"] for g in lock["match"]["glasses"]),
           "two hidden glasses on the table")
    m = won["match"]
    expect(m["phase"] == "RoundWon", f"phase {m['phase']}")
    expect((m["player"], m["fam"], m["lastReward"]) == (20, 35, 110), f"reward {m['lastReward']}")
    expect(m["FamMax"] == 30 and m["PlayerMax"] == 30 and m["Mult"] == 1, "limits and multiplier")
    p = won["progress"]
    expect(p["coins"] == 100 + 21 + 110 and p["wins"] == 1 and p["xp"] == 7, f"progress {p['coins']} {p['wins']}")
    expect(p["hand"] == [1], "drinking drink 20 draws from drink 10's cards")
    expect(search["search"] == {"win": True, "inRoom": False, "count": 1, "souls": {"Jukebox": "SOULS_A"}},
           f"search {search.get('search')}")
    expect(search["progress"]["searchDrunk"] == 20 and search["progress"]["inSearch"], "search recorded")
    expect(took["accepted"] is True and took["progress"]["coins"] == 181, "soul taken for 50")
    expect(took["progress"]["souls"] == ["SOULS_A"] and took["search"]["souls"] == {}, "soul owned, spot empty")
    expect(spots["spots"] == [], "no spot left to show")
    expect(adv["levelChanged"] is True and adv["progress"]["level"] == 1, "one round won: next level")
    expect(adv["match"]["PlayerMax"] == 32, "the soul's lasting bonus counts")

# Overkill: the Fam 15 over her limit pays 2 x 65 + 5 x 15 = 205; hard mode multiplies her limit.
r = script("match; lockin; set match.player 13; set match.fam 38; pick 1")
out = lines(r)
expect(r.returncode == 0 and out and out[-1]["match"]["lastReward"] == 205, "overkill reward 205")
r = script("set p.level 1; set p.round 1; match", "--hard")
out = lines(r)
expect(r.returncode == 0 and out and out[-1]["match"]["FamMax"] == 66, "hard limit 44 x 1.5")

# Same seed, same output.
a, b = script("match; lockin; pick 0; endturn"), script("match; lockin; pick 0; endturn")
expect(a.returncode == 0 and a.stdout == b.stdout, "deterministic for a seed")

# set paths of every kind.
r = script("match; set p.hand 1,1; set p.keys KEY_A,KEY_B; set match.rule 1; set match.buffs 2,3; "
           "set match.phase Pick; set p.hard true")
out = lines(r)
expect(r.returncode == 0, f"set scenario: {r.stderr}")
if r.returncode == 0:
    last = out[-1]
    expect(last["progress"]["hand"] == [1, 1] and last["progress"]["keys"] == ["KEY_A", "KEY_B"], "progress lists")
    expect(last["match"]["rule"] == [1] and last["match"]["Mult"] == 2, "rule 1 doubles")
    expect(last["match"]["buffs"] == [[2, 3]] and last["match"]["phase"] == "Pick", "buffs and phase")
    expect(last["match"]["glasses"] == [], "no table glasses before lock-in")
r = script("match; lockin; set match.glass 1 10")
out = lines(r)
expect(r.returncode == 0 and out[-1]["match"]["glasses"][1] == {"drink": 10, "alcohol": 2, "revealed": False},
       "a table glass's drink set")

# Mistakes in a scenario exit with 2 after printing what ran, and never crash.
for ops, what in [("match; fly", "unknown operation"), ("match; set p.nothing 1", "unknown progress path"),
                  ("match; set match.nothing 1", "unknown match path"), ("set match.player 3", "no match yet"),
                  ("match; pick x", "not a number"), ("match; set match.glass 9 10", "no such glass"),
                  ("newgame; set p.level 7", "level outside the rules"), ("newgame; set p.round 3", "no such round"),
                  ("match; set p.round -1", "no such round under a match"),
                  ("takesoul Jukebox", "no search yet"), ("match; set p.coins lots", "bad value"),
                  ("advance maybe", "win or lose")]:
    r = script(ops)
    expect(r.returncode == 2, f"{what}: exit {r.returncode} ({r.stderr.strip()})")
    expect("zolva-sim:" in r.stderr, f"{what}: message on stderr")
    expect(len(r.stdout.splitlines()) == ops.count(";"), f"{what}: the operations before it printed")
for args, what in [(["fly"], "unknown mode"), (["play"], "no rules"), (["play", "--rules", RULES, "--bot", "x"],
                                                                          "unknown bot"),
                   (["script", "--rules", RULES], "no ops"), (["play", "--rules", RULES, "--runs", "-3"], "bad runs")]:
    r = sim(*args)
    expect(r.returncode == 2, f"{what}: exit {r.returncode}")
r = sim("script", "--rules", f"{DATA}/missing.json", "--do", "match")
expect(r.returncode == 1, f"missing rules file: exit {r.returncode}")

# The simulator reads rules and saves as the game does, and refuses what the game refuses.
with tempfile.TemporaryDirectory() as tmp:
    def refused(name, text, message, args):
        path = os.path.join(tmp, name)
        with open(path, "w") as f:
            f.write(text)
        r = sim(*args(path))
        expect(r.returncode == 1 and message in r.stderr, f"{name}: exit {r.returncode}, {r.stderr.strip()}")

    rules = json.load(open(RULES))
    refused("empty.json", "{}", "empty.json: players is empty", lambda p: ["play", "--rules", p, "--runs", "1"])
    rules["patterns"][0]["strong"] = 100000000  # a shelf that would never be filled
    refused("shelf.json", json.dumps(rules), "shelf.json: patterns[0].strong: expected 0 to 20, found 100000000",
            lambda p: ["script", "--rules", p, "--do", "match"])
    refused("save.json", '{"coins": 2147483647}', "save.json: coins: 2147483647 is outside 0 to 999",
            lambda p: ["play", "--rules", RULES, "--save", p, "--runs", "1"])
    refused("deep.json", '{"hand":' + "[" * 5000 + "]" * 5000 + ',"level":0}',
            "deep.json: line 1, column 72: expected at most 64 nested arrays and objects, found more",
            lambda p: ["script", "--rules", RULES, "--save", p, "--do", "match"])
r = script("newgame; set p.coins 2147483647")
expect(r.returncode == 2 and "coins: 2147483647 is outside 0 to 999" in r.stderr, f"set p.coins: {r.stderr.strip()}")


# Play mode: whole games, and a table whose counts agree with one another.
def check_table(rules_path, runs, seed, bot="careful"):
    args = ("play", "--rules", rules_path, "--runs", str(runs), "--seed", str(seed), "--bot", bot)
    r = sim(*args)
    where = f"play {os.path.basename(rules_path)} seed {seed} bot {bot}"
    expect(r.returncode == 0, f"{where}: exit {r.returncode} {r.stderr}")
    expect(r.stdout == sim(*args).stdout, f"{where}: deterministic")
    out = r.stdout
    rows = []
    for line in out.splitlines():
        m = re.match(r"^(\d+)\s+(\d+)%\s+(\d+)%\s+(\d+)\s+(\d+)\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+\S+\s+(\d+)\s+(\d+)$",
                     line)
        if m:
            rows.append(dict(zip(["level", "reached", "cleared", "won", "lost", "busts", "souls"],
                                 map(int, m.groups()))))
    ends = dict((k, int(v)) for k, v in re.findall(r"(finished|game over|overused|stuck|battle cap) (\d+)%", out))
    battles = re.search(r"battles (\d+);", out)
    per_run = re.search(r"souls taken per run: ([\d.]+);", out)
    never = re.search(r"souls never taken: (\d+) of (\d+)", out)
    if not (rows and len(ends) == 5 and battles and per_run and never):
        expect(False, f"{where}: table not understood:\n{out}")
        return
    data = json.load(open(rules_path))
    regular = len(data["levels"]) - 1  # the last level is the challenge, never reached by play
    expect([row["level"] for row in rows] == list(range(1, len(rows) + 1)), f"{where}: levels in order")
    expect(rows[0]["reached"] == 100, f"{where}: every run plays level 1")
    for a, b in zip(rows, rows[1:regular]):
        expect(b["reached"] == a["cleared"], f"{where}: level {b['level']} reached by the runs that cleared {a['level']}")
    for row in rows:
        expect(row["cleared"] <= row["reached"], f"{where}: level {row['level']} cleared at most as often as reached")
        expect(row["busts"] == row["lost"], f"{where}: level {row['level']} busts are its losses")
    expect(sum(ends.values()) == 100, f"{where}: run endings add up to 100 %: {ends}")
    expect(ends["finished"] == rows[regular - 1]["cleared"], f"{where}: finished runs cleared the last level")
    unfinished = (ends["overused"] + ends["stuck"]) * runs // 100  # a run's last battle, neither won nor lost
    expect(int(battles.group(1)) == sum(row["won"] + row["lost"] for row in rows) + unfinished,
           f"{where}: battles {battles.group(1)} are the won and lost ones")
    souls = sum(row["souls"] for row in rows)
    expect(abs(float(per_run.group(1)) - souls / runs) <= 0.05 + 1e-9, f"{where}: souls per run {per_run.group(1)}")
    expect(int(never.group(2)) == len(data.get("souls", [])), f"{where}: souls counted against the rules")
    tricks = [int(t) for t in re.findall(r"  (\d+):[\d.]+ \(\d+%\)", out.split("tricks played")[1].split("\n")[0])]
    expect(tricks == [t["id"] for t in data["tricks"]], f"{where}: one column per trick of the rules")
    # The shelves dealt: only the rules' own patterns, and the sizes are the patterns' sums.
    sizes = {int(k): int(v) for k, v in re.findall(r"  (\d+) glasses (\d+)%", out)}
    dealt = {k: int(v) for k, v in re.findall(r"  (\d+\+\d+) (\d+)%", out.split("by pattern")[-1].split("\n")[0])}
    ours = {f"{p.get('strong', 0)}+{p.get('weak', 0)}" for p in data["patterns"]}
    expect(dealt and set(dealt) <= ours, f"{where}: patterns dealt {sorted(dealt)} are the rules' {sorted(ours)}")
    expect(abs(sum(dealt.values()) - 100) <= len(dealt), f"{where}: pattern shares add up to 100 %: {dealt}")
    by_size = {}
    for k, v in dealt.items():
        by_size[sum(map(int, k.split("+")))] = by_size.get(sum(map(int, k.split("+"))), 0) + v
    expect(all(abs(sizes.get(n, 0) - v) <= len(dealt) for n, v in by_size.items()) and set(sizes) == set(by_size),
           f"{where}: shelf sizes {sizes} are the patterns' {by_size}")


check_table(RULES, 20, 2)
for bot in ["careful", "greedy", "random", "skilled"]:
    check_table(CONTENT_RULES, 20, 3, bot)

# The balance table refuses rules whose shelves outgrow the table, naming the size.
BALANCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "sim", "balance.py")
with tempfile.TemporaryDirectory() as tmp:
    rules = json.load(open(CONTENT_RULES))
    rules["patterns"][0] = {"strong": 2, "weak": 2, "weight": 50}
    path = os.path.join(tmp, "wide.json")
    json.dump(rules, open(path, "w"))
    r = subprocess.run(["/usr/bin/python3", BALANCE, SIM, path, "--runs", "30", "--seeds", "1", "--check"],
                       capture_output=True, text=True, timeout=300)
    expect(r.returncode == 1, f"balance over four-glass shelves: exit {r.returncode} {r.stderr}")
    expect("MISSED shelves of at most 3 glasses: largest 4" in r.stdout, "balance names the largest shelf")
    expect(re.search(r"^skilled +hard +1 ", r.stdout, re.M) is not None, "balance has a row per bot and mode")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
