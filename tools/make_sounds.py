#!/usr/bin/env python3
"""Synthesises the game's one-shot sounds as WAV files under assets/Music/ (or --out DIR).

16-bit PCM, mono, 44.1 kHz, each well under 2 s. Every sound starts from silence, ends on a fade
to silence (no clicks) and peaks below full scale. Python 3 standard library only; the noise comes
from a seeded generator, so every run writes the same files.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

SR = 44100
TAU = 2 * math.pi


def seconds(n):
    return int(round(n * SR))


class Voice:
    """Phase-accumulating oscillator, so pitch glides stay smooth."""

    def __init__(self):
        self.phase = 0.0

    def step(self, freq):
        self.phase += TAU * freq / SR
        if self.phase > TAU:
            self.phase -= TAU
        return self.phase


def additive(phase, freq, kind, max_h=60):
    """Band-limited square ('sq'), saw ('saw') or triangle ('tri'): no partial above 16 kHz."""
    out = 0.0
    h = 1
    while h <= max_h and h * freq < 16000:
        if kind == "saw":
            out += math.sin(h * phase) / h
        elif kind == "sq" and h % 2 == 1:
            out += math.sin(h * phase) / h
        elif kind == "tri" and h % 2 == 1:
            out += (1 if (h // 2) % 2 == 0 else -1) * math.sin(h * phase) / (h * h)
        h += 1
    return out


class LowPass:
    def __init__(self, fc):
        self.y = 0.0
        self.set(fc)

    def set(self, fc):
        self.a = 1 - math.exp(-TAU * fc / SR)

    def __call__(self, x):
        self.y += self.a * (x - self.y)
        return self.y


class HighPass:
    def __init__(self, fc):
        self.lp = LowPass(fc)

    def __call__(self, x):
        return x - self.lp(x)


def env(t, attack, decay_tau, hold=0.0):
    """Linear attack from zero, optional hold, then exponential decay."""
    if t < 0:
        return 0.0
    if t < attack:
        return t / attack
    t -= attack
    if t < hold:
        return 1.0
    return math.exp(-(t - hold) / decay_tau)


def finish(samples, peak, fade_out=0.012):
    """Removes DC, fades the tail to silence, scales to the wanted peak (below full scale)."""
    dc = HighPass(20)
    s = [dc(x) for x in samples]
    n = len(s)
    nf = min(n, seconds(fade_out))
    for i in range(nf):
        s[n - nf + i] *= 1 - (i + 1) / nf
    s[0] = 0.0
    m = max(abs(x) for x in s) or 1.0
    return [x * peak / m for x in s]


# ---------------------------------------------------------------- the sounds


def button_ui():
    """Soft UI pop: a short falling sine blip."""
    n = seconds(0.12)
    v = Voice()
    lp = LowPass(5000)
    rng = random.Random(1)
    out = []
    for i in range(n):
        t = i / SR
        f = 650 + 450 * math.exp(-t / 0.025)
        p = v.step(f)
        x = math.sin(p) + 0.18 * math.sin(2 * p)
        x *= env(t, 0.002, 0.03)
        x += 0.15 * lp(rng.uniform(-1, 1)) * env(t, 0.0005, 0.004)
        out.append(x)
    return finish(out, 0.55)


def button_plate():
    """Pressure plate: a click going down, a low thump, a small second click."""
    n = seconds(0.24)
    v = Voice()
    rng = random.Random(2)
    hp = HighPass(1800)
    lp = LowPass(6000)
    out = []
    for i in range(n):
        t = i / SR
        click = hp(lp(rng.uniform(-1, 1)))
        x = 0.8 * click * (env(t, 0.0005, 0.006) + 0.45 * env(t - 0.07, 0.0005, 0.005))
        f = 110 + 120 * math.exp(-t / 0.03)
        x += math.sin(v.step(f)) * env(t, 0.003, 0.06)
        out.append(x)
    return finish(out, 0.6)


def start_racer():
    """A small engine revving up: a saw whose pitch climbs, pulsing like cylinders firing."""
    dur = 0.9
    n = seconds(dur)
    v = Voice()
    pulse = Voice()
    rng = random.Random(3)
    tone_lp = LowPass(1400)
    noise_lp = LowPass(900)
    out = []
    for i in range(n):
        t = i / SR
        # rev: quick climb with a small overshoot, then settle
        rev = 1 - math.exp(-t / 0.12)
        f = 62 + 120 * rev + 18 * math.sin(math.pi * min(t / 0.35, 1)) * math.exp(-t / 0.5)
        p = v.step(f)
        x = additive(p, f, "saw", 40)
        fire = 0.65 + 0.35 * math.sin(pulse.step(f / 2))
        x = tone_lp(x * fire)
        x += 0.35 * noise_lp(rng.uniform(-1, 1)) * fire
        a = min(t / 0.03, 1.0)
        r = min((dur - t) / 0.25, 1.0)
        out.append(x * a * max(r, 0.0))
    return finish(out, 0.6)


def explosion():
    """Noise whose brightness falls away, over a deep boom, with a few crackles."""
    dur = 1.3
    n = seconds(dur)
    rng = random.Random(4)
    lp = LowPass(6000)
    lp2 = LowPass(6000)
    boom = Voice()
    crackle_hp = HighPass(2500)
    crackles = sorted(rng.uniform(0.03, 0.55) for _ in range(14))
    out = []
    ci = 0
    crack_env = 0.0
    for i in range(n):
        t = i / SR
        fc = 250 + 5500 * math.exp(-t / 0.18)
        lp.set(fc)
        lp2.set(fc)
        x = lp2(lp(rng.uniform(-1, 1))) * env(t, 0.003, 0.32)
        f = 34 + 50 * math.exp(-t / 0.12)
        x += 0.7 * math.sin(boom.step(f)) * env(t, 0.004, 0.28)
        if ci < len(crackles) and t >= crackles[ci]:
            crack_env = 1.0
            ci += 1
        crack_env *= 0.9985
        x += 0.35 * crackle_hp(rng.uniform(-1, 1)) * crack_env * math.exp(-t / 0.4)
        out.append(x)
    return finish(out, 0.8, fade_out=0.05)


def note(t, start, freq, v, dur_tau, kind="sq", attack=0.004):
    tt = t - start
    if tt < 0:
        return 0.0
    p = v.step(freq)
    return additive(p, freq, kind, 12) * env(tt, attack, dur_tau)


def collect_coin():
    """The classic two-note coin: B5 then E6."""
    n = seconds(0.38)
    v1, v2 = Voice(), Voice()
    lp = LowPass(7000)
    out = []
    for i in range(n):
        t = i / SR
        a = note(t, 0.0, 987.77, v1, 0.03) * (1 if t < 0.075 else max(0.0, 1 - (t - 0.075) / 0.01))
        b = note(t, 0.07, 1318.51, v2, 0.11)
        out.append(lp(0.8 * a + b))
    return finish(out, 0.5)


def coin_tick():
    """A short bright tink for each coin of the reward flight (many overlap, so it is quiet)."""
    n = seconds(0.2)
    partials = [(2093.0, 1.0, 0.05), (2093.0 * 2.76, 0.35, 0.025), (3136.0, 0.45, 0.04)]
    voices = [Voice() for _ in partials]
    out = []
    for i in range(n):
        t = i / SR
        x = 0.0
        for (f, amp, tau), v in zip(partials, voices):
            x += amp * math.sin(v.step(f)) * env(t, 0.0015, tau)
        out.append(x)
    return finish(out, 0.42)


def balloon_pop():
    """A sharp pop with a rubbery thup and a short sprinkle after it."""
    n = seconds(0.32)
    rng = random.Random(5)
    hp = HighPass(1200)
    thup = Voice()
    sprinkle_hp = HighPass(4000)
    out = []
    for i in range(n):
        t = i / SR
        x = 1.2 * hp(rng.uniform(-1, 1)) * env(t, 0.0004, 0.012)
        f = 60 + 160 * math.exp(-t / 0.02)
        x += 0.8 * math.sin(thup.step(f)) * env(t, 0.001, 0.035)
        sp = sprinkle_hp(rng.uniform(-1, 1)) * (1 if rng.random() < 0.08 else 0.15)
        x += 0.25 * sp * env(t - 0.02, 0.01, 0.08)
        out.append(x)
    return finish(out, 0.7)


def win_sound():
    """Cheerful fanfare: a rising C-major arpeggio, then the chord with a little shimmer."""
    dur = 1.6
    n = seconds(dur)
    arp = [(0.00, 523.25), (0.10, 659.25), (0.20, 783.99), (0.30, 1046.5)]
    chord = [523.25, 659.25, 783.99, 1046.5]
    av = [Voice() for _ in arp]
    cv = [Voice() for _ in chord]
    rng = random.Random(6)
    pings = [(rng.uniform(0.45, 1.2), rng.choice([2093.0, 2637.0, 3136.0])) for _ in range(7)]
    pv = [Voice() for _ in pings]
    lp = LowPass(6500)
    out = []
    for i in range(n):
        t = i / SR
        x = 0.0
        for (st, f), v in zip(arp, av):
            x += 0.55 * note(t, st, f, v, 0.12, "sq")
        if t >= 0.42:
            tt = t - 0.42
            vib = 1 + 0.004 * math.sin(TAU * 5.5 * tt)
            a = min(tt / 0.02, 1.0) * (0.75 if tt < 0.7 else 0.75 * max(0.0, 1 - (tt - 0.7) / 0.45))
            for f, v in zip(chord, cv):
                p = v.step(f * vib)
                x += 0.3 * a * (0.6 * additive(p, f, "tri", 9) + 0.4 * math.sin(p))
        for (st, f), v in zip(pings, pv):
            if t >= st:
                x += 0.18 * math.sin(v.step(f)) * env(t - st, 0.002, 0.05)
        out.append(lp(x))
    return finish(out, 0.7, fade_out=0.03)


# name -> maker; the names are the clip names the game plays ("Music/" + name)
SOUNDS = {
    "ButtonUI": button_ui,
    "StartRacer": start_racer,
    "Explosion": explosion,
    "collectCoin": collect_coin,
    "Button": button_plate,
    "balloonPop": balloon_pop,
    "WinSound1": win_sound,
    "Coin": coin_tick,
}


def write_wav(fn, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(x * 32767))))) for x in samples)
    with wave.open(fn, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "Music"), help="folder to write into")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        s = make()
        write_wav(os.path.join(args.out, name + ".wav"), s)
        print(f"make_sounds: {name}.wav {len(s) / SR:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
