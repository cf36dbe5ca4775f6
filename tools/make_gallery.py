#!/usr/bin/env python3
"""Plays the game headless to each screen worth showing and keeps a screenshot of it under docs/gallery/.

Each shot is one run of the game binary with a replayed player (taps and strokes written here, in pixels of the
1080x1920 reference screen and scaled to the shot's screen, timed from the game scene's start) and, where it needs one, a saved record in a fresh
data folder. Shots are small: 360x640 has the shape of the 540x960 desktop window, 288x640 that of a 1080x2400 phone.
Python 3 standard library only.

    tools/make_gallery.py --binary build/app/penroad [--out docs/gallery] [--only NAME]
    tools/make_gallery.py --binary build/app/penroad --window last-frame.png
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

LOADING = 5.6  # the loading scene (the ad settings' protection time) comes first
INTRO = 5.0  # then the game scene's intro bar, which ends a little before this

# Screen points of the reference layout (tools/make_ui.py): 1080x1920, origin top-left, and what they keep
# their place to on other screens: "top" (the HUD's edge) or "mid" (the world and the centred panels).
BTN_SET = (95, 110, "top")
BTN_SHOP = (245, 110, "top")
TAB_GAS = (710, 700, "top")
BTN_CLAIM = (540, 1320, "mid")
AD_CLOSE = (918, 532, "mid")  # the stand-in full-screen ad's close button

# The bridge over map 0's gap (world y -0.48) and a stroke in the sky that bridges nothing.
BRIDGE = [(378.7, 1121.3, "mid"), (701.3, 1121.3, "mid")]
SKY = [(450.4, 332.6, "mid"), (629.6, 332.6, "mid")]


def tap(t, p):
    return [(t, "down", p), (t + 0.05, "up", p)]


def stroke(t, points, seconds=1.0, moves=40, hold=0.3):
    (x0, y0, anchor), (x1, y1, _) = points
    events = [(t, "down", points[0])]
    for i in range(1, moves + 1):
        f = i / moves
        events.append((t + seconds * f, "move", (x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, anchor)))
    events.append((t + seconds + hold, "up", points[1]))
    return events


def record(money=0, cars=(0,), car=0, gases=(0,), gas=0, level=1):
    """A saved record: the shipped defaults with some money and unlocked items."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(root, "assets", "Data", "UserData.json"), encoding="utf-8") as f:
        d = json.load(f)
    d.update({"currentLevel": level, "currentMoney": money, "currentCar": car, "currentGas": gas})
    for i, c in enumerate(d["carList"]):
        c["isLock"] = i not in cars
    for i, g in enumerate(d["gasList"]):
        g["isLock"] = i not in gases
    return d


SHOP_RECORD = record(money=650, cars=(0, 2, 5, 9), car=2, gases=(0, 1, 3), gas=1, level=12)

# name: (seconds after the game scene started, replayed events, record or None, screen)
SHOTS = {
    "intro": (2.0, [], None, (360, 640)),
    "game": (INTRO + 0.5, [], None, (360, 640)),
    "game-tall": (INTRO + 0.5, [], None, (288, 640)),
    "win": (12.6, stroke(INTRO + 0.5, BRIDGE), None, (360, 640)),
    "win-claimed": (14.35, stroke(INTRO + 0.5, BRIDGE) + tap(13.0, BTN_CLAIM), None, (360, 640)),
    "fail": (10.5, stroke(INTRO + 0.5, SKY), None, (360, 640)),
    "shop-cars": (INTRO + 1.2, tap(INTRO + 0.5, BTN_SHOP), SHOP_RECORD, (360, 640)),
    "shop-addons": (INTRO + 1.8, tap(INTRO + 0.5, BTN_SHOP) + tap(INTRO + 1.2, TAB_GAS), SHOP_RECORD,
                    (360, 640)),
    "shop-tall": (INTRO + 1.2, tap(INTRO + 0.5, BTN_SHOP), SHOP_RECORD, (288, 640)),
    "settings": (INTRO + 1.0, tap(INTRO + 0.5, BTN_SET), None, (360, 640)),
}


def scaled(events, screen):
    """Reference pixels to the shot's screen (the UI and the world both keep the screen's width), after a line
    that holds them until the game scene is on."""
    w, h = screen
    k = w / 1080.0
    out = [{"scene": "GameScene"}]
    for t, kind, (x, y, anchor) in events:
        sy = y * k if anchor == "top" else h / 2 + (y - 960) * k
        out.append({"t": round(t, 4), "type": kind, "x": round(x * k, 1), "y": round(sy, 1)})
    return out


def write_replay(path, events, screen):
    """The events, scaled to `screen`, as the JSON Lines replay the game's --input reads."""
    with open(path, "w", encoding="utf-8") as f:
        for e in scaled(events, screen):
            f.write(json.dumps(e) + "\n")


def shoot(binary, name, out_dir):
    seconds, events, rec, screen = SHOTS[name]
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        os.makedirs(data)
        if rec is not None:
            with open(os.path.join(data, "UserData.json"), "w", encoding="utf-8") as f:
                json.dump(rec, f, separators=(",", ":"))
        args = [binary, "--headless", "--seconds", str(LOADING + seconds), "--screen", "%dx%d" % screen,
                "--data-dir", data, "--screenshot", os.path.join(out_dir, name + ".png")]
        if events:
            replay = os.path.join(tmp, "input.jsonl")
            write_replay(replay, events, screen)
            args += ["--input", replay]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        result = subprocess.run(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode != 0:
            sys.stderr.write(result.stdout)
            raise SystemExit("%s: the game exited with %d" % (name, result.returncode))
    print("wrote", os.path.join(out_dir, name + ".png"))


def window_session(binary, out_png):
    """Plays a won level with a claim in the real window (SDL's X11 driver, under Xvfb when there is no display)
    and checks the verdict in the log and the record. The intro's steps wait whole frames, so a slow window
    stretches it: the player here starts drawing well after it."""
    start = 9.0
    # A window keeps the app-open ad of the first start until its close button is tapped (a headless run
    # closes it by itself); a tap there without an ad lands on the level and draws nothing.
    events = tap(start - 1.5, AD_CLOSE) + stroke(start, BRIDGE) + tap(start + 8.5, BTN_CLAIM)
    with tempfile.TemporaryDirectory() as tmp:
        data, log, replay = os.path.join(tmp, "data"), os.path.join(tmp, "log.txt"), os.path.join(tmp, "in.jsonl")
        write_replay(replay, events, (540, 960))
        args = [binary, "--seconds", str(2 * LOADING + start + 12), "--data-dir", data, "--log", log, "--input", replay,
                "--screenshot", out_png]
        if not os.environ.get("DISPLAY"):
            args = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + args
        env = dict(os.environ, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        subprocess.run(args, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        with open(log, encoding="utf-8") as f:
            text = f.read()
        with open(os.path.join(data, "UserData.json"), encoding="utf-8") as f:
            rec = json.load(f)
    ok = "EndPanel.Show: level 1 won" in text and rec["currentLevel"] == 2 and rec["currentMoney"] > 0
    print("window session:", "won, claimed, level 2" if ok else "FAILED", "-", out_png)
    if not ok:
        sys.stderr.write(text)
        raise SystemExit(1)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    ap = argparse.ArgumentParser()
    ap.add_argument("--binary", default=os.path.join(root, "build", "app", "penroad"))
    ap.add_argument("--out", default=os.path.join(root, "docs", "gallery"))
    ap.add_argument("--only", action="append", choices=sorted(SHOTS))
    ap.add_argument("--window", metavar="PNG", help="instead: play a won level in the real window, keep its last frame")
    a = ap.parse_args()
    if a.window:
        window_session(a.binary, a.window)
        return
    os.makedirs(a.out, exist_ok=True)
    for name in a.only or SHOTS:
        shoot(a.binary, name, a.out)


if __name__ == "__main__":
    main()
