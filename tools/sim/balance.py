#!/usr/bin/python3
"""The balance table: zolva-sim play for every bot, Normal and Hard, at several seeds, one line each,
then the difficulty targets the rules are tuned to, each marked met or MISSED.

    tools/sim/balance.py SIM RULES [--runs 1000] [--seeds 1,2,3] [--check]

With --check the exit status is 1 when a target is missed, so a rules change that bends the curve
fails where it is made. Targets:
  random   clears level 1 in at most 35 % of runs, wins at most 45 % of its level-1 battles and
           finishes no game;
  careful  clears level 1 in at least 90 % of runs and finishes 8-20 % of games on Normal, 2-8 % on
           Hard; plays every trick and is offered every enabled rule in at least half its runs;
           leaves no soul untaken (but those needing a story tip, which the simulator cannot
           earn);
  greedy   between random and careful at every level;
  skilled  clears at least as much as careful at every level, and more overall;
  shelves  no pattern over 35 % of shelves; none of more glasses than the table has places (3).
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

BOTS = ["random", "careful", "greedy", "skilled"]
TABLE_GLASSES = 3


def play(sim, rules, bot, hard, seed, runs):
    args = [sim, "play", "--rules", rules, "--runs", str(runs), "--seed", str(seed), "--bot", bot]
    if hard:
        args.append("--hard")
    r = subprocess.run(args, capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        sys.exit(f"balance: {' '.join(args)} failed ({r.returncode}): {r.stderr.strip()}")
    return parse(r.stdout)


def parse(out):
    levels = []
    for line in out.splitlines():
        m = re.match(r"^(\d+)\s+(\d+)%\s+(\d+)%\s+(\d+)\s+(\d+)\s", line)
        if m:
            levels.append(dict(zip(["level", "reached", "cleared", "won", "lost"], map(int, m.groups()))))
    finished = int(re.search(r"finished (\d+)%", out).group(1))

    def shares(title):
        line = next(l for l in out.splitlines() if l.startswith(title))
        return {int(k): int(v) for k, v in re.findall(r"  (\d+):[\d.]+ \((\d+)%\)", line)}

    sizes = {int(k): int(v) for k, v in re.findall(r"  (\d+) glasses (\d+)%", out)}
    patterns = dict(re.findall(r"  (\d+\+\d+) (\d+)%", out.split("by pattern")[1].split("\n")[0]))
    never = re.search(r"souls never taken: (\d+) of \d+:?(.*)", out)
    return {
        "levels": levels,
        "finished": finished,
        "tricks": shares("tricks played"),
        "rules": shares("rules offered"),
        "sizes": sizes,
        "patterns": {k: int(v) for k, v in patterns.items()},
        "never": never.group(2).split() if never else [],
    }


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("sim")
    ap.add_argument("rules")
    ap.add_argument("--runs", type=int, default=1000)
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    seeds = [int(s) for s in a.seeds.split(",")]

    keys = [(bot, hard, seed) for hard in (False, True) for bot in BOTS for seed in seeds]
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(4, os.cpu_count() or 1)) as pool:
        tables = pool.map(lambda k: play(a.sim, a.rules, k[0], k[1], k[2], a.runs), keys)
        results = dict(zip(keys, tables))

    # The last level of the rules is the challenge, which play never enters.
    regular = len(json.load(open(a.rules))["levels"]) - 1
    print(f"balance: zolva-sim play --runs {a.runs}, seeds {a.seeds}, rules {a.rules}")
    print("cleared = share of runs that went past each level; L1 won = battles won on level 1")
    # The last regular level's column is the "done" one: clearing it finishes the game.
    head = "".join(f" L{i + 1:<4}" for i in range(regular - 1))
    print(f"{'bot':8} {'mode':6} {'seed':>4} {'L1 won':>6}{head} {'done':>5}  shelf sizes, top pattern")
    for hard in (False, True):
        for bot in BOTS:
            for seed in seeds:
                r = results[bot, hard, seed]
                l1 = r["levels"][0]
                won = 100 * l1["won"] / max(1, l1["won"] + l1["lost"])
                cleared = "".join(f" {lv['cleared']:>3}% " for lv in r["levels"][:regular - 1])
                sizes = " ".join(f"{k}:{v}%" for k, v in sorted(r["sizes"].items()))
                top = max(r["patterns"].items(), key=lambda kv: kv[1]) if r["patterns"] else ("-", 0)
                print(f"{bot:8} {'hard' if hard else 'normal':6} {seed:>4} {won:>5.0f}%{cleared} {r['finished']:>4}%"
                      f"  {sizes}, {top[0]} {top[1]}%")

    # A soul that needs a tip is found only after the story gives the tip (a scene of the search),
    # which the simulator does not play; it is left out of the souls target and named here.
    story_gated = [s["id"] for s in json.load(open(a.rules)).get("souls", []) if s.get("needTip")]
    missed = []

    def target(ok, what):
        print(f"  {'met   ' if ok else 'MISSED'} {what}")
        if not ok:
            missed.append(what)

    print("targets:" + (f" (souls needing a story tip, outside the simulator: {' '.join(story_gated)})"
                        if story_gated else ""))
    for hard in (False, True):
        mode = "hard" if hard else "normal"
        for seed in seeds:
            at = f"({mode}, seed {seed})"
            rnd, car, gre, ski = (results[b, hard, seed] for b in BOTS)
            l1 = rnd["levels"][0]
            target(l1["cleared"] <= 35, f"random clears level 1 in {l1['cleared']}% <= 35% {at}")
            won = 100 * l1["won"] / max(1, l1["won"] + l1["lost"])
            target(won <= 45, f"random wins {won:.0f}% <= 45% of level-1 battles {at}")
            target(rnd["finished"] == 0, f"random finishes {rnd['finished']}% of games, none {at}")
            c1 = car["levels"][0]["cleared"]
            target(c1 >= 90, f"careful clears level 1 in {c1}% >= 90% {at}")
            lo, hi = (2, 8) if hard else (8, 20)
            target(lo <= car["finished"] <= hi, f"careful finishes {car['finished']}% in {lo}-{hi}% {at}")
            between = all(r["cleared"] <= g["cleared"] <= c["cleared"]
                          for r, g, c in zip(rnd["levels"][:regular], gre["levels"][:regular],
                                             car["levels"][:regular]))
            cl = lambda res: "/".join(str(lv["cleared"]) for lv in res["levels"][:regular])
            target(between, f"greedy {cl(gre)} between random {cl(rnd)} and careful {cl(car)} {at}")
            beats = all(s["cleared"] >= c["cleared"]
                        for s, c in zip(ski["levels"][:regular], car["levels"][:regular]))
            beats = beats and sum(lv["cleared"] for lv in ski["levels"][:regular]) > sum(
                lv["cleared"] for lv in car["levels"][:regular])
            target(beats, f"skilled {cl(ski)} beats careful {cl(car)} at every level {at}")
            rare = [f"{k}:{v}%" for k, v in car["tricks"].items() if v < 50]
            target(not rare, f"careful plays every trick in half its runs {at}{': ' + ' '.join(rare) if rare else ''}")
            rare = [f"{k}:{v}%" for k, v in car["rules"].items() if v < 50]
            target(not rare, f"careful is offered every rule in half its runs {at}{': ' + ' '.join(rare) if rare else ''}")
            never = [s for s in car["never"] if s not in story_gated]
            target(not never, f"careful takes every soul {at}{': ' + ' '.join(never) if never else ''}")
            top = max(car["patterns"].items(), key=lambda kv: kv[1])
            target(top[1] <= 35, f"no shelf pattern over 35% of shelves: {top[0]} {top[1]}% {at}")
            big = max(max(results[b, hard, seed]["sizes"]) for b in BOTS)
            target(big <= TABLE_GLASSES, f"shelves of at most {TABLE_GLASSES} glasses: largest {big} {at}")
    print(f"balance: {len(missed)} target(s) missed" if missed else "balance: every target met")
    return 1 if missed and a.check else 0


if __name__ == "__main__":
    sys.exit(main())
