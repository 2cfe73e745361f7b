#!/usr/bin/python3
"""Runs zolva-sim on small scenarios and checks what it prints and how it exits."""

import json
import subprocess
import sys

SIM, DATA = sys.argv[1], sys.argv[2]
RULES = f"{DATA}/rules_small.json"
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

# Play mode runs whole games on the small rules and prints its table.
r = sim("play", "--rules", RULES, "--runs", "5", "--seed", "2")
expect(r.returncode == 0 and "level" in r.stdout and "tricks played" in r.stdout, f"play: {r.stderr}")
expect(r.stdout == sim("play", "--rules", RULES, "--runs", "5", "--seed", "2").stdout, "play is deterministic")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
