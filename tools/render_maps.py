#!/usr/bin/env python3
"""Renders maps to PNG through the game itself and lays them out on a contact sheet.

  python3 tools/render_maps.py [--maps 0-19] [--out docs/maps-0-19.png] [--build DIR] [--start] [--keep DIR]

Each map is drawn by the solver tool's `picture` command: the real game scene on the offscreen renderer,
written through the engine's screenshot path, as the player sees it at the end of the map's committed
solution stroke, just before the finger lifts (--start: as the level opens, before any stroke). The sheet is
written by the tool's `sheet` command; --keep also keeps the full-size pictures. Needs the build's
penroad_solver (default build-rel). Python 3 standard library only.
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

from solve_levels import parse_maps

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SOLUTIONS = os.path.join(ROOT, "tests", "fixtures", "solutions")


def render(tool, n, out_png, start):
    args = [tool, "picture", "--map", str(n), "--out", out_png]
    replay = os.path.join(SOLUTIONS, "%d.jsonl" % n)
    if not start and os.path.exists(replay):
        args += ["--replay", replay]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(args, check=True, capture_output=True, env=env)
    return out_png


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--maps", default="0-19")
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "maps-0-19.png"))
    ap.add_argument("--build", default=os.path.join(ROOT, "build-rel"))
    ap.add_argument("--start", action="store_true", help="show each map before any stroke")
    ap.add_argument("--keep", help="also keep the full-size pictures in this folder")
    a = ap.parse_args()
    tool = os.path.join(a.build, "tools", "solver", "penroad_solver")
    maps = parse_maps(a.maps)
    work = tempfile.mkdtemp(prefix="penroad-render-")
    try:
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
            pictures = list(pool.map(lambda n: render(tool, n, os.path.join(work, "map%d.png" % n), a.start), maps))
        if a.keep:
            os.makedirs(a.keep, exist_ok=True)
            for p in pictures:
                shutil.copy(p, a.keep)
        subprocess.run([tool, "sheet", a.out] + pictures, check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("wrote %s (%d maps)" % (a.out, len(maps)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
