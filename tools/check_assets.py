#!/usr/bin/env python3
"""Checks the resource store under assets/.

- every SVG parses as XML, has a viewBox "0 0 W H" (the native size) and matching width/height, and keeps to
  the subset the game's rasteriser draws (no text, <use>, clip paths, masks, filters, images, patterns, CSS;
  gradients in user space, every url(#id) defined);
- every WAV is 16-bit PCM mono 44.1 kHz, shorter than 2 s, peaks below full scale and starts and ends at silence;
- every sound the game plays exists under Music/;
- Data/UserData.json has the record's keys in their exact order, 16 cars and 7 add-ons, entry 0 unlocked, and
  picture paths that resolve to pictures in the store;
- docs/art.md names every picture and sound;
- the committed pictures and sounds are what tools/make_sprites.py and tools/make_sounds.py write.

Exit status 0 when all is well, 1 when a problem was found (each one is printed). Python 3 stdlib only.
"""

import argparse
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"
ALLOWED_SVG = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon", "defs", "linearGradient", "radialGradient", "stop", "title", "desc"}
GAME_SOUNDS = ["ButtonUI", "StartRacer", "Explosion", "collectCoin", "Button", "balloonPop", "WinSound1", "Coin"]
RECORD_KEYS = ["currentLevel", "currentMoney", "currentCar", "currentGas", "isVibOn", "isSoundOn", "carList", "gasList"]
CAR_KEYS = ["isLock", "prefabName", "spriteLockPath", "spritePath"]
GAS_KEYS = ["isLock", "prefabName", "spritePath"]
CAR_COUNT = 16
GAS_COUNT = 7
MAX_SECONDS = 2.0
MAX_PEAK = 32767 * 0.95
EDGE_SILENCE = 64  # first and last sample at most this far from zero
# Picture folders written by their own package's tool rather than tools/make_sprites.py (relative to sprites/).
OWN_TOOL_DIRS = ("crosspromotion" + os.sep,)
WAV_TOLERANCE = 2  # regenerated samples may differ by rounding on another machine


def res_path(root, fn):
    """Resource path: relative to assets/, no extension."""
    rel = os.path.relpath(fn, os.path.join(root, "assets")).replace(os.sep, "/")
    return os.path.splitext(rel)[0]


def walk(root, ext):
    out = []
    base = os.path.join(root, "assets")
    for d, _, files in os.walk(base):
        for f in files:
            if f.endswith(ext):
                out.append(os.path.join(d, f))
    return sorted(out)


def num(s):
    m = re.fullmatch(r"\s*([0-9]*\.?[0-9]+)(px)?\s*", s or "")
    return float(m.group(1)) if m else None


def check_svg(fn):
    problems = []
    try:
        tree = ET.parse(fn)
    except ET.ParseError as e:
        return [f"{fn}: not well-formed XML: {e}"]
    root = tree.getroot()
    if root.tag != SVG_NS + "svg":
        return [f"{fn}: root element is {root.tag}, not an SVG <svg>"]
    vb = root.get("viewBox")
    parts = vb.replace(",", " ").split() if vb else []
    if len(parts) != 4:
        problems.append(f"{fn}: no viewBox of four numbers")
    else:
        try:
            x, y, w, h = (float(p) for p in parts)
        except ValueError:
            problems.append(f"{fn}: viewBox {vb!r} is not numeric")
        else:
            if x != 0 or y != 0 or w <= 0 or h <= 0:
                problems.append(f"{fn}: viewBox {vb!r} must be '0 0 W H' with W, H > 0")
            for attr, want in (("width", w), ("height", h)):
                got = root.get(attr)
                if got is not None and num(got) != want:
                    problems.append(f"{fn}: {attr}={got!r} differs from the viewBox size {want:g}")
    ids = set()
    refs = []
    for el in root.iter():
        if not isinstance(el.tag, str):
            continue
        tag = el.tag[len(SVG_NS) :] if el.tag.startswith(SVG_NS) else el.tag
        if tag not in ALLOWED_SVG:
            problems.append(f"{fn}: element <{tag}> is outside the drawable subset")
        if tag in ("linearGradient", "radialGradient") and el.get("gradientUnits") != "userSpaceOnUse":
            problems.append(f"{fn}: gradient {el.get('id')!r} must use gradientUnits=\"userSpaceOnUse\"")
        if el.get("id"):
            ids.add(el.get("id"))
        for k, v in el.attrib.items():
            if k.endswith("href"):
                problems.append(f"{fn}: external or internal reference {k}={v!r} is not drawable")
            for m in re.finditer(r"url\(#([^)]+)\)", v):
                refs.append(m.group(1))
    for r in refs:
        if r not in ids:
            problems.append(f"{fn}: url(#{r}) refers to nothing")
    return problems


def read_wav(fn):
    with wave.open(fn, "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype(), w.getnframes())
        frames = w.readframes(w.getnframes())
    return params, frames


def check_wav(fn):
    try:
        (ch, width, rate, comp, n), frames = read_wav(fn)
    except (wave.Error, EOFError, OSError) as e:
        return [f"{fn}: not a readable PCM WAV: {e}"]
    problems = []
    if ch != 1:
        problems.append(f"{fn}: {ch} channels, want mono")
    if width != 2:
        problems.append(f"{fn}: {8 * width}-bit samples, want 16-bit")
    if rate != 44100:
        problems.append(f"{fn}: {rate} Hz, want 44100")
    if comp != "NONE":
        problems.append(f"{fn}: compressed ({comp}), want PCM")
    if n == 0:
        problems.append(f"{fn}: no samples")
    elif rate > 0 and n / rate >= MAX_SECONDS:
        problems.append(f"{fn}: {n / rate:.2f} s long, want under {MAX_SECONDS:g} s")
    if problems or n == 0:
        return problems
    s = struct.unpack(f"<{n}h", frames[: 2 * n])
    peak = max(abs(x) for x in s)
    if peak > MAX_PEAK:
        problems.append(f"{fn}: peak {peak} reaches full scale")
    if abs(s[0]) > EDGE_SILENCE or abs(s[-1]) > EDGE_SILENCE:
        problems.append(f"{fn}: starts or ends away from silence ({s[0]}, {s[-1]}): it would click")
    return problems


class Obj(list):
    """A JSON object read as its (key, value) pairs in file order."""


def ordered_pairs(pairs):
    keys = [k for k, _ in pairs]
    dup = {k for k in keys if keys.count(k) > 1}
    if dup:
        raise ValueError(f"duplicate keys {sorted(dup)}")
    return Obj(pairs)


def check_record(root):
    fn = os.path.join(root, "assets", "Data", "UserData.json")
    try:
        with open(fn, encoding="utf-8") as f:
            raw = json.load(f, object_pairs_hook=ordered_pairs)
    except (OSError, ValueError) as e:
        return [f"{fn}: cannot be read as JSON: {e}"]
    problems = []
    if not isinstance(raw, Obj):
        return [f"{fn}: top level is not an object"]
    keys = [k for k, _ in raw]
    if keys != RECORD_KEYS:
        problems.append(f"{fn}: keys {keys} differ from {RECORD_KEYS}")
    rec = {k: v for k, v in raw}
    for k in ("currentLevel", "currentMoney", "currentCar", "currentGas"):
        if not isinstance(rec.get(k), int) or isinstance(rec.get(k), bool):
            problems.append(f"{fn}: {k} is not a whole number")
    for k in ("isVibOn", "isSoundOn"):
        if not isinstance(rec.get(k), bool):
            problems.append(f"{fn}: {k} is not true/false")
    if isinstance(rec.get("currentLevel"), int) and rec["currentLevel"] < 1:
        problems.append(f"{fn}: currentLevel below 1")

    def check_list(name, want_keys, count, prefab):
        lst = rec.get(name)
        if not isinstance(lst, list) or isinstance(lst, Obj):
            problems.append(f"{fn}: {name} is not a list")
            return
        if len(lst) != count:
            problems.append(f"{fn}: {name} has {len(lst)} entries, want {count}")
        for i, entry in enumerate(lst):
            where = f"{fn}: {name}[{i}]"
            if not isinstance(entry, Obj):
                problems.append(f"{where} is not an object")
                continue
            ek = [k for k, _ in entry]
            if ek != want_keys:
                problems.append(f"{where} keys {ek} differ from {want_keys}")
            e = {k: v for k, v in entry}
            if e.get("isLock") is not (i != 0):
                problems.append(f"{where}.isLock should be {'false' if i == 0 else 'true'}")
            if e.get("prefabName") != prefab(i):
                problems.append(f"{where}.prefabName {e.get('prefabName')!r}, want {prefab(i)!r}")
            for pk in ("spriteLockPath", "spritePath"):
                if pk in want_keys:
                    p = e.get(pk)
                    if not isinstance(p, str) or not os.path.isfile(os.path.join(root, "assets", p + ".svg")):
                        problems.append(f"{where}.{pk} {p!r} names no picture in the store")

    check_list("carList", CAR_KEYS, CAR_COUNT, lambda i: f"models/cars/Car{i}")
    check_list("gasList", GAS_KEYS, GAS_COUNT, lambda i: f"models/cargas/{i}")
    for k, lst in (("currentCar", "carList"), ("currentGas", "gasList")):
        v, items = rec.get(k), rec.get(lst)
        if isinstance(v, int) and isinstance(items, list) and not 0 <= v < len(items):
            problems.append(f"{fn}: {k} {v} is outside {lst}")
    return problems


def check_sounds_present(root):
    problems = []
    for name in GAME_SOUNDS:
        if not os.path.isfile(os.path.join(root, "assets", "Music", name + ".wav")):
            problems.append(f"assets/Music/{name}.wav: the game plays this sound but it is missing")
    return problems


def check_docs(root, resources):
    fn = os.path.join(root, "docs", "art.md")
    try:
        with open(fn, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        return [f"{fn}: cannot be read: {e}"]
    listed = set(re.findall(r"`([A-Za-z0-9_/]+)`", text))
    problems = [f"{fn}: does not list {r}" for r in resources if r not in listed]
    have = set(resources)
    for r in sorted(listed):
        if r.startswith(("sprites/", "Music/")) and not r.endswith("/") and r not in have:
            problems.append(f"{fn}: lists {r}, which is not in the store")
    return problems


def generate(root, script, out):
    """Runs tools/<script> --out OUT: the files it wrote (relative to OUT) and None, or None and the problem."""
    r = subprocess.run([sys.executable, os.path.join(root, "tools", script), "--out", out], capture_output=True, text=True)
    if r.returncode != 0:
        return None, f"tools/{script} failed: {r.stderr.strip()[-400:]}"
    made = set()
    for d, _, files in os.walk(out):
        for f in files:
            made.add(os.path.relpath(os.path.join(d, f), out))
    return made, None


def check_regenerated(root):
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for script, sub, ext in (("make_sprites.py", "sprites", ".svg"), ("make_sounds.py", "Music", ".wav")):
            out = os.path.join(tmp, sub)
            made, failure = generate(root, script, out)
            if failure:
                problems.append(failure)
                continue
            committed = {os.path.relpath(p, os.path.join(root, "assets", sub)) for p in walk(root, ext) if p.startswith(os.path.join(root, "assets", sub) + os.sep)}
            committed = {rel for rel in committed if not rel.startswith(OWN_TOOL_DIRS)}
            for rel in sorted(made - committed):
                problems.append(f"assets/{sub}/{rel}: written by tools/{script} but not committed")
            for rel in sorted(committed - made):
                problems.append(f"assets/{sub}/{rel}: committed but no longer written by tools/{script}")
            for rel in sorted(made & committed):
                a = os.path.join(out, rel)
                b = os.path.join(root, "assets", sub, rel)
                if ext == ".svg":
                    with open(a, "rb") as fa, open(b, "rb") as fb:
                        if fa.read() != fb.read():
                            problems.append(f"assets/{sub}/{rel}: differs from what tools/{script} writes; run it again")
                else:
                    try:
                        pa, da = read_wav(a)
                        pb, db = read_wav(b)
                    except (wave.Error, EOFError, OSError) as e:
                        problems.append(f"assets/{sub}/{rel}: cannot compare: {e}")
                        continue
                    same = pa == pb and len(da) == len(db)
                    if same and pa[1] == 2:
                        n = len(da) // 2
                        sa = struct.unpack(f"<{n}h", da)
                        sb = struct.unpack(f"<{n}h", db)
                        same = all(abs(x - y) <= WAV_TOLERANCE for x, y in zip(sa, sb))
                    if not same:
                        problems.append(f"assets/{sub}/{rel}: differs from what tools/{script} writes; run it again")
    return problems


def check_crosspromotion_regenerated(root):
    """Everything tools/make_crosspromotion.py writes is committed as written, and it owns its picture folder."""
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        made, failure = generate(root, "make_crosspromotion.py", tmp)
        if failure:
            return [failure]
        for rel in sorted(made):
            committed = os.path.join(root, "assets", rel)
            if not os.path.isfile(committed):
                problems.append(f"assets/{rel}: written by tools/make_crosspromotion.py but not committed")
                continue
            with open(os.path.join(tmp, rel), "rb") as fa, open(committed, "rb") as fb:
                if fa.read() != fb.read():
                    problems.append(f"assets/{rel}: differs from what tools/make_crosspromotion.py writes; run it again")
        own = os.path.join(root, "assets", "sprites", "crosspromotion")
        for p in walk(root, ".svg"):
            rel = os.path.relpath(p, os.path.join(root, "assets"))
            if p.startswith(own + os.sep) and rel not in made:
                problems.append(f"assets/{rel}: committed but no longer written by tools/make_crosspromotion.py")
    return problems


def run(root, regen=True, docs=True):
    problems = []
    svgs = walk(root, ".svg")
    wavs = walk(root, ".wav")
    for f in svgs:
        problems += check_svg(f)
    for f in wavs:
        problems += check_wav(f)
    problems += check_sounds_present(root)
    problems += check_record(root)
    if not os.path.isfile(os.path.join(root, "assets", "LICENSE.md")):
        problems.append("assets/LICENSE.md: missing")
    if docs:
        problems += check_docs(root, [res_path(root, f) for f in svgs + wavs])
    if regen:
        problems += check_regenerated(root)
        problems += check_crosspromotion_regenerated(root)
    return problems, len(svgs), len(wavs)


def self_test(root):
    """Copies the store into a temp folder, breaks one thing at a time and expects each to be reported."""
    import shutil

    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        base = os.path.join(tmp, "repo")
        shutil.copytree(os.path.join(root, "assets"), os.path.join(base, "assets"))
        shutil.copytree(os.path.join(root, "docs"), os.path.join(base, "docs"))
        probs, _, _ = run(base, regen=False)
        if probs:
            failures.append(f"the unbroken copy already has problems: {probs[:3]}")

        def write(rel, data, mode="w"):
            p = os.path.join(base, rel)
            os.makedirs(os.path.dirname(p), exist_ok=True)
            with open(p, mode) as f:
                f.write(data)

        def wav(rel, ch=1, width=2, rate=44100, samples=(0, 100, -100, 0)):
            p = os.path.join(base, rel)
            with wave.open(p, "wb") as w:
                w.setnchannels(ch)
                w.setsampwidth(width)
                w.setframerate(rate)
                if width == 2:
                    w.writeframes(b"".join(struct.pack("<h", s) for s in samples for _ in range(ch)))
                else:
                    w.writeframes(bytes(len(samples) * ch * width))

        rec_fn = os.path.join(base, "assets", "Data", "UserData.json")
        with open(rec_fn, encoding="utf-8") as f:
            rec_text = f.read()
        cases = [
            ("broken XML", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><g></svg>"), "not well-formed"),
            ("no viewBox", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>"), "no viewBox"),
            ("size mismatch", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='4' viewBox='0 0 4 4'/>"), "differs from the viewBox"),
            ("text element", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><text>A</text></svg>"), "<text>"),
            ("bbox gradient", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><defs><radialGradient id='g'/></defs><circle r='2' fill='url(#g)'/></svg>"), "userSpaceOnUse"),
            ("dangling url", lambda: write("assets/sprites/x/Bad.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'><circle r='2' fill='url(#nope)'/></svg>"), "refers to nothing"),
            ("stereo wav", lambda: wav("assets/Music/Bad.wav", ch=2), "channels"),
            ("8-bit wav", lambda: wav("assets/Music/Bad.wav", width=1), "8-bit"),
            ("22 kHz wav", lambda: wav("assets/Music/Bad.wav", rate=22050), "22050 Hz"),
            ("long wav", lambda: wav("assets/Music/Bad.wav", samples=[0] * 88200), "long"),
            ("clipping wav", lambda: wav("assets/Music/Bad.wav", samples=(0, 32767, 0)), "full scale"),
            ("clicking wav", lambda: wav("assets/Music/Bad.wav", samples=(9000, 100, 0)), "click"),
            ("missing sound", lambda: os.remove(os.path.join(base, "assets", "Music", "Coin.wav")), "Coin.wav"),
            ("key order", lambda: write("assets/Data/UserData.json", rec_text.replace('"currentMoney": 0,\n  "currentCar": 0,', '"currentCar": 0,\n  "currentMoney": 0,')), "keys"),
            ("entry key order", lambda: write("assets/Data/UserData.json", rec_text.replace('{"isLock": false, "prefabName": "models/cars/Car0"', '{"prefabName": "models/cars/Car0", "isLock": false', 1)), "carList[0] keys"),
            ("locked first car", lambda: write("assets/Data/UserData.json", rec_text.replace('"isLock": false', '"isLock": true', 1)), "isLock should be false"),
            ("bad picture path", lambda: write("assets/Data/UserData.json", rec_text.replace("sprites/cars/Car3_Lock", "sprites/cars/Nope")), "names no picture"),
            ("duplicate key", lambda: write("assets/Data/UserData.json", rec_text.replace('"currentLevel": 1,', '"currentLevel": 1,\n  "currentLevel": 2,')), "duplicate"),
            ("undocumented", lambda: write("assets/sprites/x/Extra.svg", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'/>"), "does not list sprites/x/Extra"),
            ("stale docs", lambda: os.remove(os.path.join(base, "assets", "sprites", "fx", "Star.svg")), "lists sprites/fx/Star"),
        ]
        for label, breaker, expect in cases:
            shutil.rmtree(os.path.join(base, "assets"))
            shutil.copytree(os.path.join(root, "assets"), os.path.join(base, "assets"))
            breaker()
            probs, _, _ = run(base, regen=False)
            if not any(expect in p for p in probs):
                failures.append(f"{label}: expected a problem mentioning {expect!r}, got {probs[:3]}")
    for f in failures:
        print("check_assets self-test: FAIL " + f)
    print(f"check_assets self-test: {len(cases) - len(failures)} of {len(cases)} broken stores caught")
    return 1 if failures else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")), help="repository root")
    ap.add_argument("--no-regen", action="store_true", help="skip re-running the generators")
    ap.add_argument("--self-test", action="store_true", help="check that the checks catch broken files")
    args = ap.parse_args()
    if args.self_test:
        return self_test(args.root)
    problems, n_svg, n_wav = run(args.root, regen=not args.no_regen)
    for p in problems:
        print("check_assets: " + p)
    state = "ok" if not problems else f"{len(problems)} problem(s)"
    print(f"check_assets: {state}; {n_svg} pictures, {n_wav} sounds, default record checked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
