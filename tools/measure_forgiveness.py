#!/usr/bin/env python3
"""Measures how forgiving each map is, as a player meets it: the solver plays the same fixed scribbles
(lines, bends, arcs and zigzags anywhere over the sky, tools/solver ShapedStrokes) on every map through the
real game headless and counts the wins. Writes the figures and a plot of them across the maps, then the
difficulty sheet again.

  python3 tools/measure_forgiveness.py [--build DIR] [--strokes K] [--jobs N] [--plot-only]

Writes tests/fixtures/solutions/forgiveness.json, docs/forgiveness.png and docs/difficulty.md.
Python 3 standard library only.
"""

import argparse
import concurrent.futures
import json
import os
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PLOT = os.path.join(ROOT, "docs", "forgiveness.png")
STROKES = 120

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels  # noqa: E402
import solve_levels  # noqa: E402

FIGURES = solve_levels.FORGIVENESS


def write_png(path, width, height, pixels):
    """pixels: bytearray of width*height*3 RGB bytes."""
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def plot(shares, breathers, path):
    """Bars of the share of winning strokes per map, breathers in green, the lessons in blue."""
    n = len(shares)
    bar, gap, margin, height = 4, 1, 30, 300
    width = margin * 2 + n * (bar + gap)
    img = bytearray(b"\xff" * (width * (height + margin * 2) * 3))
    h = height + margin * 2
    top = max(max(shares), 1e-9)

    def put(x, y, color):
        if 0 <= x < width and 0 <= y < h:
            img[(y * width + x) * 3:(y * width + x) * 3 + 3] = bytes(color)

    for frac in (0.25, 0.5, 0.75, 1.0):  # grid lines at quarters of the largest share
        y = margin + height - int(round(height * frac))
        for x in range(margin, width - margin, 3):
            put(x, y, (200, 200, 200))
    for x in range(margin - 2, width - margin):
        put(x, margin + height, (0, 0, 0))
    for y in range(margin, margin + height + 1):
        put(margin - 2, y, (0, 0, 0))
    for i, s in enumerate(shares):
        color = (40, 90, 200) if i < 5 else (40, 160, 60) if i in breathers else (200, 80, 40)
        x0 = margin + i * (bar + gap)
        for y in range(margin + height - int(round(height * s / top)), margin + height):
            for x in range(x0, x0 + bar):
                put(x, y, color)
        if i % 20 == 0:  # ticks every 20 maps
            for y in range(margin + height, margin + height + 6):
                put(x0, y, (0, 0, 0))
    write_png(path, width, h, img)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--strokes", type=int, default=STROKES)
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1))
    ap.add_argument("--plot-only", action="store_true", help="use the figures already written")
    a = ap.parse_args()
    plan = make_levels.plan()
    if a.plot_only:
        with open(FIGURES, encoding="utf-8") as f:
            figures = json.load(f)
    else:
        tool = os.path.join(a.build, "tools", "solver", "penroad_solver")

        def work(n):
            return n, solve_levels.run(tool, "forgiveness", "--map", str(n), "--strokes", str(a.strokes))

        maps = {}
        with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
            for n, r in pool.map(work, range(len(plan))):
                maps[str(n)] = {"wins": r["wins"], "byShape": r["byShape"]}
                print("map %d: %s %d/%d" % (n, plan[n][0], r["wins"], a.strokes), flush=True)
        figures = {"strokes": a.strokes, "maps": maps}
        with open(FIGURES, "w", encoding="utf-8", newline="\n") as f:
            json.dump(figures, f, indent=1)
            f.write("\n")
    shares = [figures["maps"][str(n)]["wins"] / figures["strokes"] for n in range(len(plan))]
    plot(shares, {n for n in range(len(plan)) if n % 8 == 7}, PLOT)
    with open(solve_levels.INDEX, encoding="utf-8") as f:
        index = json.load(f)
    solve_levels.write_doc(index, plan)
    return 0


if __name__ == "__main__":
    sys.exit(main())
