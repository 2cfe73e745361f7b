"""The figures of one `zolva --autoplay` log: errors, memory growth after battle 50, frame trend.

    /usr/bin/python3 bench/soak/figures.py LOG [--max-growth-pct P --from B --to B]

With --max-growth-pct, exits 1 when the resident memory at battle --to exceeds that at battle
--from by more than P percent (the CI check's bound); it always exits 1 on an error line, a
missing final line or a final line with errors.
"""

import argparse
import re
import sys

LINE = re.compile(r"^autoplay battles=(\d+) .*")
FIELD = re.compile(r" (\w+)=([0-9.]+)")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("log")
    ap.add_argument("--max-growth-pct", type=float)
    ap.add_argument("--from", dest="start", type=int, default=50)
    ap.add_argument("--to", dest="end", type=int)
    a = ap.parse_args()

    rows, errors, done = [], [], None
    with open(a.log, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("error: ") or "ERROR: " in line or "runtime error:" in line:
                errors.append(line)
            if line.startswith("autoplay done "):
                done = line
            m = LINE.match(line)
            if m:
                rows.append({k: float(v) for k, v in FIELD.findall(" " + line)})
    ok = True
    if done is None:
        print("no final line: the run did not finish")
        ok = False
    else:
        print(done)
        if " errors=0 " not in done + " ":
            ok = False
    for e in errors[:10]:
        print("error line:", e)
    if errors:
        ok = False
    if not rows:
        print("no report lines")
        return 1

    by = {int(r["battles"]): r for r in rows}
    last = max(by)
    print("battles reported: %d, highest level reached %d, new games %d, game overs %d, wins %d" % (
        last, by[last].get("best_level", 0), by[last].get("games", 0), by[last].get("gameovers", 0),
        by[last].get("wins", 0)))
    print("choices: tricks %d, rule changes %d, souls taken %d refused %d, visits %d, talks %d, continues %d" % tuple(
        by[last].get(k, 0) for k in ("tricks", "changes", "souls", "refused", "visits", "talks", "continues")))

    start = a.start if a.start in by else min(by)
    end = a.end if a.end in by else last
    later = [(b, r["rss_mb"]) for b, r in sorted(by.items()) if b >= start]
    rss0, rss1 = by[start]["rss_mb"], by[end]["rss_mb"]
    growth = 100.0 * (rss1 - rss0) / rss0 if rss0 else 0.0
    slope = 0.0
    if len(later) >= 2:
        n = len(later)
        mx = sum(b for b, _ in later) / n
        my = sum(v for _, v in later) / n
        den = sum((b - mx) ** 2 for b, _ in later)
        slope = sum((b - mx) * (v - my) for b, v in later) / den if den else 0.0
    peak = max(r["rss_mb"] for r in rows)
    print("resident MB: battle %d %.1f, battle %d %.1f (%+.1f %%), highest %.1f; growth after battle %d: "
          "%+.2f MB per 100 battles" % (start, rss0, end, rss1, growth, peak, start, slope * 100))
    cache = ("texture_mb", "clip_mb", "textures", "clips", "layouts", "glyphs", "pages", "movies", "players",
             "sequences", "objects", "images", "evicted")
    print("caches at battle %d -> %d: %s" % (start, end, ", ".join(
        "%s %g->%g" % (k, by[start].get(k, 0), by[end].get(k, 0)) for k in cache)))

    # Each line covers the ten battles before it, so the first 50 are lines 10..50.
    first = [r for b, r in sorted(by.items()) if b <= 50]
    final = [r for b, r in sorted(by.items()) if b > last - 50]
    if first and final:
        def mean(rs, k):
            return sum(r[k] for r in rs) / len(rs)
        f50, f99 = mean(first, "frame_ms_p50"), mean(first, "frame_ms_p99")
        l50, l99 = mean(final, "frame_ms_p50"), mean(final, "frame_ms_p99")
        print("frame ms (mean of the ten-battle windows): first 50 battles p50 %.2f p99 %.2f; last 50 p50 %.2f "
              "p99 %.2f (p99 %+.1f %%)" % (f50, f99, l50, l99, 100.0 * (l99 - f99) / f99 if f99 else 0.0))

    if a.max_growth_pct is not None and growth > a.max_growth_pct:
        print("memory grew %.1f %% from battle %d to %d, more than %.1f %%" % (growth, start, end, a.max_growth_pct))
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
