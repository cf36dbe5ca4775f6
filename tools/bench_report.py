"""Writes docs/performance.md and docs/performance.png from the benchmark programs' JSON output and from runs
of the game binary measured from outside (CPU time and peak memory of the child process, as the kernel counts
them). Run by scripts/bench. Python 3 standard library only."""

import argparse
import json
import math
import os
import statistics
import struct
import subprocess
import tempfile
import time
import zlib

# The figures when issue 14 was filed, for the "before" column.
BEFORE = {
    "ratio": "17x, 12x, 18x, 19x (map 0: 123-160 ms per 25 s against 7.2-7.6 ms)",
    "median": "not measured",
    "realtime": "134-203x real time",
    "loadlevl": 'not measurable ("the game scene did not start")',
    "render1080": "30 ms wall, 27 ms CPU",
    "render540": "not measured",
    "startup": "0.37-0.51 s wall, 0.32-0.34 s CPU",
    "firstdrawn": "not measured",
    "mem60": "75 MB",
    "memshot": "146 MB (15 s)",
    "window": "11.4 s CPU (107% of a core), 228 MB peak",
    "growth": "map 0: 156x real time over 25 s, 103-117x over 500 s",
}


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["benchmarks"]


def by_name(rows, prefix):
    return [r for r in rows if r["name"].split("/")[0] == prefix and r.get("run_type", "iteration") == "iteration"]


def arg(row, i=1):
    return int(row["name"].split("/")[i])


def child(args, env=None):
    """Runs a child to its end; returns (wall s, CPU s, peak RSS MB, exit status)."""
    t0 = time.monotonic()
    p = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    wall = time.monotonic() - t0
    return wall, ru.ru_utime + ru.ru_stime, ru.ru_maxrss / 1024.0, os.waitstatus_to_exitcode(status)


def game_runs(binary, tmp):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")

    def headless(name, *extra):
        data = os.path.join(tmp, name)
        os.makedirs(data, exist_ok=True)
        return child([binary, "--headless", "--data-dir", data] + list(extra), env)

    out = {}
    starts = [headless("start%d" % i, "--seconds", "0.01") for i in range(5)]
    out["startup"] = (statistics.median(s[0] for s in starts), statistics.median(s[1] for s in starts))
    drawn = [headless("drawn%d" % i, "--seconds", "0.01", "--screenshot", os.path.join(tmp, "first%d.png" % i))
             for i in range(5)]
    out["firstdrawn"] = (statistics.median(s[0] for s in drawn), statistics.median(s[1] for s in drawn))
    out["mem60"] = headless("mem60", "--seconds", "60")
    out["memshot"] = headless("memshot", "--seconds", "15", "--screenshot", os.path.join(tmp, "shot.png"))
    out["window"] = window_session(binary, tmp)
    return out


def window_session(binary, tmp):
    """10 s in a 540x960 window with SDL's software renderer on a private Xvfb display: the game's own CPU and
    peak memory (the X server's are not counted)."""
    display = None
    for n in range(90, 120):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            display = ":%d" % n
            break
    if display is None:
        return None
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(50):
            if os.path.exists("/tmp/.X11-unix/X" + display[1:]):
                break
            time.sleep(0.1)
        data = os.path.join(tmp, "window")
        os.makedirs(data, exist_ok=True)
        env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   SDL_RENDER_DRIVER="software")
        return child([binary, "--seconds", "10", "--screen", "540x960", "--data-dir", data], env)
    finally:
        xvfb.terminate()
        xvfb.wait()


# A 3x5 pixel font for the plot's axis numbers.
DIGITS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", ".": "000000000000010",
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(b"\xff" * (w * h * 3))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def text(self, x, y, s, c, scale=2):
        for ch in s:
            bits = DIGITS.get(ch)
            if bits:
                for k, b in enumerate(bits):
                    if b == "1":
                        self.rect(x + (k % 3) * scale, y + (k // 3) * scale, x + (k % 3 + 1) * scale,
                                  y + (k // 3 + 1) * scale, c)
            x += 4 * scale

    def png(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


GAME, BARE, GRID, AXIS = (200, 40, 40), (40, 90, 200), (225, 225, 225), (60, 60, 60)


def plot(attempts, path):
    """CPU ms per 25 s attempt for each map, game and bare Box2D, on a log scale."""
    w, h, left, right, top, bottom = 900, 420, 60, 20, 20, 40
    c = Canvas(w, h)
    maps = sorted(attempts)
    values = [v for m in maps for v in attempts[m] if v > 0]
    lo = 10 ** math.floor(math.log10(min(values)))
    hi = 10 ** math.ceil(math.log10(max(values)))

    def y_of(v):
        f = (math.log10(max(v, lo)) - math.log10(lo)) / (math.log10(hi) - math.log10(lo))
        return round(h - bottom - f * (h - top - bottom))

    def x_of(i):
        return round(left + i * (w - left - right) / max(1, len(maps) - 1))

    decade = lo
    while decade <= hi * 1.0001:
        for k in range(1, 10):
            v = decade * k
            if v > hi * 1.0001:
                break
            c.line(left, y_of(v), w - right, y_of(v), GRID if k > 1 else (190, 190, 190))
        label = ("%g" % decade)
        c.text(left - 8 - 8 * len(label), y_of(decade) - 5, label, AXIS)
        decade *= 10
    for i, m in enumerate(maps):
        if m % 50 == 0 or i == len(maps) - 1:
            c.line(x_of(i), h - bottom, x_of(i), h - bottom + 5, AXIS)
            c.text(x_of(i) - 4 * len(str(m)), h - bottom + 10, str(m), AXIS)
    c.line(left, top, left, h - bottom, AXIS)
    c.line(left, h - bottom, w - right, h - bottom, AXIS)
    for series, colour in ((0, GAME), (1, BARE)):
        prev = None
        for i, m in enumerate(maps):
            p = (x_of(i), y_of(attempts[m][series]))
            if prev:
                c.line(prev[0], prev[1], p[0], p[1], colour)
            c.rect(p[0] - 1, p[1] - 1, p[0] + 2, p[1] + 2, colour)
            prev = p
    c.png(path)
    return lo, hi


def fmt_ratio(r):
    return "%.2fx" % r


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--results", required=True, help="folder with game.json and render.json")
    ap.add_argument("--binary", required=True, help="the game binary, for the runs measured from outside")
    ap.add_argument("--out", required=True, help="docs folder")
    a = ap.parse_args()

    game = load(os.path.join(a.results, "game.json"))
    render = load(os.path.join(a.results, "render.json"))
    attempts = {arg(r): r for r in by_name(game, "BM_Attempt") if not r.get("error_occurred")}
    failed = [r["name"] for r in by_name(game, "BM_Attempt") if r.get("error_occurred")]
    ratios = {m: r["ratio"] for m, r in attempts.items()}
    realtime = [r["x_realtime"] for r in attempts.values()]
    lost = [m for m, r in attempts.items() if r["won"] < 1]
    loads = [r["real_time"] for r in by_name(game, "BM_LoadLevl") if not r.get("error_occurred")]
    again = [r["again_us"] for r in by_name(game, "BM_LoadLevl") if not r.get("error_occurred")]
    boxes = {arg(r): r for r in by_name(game, "BM_GrowthBoxes")}
    strokes = {arg(r): r for r in by_name(game, "BM_GrowthStroke")}
    session = by_name(game, "BM_GrowthSession")
    frames = {(arg(r), arg(r, 2)): r for r in by_name(render, "BM_OffscreenFrame")}

    with tempfile.TemporaryDirectory() as tmp:
        runs = game_runs(a.binary, tmp)

    png = os.path.join(a.out, "performance.png")
    lo, hi = plot({m: (r["game_ms"], r["bare_ms"]) for m, r in attempts.items()}, png)

    def ratio_of(m):
        return fmt_ratio(ratios[m]) if m in ratios else "-"

    m0 = attempts.get(0)
    rows = [
        ("game frame CPU / bare Box2D CPU, maps 0, 5, 9, 17", "ratio",
         "%s (map 0: %.1f ms per 25 s of game against %.1f ms)" % (
             ", ".join(ratio_of(m) for m in (0, 5, 9, 17)), m0["game_ms"] if m0 else 0, m0["bare_ms"] if m0 else 0)),
        ("the same, median over the %d maps (target at most 2.0)" % len(ratios), "median",
         "%.2fx (range %.2f-%.2fx)" % (statistics.median(ratios.values()), min(ratios.values()),
                                       max(ratios.values())) if ratios else "-"),
        ("a 25 s attempt, headless (target at least 1000x on every map)", "realtime",
         "%.0f-%.0fx real time (median %.0fx)" % (min(realtime), max(realtime), statistics.median(realtime))
         if realtime else "-"),
        ("`LoadLevl`, first load of a map in a session (target under 2 ms median)", "loadlevl",
         "%.2f ms median (%.2f-%.2f ms); again on a restart %.2f ms" % (
             statistics.median(loads) / 1e3, min(loads) / 1e3, max(loads) / 1e3, statistics.median(again) / 1e3)
         if loads else "-"),
    ]
    for (w, h), key in (((1080, 1920), "render1080"), ((540, 960), "render540")):
        r = frames.get((w, h))
        rows.append(("offscreen %dx%d frame (`render_bench`)" % (w, h), key,
                     "%.1f ms wall, %.1f ms CPU" % (r["real_time"], r["cpu_time"]) if r else "-"))
    rows.append(("start to first frame (`--headless --seconds 0.01`, median of 5)", "startup",
                 "%.2f s wall, %.2f s CPU" % runs["startup"]))
    rows.append(("start to first drawn frame (the same with `--screenshot`, median of 5; target under 0.2 s CPU)",
                 "firstdrawn", "%.2f s wall, %.2f s CPU" % runs["firstdrawn"]))
    rows.append(("peak memory, 60 s headless", "mem60", "%.0f MB" % runs["mem60"][2]))
    rows.append(("peak memory with `--screenshot` over 15 s", "memshot", "%.0f MB" % runs["memshot"][2]))
    win = runs["window"]
    rows.append(("a 10 s window session at 540x960 (Xvfb, `SDL_RENDER_DRIVER=software`)", "window",
                 "%.1f s CPU (%.0f%% of a core), %.0f MB peak" % (win[1], 100 * win[1] / win[0], win[2])
                 if win else "no Xvfb display"))
    if session:
        s = session[0]
        rows.append(("growth with session length, map 0", "growth",
                     "%.0fx real time over 25 s, %.0fx over 500 s; last 25 s cost %.2fx the first (bare %.1f -> "
                     "%.1f ms)" % (25 / (s["first25_ms"] / 1e3), s["x_realtime"], s["growth"],
                                   s["bare_first25_ms"], s["bare_last25_ms"])))

    lines = [
        "# Performance",
        "",
        "Written by `scripts/bench` (Release build, this machine, one run). The game side is each map opened on a",
        "fresh engine and played with its committed winning stroke (`tests/fixtures/solutions/`); at the release",
        "the world is copied for Box2D alone (bodies, fixtures with the layer matrix as category and mask bits,",
        "mass data, wheel joints with motors and springs, no listeners), and both run the same number of",
        "fixed steps (0.02 s, 8 velocity and 3 position iterations). Both sides are thread CPU time in the same",
        "run. `BM_*` names are the benchmarks of `bench/game_bench.cpp` and `bench/render_bench.cpp`.",
        "",
        "| figure | when filed | now |",
        "|---|---|---|",
    ]
    for name, key, now in rows:
        lines.append("| %s | %s | %s |" % (name, BEFORE[key], now))
    if failed or lost:
        lines += ["", "Not measured: %s. Not won by the committed stroke: %s." % (
            ", ".join(failed) or "none", ", ".join(map(str, sorted(lost))) or "none")]
    lines += [
        "",
        "What the bare copy does not do: nothing the game would change happens to it (the car's wheel motors",
        "keep driving after a win, nothing is destroyed), and its contacts start fresh at the copy. So with 100",
        "loose boxes on map 0 its pile stays awake where the game's comes to rest, and it costs more than the game.",
        "The window session counts the game's own process, not the X server.",
        "",
        "## Cost per map",
        "",
        "![CPU per 25 s attempt](performance.png)",
        "",
        "CPU milliseconds per 25 s attempt for maps 0-%d (x axis), log scale from %g to %g ms: red the game's"
        % (max(attempts) if attempts else 0, lo, hi),
        "whole frame, blue the bare Box2D copy of the same world.",
        "",
        "## Growth",
        "",
        "| case | game CPU per 25 s | bare CPU per 25 s | ratio | bodies or fixtures |",
        "|---|---|---|---|---|",
    ]
    for n, r in sorted(boxes.items()):
        lines.append("| map 0 and %d extra boxes | %.1f ms | %.1f ms | %.2fx | %d bodies |" % (
            n, r["game_ms"], r["bare_ms"], r["ratio"], r["bodies"]))
    for n, r in sorted(strokes.items()):
        lines.append("| map 0, a %.1f unit stroke in the sky | %.1f ms | %.1f ms | %.2fx | %d fixtures |" % (
            n / 10, r["game_ms"], r["bare_ms"], r["ratio"], r["fixtures"]))
    if session:
        s = session[0]
        lines.append("| map 0, 500 s session: first 25 s | %.1f ms | %.1f ms | %.2fx | |" % (
            s["first25_ms"], s["bare_first25_ms"], s["first25_ms"] / max(s["bare_first25_ms"], 1e-9)))
        lines.append("| map 0, 500 s session: last 25 s | %.1f ms | %.1f ms | %.2fx | |" % (
            s["last25_ms"], s["bare_last25_ms"], s["last25_ms"] / max(s["bare_last25_ms"], 1e-9)))
    lines.append("")
    with open(os.path.join(a.out, "performance.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
    print("wrote", os.path.join(a.out, "performance.md"), "and", png)


if __name__ == "__main__":
    main()
