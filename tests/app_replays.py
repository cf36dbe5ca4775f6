#!/usr/bin/env python3
"""Plays the built game from outside, headless, with replayed touches, and checks what it leaves in its files:
the saved record, the log, the --platform-trace file and the screenshot. Prints one PASS/FAIL line per check
and ends with "N passed, N failed"; exits 1 when a check fails.

    python3 tests/app_replays.py [--binary build/app/penroad]
"""
import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURES = os.path.join(ROOT, "tests", "fixtures")
# The A/B test the stand-in's GameAnalytics reports, and the variant ids that pick each ad backend.
AB_TEST_ID = "KQRV7_ZPLH3mwYbnJdsx8k4T"


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"PASS {name}")
        else:
            self.failed += 1
            print(f"FAIL {name}" + (f": {detail}" if detail else ""))
        sys.stdout.flush()


def run_game(binary, work, replay, seconds, extra=()):
    """Runs one headless game in `work`; returns the paths of what it writes and the exit status."""
    os.makedirs(work, exist_ok=True)
    paths = {
        "data": os.path.join(work, "data"),
        "log": os.path.join(work, "log.txt"),
        "trace": os.path.join(work, "trace.jsonl"),
        "screenshot": os.path.join(work, "last.png"),
    }
    args = [binary, "--headless", "--seconds", str(seconds), "--data-dir", paths["data"], "--log",
            paths["log"], "--platform-trace", paths["trace"], "--screenshot", paths["screenshot"],
            "--input", os.path.join(FIXTURES, replay)] + list(extra)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, timeout=300)
    paths["status"] = result.returncode
    paths["stderr"] = result.stderr.decode("utf-8", "replace")[-2000:]
    return paths


def read_text(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except OSError:
        return None


def read_record(paths):
    text = read_text(os.path.join(paths["data"], "UserData.json"))
    if text is None:
        return None
    try:
        return json.loads(text)
    except ValueError:
        return None


def won_reward(log):
    """The reward the win panel offered, from its log line; None when the level was not won."""
    m = re.search(r"EndPanel\.Show: level 1 won, coins \d+, reward (\d+)", log or "")
    return int(m.group(1)) if m else None


def trace_calls(path):
    calls = []
    for line in (read_text(path) or "").splitlines():
        try:
            calls.append(json.loads(line))
        except ValueError:
            calls.append({"unreadable": line})
    return calls


def png_colours(path):
    """The number of distinct colours of an 8-bit RGB or RGBA PNG (no interlace); raises ValueError if the
    file is not one."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no IHDR")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    raw = zlib.decompress(idat)
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of the wrong size")
    colours = set()
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                nearest = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[i] = (row[i] + nearest) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown row filter {kind}")
        for x in range(0, stride, channels):
            colours.add(bytes(row[x:x + 3]))
        previous = row
    return len(colours)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "penroad"))
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print(f"FAIL no executable at {args.binary} (build it with scripts/run or cmake --build)")
        print("0 passed, 1 failed")
        return 1
    c = Checks()
    with tempfile.TemporaryDirectory(prefix="penroad-replays-") as work:
        # A stroke that bridges the gap wins level 1; Claim pays the reward once and saves level 2.
        claim = run_game(args.binary, os.path.join(work, "claim"), "app_map0_bridge_claim.jsonl", 25)
        c.check("claim run exits 0", claim["status"] == 0, claim["stderr"])
        log = read_text(claim["log"]) or ""
        reward = won_reward(log)
        c.check("the bridge stroke wins level 1 (log)", reward is not None and "FailPanel.Show" not in log)
        record = read_record(claim)
        c.check("after Claim UserData.json says level 2",
                record is not None and record.get("currentLevel") == 2, f"record {record}")
        c.check("Claim pays the reward once into UserData.json",
                record is not None and reward is not None and record.get("currentMoney") == reward,
                f"reward {reward}, record money {record and record.get('currentMoney')}")
        try:
            colours = png_colours(claim["screenshot"])
            c.check(f"the screenshot is not blank ({colours} colours)", colours >= 16)
        except (OSError, ValueError) as e:
            c.check("the screenshot is not blank", False, str(e))

        # The five-times button after the same win: the rewarded ad of the backend the A/B variant picks,
        # then five times the reward.
        backends = [
            ("ctrl", "Admob", "RewardedAd.", "com.corvanta.admob.overseasadsbridge"),
            ("1", "Vexa", "com.corvanta.admob.overseasadsbridge", "RewardedAd."),
        ]
        for variant, name, own, other in backends:
            run_dir = os.path.join(work, "five-" + name)
            os.makedirs(run_dir, exist_ok=True)
            config = os.path.join(run_dir, "platform.json")
            with open(config, "w", encoding="utf-8") as f:
                json.dump({"gameAnalytics": {"abTestingId": AB_TEST_ID, "abTestingVariantId": variant}}, f)
            five = run_game(args.binary, run_dir, "app_map0_bridge_five_times.jsonl", 25,
                            ["--platform", config])
            c.check(f"variant {variant}: run exits 0", five["status"] == 0, five["stderr"])
            calls = [str(e.get("call", "")) for e in trace_calls(five["trace"])]
            c.check(f"variant {variant}: the trace shows the {name} backend's rewarded ad",
                    any(call.startswith(own) for call in calls) and
                    not any(call.startswith(other) for call in calls),
                    f"{sum(call.startswith(own) for call in calls)} calls of {own}*, "
                    f"{sum(call.startswith(other) for call in calls)} of {other}*")
            offered = won_reward(read_text(five["log"]))
            paid = read_record(five)
            c.check(f"variant {variant}: five times pays 5 x the reward ({offered}) into UserData.json",
                    paid is not None and offered is not None and paid.get("currentMoney") == 5 * offered and
                    paid.get("currentLevel") == 2,
                    f"record money {paid and paid.get('currentMoney')}, level {paid and paid.get('currentLevel')}")
    print(f"{c.passed} passed, {c.failed} failed")
    return 0 if c.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
