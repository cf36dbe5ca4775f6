#!/usr/bin/env python3
"""Proves every map playable: runs the solver tool on each map in parallel, keeps one winning stroke per map
as a replay, measures each map (nothing drawn, wins among the fixed random strokes) and writes the record.

  python3 tools/solve_levels.py [--build DIR] [--maps 0-199] [--jobs N] [--measure-only]

Writes tests/fixtures/solutions/<n>.jsonl (touches on a 1080x1920 screen, replayable with
`penroad --input`), tests/fixtures/solutions/index.json (per map: archetype, stroke, search figures, random
wins) and docs/difficulty.md. A map already solved keeps its replay unless --resolve is given. The solver
keeps only a robust stroke: one that wins at every start phase of its touch stream and with its points
jittered in most tries (tools/solver/PlayChecks.h). The solver is the C++ target penroad_solver
(tools/solver/), built into --build (default build-rel).
Python 3 standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOLUTIONS = os.path.join(ROOT, "tests", "fixtures", "solutions")
INDEX = os.path.join(SOLUTIONS, "index.json")
DOC = os.path.join(ROOT, "docs", "difficulty.md")
FORGIVENESS = os.path.join(SOLUTIONS, "forgiveness.json")
RANDOM_STROKES = 12  # the tests measure the same number

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402


def run(tool, *args):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    p = subprocess.run([tool] + list(args), capture_output=True, text=True, env=env)
    lines = [ln for ln in p.stdout.splitlines() if ln.startswith("{")]
    if not lines:
        raise RuntimeError("%s %s: no result (%s)" % (tool, " ".join(args), p.stderr[-400:]))
    return json.loads(lines[-1])


def solve(tool, n, budget, seeds):
    out = os.path.join(SOLUTIONS, "%d.jsonl" % n)
    best = None
    for seed in seeds:
        r = run(tool, "solve", "--map", str(n), "--out", out, "--seed", str(seed), "--budget", str(budget))
        if r["found"] and r["replayWins"]:
            r["seed"] = seed
            if best is None or r["cars"][0] > best["cars"][0]:
                best = r
            if r["cars"][0] == r["cars"][1]:
                break
    if best is not None and best["seed"] != seed:
        # The last run overwrote the replay: write the best one again.
        run(tool, "solve", "--map", str(n), "--out", out, "--seed", str(best["seed"]), "--budget", str(budget))
    return best


def parse_maps(text, count=None):
    """Map numbers from "0-19,25": ranges and single numbers; with `count`, only those below it."""
    maps = []
    for part in text.split(","):
        if "-" in part:
            a, b = part.split("-")
            maps.extend(range(int(a), int(b) + 1))
        elif part:
            maps.append(int(part))
    return maps if count is None else [m for m in maps if 0 <= m < count]


def read_forgiveness():
    """The measured forgiveness (tools/measure_forgiveness.py): strokes played and wins per map, or None."""
    if not os.path.exists(FORGIVENESS):
        return None
    with open(FORGIVENESS, encoding="utf-8") as f:
        return json.load(f)


def write_doc(index, plan):
    fg = read_forgiveness()
    share = {}
    if fg is not None:
        share = {int(k): v["wins"] / fg["strokes"] for k, v in fg["maps"].items()}

    def pct(n):
        return "%.1f%%" % (100 * share[n]) if n in share else "-"

    rows = []
    for n in range(len(plan)):
        e = index.get(str(n), {})
        kind, d = plan[n]
        rows.append("| %d | %s | %.2f | %s | %s | %s/%d | %s |" % (
            n, kind, d, e.get("family", "-"), "%d/%d" % tuple(e["cars"]) if "cars" in e else "-",
            e.get("randomWins", "-"), RANDOM_STROKES, pct(n)))
    by_kind = {}
    for n, (kind, d) in enumerate(plan):
        e = index.get(str(n), {})
        if "randomWins" in e:
            by_kind.setdefault(kind, []).append((e["randomWins"], share.get(n)))
    tens = []
    for t in range(0, len(plan), 20):
        span = range(t, min(t + 20, len(plan)))
        wins = [index[str(n)]["randomWins"] for n in span if "randomWins" in index.get(str(n), {})]
        shares = [share[n] for n in span if n in share]
        if wins:
            tens.append("| %d-%d | %.2f | %s |" % (
                t, t + 19, sum(wins) / len(wins), "%.1f%%" % (100 * sum(shares) / len(shares)) if shares else "-"))
    kinds = []
    for k, v in sorted(by_kind.items()):
        shares = [x for _, x in v if x is not None]
        kinds.append("| %s | %d | %.2f | %s |" % (k, len(v), sum(w for w, _ in v) / len(v),
                                                  "%.1f%%" % (100 * sum(shares) / len(shares)) if shares else "-"))
    measured = ""
    if share:
        breathers = [n for n in range(7, len(plan) - 1, 8)]
        easier = [n for n in breathers if share[n] > share[n - 1] and share[n] > share[n + 1]]
        lessons = sum(share[n] for n in range(5)) / 5
        rest = sum(share[n] for n in range(5, len(plan))) / (len(plan) - 5)
        measured = """- **forgiveness**: the share of %d fixed strokes of four shapes (lines, bends, arcs and zigzags of any
  length, most across the road near it, the rest anywhere over the sky at any angle; `ShapedStrokes` in
  `tools/solver/LevelPlay.h`, the same for every map) that win the map, played through the real game headless
  by `tools/measure_forgiveness.py` (figures in `tests/fixtures/solutions/forgiveness.json`): the player's view
  of how forgiving a map is.

![forgiveness of each map](forgiveness.png)

Forgiveness across the maps, as measured (lessons blue, breathers green, the rest red; bar height is the
share of winning strokes, scaled to the largest, %.1f%%; dotted lines at its quarters; ticks every 20 maps).
Lessons average %.1f%%, the other maps %.1f%%; %d of the %d breathers with two neighbours are more
forgiving than both (%s).
The maps are not yet ordered by this figure.
Wins over all maps by shape: %s.
""" % (fg["strokes"], 100 * max(share.values()), 100 * lessons, 100 * rest, len(easier), len(breathers),
       ", ".join(str(n) for n in easier) or "none",
       ", ".join("%s %d" % (k, sum(v["byShape"].get(k, 0) for v in fg["maps"].values()))
                 for k in ("line", "bend", "arc", "zigzag")))
    text = """# Difficulty of the maps

Written by `tools/solve_levels.py` and `tools/measure_forgiveness.py`; the figures come from playing the real
game headless (`tools/solver/`).

- **design**: the difficulty the generator gave the map (`tools/make_levels.py`, 0 easy .. 1 hard);
- **solution**: the family of the stroke the solver kept (`tests/fixtures/solutions/<n>.jsonl`): bridge, arch,
  ramp, slide, shield, weight, random, and "+" for a small change of one;
- **cars**: with how many of the 16 cars that stroke wins;
- **random wins**: how many of %d fixed random strokes, the same for every map, win it: the more, the more
  forgiving. `tests/game/maps_test.cpp` measures it again under the test build and checks it against
  `tests/fixtures/solutions/index.json`; it also checks that drawing nothing (a dot at the sky's left edge)
  wins no map;
%s
Means per 20 maps:

| maps | mean random wins | mean forgiveness |
|---|---|---|
%s

Means per archetype:

| archetype | maps | mean random wins | mean forgiveness |
|---|---|---|---|
%s

| map | archetype | design | solution | cars | random wins | forgiveness |
|---|---|---|---|---|---|---|
%s
""" % (RANDOM_STROKES, measured, "\n".join(tens), "\n".join(kinds), "\n".join(rows))
    with open(DOC, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--maps", default="0-199")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    ap.add_argument("--budget", type=int, default=700)
    ap.add_argument("--resolve", action="store_true", help="search again even where a replay exists")
    ap.add_argument("--measure-only", action="store_true")
    a = ap.parse_args()
    tool = os.path.join(a.build, "tools", "solver", "penroad_solver")
    plan = make_levels.plan()
    maps = parse_maps(a.maps, len(plan))
    os.makedirs(SOLUTIONS, exist_ok=True)
    index = {}
    if os.path.exists(INDEX):
        with open(INDEX, encoding="utf-8") as f:
            index = json.load(f)

    def work(n):
        entry = dict(index.get(str(n), {}))
        have = os.path.exists(os.path.join(SOLUTIONS, "%d.jsonl" % n)) and "stroke" in entry
        if not a.measure_only and (a.resolve or not have):
            r = solve(tool, n, a.budget, [1, 2, 3])
            if r is None:
                return n, None
            entry = {k: r[k] for k in ("family", "stroke", "attempts", "phases", "jitter", "cars", "seconds",
                                       "seed")}
        m = run(tool, "measure", "--map", str(n), "--random", str(RANDOM_STROKES))
        entry["archetype"], entry["design"] = plan[n][0], round(plan[n][1], 3)
        entry["nothing"] = m["nothing"]
        entry["randomWins"] = m["randomWins"]
        return n, entry

    failed = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for n, entry in pool.map(work, maps):
            if entry is None:
                failed.append(n)
                print("map %d: UNSOLVED (%s)" % (n, plan[n][0]), flush=True)
                continue
            index[str(n)] = entry
            print("map %d: %s %s, cars %s, random %d/%d, nothing %s" % (
                n, plan[n][0], entry.get("family"), entry.get("cars"), entry["randomWins"], RANDOM_STROKES,
                entry["nothing"]), flush=True)
    with open(INDEX, "w", encoding="utf-8", newline="\n") as f:
        json.dump({k: index[k] for k in sorted(index, key=int)}, f, indent=1)
        f.write("\n")
    write_doc(index, plan)
    if failed:
        print("unsolved maps: %s" % failed)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
