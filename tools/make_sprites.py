#!/usr/bin/env python3
"""Writes every picture of the game as SVG under assets/sprites/ (or --out DIR).

One style for everything: flat fills, thick rounded dark outlines, a soft bright palette.
The output sticks to the SVG subset that small rasterisers (nanosvg, as used by SDL_image)
draw correctly: paths, rects, circles, ellipses, polygons, groups, transforms and
gradients. No text, <use>, clip paths, masks, filters, patterns or CSS.
Python 3 standard library only; the output is byte-for-byte the same on every run.
"""

import argparse
import math
import os
import random
import sys

# ---------------------------------------------------------------- palette

OUT = "#2B2838"  # outline colour
SIL = "#737A93"  # locked-car silhouette
WHITE = "#FFFFFF"
CREAM = "#FFF6E6"
SKY = "#8DD3FB"
SKY_TOP = "#6EC1F2"
SKY_LOW = "#C4EBFF"
GRASS = "#7ED957"
GRASS_DARK = "#52B343"
DIRT = "#C98B58"
DIRT_DARK = "#A86D42"
DIRT_LIGHT = "#DDA774"
ORANGE = "#FF9F43"
ORANGE_DARK = "#F07A2A"
YELLOW = "#FFD23F"
GOLD = "#FFC83D"
GOLD_DARK = "#E59E1E"
RED = "#FF5A5F"
RED_DARK = "#D93B47"
GREEN = "#5DCB5A"
GREEN_DARK = "#3DA540"
BLUE = "#4DA3FF"
BLUE_DARK = "#2F7DDB"
GREY = "#B7BFCC"
GREY_DARK = "#8A93A3"
GLASS = "#C6EEFF"
METAL = "#C9D1DC"
METAL_DARK = "#98A2B3"
WOOD = "#D99A5B"
WOOD_DARK = "#B47640"
SKIN = "#FFD1AE"
TYRE = "#3D3A4B"

# ---------------------------------------------------------------- numbers and colours


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def hex_to_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def rgb_to_hex(rgb):
    return "#" + "".join(f"{max(0, min(255, int(round(v)))):02X}" for v in rgb)


def shade(c, f):
    """f < 0 darkens toward the outline colour, f > 0 lightens toward white."""
    r = hex_to_rgb(c)
    if f < 0:
        t = hex_to_rgb(OUT)
        f = -f
    else:
        t = (255, 255, 255)
    return rgb_to_hex(tuple(a + (b - a) * f for a, b in zip(r, t)))


# ---------------------------------------------------------------- elements


class El:
    """One SVG element. kind 'detail' is left out of silhouettes."""

    def __init__(self, tag, attrs, children=None, kind="shape"):
        self.tag = tag
        self.attrs = attrs
        self.children = children or []
        self.kind = kind

    def render(self, sil=False, indent="  "):
        if sil and self.kind == "detail":
            return ""
        if self.kind == "keep":
            sil = False
        parts = [f"<{self.tag}"]
        for k, v in self.attrs.items():
            if v is None:
                continue
            if sil and k in ("fill", "stroke") and v not in ("none", OUT) and not str(v).startswith("url("):
                v = SIL
            if sil and k in ("fill", "stroke") and str(v).startswith("url("):
                v = SIL
            if isinstance(v, float) or isinstance(v, int):
                v = fmt(v)
            parts.append(f' {k}="{v}"')
        if not self.children:
            return indent + "".join(parts) + "/>\n"
        inner = "".join(c.render(sil, indent + "  ") for c in self.children)
        if not inner:
            return ""
        return indent + "".join(parts) + ">\n" + inner + indent + f"</{self.tag}>\n"


def style(fill=None, stroke=None, sw=None, opacity=None, cap="round", join="round", dash=None, fill_opacity=None):
    a = {}
    a["fill"] = fill if fill is not None else "none"
    if stroke is not None:
        a["stroke"] = stroke
        a["stroke-width"] = sw if sw is not None else 6
        a["stroke-linejoin"] = join
        a["stroke-linecap"] = cap
        if dash:
            a["stroke-dasharray"] = dash
    if opacity is not None:
        a["opacity"] = opacity
    if fill_opacity is not None:
        a["fill-opacity"] = fill_opacity
    return a


def path(d, kind="shape", **kw):
    return El("path", {"d": d, **style(**kw)}, kind=kind)


def circle(cx, cy, r, kind="shape", **kw):
    return El("circle", {"cx": cx, "cy": cy, "r": r, **style(**kw)}, kind=kind)


def ellipse(cx, cy, rx, ry, kind="shape", **kw):
    return El("ellipse", {"cx": cx, "cy": cy, "rx": rx, "ry": ry, **style(**kw)}, kind=kind)


def rect(x, y, w, h, rx=0, kind="shape", **kw):
    a = {"x": x, "y": y, "width": w, "height": h}
    if rx:
        a["rx"] = rx
        a["ry"] = rx
    return El("rect", {**a, **style(**kw)}, kind=kind)


def poly(pts, kind="shape", closed=True, **kw):
    return path(pts_d(pts, closed), kind=kind, **kw)


def group(children, transform=None, kind="shape"):
    a = {}
    if transform:
        a["transform"] = transform
    return El("g", a, children, kind=kind)


def tr(x, y):
    return f"translate({fmt(x)} {fmt(y)})"


def rot(a, cx=0, cy=0):
    # Spelled out as translate-rotate-translate: every rasteriser reads this form.
    return f"translate({fmt(cx)} {fmt(cy)}) rotate({fmt(a)}) translate({fmt(-cx)} {fmt(-cy)})"


def outlined_stroke(d, color, w, o=6, kind="shape", dash=None):
    """A stroked line with a dark outline around it: dark wide stroke under a coloured one."""
    return [path(d, kind=kind, stroke=OUT, sw=w + 2 * o, dash=dash), path(d, kind=kind, stroke=color, sw=w, dash=dash)]


class Svg:
    def __init__(self, w, h):
        self.w = w
        self.h = h
        self.items = []
        self.defs = []

    def add(self, *els):
        for e in els:
            if isinstance(e, (list, tuple)):
                self.add(*e)
            else:
                self.items.append(e)
        return self

    # Gradients are given in user space: some rasterisers misread bounding-box fractions.
    def linear(self, gid, stops, x1, y1, x2, y2):
        self.defs.append(
            El(
                "linearGradient",
                {"id": gid, "gradientUnits": "userSpaceOnUse", "x1": x1, "y1": y1, "x2": x2, "y2": y2},
                [El("stop", {"offset": o, "stop-color": c, "stop-opacity": a}) for o, c, a in stops],
            )
        )
        return f"url(#{gid})"

    def radial(self, gid, stops, cx, cy, r):
        self.defs.append(
            El(
                "radialGradient",
                {"id": gid, "gradientUnits": "userSpaceOnUse", "cx": cx, "cy": cy, "r": r},
                [El("stop", {"offset": o, "stop-color": c, "stop-opacity": a}) for o, c, a in stops],
            )
        )
        return f"url(#{gid})"

    def text(self, sil=False):
        w, h = fmt(self.w), fmt(self.h)
        s = '<?xml version="1.0" encoding="UTF-8"?>\n'
        s += f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
        if self.defs and not sil:
            s += "  <defs>\n" + "".join(d.render(False, "    ") for d in self.defs) + "  </defs>\n"
        s += "".join(e.render(sil) for e in self.items)
        s += "</svg>\n"
        return s


# ---------------------------------------------------------------- geometry


def pts_d(pts, closed=True):
    d = "M" + " L".join(f"{fmt(p[0])} {fmt(p[1])}" for p in pts)
    return d + (" Z" if closed else "")


def rounded_pts(pts, r=8, seg=6):
    """Polygon with rounded corners, flattened to points. pts items are (x, y) or (x, y, radius)."""
    n = len(pts)
    out = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        ri = p1[2] if len(p1) > 2 else r
        l1 = math.dist(p0[:2], p1[:2])
        l2 = math.dist(p1[:2], p2[:2])
        c = min(ri, l1 / 2, l2 / 2) if l1 > 0 and l2 > 0 else 0
        if c <= 0.01:
            out.append((p1[0], p1[1]))
            continue
        a = (p1[0] + (p0[0] - p1[0]) * c / l1, p1[1] + (p0[1] - p1[1]) * c / l1)
        b = (p1[0] + (p2[0] - p1[0]) * c / l2, p1[1] + (p2[1] - p1[1]) * c / l2)
        for k in range(seg + 1):
            t = k / seg
            x = (1 - t) ** 2 * a[0] + 2 * (1 - t) * t * p1[0] + t * t * b[0]
            y = (1 - t) ** 2 * a[1] + 2 * (1 - t) * t * p1[1] + t * t * b[1]
            out.append((x, y))
    return out


def clip_halfplane(pts, a, b, c):
    """Keeps the part of the polygon where a*x + b*y + c >= 0."""
    out = []
    n = len(pts)
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        fp = a * p[0] + b * p[1] + c
        fq = a * q[0] + b * q[1] + c
        if fp >= 0:
            out.append(p)
        if (fp >= 0) != (fq >= 0):
            t = fp / (fp - fq)
            out.append((p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t))
    return out


def area(pts):
    return sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts))) / 2


def clip_convex(subject, clip):
    """Sutherland-Hodgman: subject clipped by a convex polygon."""
    s = 1 if area(clip) > 0 else -1
    out = subject
    for i in range(len(clip)):
        p, q = clip[i - 1], clip[i]
        # inside is to the left (s>0) of p->q
        a = -(q[1] - p[1]) * s
        b = (q[0] - p[0]) * s
        c = -(a * p[0] + b * p[1])
        out = clip_halfplane(out, a, b, c)
        if not out:
            break
    return out


def inset_convex(pts, d):
    """Moves every edge of a convex polygon inward by d."""
    s = 1 if area(pts) > 0 else -1
    lines = []
    n = len(pts)
    for i in range(n):
        p, q = pts[i], pts[(i + 1) % n]
        dx, dy = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(dx, dy)
        nx, ny = -dy / ln * s, dx / ln * s  # inward normal
        lines.append(((p[0] + nx * d, p[1] + ny * d), (dx, dy)))
    out = []
    for i in range(n):
        (p1, d1), (p2, d2) = lines[i - 1], lines[i]
        den = d1[0] * d2[1] - d1[1] * d2[0]
        if abs(den) < 1e-9:
            out.append(p2)
            continue
        t = ((p2[0] - p1[0]) * d2[1] - (p2[1] - p1[1]) * d2[0]) / den
        out.append((p1[0] + d1[0] * t, p1[1] + d1[1] * t))
    return out


def star_pts(cx, cy, ro, ri, n=5, start=-90):
    pts = []
    for k in range(2 * n):
        a = math.radians(start + k * 180 / n)
        r = ro if k % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arc_pts(cx, cy, r, a0, a1, n=16):
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * k / n)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * k / n)))
        for k in range(n + 1)
    ]


def rr(x, y, w, h, r):
    """Corner points of a rounded rectangle, for rounded_pts."""
    return [(x, y, r), (x + w, y, r), (x + w, y + h, r), (x, y + h, r)]


# ---------------------------------------------------------------- cars

CAR_W, CAR_H = 240, 140
GROUND = 136  # wheel bottoms touch this line
NOTCH_GAP = 5  # wheel arch radius = wheel radius + gap


def window_set(cabin, inset, pillars, pillar_w=9):
    """Splits an inset cabin outline into windows at the pillar x positions."""
    w = inset_convex(cabin, inset)
    xs = [-1e9] + list(pillars) + [1e9]
    out = []
    for i in range(len(xs) - 1):
        lo = xs[i] + (pillar_w / 2 if i > 0 else 0)
        hi = xs[i + 1] - (pillar_w / 2 if i < len(xs) - 2 else 0)
        part = clip_halfplane(w, 1, 0, -lo)
        part = clip_halfplane(part, -1, 0, hi)
        if len(part) >= 3:
            out.append(part)
    return out


def body_outline(cdef):
    pts = list(cdef["top"])
    yb = cdef["yb"]
    for cx, R in sorted(cdef["wheels"], key=lambda w: -w[0]):
        cy = GROUND - R
        rn = R + NOTCH_GAP
        dy = yb - cy
        if abs(dy) >= rn:
            continue
        dx = math.sqrt(rn * rn - dy * dy)
        t0 = math.atan2(dy, dx)
        t1 = -math.pi - t0
        n = 14
        for k in range(n + 1):
            t = t0 + (t1 - t0) * k / n
            rad = 3 if k in (0, n) else 0
            pts.append((cx + rn * math.cos(t), cy + rn * math.sin(t), rad))
    return rounded_pts(pts, 8)


def wheel_wells(cdef):
    els = []
    yb = cdef["yb"]
    for cx, R in cdef["wheels"]:
        cy = GROUND - R
        rn = R + NOTCH_GAP + 1
        dy = yb - cy
        if abs(dy) >= rn:
            continue
        dx = math.sqrt(rn * rn - dy * dy)
        t0 = math.degrees(math.atan2(dy, dx))
        arc = arc_pts(cx, cy, rn, t0, -180 - t0, 18)
        els.append(poly(arc, fill=shade(cdef["color"], -0.62)))
    return els


def wheel_els(R, rim, style_no):
    """A wheel centred at (0, 0) whose outer edge (outline included) has radius R."""
    els = [circle(0, 0, R - 3, fill=TYRE, stroke=OUT, sw=6)]
    # tread marks: short dark dashes on the tyre so the spin shows
    rt = R - 3
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x1, y1 = (rt - 2) * math.cos(a), (rt - 2) * math.sin(a)
        x2, y2 = (rt - 7) * math.cos(a), (rt - 7) * math.sin(a)
        els.append(path(f"M{fmt(x1)} {fmt(y1)} L{fmt(x2)} {fmt(y2)}", kind="detail", stroke=shade(TYRE, 0.18), sw=3))
    rr_ = R * 0.56
    els.append(circle(0, 0, rr_, kind="detail", fill=rim, stroke=OUT, sw=4))
    if style_no == 0:  # five bolts
        for k in range(5):
            a = math.radians(k * 72 - 90)
            els.append(circle(rr_ * 0.55 * math.cos(a), rr_ * 0.55 * math.sin(a), max(1.8, R * 0.07), kind="detail", fill=shade(rim, -0.45)))
    elif style_no == 1:  # spokes
        for k in range(5):
            a = math.radians(k * 72 - 90)
            els.append(
                path(
                    f"M0 0 L{fmt(rr_ * 0.85 * math.cos(a))} {fmt(rr_ * 0.85 * math.sin(a))}",
                    kind="detail",
                    stroke=shade(rim, -0.4),
                    sw=max(2.5, R * 0.12),
                )
            )
    elif style_no == 2:  # star rim
        els.append(poly(star_pts(0, 0, rr_ * 0.82, rr_ * 0.38, 5), kind="detail", fill=shade(rim, -0.3)))
    else:  # ring
        els.append(circle(0, 0, rr_ * 0.66, kind="detail", fill="none", stroke=shade(rim, -0.35), sw=max(2.5, R * 0.1)))
        els.append(circle(rr_ * 0.66, 0, max(2, R * 0.09), kind="detail", fill=shade(rim, -0.5)))
    els.append(circle(0, 0, R * 0.17, kind="detail", fill=shade(rim, -0.25), stroke=OUT, sw=3))
    # a small shine so the wheel reads as round
    els.append(path(pts_d(arc_pts(0, 0, rr_ * 0.78, 200, 250, 6), False), kind="detail", stroke=WHITE, sw=2.5, opacity=0.7))
    return els


def headlight(x, y, w=12, h=10):
    return [rect(x - w / 2, y - h / 2, w, h, rx=min(w, h) / 2, kind="detail", fill="#FFF3A8", stroke=OUT, sw=3.5)]


def taillight(x, y, w=8, h=12):
    return [rect(x - w / 2, y - h / 2, w, h, rx=3, kind="detail", fill="#FF6B5B", stroke=OUT, sw=3.5)]


def bumper(x, y, w, h=9):
    return [rect(x, y, w, h, rx=h / 2, kind="detail", fill=METAL, stroke=OUT, sw=3.5)]


def door_line(x, y0, y1, color):
    return [path(f"M{fmt(x)} {fmt(y0)} L{fmt(x)} {fmt(y1)}", kind="detail", stroke=shade(color, -0.35), sw=3)]


def handle(x, y, color):
    return [rect(x - 6, y - 2.5, 12, 5, rx=2.5, kind="detail", fill=shade(color, -0.35))]


def checker_strip(x0, x1, y, h, n_rows=2):
    els = [rect(x0, y, x1 - x0, h, kind="detail", fill=WHITE)]
    s = h / n_rows
    k = 0
    x = x0
    while x < x1 - 0.01:
        for row in range(n_rows):
            if (k + row) % 2 == 0:
                els.append(rect(x, y + row * s, min(s, x1 - x), s, kind="detail", fill=OUT))
        x += s
        k += 1
    els.append(rect(x0, y, x1 - x0, h, kind="detail", fill="none", stroke=OUT, sw=2.5))
    return els


def shine(x0, y0, x1, y1, w=5):
    return [path(f"M{fmt(x0)} {fmt(y0)} L{fmt(x1)} {fmt(y1)}", kind="detail", stroke=WHITE, sw=w, opacity=0.5)]


def flame_decal(x, y, s):
    # a flame pointing to the rear (left)
    pts = [(x, y), (x - 28 * s, y - 10 * s), (x - 16 * s, y - 3 * s), (x - 34 * s, y + 2 * s), (x - 16 * s, y + 6 * s), (x - 26 * s, y + 14 * s), (x, y + 8 * s)]
    return [
        poly(rounded_pts(pts, 3), kind="detail", fill=ORANGE, stroke=OUT, sw=3),
        poly(rounded_pts([(x - 2 * s, y + 2 * s), (x - 16 * s, y + 0 * s), (x - 8 * s, y + 4 * s), (x - 14 * s, y + 8 * s), (x - 2 * s, y + 6 * s)], 2), kind="detail", fill=YELLOW),
    ]


def padlock(cx, cy, s=1.0):
    w, h = 44 * s, 34 * s
    els = []
    els += outlined_stroke(
        f"M{fmt(cx - 13 * s)} {fmt(cy)} L{fmt(cx - 13 * s)} {fmt(cy - 12 * s)} A{fmt(13 * s)} {fmt(13 * s)} 0 0 1 {fmt(cx + 13 * s)} {fmt(cy - 12 * s)} L{fmt(cx + 13 * s)} {fmt(cy)}",
        "#D9DEE8",
        7 * s,
        o=3.5 * s,
    )
    els.append(rect(cx - w / 2, cy - 4 * s, w, h, rx=8 * s, fill=GOLD, stroke=OUT, sw=5 * s))
    els.append(rect(cx - w / 2 + 5 * s, cy - 4 * s + 4 * s, w - 10 * s, 6 * s, rx=3 * s, fill=shade(GOLD, 0.45)))
    els.append(circle(cx, cy + 9 * s, 5 * s, fill=OUT))
    els.append(rect(cx - 2.2 * s, cy + 10 * s, 4.4 * s, 10 * s, rx=2 * s, fill=OUT))
    return els


# Each car: body colour, band (lower body) colour, outline 'top' from the rear bottom corner over the roof to the
# front bottom corner (x, y, corner radius), body bottom yb, wheels (centre x, outer radius), windows, rim colour,
# wheel style, the add-on mount on the roof, and extra pieces drawn behind ('back') or in front ('front').
def car_defs():
    cars = []

    # 0 red hatchback
    c = RED
    cabin = [(24, 64), (56, 30), (140, 26), (172, 63)]
    cars.append(
        dict(
            name="Hatch",
            color=c,
            top=[(12, 118, 6), (12, 76, 10), (24, 64, 10), (56, 30, 14), (140, 26, 14), (172, 62, 10), (220, 70, 14), (228, 84, 8), (228, 118, 6)],
            yb=118,
            wheels=[(64, 24), (180, 24)],
            windows=window_set(cabin, 8, [104]),
            rim=WHITE,
            wstyle=0,
            mount=(98, 27),
            front=headlight(220, 84) + taillight(17, 84) + bumper(196, 110, 36) + bumper(8, 110, 30) + door_line(104, 66, 110, c) + handle(116, 78, c) + shine(120, 70, 160, 72),
        )
    )

    # 1 blue sedan
    c = BLUE
    cabin = [(58, 67), (84, 32), (150, 30), (178, 65)]
    cars.append(
        dict(
            name="Sedan",
            color=c,
            top=[(10, 118, 6), (10, 78, 8), (18, 68, 8), (58, 66, 10), (84, 32, 14), (150, 30, 14), (178, 64, 10), (222, 72, 14), (230, 86, 8), (230, 118, 6)],
            yb=118,
            wheels=[(60, 24), (184, 24)],
            windows=window_set(cabin, 8, [118]),
            rim=GREY,
            wstyle=1,
            mount=(117, 31),
            front=headlight(222, 86) + taillight(15, 84) + bumper(200, 110, 34) + bumper(6, 110, 30) + door_line(118, 68, 110, c) + handle(130, 80, c) + handle(96, 80, c) + shine(186, 74, 214, 78),
        )
    )

    # 2 yellow taxi
    c = YELLOW
    cabin = [(56, 67), (82, 34), (152, 32), (180, 65)]
    cars.append(
        dict(
            name="Taxi",
            color=c,
            top=[(10, 118, 6), (10, 78, 8), (18, 68, 8), (56, 66, 10), (82, 34, 14), (152, 32, 14), (180, 64, 10), (222, 72, 14), (230, 86, 8), (230, 118, 6)],
            yb=118,
            wheels=[(60, 24), (184, 24)],
            windows=window_set(cabin, 8, [118]),
            rim=WHITE,
            wstyle=0,
            mount=(117, 16),
            back=[rect(100, 16, 36, 18, rx=5, fill=ORANGE, stroke=OUT, sw=4)],
            front=checker_strip(94, 152, 86, 12)
            + [rect(106, 21, 24, 8, rx=3, kind="detail", fill="#FFF3A8")]
            + headlight(222, 86)
            + taillight(15, 84)
            + bumper(200, 110, 34)
            + bumper(6, 110, 30)
            + handle(132, 78, c),
        )
    )

    # 3 green jeep
    c = "#6CC551"
    cabin = [(58, 52), (66, 24), (150, 22), (160, 52)]
    cars.append(
        dict(
            name="Jeep",
            color=c,
            band="#4E9A3A",
            top=[(16, 112, 6), (16, 58, 8), (30, 50, 6), (58, 50, 4), (66, 22, 8), (150, 20, 8), (160, 50, 4), (214, 56, 10), (226, 66, 6), (226, 112, 6)],
            yb=112,
            wheels=[(62, 26), (178, 26)],
            windows=window_set(cabin, 7, [108]),
            rim="#FFE08A",
            wstyle=3,
            mount=(108, 21),
            front=[circle(24, 74, 17, fill=TYRE, stroke=OUT, sw=5), circle(24, 74, 8, kind="detail", fill="#FFE08A", stroke=OUT, sw=3)]
            + headlight(220, 68, 10, 12)
            + bumper(204, 102, 30, 10)
            + door_line(108, 54, 100, c)
            + handle(120, 64, c)
            + [rect(172, 60, 34, 6, rx=3, kind="detail", fill=shade(c, -0.3))],
        )
    )

    # 4 orange pickup
    c = ORANGE
    cabin = [(108, 64), (108, 30), (160, 30), (180, 64)]
    cars.append(
        dict(
            name="Pickup",
            color=c,
            top=[(10, 118, 6), (10, 66, 8), (104, 66, 4), (108, 30, 12), (160, 30, 12), (180, 64, 10), (224, 70, 12), (230, 84, 8), (230, 118, 6)],
            yb=118,
            wheels=[(58, 24), (186, 24)],
            windows=[inset_convex(cabin, 8)],
            rim=WHITE,
            wstyle=1,
            mount=(134, 31),
            front=[rect(18, 70, 80, 8, rx=4, kind="detail", fill=shade(c, -0.3))]
            + headlight(222, 84)
            + taillight(15, 82)
            + bumper(202, 110, 32)
            + bumper(6, 110, 28)
            + handle(150, 78, c)
            + door_line(104, 70, 110, c)
            + shine(118, 74, 140, 74),
        )
    )

    # 5 police car
    c = "#F4F6FB"
    cabin = [(56, 67), (82, 34), (152, 32), (180, 65)]
    cars.append(
        dict(
            name="Police",
            color=c,
            band="#3D6DF2",
            band_y=90,
            top=[(10, 118, 6), (10, 78, 8), (18, 68, 8), (56, 66, 10), (82, 34, 14), (152, 32, 14), (180, 64, 10), (222, 72, 14), (230, 86, 8), (230, 118, 6)],
            yb=118,
            wheels=[(60, 24), (184, 24)],
            windows=window_set(cabin, 8, [118]),
            rim=GREY,
            wstyle=2,
            mount=(117, 18),
            back=[rect(98, 20, 40, 14, rx=5, fill=METAL, stroke=OUT, sw=4)],
            front=[rect(101, 22, 16, 9, rx=3, kind="detail", fill=RED), rect(119, 22, 16, 9, rx=3, kind="detail", fill="#3D6DF2")]
            + [poly(star_pts(142, 80, 9, 4), kind="detail", fill=GOLD, stroke=OUT, sw=2.5)]
            + headlight(222, 84)
            + taillight(15, 82)
            + bumper(200, 110, 34)
            + bumper(6, 110, 30)
            + door_line(118, 68, 88, c),
        )
    )

    # 6 pink beetle
    c = "#FF8FB8"
    cars.append(
        dict(
            name="Beetle",
            color=c,
            top=[(16, 118, 8), (14, 88, 16), (40, 50, 30), (92, 26, 32), (150, 28, 30), (198, 56, 26), (224, 82, 14), (226, 118, 8)],
            yb=118,
            wheels=[(64, 24), (180, 24)],
            windows=[
                rounded_pts([(62, 62), (82, 42), (112, 36), (112, 62)], 10),
                rounded_pts([(122, 36), (150, 40), (174, 62), (122, 62)], 10),
            ],
            rim=WHITE,
            wstyle=2,
            mount=(116, 27),
            front=headlight(218, 82, 12, 12)
            + taillight(20, 86, 8, 10)
            + bumper(196, 110, 32)
            + bumper(10, 110, 28)
            + door_line(117, 66, 108, c)
            + handle(130, 76, c)
            + [circle(94, 92, 5, kind="detail", fill=WHITE, opacity=0.9), circle(150, 96, 4, kind="detail", fill=WHITE, opacity=0.9), circle(118, 100, 3, kind="detail", fill=WHITE, opacity=0.9)],
        )
    )

    # 7 purple sports car
    c = "#9B7BFF"
    cabin = [(70, 73), (104, 44), (150, 42), (182, 69)]
    cars.append(
        dict(
            name="Sport",
            color=c,
            top=[(8, 120, 6), (8, 84, 8), (16, 76, 6), (70, 72, 10), (104, 42, 16), (150, 40, 14), (184, 68, 10), (226, 78, 12), (234, 92, 6), (234, 120, 6)],
            yb=120,
            wheels=[(56, 22), (190, 22)],
            windows=window_set(cabin, 7, [132]),
            rim="#FFE08A",
            wstyle=2,
            mount=(127, 41),
            back=[path("M24 76 L20 60 M40 76 L38 60", stroke=OUT, sw=6)],
            front=[rect(8, 54, 42, 9, rx=4, fill=shade(c, -0.3), stroke=OUT, sw=4)]
            + headlight(226, 88, 12, 8)
            + taillight(13, 90, 8, 10)
            + [path("M96 96 L170 96", kind="detail", stroke=WHITE, sw=5, opacity=0.8)]
            + bumper(206, 112, 30, 8),
        )
    )

    # 8 teal van
    c = "#3CC9B8"
    cars.append(
        dict(
            name="Van",
            color=c,
            top=[(12, 118, 6), (12, 34, 14), (24, 20, 14), (162, 20, 14), (204, 58, 12), (226, 66, 12), (230, 80, 8), (230, 118, 6)],
            yb=118,
            wheels=[(62, 24), (186, 24)],
            windows=[
                rounded_pts(rr(28, 32, 46, 30, 6), 6),
                rounded_pts(rr(84, 32, 46, 30, 6), 6),
                inset_convex([(140, 62), (140, 24), (164, 24), (204, 62)], 7),
            ],
            rim=WHITE,
            wstyle=0,
            mount=(92, 21),
            front=[rect(14, 74, 214, 8, kind="detail", fill=WHITE, opacity=0.85)]
            + headlight(222, 80)
            + taillight(17, 90)
            + bumper(202, 110, 32)
            + bumper(8, 110, 28)
            + door_line(136, 66, 110, c)
            + handle(148, 92, c),
        )
    )

    # 9 fire truck
    c = "#E8473E"
    cars.append(
        dict(
            name="FireTruck",
            color=c,
            band="#B8322C",
            top=[(8, 118, 6), (8, 52, 8), (150, 52, 6), (154, 26, 10), (198, 26, 10), (216, 54, 8), (232, 62, 8), (232, 118, 6)],
            yb=118,
            wheels=[(56, 23), (192, 23)],
            windows=[inset_convex([(154, 60), (154, 26), (198, 26), (216, 60)], 8)],
            rim=WHITE,
            wstyle=1,
            mount=(176, 27),
            back=[],
            front=[
                path("M12 44 L146 44", stroke=OUT, sw=16),
                path("M12 44 L146 44", stroke=METAL, sw=6),
            ]
            + [path(f"M{x} 38 L{x} 50", kind="detail", stroke=OUT, sw=3) for x in range(22, 146, 16)]
            + [rect(20, 62, 40, 26, rx=5, kind="detail", fill=shade(c, 0.25), stroke=OUT, sw=3), rect(66, 62, 40, 26, rx=5, kind="detail", fill=shade(c, 0.25), stroke=OUT, sw=3)]
            + [rect(112, 64, 30, 8, rx=4, kind="detail", fill=WHITE, opacity=0.85)]
            + [rect(164, 16, 22, 10, rx=4, fill="#3D6DF2", stroke=OUT, sw=3.5)]
            + headlight(226, 80)
            + taillight(13, 72)
            + bumper(204, 110, 32),
        )
    )

    # 10 ice-cream van
    c = "#FFF4E0"
    cars.append(
        dict(
            name="IceCream",
            color=c,
            band="#FF8FB8",
            band_y=96,
            top=[(12, 118, 6), (12, 50, 12), (22, 40, 10), (166, 40, 10), (200, 64, 12), (226, 70, 12), (230, 84, 8), (230, 118, 6)],
            yb=118,
            wheels=[(62, 24), (186, 24)],
            windows=[rounded_pts(rr(40, 56, 70, 26, 6), 6), inset_convex([(146, 68), (146, 44), (166, 44), (198, 68)], 7)],
            rim="#FF8FB8",
            wstyle=2,
            mount=(150, 41),
            back=[
                poly(rounded_pts([(76, 44), (60, 18), (92, 18)], 3), fill="#F2B36A", stroke=OUT, sw=4),
            ],
            front=[circle(76, 16, 13, fill="#FF8FB8", stroke=OUT, sw=4), circle(71, 11, 3.5, kind="detail", fill=WHITE, opacity=0.8)]
            + [path("M68 24 L80 38 M84 24 L72 38", kind="detail", stroke=shade("#F2B36A", -0.35), sw=2)]
            + [path(f"M{x} 50 L{x + 10} 50", kind="detail", stroke="#FF8FB8", sw=8, cap="butt") for x in range(40, 110, 20)]
            + [path("M36 50 L114 50", kind="detail", stroke=OUT, sw=2.5)]
            + headlight(222, 82)
            + taillight(17, 86)
            + bumper(202, 110, 32)
            + bumper(8, 110, 28)
            + handle(158, 86, c),
        )
    )

    # 11 mint race car
    c = "#3DDC97"
    cars.append(
        dict(
            name="Racer",
            color=c,
            top=[(6, 120, 6), (6, 82, 6), (36, 80, 4), (60, 84, 6), (92, 82, 8), (104, 66, 8), (128, 64, 8), (140, 82, 8), (226, 92, 16), (234, 104, 6), (234, 120, 6)],
            yb=120,
            wheels=[(54, 24), (192, 22)],
            windows=[],
            rim=WHITE,
            wstyle=3,
            mount=(116, 43),
            back=[path("M18 80 L18 62", stroke=OUT, sw=7), circle(116, 58, 15, fill=RED, stroke=OUT, sw=4)],
            front=[rect(4, 52, 36, 11, rx=4, fill=shade(c, -0.35), stroke=OUT, sw=4)]
            + [path("M108 58 L126 58", kind="detail", stroke=GLASS, sw=6), path("M110 50 L118 48", kind="detail", stroke=WHITE, sw=3, opacity=0.7)]
            + [path("M142 90 L222 100", kind="detail", stroke=WHITE, sw=6)]
            + [circle(112, 101, 12, kind="detail", fill=WHITE, stroke=OUT, sw=3), path("M109 96 L113 93 L113 109", kind="detail", stroke=OUT, sw=3.5)]
            + headlight(228, 104, 8, 8)
            + taillight(10, 92, 6, 10),
        )
    )

    # 12 monster truck
    c = "#5BC0EB"
    cars.append(
        dict(
            name="Monster",
            color=c,
            top=[(16, 86, 6), (16, 52, 8), (54, 50, 6), (66, 22, 10), (146, 20, 10), (160, 48, 6), (214, 54, 10), (226, 66, 6), (226, 86, 6)],
            yb=86,
            wheels=[(60, 34), (180, 34)],
            windows=window_set([(58, 49), (68, 24), (144, 22), (156, 49)], 7, [106]),
            rim=ORANGE,
            wstyle=2,
            mount=(106, 21),
            back=[rect(40, 84, 160, 12, rx=5, fill=OUT), path("M60 90 L94 80 M180 90 L146 80", stroke=METAL_DARK, sw=6)],
            front=flame_decal(210, 64, 1.0)
            + flame_decal(96, 66, 0.8)
            + headlight(220, 64, 10, 10)
            + taillight(21, 66, 8, 10)
            + handle(120, 58, c),
        )
    )

    # 13 coral minibus
    c = "#FF8C61"
    cars.append(
        dict(
            name="Bus",
            color=c,
            band="#FFF1D6",
            band_y=88,
            top=[(10, 118, 6), (10, 40, 18), (30, 22, 16), (196, 22, 16), (226, 50, 14), (230, 70, 8), (230, 118, 6)],
            yb=118,
            wheels=[(58, 24), (188, 24)],
            windows=[rounded_pts(rr(x, 34, 32, 30, 6), 6) for x in (22, 62, 102, 142)] + [inset_convex([(182, 66), (182, 28), (200, 28), (226, 56), (226, 66)], 6)],
            rim=WHITE,
            wstyle=0,
            mount=(110, 23),
            front=[path("M14 88 L228 88", kind="detail", stroke=shade(c, -0.3), sw=3)] + headlight(224, 78) + taillight(15, 78) + bumper(204, 110, 30) + bumper(6, 110, 28),
        )
    )

    # 14 tractor
    c = "#4FBF5A"
    cars.append(
        dict(
            name="Tractor",
            color=c,
            top=[(10, 106, 6), (10, 38, 6), (18, 10, 8), (98, 10, 8), (104, 40, 6), (108, 62, 4), (200, 62, 10), (216, 72, 8), (216, 106, 6)],
            yb=106,
            wheels=[(58, 36), (188, 20)],
            windows=[inset_convex([(20, 52), (24, 14), (92, 14), (98, 52)], 8)],
            rim=YELLOW,
            wstyle=1,
            mount=(58, 11),
            back=[rect(148, 28, 10, 36, rx=3, fill=METAL_DARK, stroke=OUT, sw=4)],
            front=[rect(144, 22, 18, 8, rx=3, fill=OUT)]
            + [path(f"M{x} 70 L{x} 96", kind="detail", stroke=shade(c, -0.35), sw=3) for x in (190, 198, 206)]
            + headlight(212, 68, 8, 10)
            + [rect(118, 70, 50, 8, rx=4, kind="detail", fill=YELLOW, opacity=0.9)],
        )
    )

    # 15 golden supercar
    c = GOLD
    cabin = [(72, 71), (104, 40), (152, 38), (184, 67)]
    cars.append(
        dict(
            name="Golden",
            color=c,
            band=GOLD_DARK,
            top=[(8, 120, 6), (8, 82, 8), (18, 74, 6), (72, 70, 10), (104, 38, 16), (152, 36, 14), (186, 66, 10), (226, 76, 12), (234, 90, 6), (234, 120, 6)],
            yb=120,
            wheels=[(56, 22), (190, 22)],
            windows=window_set(cabin, 7, [132]),
            rim=WHITE,
            wstyle=2,
            mount=(128, 37),
            front=[poly(star_pts(x, y, 6, 2.4, 4), kind="detail", fill=WHITE) for x, y in ((40, 92), (160, 82), (112, 100))]
            + headlight(226, 86, 12, 8)
            + taillight(13, 88, 8, 10)
            + shine(120, 78, 176, 80)
            + bumper(206, 112, 30, 8),
        )
    )
    return cars


def car_svg(cdef, with_wheels, sil=False):
    s = Svg(CAR_W, CAR_H)
    body = body_outline(cdef)
    c = cdef["color"]
    band_color = cdef.get("band", shade(c, -0.22))
    band_y = cdef.get("band_y", cdef["yb"] - 22)
    s.add(cdef.get("back", []))
    s.add(wheel_wells(cdef))
    s.add(poly(body, fill=c))
    band = clip_halfplane(body, 0, 1, -band_y)
    if len(band) >= 3:
        s.add(poly(band, kind="detail", fill=band_color))
    for w in cdef["windows"]:
        s.add(poly(rounded_pts(w, 5) if len(w) <= 5 else w, kind="detail", fill=GLASS, stroke=OUT, sw=4))
        # glare: a slanted light stripe clipped into the window
        xs = [p[0] for p in w]
        ys = [p[1] for p in w]
        x0, y0, y1 = min(xs), min(ys), max(ys)
        wmid = x0 + (max(xs) - x0) * 0.3
        stripe = [(wmid, y0 - 2), (wmid + 10, y0 - 2), (wmid - 4, y1 + 2), (wmid - 14, y1 + 2)]
        g = clip_convex(stripe, inset_convex(w, 2.5)) if area(w) != 0 else []
        if len(g) >= 3:
            s.add(poly(g, kind="detail", fill=WHITE, opacity=0.65))
    s.add(cdef.get("front", []))
    s.add(poly(body, fill="none", stroke=OUT, sw=6))
    if with_wheels:
        for cx, R in cdef["wheels"]:
            s.add(group(wheel_els(R, cdef["rim"], cdef["wstyle"]), tr(cx, GROUND - R)))
    if sil:
        xs = [p[0] for p in body]
        ys = [p[1] for p in body]
        s.add(group(padlock((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2 + 4, 1.15), kind="keep"))
    return s


def wheel_svg(cdef, R):
    s = Svg(2 * R, 2 * R)
    s.add(group(wheel_els(R, cdef["rim"], cdef["wstyle"]), tr(R, R)))
    return s


# ---------------------------------------------------------------- add-ons (mounted on the car roof)

GAS = 160  # add-on pictures are GAS x GAS; the mount point (roof contact) is the bottom centre (80, 156)
GAS_NAMES = ["None", "Crown", "Flag", "Rocket", "PartyHat", "TopHat", "Balloon"]


def gas_els(i):
    els = []
    if i == 0:  # no add-on: an empty slot icon
        els += [circle(80, 80, 50, fill="#EEF2F8", stroke=OUT, sw=6)]
        els += [circle(80, 80, 34, fill="none", stroke=GREY, sw=10)]
        els += [path("M56 104 L104 56", stroke=GREY, sw=10)]
    elif i == 1:  # crown
        pts = [(30, 146, 6), (22, 70, 4), (54, 100, 4), (80, 52, 4), (106, 100, 4), (138, 70, 4), (130, 146, 6)]
        els += [poly(rounded_pts(pts, 6), fill=GOLD, stroke=OUT, sw=6)]
        els += [rect(30, 122, 100, 24, rx=6, fill=GOLD_DARK, stroke=OUT, sw=5)]
        els += [circle(22, 66, 9, fill=RED, stroke=OUT, sw=4), circle(80, 48, 10, fill="#4DA3FF", stroke=OUT, sw=4), circle(138, 66, 9, fill=RED, stroke=OUT, sw=4)]
        els += [circle(56, 134, 6, fill="#3DDC97", stroke=OUT, sw=3), circle(80, 134, 6, fill=RED, stroke=OUT, sw=3), circle(104, 134, 6, fill="#3DDC97", stroke=OUT, sw=3)]
        els += [path("M40 112 L48 82", stroke=WHITE, sw=5, opacity=0.6)]
    elif i == 2:  # pennant flag on a pole
        els += [poly(rounded_pts([(58, 22), (146, 48), (58, 84)], 6), fill=ORANGE, stroke=OUT, sw=6)]
        els += [poly(rounded_pts([(58, 56), (146, 48), (58, 84)], 4), fill=ORANGE_DARK)]
        els += [poly(rounded_pts([(58, 22), (146, 48), (58, 84)], 6), fill="none", stroke=OUT, sw=6)]
        els += [poly(star_pts(86, 50, 13, 5.5), fill=YELLOW, stroke=OUT, sw=3)]
        els += outlined_stroke("M52 20 L52 146", METAL, 8, o=4)
        els += [circle(52, 18, 8, fill=GOLD, stroke=OUT, sw=4)]
        els += [rect(34, 142, 36, 14, rx=6, fill=METAL_DARK, stroke=OUT, sw=5)]
    elif i == 3:  # rocket: nose forward (right), flame at the back (left)
        els += [rect(60, 126, 40, 24, rx=5, fill=METAL_DARK, stroke=OUT, sw=5)]
        flame = [(34, 92), (6, 80), (18, 98), (0, 106), (18, 112), (6, 130), (34, 118)]
        els += [poly(rounded_pts(flame, 4), fill=ORANGE, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(34, 98), (16, 100), (24, 105), (16, 110), (34, 112)], 3), fill=YELLOW)]
        body = [(30, 86, 8), (112, 86, 10), (154, 105, 6), (112, 124, 10), (30, 124, 8)]
        els += [poly(rounded_pts(body, 8), fill=WHITE, stroke=OUT, sw=6)]
        els += [poly(rounded_pts([(124, 91), (154, 105), (124, 119)], 5), fill=RED, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(44, 86), (30, 64), (62, 86)], 4), fill=RED, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(44, 124), (30, 146), (62, 124)], 4), fill=RED, stroke=OUT, sw=5)]
        els += [circle(92, 105, 10, fill=GLASS, stroke=OUT, sw=4), path("M40 96 L100 96", stroke=shade(GREY, 0.3), sw=4)]
    elif i == 4:  # party hat
        cone = [(80, 30, 4), (126, 146, 10), (34, 146, 10)]
        els += [poly(rounded_pts(cone, 8), fill="#9B7BFF", stroke=OUT, sw=6)]
        for k, col in ((0, YELLOW), (1, "#FF8FB8"), (2, YELLOW)):
            y0 = 62 + k * 30
            a = clip_halfplane(clip_halfplane(rounded_pts(cone, 8), 0, 1, -y0), 0, -1, y0 + 14)
            if len(a) >= 3:
                els += [poly(a, fill=col)]
        els += [poly(rounded_pts(cone, 8), fill="none", stroke=OUT, sw=6)]
        els += [circle(80, 26, 14, fill=RED, stroke=OUT, sw=5), circle(75, 21, 4, fill=WHITE, opacity=0.7)]
        els += [rect(28, 138, 104, 16, rx=8, fill=WHITE, stroke=OUT, sw=5)]
    elif i == 5:  # top hat
        els += [rect(46, 44, 68, 96, rx=8, fill="#3E3A55", stroke=OUT, sw=6)]
        els += [rect(46, 108, 68, 18, fill=RED, stroke=OUT, sw=5)]
        els += [ellipse(80, 44, 34, 8, fill=shade("#3E3A55", 0.15), stroke=OUT, sw=5)]
        els += [ellipse(80, 142, 60, 12, fill="#3E3A55", stroke=OUT, sw=6)]
        els += [path("M58 56 L58 98", stroke=WHITE, sw=5, opacity=0.35)]
        els += [rect(92, 110, 12, 14, rx=2, fill=GOLD, stroke=OUT, sw=3)]
    elif i == 6:  # balloon on a string
        els += [path("M80 152 C70 134 92 122 80 104 C72 94 84 90 80 84", stroke=OUT, sw=3)]
        els += [ellipse(80, 50, 36, 42, fill=RED, stroke=OUT, sw=6)]
        els += [poly(rounded_pts([(80, 90), (72, 100), (88, 100)], 2), fill=RED_DARK, stroke=OUT, sw=4)]
        els += [path("M60 32 C64 22 72 18 78 18", stroke=WHITE, sw=7, opacity=0.75)]
        els += [rect(68, 148, 24, 10, rx=5, fill=METAL_DARK, stroke=OUT, sw=4)]
    return els


def make_gas():
    for i in range(len(GAS_NAMES)):
        put(f"cargas/Gas{i}", Svg(GAS, GAS).add(gas_els(i)))


# ---------------------------------------------------------------- level props

rng = random.Random(20240517)


def grass_top(x0, x1, y, depth=26, period=32):
    """A grass band whose lower edge is scalloped; it spans x0..x1 (tileable when the span is whole periods)."""
    pts = [(x0, y), (x1, y)]
    x = x1
    while x > x0 + 0.01:
        xa = x - period
        for k in range(1, 9):
            t = k / 8
            xx = x - period * t
            pts.append((xx, y + depth - 6 + 6 * math.sin(math.pi * t)))
        x = xa
    return pts


def pebbles(x0, y0, x1, y1, n, seed):
    r = random.Random(seed)
    els = []
    for _ in range(n):
        px = r.uniform(x0, x1)
        py = r.uniform(y0, y1)
        rx = r.uniform(5, 10)
        els.append(ellipse(px, py, rx, rx * 0.65, fill=DIRT_DARK))
        els.append(ellipse(px - rx * 0.25, py - rx * 0.2, rx * 0.35, rx * 0.2, fill=DIRT_LIGHT))
    return els


def tuft(x, y, s=1.0):
    d = f"M{fmt(x - 8 * s)} {fmt(y)} L{fmt(x - 4 * s)} {fmt(y - 12 * s)} L{fmt(x)} {fmt(y - 2 * s)} L{fmt(x + 5 * s)} {fmt(y - 15 * s)} L{fmt(x + 8 * s)} {fmt(y)}"
    return [path(d, fill=GRASS, stroke=OUT, sw=4), path(f"M{fmt(x - 9 * s)} {fmt(y)} L{fmt(x + 9 * s)} {fmt(y)}", stroke=GRASS, sw=5, cap="butt")]


def make_ground():
    # seamless horizontal tile: outline only on the top edge
    s = Svg(256, 128)
    s.add(rect(-4, 14, 264, 118, fill=DIRT))
    s.add(pebbles(16, 52, 240, 118, 7, 1))
    s.add(poly(grass_top(-32, 288, 14, 30), fill=GRASS))
    s.add(rect(-4, 14, 264, 8, fill=shade(GRASS, 0.25)))
    s.add(path("M-8 14 L264 14", stroke=OUT, sw=6))
    s.add([tuft(48, 13), tuft(170, 13, 0.8)])
    put("props/GroundTile", s)

    # one block of ground with its whole outline
    s = Svg(256, 256)
    body = rounded_pts(rr(4, 18, 248, 234, 26), 26)
    s.add(poly(body, fill=DIRT))
    s.add(pebbles(26, 70, 230, 230, 11, 2))
    gt = clip_convex(grass_top(-32, 288, 18, 34), body)
    s.add(poly(gt, fill=GRASS))
    s.add(poly(clip_halfplane(body, 0, -1, 28), fill=shade(GRASS, 0.25)))
    s.add(poly(body, stroke=OUT, sw=6))
    s.add([tuft(60, 17), tuft(190, 17, 0.8)])
    put("props/Ground", s)

    # plain dirt, seamless both ways (fill under ground tiles)
    s = Svg(256, 256)
    s.add(rect(0, 0, 256, 256, fill=DIRT))
    s.add(pebbles(20, 20, 236, 236, 12, 3))
    put("props/Dirt", s)


def make_blocks():
    # brick wall block
    s = Svg(128, 128)
    s.add(rect(3, 3, 122, 122, rx=12, fill="#F3D2B3"))
    rows = 4
    h = 122 / rows
    for r_ in range(rows):
        y = 3 + r_ * h
        off = 0 if r_ % 2 == 0 else -30
        x = 3 + off
        while x < 125:
            x0, x1 = max(x + 3, 6), min(x + 60 - 3, 122)
            if x1 - x0 > 8:
                col = "#E8845A" if (r_ + int(x)) % 3 else "#DE7651"
                s.add(rect(x0, y + 3, x1 - x0, h - 6, rx=5, fill=col))
                s.add(rect(x0 + 4, y + 6, max(1, x1 - x0 - 8), 4, rx=2, fill=WHITE, opacity=0.3))
            x += 60
    s.add(rect(3, 3, 122, 122, rx=12, stroke=OUT, sw=6))
    put("props/Brick", s)

    # stone block
    s = Svg(128, 128)
    s.add(rect(3, 3, 122, 122, rx=16, fill="#AEB8C6", stroke=OUT, sw=6))
    s.add(rect(3, 80, 122, 45, rx=16, fill="#97A2B2"))
    s.add(rect(3, 3, 122, 122, rx=16, stroke=OUT, sw=6))
    s.add(path("M30 30 L46 44 L40 62 M86 24 L96 40 M80 84 L98 96 L94 110", stroke=shade("#AEB8C6", -0.4), sw=4))
    s.add(rect(14, 12, 60, 8, rx=4, fill=WHITE, opacity=0.45))
    put("props/Stone", s)

    # wooden crate
    s = Svg(128, 128)
    s.add(rect(3, 3, 122, 122, rx=10, fill=WOOD, stroke=OUT, sw=6))
    s.add(rect(20, 20, 88, 88, fill=shade(WOOD, 0.15), stroke=OUT, sw=4))
    s.add(path("M24 104 L104 24", stroke=OUT, sw=18), path("M24 104 L104 24", stroke=WOOD, sw=10))
    for y in (46, 76):
        s.add(path(f"M22 {y} L40 {y}", stroke=WOOD_DARK, sw=3))
    for x, y in ((12, 12), (116, 12), (12, 116), (116, 116)):
        s.add(circle(x, y, 3.5, fill=OUT))
    put("props/Crate", s)

    # wooden ramp rising to the right
    s = Svg(256, 128)
    tri = [(6, 124, 6), (250, 124, 8), (250, 8, 10)]
    t = rounded_pts(tri, 8)
    s.add(poly(t, fill=WOOD))
    for k, d in enumerate((18, 36)):
        inner = inset_convex([(6, 124), (250, 124), (250, 8)], d)
        s.add(path(pts_d([inner[2], inner[0]], False), stroke=WOOD_DARK, sw=4))
    for x in (120, 180, 230):
        y_top = 124 - (x - 6) * (116 / 244)
        s.add(path(f"M{x} {fmt(y_top + 8)} L{x} 120", stroke=WOOD_DARK, sw=5))
    s.add(path(pts_d([(14, 118), (244, 8)], False), stroke=WHITE, sw=4, opacity=0.35))
    s.add(poly(t, stroke=OUT, sw=6))
    put("props/Ramp", s)

    # wooden plank (beam or bridge piece)
    s = Svg(256, 40)
    s.add(rect(3, 3, 250, 34, rx=10, fill=WOOD, stroke=OUT, sw=6))
    s.add(path("M20 16 L110 16 M140 24 L236 24", stroke=WOOD_DARK, sw=3))
    s.add(circle(16, 20, 3.5, fill=OUT), circle(240, 20, 3.5, fill=OUT))
    put("props/Plank", s)


def make_hazards():
    # spikes, seamless horizontally
    s = Svg(256, 64)
    for k in range(4):
        x = k * 64
        tri = rounded_pts([(x + 4, 52, 3), (x + 32, 6, 3), (x + 60, 52, 3)], 3)
        s.add(poly(tri, fill=METAL))
        s.add(poly([(x + 32, 10), (x + 58, 50), (x + 32, 50)], fill=METAL_DARK))
        s.add(poly(tri, stroke=OUT, sw=5))
        s.add(path(f"M{x + 22} 36 L{x + 30} 18", stroke=WHITE, sw=3.5, opacity=0.8))
    s.add(rect(-6, 48, 268, 14, rx=4, fill="#6E7791", stroke=OUT, sw=5))
    put("props/Spikes", s)

    def liquid(name, base, top, deep, dots):
        s = Svg(256, 96)
        wave = [(-4, 96), (-4, 16)]
        for k in range(65):
            x = k * 4
            wave.append((x, 16 + 6 * math.sin(2 * math.pi * x / 64)))
        wave += [(260, 16), (260, 96)]
        s.add(poly(wave, fill=base))
        inner = [(-4, 96)] + [(x, y + 18) for x, y in wave[1:-1]] + [(260, 96)]
        s.add(poly(inner, fill=deep))
        shine_pts = [(x, y + 6) for x, y in wave[2:-2]]
        s.add(path(pts_d(shine_pts, False), stroke=top, sw=5, dash="26 38"))
        s.add(path(pts_d(wave[1:-1], False), stroke=OUT, sw=6))
        r = random.Random(name)
        for _ in range(dots):
            x = r.uniform(16, 240)
            y = r.uniform(48, 84)
            rad = r.uniform(4, 8)
            s.add(circle(x, y, rad, fill=top, stroke=shade(base, -0.3), sw=2.5))
        put(f"props/{name}", s)

    liquid("Lava", "#FF6A2A", "#FFC247", "#E4471F", 5)
    liquid("Water", "#4FB8F0", "#BDEBFF", "#3A93D6", 4)

    # saw blade
    s = Svg(128, 128)
    n = 18
    pts = []
    for k in range(n):
        a0 = 2 * math.pi * k / n
        a1 = 2 * math.pi * (k + 0.62) / n
        pts.append((64 + 50 * math.cos(a0), 64 + 50 * math.sin(a0), 1))
        pts.append((64 + 61 * math.cos(a1), 64 + 61 * math.sin(a1), 2))
    s.add(poly(rounded_pts(pts, 2, 2), fill=METAL, stroke=OUT, sw=5))
    s.add(circle(64, 64, 42, fill=shade(METAL, 0.35), stroke=OUT, sw=4))
    s.add(path(pts_d(arc_pts(64, 64, 32, 200, 290, 10), False), stroke=WHITE, sw=6, opacity=0.8))
    s.add(path(pts_d(arc_pts(64, 64, 32, 20, 110, 10), False), stroke=METAL_DARK, sw=6))
    for k in range(3):
        a = math.radians(k * 120 + 30)
        s.add(circle(64 + 22 * math.cos(a), 64 + 22 * math.sin(a), 6, fill=METAL_DARK, stroke=OUT, sw=3))
    s.add(circle(64, 64, 12, fill=RED, stroke=OUT, sw=4))
    s.add(circle(64, 64, 4, fill=OUT))
    put("props/Saw", s)

    # cannon stand; the barrel's pivot sits at (64, 40)
    s = Svg(128, 96)
    s.add(poly(rounded_pts([(24, 78), (44, 36), (84, 36), (104, 78)], 6), fill="#8A6A4E", stroke=OUT, sw=6))
    s.add(rect(6, 72, 116, 20, rx=8, fill="#6E5440", stroke=OUT, sw=6))
    s.add(circle(64, 40, 18, fill=METAL_DARK, stroke=OUT, sw=5))
    s.add(circle(64, 40, 6, fill=OUT))
    s.add(path("M18 80 L58 80", stroke=WHITE, sw=4, opacity=0.3))
    put("props/CannonBase", s)

    # cannon barrel pointing up (the firing direction); its pivot sits at (32, 100)
    s = Svg(64, 128)
    s.add(poly(rounded_pts([(12, 112), (16, 20), (48, 20), (52, 112)], 10), fill="#55607A", stroke=OUT, sw=6))
    s.add(rect(6, 8, 52, 18, rx=7, fill="#6E7A96", stroke=OUT, sw=5))
    s.add(rect(12, 56, 40, 10, rx=4, fill=GOLD, stroke=OUT, sw=4))
    s.add(circle(32, 100, 20, fill="#55607A", stroke=OUT, sw=6))
    s.add(circle(32, 100, 7, fill=GOLD, stroke=OUT, sw=3))
    s.add(path("M22 30 L21 50 M21 72 L21 86", stroke=WHITE, sw=4, opacity=0.35))
    put("props/CannonBarrel", s)

    # muzzle flash, pointing up
    s = Svg(96, 96)
    r = random.Random(7)
    pts = []
    for k in range(14):
        a = -90 + (k - 7) * (200 / 14)
        ro = 44 if k % 2 == 0 else 22
        if abs(a + 90) < 20 and k % 2 == 0:
            ro = 46
        pts.append((48 + ro * math.cos(math.radians(a)), 88 + (ro * 1.7) * math.sin(math.radians(a)) * 0.55))
    pts.append((70, 92))
    pts.append((26, 92))
    s.add(poly(rounded_pts(pts, 3), fill=ORANGE, stroke=OUT, sw=4))
    s.add(ellipse(48, 70, 16, 22, fill=YELLOW))
    s.add(ellipse(48, 78, 8, 12, fill=WHITE))
    put("props/CannonFire", s)

    # cannon ball
    s = Svg(48, 48)
    s.add(circle(24, 24, 20, fill="#4A4E63", stroke=OUT, sw=5))
    s.add(path(pts_d(arc_pts(24, 24, 12, 200, 260, 6), False), stroke=WHITE, sw=4, opacity=0.7))
    s.add(circle(32, 32, 3, fill=shade("#4A4E63", -0.4)))
    put("props/CannonBall", s)


def person_els(pose, shirt="#4DA3FF"):
    """A bystander standing in a 128 x 128 box, feet on y = 124, centred on x = 64."""
    els = []
    pants = "#3E5C9A"
    arm_up = pose in ("wave", "fall")
    # legs and shoes
    els += [rect(50, 92, 12, 28, rx=5, fill=pants, stroke=OUT, sw=4), rect(66, 92, 12, 28, rx=5, fill=pants, stroke=OUT, sw=4)]
    els += [ellipse(54, 121, 10, 5, fill=OUT), ellipse(74, 121, 10, 5, fill=OUT)]
    # arms (behind the hands, over the shirt)
    if pose == "fall":
        left = "M48 64 L34 40"
        right = "M80 64 L94 40"
        hands = [(33, 37), (95, 37)]
    elif pose == "wave":
        left = "M48 64 L40 92"
        right = "M80 64 L96 40"
        hands = [(39, 95), (97, 37)]
    else:
        left = "M48 64 L40 92"
        right = "M80 64 L88 92"
        hands = [(39, 95), (89, 95)]
    els += [rect(44, 58, 40, 40, rx=14, fill=shirt, stroke=OUT, sw=5)]
    els += [rect(44, 84, 40, 14, rx=6, fill=shade(shirt, -0.2))]
    els += [rect(44, 58, 40, 40, rx=14, stroke=OUT, sw=5)]
    for d in (left, right):
        els += outlined_stroke(d, shirt, 9, o=3)
    for hx, hy in hands:
        els += [circle(hx, hy, 6, fill=SKIN, stroke=OUT, sw=3.5)]
    # head
    els += [circle(64, 38, 21, fill=SKIN, stroke=OUT, sw=5)]
    els += [path("M44 36 C44 14 84 14 84 34 C76 26 62 24 52 30 Z", fill="#7A4B2A", stroke=OUT, sw=4)]
    els += [circle(52, 44, 3.5, fill="#FF9E9E", opacity=0.7), circle(76, 44, 3.5, fill="#FF9E9E", opacity=0.7)]
    if pose == "fallen":
        els += [path("M53 34 L59 40 M59 34 L53 40 M69 34 L75 40 M75 34 L69 40", stroke=OUT, sw=3)]
        els += [path("M58 49 L70 49", stroke=OUT, sw=3)]
    elif pose == "fall":
        els += [circle(56, 37, 3.2, fill=OUT), circle(72, 37, 3.2, fill=OUT)]
        els += [ellipse(64, 49, 4.5, 5.5, fill=OUT)]
    else:
        els += [circle(56, 38, 3.2, fill=OUT), circle(72, 38, 3.2, fill=OUT)]
        els += [path("M57 47 Q64 53 71 47", stroke=OUT, sw=3)]
    return els


def make_people():
    put("props/Person_Stand", Svg(128, 128).add(person_els("stand")))
    put("props/Person_Wave", Svg(128, 128).add(person_els("wave")))
    # falling: tipped over to the right (away from a car coming from the left)
    put("props/Person_Fall1", Svg(128, 128).add(group(person_els("fall"), tr(-22, -6) + " " + rot(38, 64, 110))))
    put("props/Person_Fall2", Svg(128, 128).add(group(person_els("fallen"), tr(-4, 21) + " " + rot(90, 64, 72))))
    # a second outfit so a map can hold two different bystanders
    put("props/Person2_Stand", Svg(128, 128).add(person_els("stand", "#FF8FB8")))
    put("props/Person2_Wave", Svg(128, 128).add(person_els("wave", "#FF8FB8")))
    put("props/Person2_Fall1", Svg(128, 128).add(group(person_els("fall", "#FF8FB8"), tr(-22, -6) + " " + rot(38, 64, 110))))
    put("props/Person2_Fall2", Svg(128, 128).add(group(person_els("fallen", "#FF8FB8"), tr(-4, 21) + " " + rot(90, 64, 72))))


def plate_base_els(dy=0):
    return [
        poly(rounded_pts([(4, 52 + dy), (12, 30 + dy), (116, 30 + dy), (124, 52 + dy)], 6), fill=METAL_DARK, stroke=OUT, sw=5),
        rect(18, 32 + dy, 92, 5, rx=2.5, fill=OUT),
    ]


def plate_button_els(x, y):
    return [
        rect(x + 4, y + 4, 88, 18, rx=8, fill=RED, stroke=OUT, sw=5),
        rect(x + 14, y + 8, 40, 4, rx=2, fill=WHITE, opacity=0.55),
    ]


def make_plates_and_platforms():
    # parts: the housing and the button that moves down when pressed
    put("props/PlateBase", Svg(128, 40).add(plate_base_els(-16)))
    put("props/PlateButton", Svg(96, 26).add(plate_button_els(0, 0)))
    put("props/Plate_Up", Svg(128, 56).add(plate_button_els(16, 8), plate_base_els()))
    put("props/Plate_Down", Svg(128, 56).add(plate_button_els(16, 18), plate_base_els()))

    def beam(name, color, arrows):
        s = Svg(256, 40)
        s.add(rect(3, 3, 250, 34, rx=10, fill=color, stroke=OUT, sw=6))
        for x0 in (3, 213):
            for k in range(3):
                x = x0 + 6 + k * 14
                s.add(poly([(x, 35), (x + 8, 5), (x + 15, 5), (x + 7, 35)], fill=YELLOW if k % 2 == 0 else OUT))
        s.add(rect(3, 3, 250, 34, rx=10, stroke=OUT, sw=6))
        s.add(rect(56, 9, 144, 5, rx=2.5, fill=WHITE, opacity=0.45))
        for x in (64, 192):
            s.add(circle(x, 26, 3.5, fill=shade(color, -0.45)))
        if arrows:
            s.add(poly([(118, 30), (128, 17), (138, 30)], fill=WHITE, stroke=OUT, sw=3))
        put(f"props/{name}", s)

    beam("Platform", "#7FA7D9", False)
    beam("Elevator", ORANGE, True)


def make_coin_and_flags():
    def coin(size):
        k = size / 64
        s = Svg(size, size)
        c = size / 2
        s.add(circle(c, c, 29 * k, fill=GOLD, stroke=OUT, sw=5 * k))
        s.add(circle(c, c, 21 * k, fill=shade(GOLD, 0.2), stroke=GOLD_DARK, sw=3 * k))
        s.add(poly(star_pts(c, c + 1 * k, 12 * k, 5.5 * k), fill=GOLD_DARK))
        s.add(path(pts_d(arc_pts(c, c, 24.5 * k, 195, 255, 8), False), stroke=WHITE, sw=3.5 * k, opacity=0.85))
        return s

    put("props/Coin", coin(64))
    put("ui/IconCoin", coin(96))

    def cloth(dark, light, x0=0, y0=0):
        els = []
        w, h = 124, 84
        cols, rows = 6, 4
        cw, ch = w / cols, h / rows
        els.append(rect(x0 + 6, y0 + 6, w, h, rx=4, fill=light))
        for r_ in range(rows):
            for c_ in range(cols):
                if (r_ + c_) % 2 == 0:
                    els.append(rect(x0 + 6 + c_ * cw, y0 + 6 + r_ * ch, cw, ch, fill=dark))
        els.append(rect(x0 + 6, y0 + 6, w, h, rx=4, stroke=OUT, sw=6))
        return els

    def pole(x0=0):
        return [
            rect(x0 + 11, 14, 10, 224, rx=4, fill=METAL, stroke=OUT, sw=5),
            path(f"M{x0 + 14} 30 L{x0 + 14} 220", stroke=WHITE, sw=2.5, opacity=0.8),
            circle(x0 + 16, 13, 10, fill=GOLD, stroke=OUT, sw=5),
            rect(x0 + 2, 232, 28, 20, rx=7, fill=METAL_DARK, stroke=OUT, sw=5),
        ]

    # parts: the pole, and the cloth (its left edge meets the pole)
    put("props/FlagPole", Svg(32, 256).add(pole()))
    put("props/FlagCloth", Svg(136, 96).add(cloth(OUT, WHITE)))
    put("props/FlagClothBot", Svg(136, 96).add(cloth(RED, WHITE)))
    # whole flags
    put("props/Flag", Svg(160, 256).add(pole(), cloth(OUT, WHITE, 18, 18)))
    put("props/FlagBot", Svg(160, 256).add(pole(), cloth(RED, WHITE, 18, 18)))


def make_drawing_props():
    # the pen: the dot that follows the finger
    s = Svg(32, 32)
    s.add(circle(16, 16, 12, fill="#3A3650", stroke=WHITE, sw=4))
    s.add(circle(12, 12, 3.5, fill=WHITE, opacity=0.7))
    put("props/PenDot", s)

    # a short piece of the drawn line, for templates that want the line's look (round ends)
    s = Svg(64, 32)
    s.add(path("M16 16 L48 16", stroke=OUT, sw=26))
    s.add(path("M16 16 L48 16", stroke="#3A3650", sw=18))
    s.add(path("M16 11 L48 11", stroke=WHITE, sw=3, opacity=0.25))
    put("props/LineSegment", s)

    # drawing hint: a gloved hand whose fingertip is at (54, 10)
    s = Svg(128, 128)
    s.add(rect(44, 8, 20, 70, rx=10, fill=WHITE, stroke=OUT, sw=5))
    s.add(rect(40, 56, 56, 52, rx=18, fill=WHITE, stroke=OUT, sw=5))
    s.add(rect(44, 8, 20, 64, rx=10, fill=WHITE))
    s.add(path("M64 60 L64 70 M78 62 L78 72", stroke=OUT, sw=4))
    s.add(ellipse(36, 78, 12, 18, fill=WHITE, stroke=OUT, sw=5))
    s.add(rect(46, 100, 46, 22, rx=8, fill="#4DA3FF", stroke=OUT, sw=5))
    s.add(path("M50 20 L50 40", stroke=shade(GREY, 0.3), sw=4))
    put("props/LineTipHand", s)

    s = Svg(256, 32)
    s.add(path("M16 16 L240 16", stroke=OUT, sw=16, dash="1 28"))
    s.add(path("M16 16 L240 16", stroke=WHITE, sw=8, dash="1 28"))
    put("props/LineTipDash", s)

    # a box the line cannot be drawn through (until the car starts)
    s = Svg(128, 128)
    s.add(rect(4, 4, 120, 120, rx=14, fill=RED, fill_opacity=0.22))
    box = rounded_pts(rr(8, 8, 112, 112, 10), 10)
    for k in range(-112, 128, 20):
        seg = [(8 + k, 120), (8 + k + 8, 120), (8 + k + 120, 0), (8 + k + 112, 0)]
        part = clip_convex(seg, box)
        if len(part) >= 3:
            s.add(poly(part, fill=RED, opacity=0.35))
    s.add(rect(4, 4, 120, 120, rx=14, stroke=RED_DARK, sw=6, dash="14 10"))
    s.add(circle(64, 64, 24, fill=WHITE, stroke=OUT, sw=5))
    s.add(path("M56 72 L72 56", stroke=OUT, sw=6))
    s.add(circle(64, 64, 18, stroke=RED, sw=6))
    s.add(path("M52 76 L76 52", stroke=RED, sw=6))
    put("props/DrawBlock", s)


def make_fx():
    def burst(cx, cy, ro, ri, n, seed):
        r = random.Random(seed)
        pts = []
        for k in range(2 * n):
            a = math.radians(k * 180 / n + r.uniform(-6, 6))
            rad = (ro if k % 2 == 0 else ri) * r.uniform(0.85, 1.1)
            pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
        return rounded_pts(pts, 6, 3)

    s = Svg(256, 256)
    s.add(poly(burst(128, 128, 70, 40, 9, 1), fill=YELLOW, stroke=OUT, sw=6))
    s.add(circle(128, 128, 26, fill=WHITE))
    put("fx/Explosion1", s)

    s = Svg(256, 256)
    s.add(poly(burst(128, 128, 118, 74, 11, 2), fill=ORANGE, stroke=OUT, sw=7))
    s.add(poly(burst(128, 128, 80, 52, 9, 3), fill=YELLOW))
    s.add(circle(128, 128, 32, fill="#FFF6C8"))
    put("fx/Explosion2", s)

    s = Svg(256, 256)
    r = random.Random(4)
    for k in range(7):
        a = math.radians(k * 360 / 7 + 10)
        cx, cy = 128 + 62 * math.cos(a), 128 + 58 * math.sin(a)
        s.add(circle(cx, cy, r.uniform(30, 40), fill="#A9AFBF", stroke=OUT, sw=6))
    s.add(circle(128, 128, 56, fill="#A9AFBF"))
    for k in range(7):
        a = math.radians(k * 360 / 7 + 10)
        s.add(circle(128 + 50 * math.cos(a) - 8, 128 + 46 * math.sin(a) - 8, 9, fill=WHITE, opacity=0.5))
    put("fx/Explosion3", s)

    s = Svg(96, 96)
    s.add(circle(48, 48, 36, fill="#C9CED9", stroke=OUT, sw=5))
    s.add(circle(38, 38, 10, fill=WHITE, opacity=0.6))
    put("fx/Smoke", s)

    s = Svg(64, 64)
    s.add(poly(rounded_pts(star_pts(32, 34, 28, 13), 3), fill=YELLOW, stroke=OUT, sw=5))
    s.add(path("M24 26 L28 20", stroke=WHITE, sw=3.5, opacity=0.8))
    put("fx/Star", s)

    s = Svg(48, 48)
    s.add(poly(star_pts(24, 24, 22, 5, 4), fill=WHITE))
    put("fx/Sparkle", s)

    for i, col in enumerate((RED, YELLOW, "#4DA3FF", "#3DDC97")):
        s = Svg(32, 20)
        s.add(rect(3, 3, 26, 14, rx=4, fill=col, stroke=OUT, sw=3))
        put(f"fx/Confetti{i}", s)

    s = Svg(256, 256)
    g = s.radial("glow", [(0, "#FFF4B8", 1), (0.45, "#FFE36E", 0.6), (1, "#FFD23F", 0)], 128, 128, 128)
    s.add(circle(128, 128, 128, fill=g))
    put("fx/Glow", s)


# ---------------------------------------------------------------- UI

def icon_els(name, col=WHITE):
    """Icons in a 96 x 96 box: light glyphs with a dark outline, to sit on coloured buttons."""
    els = []
    if name == "Restart":
        a1 = 235
        arc = arc_pts(48, 52, 27, -20, a1, 24)
        els += outlined_stroke(pts_d(arc, False), col, 12, o=5)
        ex, ey = arc[-1]
        ra = math.radians(a1)
        tx, ty = -math.sin(ra), math.cos(ra)  # direction of travel
        nx, ny = math.cos(ra), math.sin(ra)  # outward
        head = [(ex + tx * 18, ey + ty * 18), (ex + nx * 15 - tx * 4, ey + ny * 15 - ty * 4), (ex - nx * 15 - tx * 4, ey - ny * 15 - ty * 4)]
        els += [poly(rounded_pts(head, 3), fill=col, stroke=OUT, sw=5)]
    elif name == "Settings":
        pts = []
        n = 8
        for k in range(n):
            for a, r_ in ((-14, 40), (14, 40), (22.5 - 4, 30), (45 - 18, 30)):
                pass
        for k in range(4 * n):
            a = math.radians(k * 360 / (4 * n) - 90 + 360 / (8 * n))
            r_ = 40 if k % 4 in (0, 1) else 30
            pts.append((48 + r_ * math.cos(a), 48 + r_ * math.sin(a), 2))
        gear = rounded_pts(pts, 2, 2)
        hole = arc_pts(48, 48, 13, 0, 360, 24)[:-1]
        d = pts_d(gear) + " " + pts_d(list(reversed(hole)))
        els += [El("path", {"d": d, "fill-rule": "evenodd", **style(fill=col, stroke=OUT, sw=5)})]
    elif name == "Shop":
        els += outlined_stroke("M8 20 L20 20 L28 62 L74 62", col, 8, o=4)
        els += [poly(rounded_pts([(22, 28), (86, 28), (78, 54), (28, 54)], 6), fill=col, stroke=OUT, sw=5)]
        els += [circle(34, 78, 8, fill=col, stroke=OUT, sw=5), circle(70, 78, 8, fill=col, stroke=OUT, sw=5)]
    elif name == "Close":
        els += outlined_stroke("M26 26 L70 70 M70 26 L26 70", col, 14, o=5)
    elif name == "Video":
        els += [rect(10, 26, 54, 44, rx=10, fill=col, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(62, 48), (88, 30), (88, 66)], 4), fill=col, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(30, 37), (48, 48), (30, 59)], 3), fill=RED)]
    elif name in ("SoundOn", "SoundOff"):
        els += [poly(rounded_pts([(10, 36), (28, 36), (50, 16), (50, 80), (28, 60), (10, 60)], 4), fill=col, stroke=OUT, sw=5)]
        if name == "SoundOn":
            els += outlined_stroke(pts_d(arc_pts(52, 48, 16, -45, 45, 8), False), col, 7, o=4)
            els += outlined_stroke(pts_d(arc_pts(52, 48, 30, -45, 45, 10), False), col, 7, o=4)
        else:
            els += outlined_stroke("M62 34 L86 62 M86 34 L62 62", RED, 8, o=4)
    elif name in ("VibOn", "VibOff"):
        els += [rect(30, 12, 36, 72, rx=8, fill=col, stroke=OUT, sw=5), rect(38, 22, 20, 44, rx=3, fill=SKY)]
        els += [circle(48, 74, 3.5, fill=OUT)]
        if name == "VibOn":
            els += outlined_stroke("M18 30 L10 40 L18 50 L10 60", col, 5, o=3.5)
            els += outlined_stroke("M78 30 L86 40 L78 50 L86 60", col, 5, o=3.5)
        else:
            els += outlined_stroke("M14 84 L82 12", RED, 8, o=4)
    elif name == "Lock":
        els += padlock(48, 50, 1.35)
    elif name == "Check":
        els += [circle(48, 48, 38, fill=GREEN, stroke=OUT, sw=6)]
        els += outlined_stroke("M30 50 L43 62 L67 36", WHITE, 10, o=0)
    elif name == "Star":
        els += [poly(rounded_pts(star_pts(48, 51, 42, 19), 5), fill=YELLOW, stroke=OUT, sw=6)]
        els += [path("M36 38 L42 28", stroke=WHITE, sw=5, opacity=0.8)]
    elif name == "Skip":
        els += [poly(rounded_pts([(12, 22), (46, 48), (12, 74)], 5), fill=col, stroke=OUT, sw=5)]
        els += [poly(rounded_pts([(44, 22), (78, 48), (44, 74)], 5), fill=col, stroke=OUT, sw=5)]
        els += [rect(76, 22, 10, 52, rx=4, fill=col, stroke=OUT, sw=5)]
    elif name == "Play":
        els += [poly(rounded_pts([(28, 16), (80, 48), (28, 80)], 8), fill=col, stroke=OUT, sw=6)]
    elif name == "Car":
        body = rounded_pts([(8, 66, 6), (8, 46, 8), (24, 42, 6), (34, 22, 8), (64, 22, 8), (74, 42, 6), (88, 48, 8), (88, 66, 6)], 6)
        els += [poly(body, fill=col, stroke=OUT, sw=5)]
        els += [circle(28, 68, 10, fill=OUT), circle(70, 68, 10, fill=OUT)]
        els += [circle(28, 68, 4, fill=col), circle(70, 68, 4, fill=col)]
    elif name == "Hat":
        els += [poly(rounded_pts([(48, 14, 4), (76, 76, 8), (20, 76, 8)], 6), fill=col, stroke=OUT, sw=5)]
        els += [circle(48, 14, 8, fill=col, stroke=OUT, sw=5)]
        els += [rect(14, 72, 68, 12, rx=6, fill=col, stroke=OUT, sw=5)]
    elif name == "Gift":
        els += [rect(14, 40, 68, 46, rx=6, fill=col, stroke=OUT, sw=5), rect(8, 28, 80, 18, rx=6, fill=col, stroke=OUT, sw=5)]
        els += [rect(42, 28, 12, 58, fill=RED, stroke=OUT, sw=4)]
        els += [path("M48 28 C30 6 18 24 48 28 C78 24 66 6 48 28", fill=RED, stroke=OUT, sw=4)]
    return els


ICONS = ["Restart", "Settings", "Shop", "Close", "Video", "SoundOn", "SoundOff", "VibOn", "VibOff", "Lock", "Check", "Star", "Skip", "Play", "Car", "Hat", "Gift"]


def button_els(w, h, color, r=None):
    r = r if r is not None else min(h / 2 - 6, 44)
    lip = 10
    return [
        rect(3, 3 + lip, w - 6, h - 6 - lip, rx=r, fill=shade(color, -0.3), stroke=OUT, sw=6),
        rect(3, 3, w - 6, h - 6 - lip, rx=r, fill=color, stroke=OUT, sw=6),
        rect(3 + r * 0.6, 14, w - 6 - r * 1.2, 12, rx=6, fill=WHITE, opacity=0.35),
    ]


def round_button_els(size, color):
    c = size / 2
    rad = c - 4
    return [
        circle(c, c + 4, rad - 4, fill=shade(color, -0.3), stroke=OUT, sw=6),
        circle(c, c - 1, rad - 4, fill=color, stroke=OUT, sw=6),
        path(pts_d(arc_pts(c, c - 1, rad - 16, 200, 250, 8), False), stroke=WHITE, sw=7, opacity=0.45),
    ]


def icon_on(size, name, scale, dy=-3, col=WHITE):
    off = (size - 96 * scale) / 2
    return group(icon_els(name, col), f"{tr(off, off + dy)} scale({fmt(scale)})")


def make_ui():
    for n in ICONS:
        put(f"ui/Icon{n}", Svg(96, 96).add(icon_els(n)))

    buttons = {"Green": GREEN, "Orange": ORANGE, "Blue": BLUE, "Grey": "#A7B0C0", "Red": RED}
    for name, col in buttons.items():
        put(f"ui/Button{name}", Svg(380, 140).add(button_els(380, 140, col)))
    for name, col in buttons.items():
        put(f"ui/ButtonSmall{name}", Svg(240, 110).add(button_els(240, 110, col)))

    # round icon buttons for the HUD and panels
    for name, col, icon in (
        ("BtnRestart", BLUE, "Restart"),
        ("BtnSettings", BLUE, "Settings"),
        ("BtnShop", ORANGE, "Shop"),
        ("BtnClose", RED, "Close"),
        ("BtnSkip", GREEN, "Skip"),
        ("BtnVideo", ORANGE, "Video"),
        ("BtnSoundOn", GREEN, "SoundOn"),
        ("BtnSoundOff", "#A7B0C0", "SoundOff"),
        ("BtnVibOn", GREEN, "VibOn"),
        ("BtnVibOff", "#A7B0C0", "VibOff"),
    ):
        put(f"ui/{name}", Svg(140, 140).add(round_button_els(140, col), icon_on(140, icon, 0.82)))

    # wide buttons with an icon at the left, room for a label at the right
    put("ui/ButtonVideo", Svg(380, 140).add(button_els(380, 140, ORANGE), group(icon_els("Video"), f"{tr(26, 20)} scale(0.82)")))
    put("ui/ButtonVideoGreen", Svg(380, 140).add(button_els(380, 140, GREEN), group(icon_els("Video"), f"{tr(26, 20)} scale(0.82)")))

    # switches for the settings panel
    for on in (True, False):
        s = Svg(168, 88)
        s.add(rect(4, 8, 160, 72, rx=36, fill=GREEN if on else "#A7B0C0", stroke=OUT, sw=6))
        s.add(rect(24, 20, 60 if on else 0.01, 10, rx=5, fill=WHITE, opacity=0.35 if on else 0))
        kx = 124 if on else 44
        s.add(circle(kx, 44, 30, fill=WHITE, stroke=OUT, sw=6))
        s.add(circle(kx - 8, 36, 6, fill=GLASS))
        put(f"ui/Toggle{'On' if on else 'Off'}", s)

    # panels (nine-slice friendly: the corners fit in 64 px)
    def panel(w, h):
        s = Svg(w, h)
        s.add(rect(4, 14, w - 8, h - 18, rx=56, fill=shade(CREAM, -0.12), stroke=OUT, sw=8))
        s.add(rect(4, 4, w - 8, h - 18, rx=56, fill=CREAM, stroke=OUT, sw=8))
        s.add(rect(36, 36, w - 72, h - 82, rx=34, fill=WHITE, stroke="#F0DCC0", sw=5))
        return s

    put("ui/Panel", panel(880, 1000))
    put("ui/PanelSmall", panel(800, 560))

    # inset box for numbers (reward, money)
    s = Svg(420, 120)
    s.add(rect(4, 4, 412, 112, rx=40, fill="#FFF1D6", stroke="#E8CFA8", sw=6))
    put("ui/InsetBox", s)

    # title ribbon
    s = Svg(680, 150)
    for side in (1, -1):
        x0 = 0 if side == 1 else 680
        pts = [(x0 + side * 6, 50), (x0 + side * 110, 50), (x0 + side * 110, 136), (x0 + side * 6, 136), (x0 + side * 44, 93)]
        s.add(poly(rounded_pts(pts, 4), fill=ORANGE_DARK, stroke=OUT, sw=6))
        s.add(poly([(x0 + side * 90, 124), (x0 + side * 110, 140), (x0 + side * 110, 116)], fill=shade(ORANGE_DARK, -0.4)))
    s.add(rect(86, 10, 508, 116, rx=22, fill=ORANGE, stroke=OUT, sw=7))
    s.add(rect(112, 24, 456, 12, rx=6, fill=WHITE, opacity=0.35))
    put("ui/Ribbon", s)

    # HUD pills
    s = Svg(420, 120)
    s.add(rect(4, 8, 412, 104, rx=52, fill=WHITE, stroke=OUT, sw=6))
    s.add(rect(40, 20, 340, 10, rx=5, fill=SKY, opacity=0.5))
    put("ui/LevelBadge", s)

    s = Svg(320, 100)
    s.add(rect(40, 14, 272, 72, rx=36, fill="#3A3650", fill_opacity=0.85, stroke=OUT, sw=6))
    s.add(group([circle(0, 0, 38, fill=GOLD, stroke=OUT, sw=6), circle(0, 0, 27, fill=shade(GOLD, 0.2), stroke=GOLD_DARK, sw=4), poly(star_pts(0, 1, 15, 7), fill=GOLD_DARK)], tr(50, 50)))
    put("ui/MoneyBadge", s)

    # countdown disc (shown in the last seconds)
    s = Svg(200, 200)
    s.add(circle(100, 106, 88, fill=shade(RED, -0.3), stroke=OUT, sw=8))
    s.add(circle(100, 98, 88, fill=RED, stroke=OUT, sw=8))
    s.add(circle(100, 98, 70, fill="none", stroke=WHITE, sw=6, opacity=0.9))
    for k in range(12):
        a = math.radians(k * 30)
        s.add(path(f"M{fmt(100 + 62 * math.cos(a))} {fmt(98 + 62 * math.sin(a))} L{fmt(100 + 54 * math.cos(a))} {fmt(98 + 54 * math.sin(a))}", stroke=WHITE, sw=5))
    s.add(rect(82, 0, 36, 18, rx=6, fill=METAL, stroke=OUT, sw=5))
    put("ui/CountdownBg", s)

    # shop cells and tabs
    s = Svg(280, 280)
    s.add(rect(6, 14, 268, 260, rx=36, fill="#D5E2F2", stroke=OUT, sw=6))
    s.add(rect(6, 6, 268, 258, rx=36, fill=WHITE, stroke=OUT, sw=6))
    s.add(rect(24, 24, 232, 222, rx=24, fill="#EEF5FF"))
    put("ui/ShopCell", s)

    s = Svg(280, 280)
    s.add(rect(8, 8, 264, 264, rx=38, stroke=OUT, sw=18))
    s.add(rect(8, 8, 264, 264, rx=38, stroke=GOLD, sw=9))
    put("ui/ShopCellChoose", s)

    for icon, tab in (("Car", "Car"), ("Hat", "Gas")):
        for on in (True, False):
            col = ORANGE if on else "#8E9AB3"
            s = Svg(320, 120)
            s.add(rect(4, 4, 312, 116, rx=30, fill=col, stroke=OUT, sw=6))
            s.add(rect(30, 16, 260, 10, rx=5, fill=WHITE, opacity=0.35 if on else 0.15))
            s.add(group(icon_els(icon, WHITE if on else "#D6DDEA"), f"{tr(112, 12)} scale(1)"))
            put(f"ui/Tab{tab}{'On' if on else 'Off'}", s)

    # progress bar: frame, and the fill that the bar crops from the left
    s = Svg(720, 64)
    s.add(rect(4, 4, 712, 56, rx=28, fill="#3A3650", stroke=OUT, sw=6))
    s.add(rect(14, 12, 692, 40, rx=20, fill=shade("#3A3650", 0.1)))
    put("ui/BarFrame", s)
    s = Svg(696, 40)
    s.add(rect(0, 0, 696, 40, rx=20, fill=GREEN))
    for x in range(-20, 700, 44):
        s.add(poly(clip_convex([(x, 40), (x + 20, 40), (x + 44, 0), (x + 24, 0)], rounded_pts(rr(0, 0, 696, 40, 20), 20)), fill=WHITE, opacity=0.18))
    s.add(rect(16, 6, 664, 8, rx=4, fill=WHITE, opacity=0.4))
    put("ui/BarFill", s)

    # light rays behind the win panel
    s = Svg(1024, 1024)
    g = s.radial("rays", [(0, "#FFF6C8", 0.95), (0.6, "#FFE36E", 0.45), (1, "#FFD23F", 0)], 512, 512, 512)
    n = 14
    for k in range(n):
        a0 = math.radians(k * 360 / n)
        a1 = math.radians(k * 360 / n + 360 / n * 0.5)
        pts = [(512, 512), (512 + 520 * math.cos(a0), 512 + 520 * math.sin(a0)), (512 + 520 * math.cos(a1), 512 + 520 * math.sin(a1))]
        s.add(poly(pts, fill=g))
    put("ui/LightRays", s)

    # dim layer behind panels (stretch it over the screen)
    s = Svg(64, 64)
    s.add(rect(0, 0, 64, 64, fill="#1B1830", opacity=0.6))
    put("ui/Dim", s)

    # pencil of the intro bar: its tip is at the bottom-left corner (11, 117)
    s = Svg(128, 128)
    s.add(group(pencil_els(), f"{tr(64, 64)} rotate(-45)"))
    put("ui/Pencil", s)

    # pedestal under the in-game icon ad
    s = Svg(256, 96)
    s.add(ellipse(128, 66, 118, 24, fill=shade("#7FA7D9", -0.3), stroke=OUT, sw=6))
    s.add(ellipse(128, 52, 118, 24, fill="#7FA7D9", stroke=OUT, sw=6))
    s.add(ellipse(128, 48, 90, 12, fill=WHITE, opacity=0.3))
    put("ui/Pedestal", s)


def pencil_els():
    """A pencil lying along x, tip at (-75, 0), 150 long and 30 thick."""
    els = [
        poly(rounded_pts([(-75, 0, 2), (-44, -15, 3), (-44, 15, 3)], 3), fill="#F3C99A", stroke=OUT, sw=5),
        poly([(-75, 0), (-63, -6), (-63, 6)], fill="#3A3650"),
        rect(-46, -15, 92, 30, rx=3, fill=YELLOW, stroke=OUT, sw=5),
        rect(-44, -5, 88, 10, fill=shade(YELLOW, -0.15)),
        rect(-46, -15, 92, 30, rx=3, stroke=OUT, sw=5),
        rect(44, -16, 16, 32, rx=3, fill=METAL, stroke=OUT, sw=5),
        rect(58, -15, 18, 30, rx=8, fill="#FF8FB8", stroke=OUT, sw=5),
        path("M-40 -9 L40 -9", stroke=WHITE, sw=3, opacity=0.6),
    ]
    return els


# ---------------------------------------------------------------- lettering (drawn as strokes: no fonts needed)

GLYPHS = {
    "A": ("M0 100 L30 0 L60 100 M13 62 L47 62", 60),
    "D": ("M0 0 L0 100 L20 100 A40 50 0 0 0 20 0 Z", 60),
    "E": ("M54 0 L0 0 L0 100 L54 100 M0 50 L42 50", 54),
    "N": ("M0 100 L0 0 L58 100 L58 0", 58),
    "O": ("M30 0 A30 50 0 1 1 30 100 A30 50 0 1 1 30 0 Z", 60),
    "P": ("M0 100 L0 0 L28 0 A26 26 0 0 1 28 52 L0 52", 54),
    "R": ("M0 100 L0 0 L28 0 A26 26 0 0 1 28 52 L0 52 M22 52 L56 100", 56),
}


def word_els(word, x, y, h, fill, w=None, shadow=True):
    """Bubble letters: a dark shadow, a dark outline, the colour and a light rim, by stroking each glyph."""
    k = h / 100
    w = w or 24
    layers = []
    cx = x
    placed = []
    for ch in word:
        d, adv = GLYPHS[ch]
        placed.append((d, cx))
        cx += (adv + w + 18) * k
    for d, px in placed:
        t = f"{tr(px, y)} scale({fmt(k)})"
        if shadow:
            layers.append(("shadow", group([path(d, stroke=OUT, sw=w + 20)], f"{tr(px, y + 9 * k)} scale({fmt(k)})")))
        layers.append(("outline", group([path(d, stroke=OUT, sw=w + 20)], t)))
        layers.append(("fill", group([path(d, stroke=fill, sw=w)], t)))
        layers.append(("shine", group([path(d, stroke=WHITE, sw=w * 0.25, opacity=0.45)], f"{tr(px - 2 * k, y - 3 * k)} scale({fmt(k)})")))
    order = ["shadow", "outline", "fill", "shine"]
    return [e for o in order for name, e in layers if name == o], cx - x - 18 * k


def logo_els(cx, cy, scale=1.0):
    """'Pen Road' in two lines, with a pencil drawing a line under it; centred on (cx, cy), about 860 x 440 at scale 1."""
    els = []
    h1 = 150 * scale
    pen, wpen = word_els("PEN", 0, 0, h1, ORANGE)
    road, wroad = word_els("ROAD", 0, 0, h1, BLUE)
    y1 = cy - 200 * scale
    y2 = cy + 0 * scale
    els.append(group(pen, tr(cx - wpen / 2 - 40 * scale, y1)))
    els.append(group(road, tr(cx - wroad / 2, y2)))
    # the drawn line under the words, and the pencil at its end
    line = f"M{fmt(cx - 360 * scale)} {fmt(cy + 200 * scale)} C{fmt(cx - 200 * scale)} {fmt(cy + 170 * scale)} {fmt(cx + 80 * scale)} {fmt(cy + 236 * scale)} {fmt(cx + 300 * scale)} {fmt(cy + 188 * scale)}"
    els += [path(line, stroke=OUT, sw=30 * scale), path(line, stroke="#3A3650", sw=18 * scale)]
    els.append(group(pencil_els(), f"{tr(cx + 300 * scale + 53 * scale, cy + 188 * scale - 53 * scale)} scale({fmt(scale)}) rotate(-45)"))
    els.append(group([poly(rounded_pts(star_pts(0, 0, 30, 13), 3), fill=YELLOW, stroke=OUT, sw=5)], f"{tr(cx + wpen / 2 + 40 * scale, y1 + 20 * scale)} scale({fmt(scale)})"))
    return els


# ---------------------------------------------------------------- backgrounds


def cloud_els(x, y, s=1.0):
    blobs = [(-44, 10, 30), (-14, -8, 38), (26, -2, 34), (52, 14, 24)]
    els = [ellipse(x, y + 20 * s, 80 * s, 22 * s, fill=WHITE, stroke=OUT, sw=6)]
    els += [circle(x + bx * s, y + by * s, br * s, fill=WHITE, stroke=OUT, sw=6) for bx, by, br in blobs]
    els += [ellipse(x, y + 20 * s, 76 * s, 18 * s, fill=WHITE)]
    els += [circle(x + bx * s, y + by * s, (br - 3) * s, fill=WHITE) for bx, by, br in blobs]
    els += [ellipse(x - 10 * s, y + 28 * s, 56 * s, 6 * s, fill="#DDF1FF")]
    return els


def hills_els(w, y0, h):
    """Two rows of hills in the lower part; y0 is where the far hills start."""
    els = []
    far = [(0, y0 + h)]
    for k in range(41):
        x = w * k / 40
        far.append((x, y0 + 80 - 60 * math.sin(math.pi * x / (w / 2.2)) ** 2))
    far.append((w, y0 + h))
    els.append(poly(far, fill="#A6E39A", stroke=OUT, sw=6))
    near = [(0, y0 + h)]
    for k in range(41):
        x = w * k / 40
        near.append((x, y0 + 190 - 70 * math.sin(math.pi * (x + 200) / (w / 1.6)) ** 2))
    near.append((w, y0 + h))
    els.append(poly(near, fill=GRASS, stroke=OUT, sw=6))
    r = random.Random(11)
    for _ in range(6):
        tx = r.uniform(60, w - 60)
        ty = y0 + 200 + r.uniform(0, 40)
        els += [rect(tx - 6, ty - 20, 12, 30, rx=4, fill=WOOD_DARK, stroke=OUT, sw=4), circle(tx, ty - 34, 24, fill=GRASS_DARK, stroke=OUT, sw=5)]
    return els


def sky_els(w, h, s=None):
    els = [rect(0, 0, w, h, fill=SKY_TOP)]
    bands = [(0.35, SKY), (0.6, shade(SKY, 0.25)), (0.8, SKY_LOW)]
    for f, col in bands:
        els.append(rect(0, h * f, w, h * (1 - f), fill=col))
    els += [circle(w * 0.82, h * 0.1, 76, fill=shade(YELLOW, 0.5), opacity=0.6), circle(w * 0.82, h * 0.1, 58, fill=YELLOW, stroke=OUT, sw=6)]
    els += cloud_els(w * 0.2, h * 0.1, 1.2) + cloud_els(w * 0.8, h * 0.5, 0.9) + cloud_els(w * 0.13, h * 0.47, 0.7)
    return els


def make_backgrounds():
    put("bg/Sky", Svg(1080, 1920).add(sky_els(1080, 1920)))
    put("bg/Hills", Svg(1080, 560).add(hills_els(1080, 40, 520)))
    put("bg/Cloud", Svg(256, 128).add(cloud_els(128, 60, 1.2)))
    put("bg/Background", Svg(1080, 1920).add(sky_els(1080, 1920), hills_els(1080, 1400, 520)))


def car_group(i, x, y, scale):
    cdef = car_defs()[i]
    s = car_svg(cdef, True)
    return group(s.items, f"{tr(x, y)} scale({fmt(scale)})")


def make_brand():
    put("ui/Logo", Svg(900, 460).add(logo_els(450, 240, 1.0)))

    s = Svg(1080, 1920)
    s.add(sky_els(1080, 1920), hills_els(1080, 1400, 520))
    s.add(logo_els(540, 640, 1.05))
    road = "M-20 1330 C300 1290 700 1370 1100 1320"
    s.add(path(road, stroke=OUT, sw=40), path(road, stroke="#3A3650", sw=28))
    s.add(car_group(0, 300, 1330 - 136 * 2 + 6, 2.0))
    put("ui/Splash", s)

    s = Svg(512, 512)
    shape = rounded_pts(rr(4, 4, 504, 504, 94), 94, 12)
    s.add(poly(shape, fill=SKY))
    s.add(poly(clip_halfplane(shape, 0, 1, -300), fill=GRASS))
    s.add(path("M4 300 L508 300", stroke=OUT, sw=8))
    s.add(cloud_els(140, 110, 1.0))
    line = "M30 352 C140 330 270 380 372 340"
    s.add(path(line, stroke=OUT, sw=34), path(line, stroke="#3A3650", sw=22))
    s.add(car_group(0, 40, 352 - 136 * 1.3 + 4, 1.3))
    # pencil tip on the line's end: the tip sits 75 units from the pencil's centre along its axis
    s.add(group(pencil_els(), f"{tr(372 + 53, 340 - 53)} scale(1) rotate(-45)"))
    s.add(poly(shape, stroke=OUT, sw=8))
    put("ui/AppIcon", s)


def make_ads():
    # stand-in ads of the test ad backend
    s = Svg(1080, 169)
    s.add(rect(0, 0, 1080, 169, fill="#E4E9F2"))
    for x in range(-160, 1100, 80):
        s.add(poly([(x, 169), (x + 40, 169), (x + 160, 0), (x + 120, 0)], fill="#D3DAE6"))
    s.add(path("M0 3 L1080 3", stroke="#A7B0C0", sw=6))
    s.add(group(ad_badge_els(), tr(24, 48)))
    put("ads/TestBanner", s)

    s = Svg(1080, 1920)
    s.add(rect(0, 0, 1080, 1920, fill="#1B1830", opacity=0.85))
    s.add(rect(90, 460, 900, 1000, rx=56, fill="#E4E9F2", stroke=OUT, sw=8))
    for x in range(90, 990, 90):
        s.add(poly(clip_convex([(x, 1460), (x + 45, 1460), (x + 225, 460), (x + 180, 460)], rounded_pts(rr(94, 464, 892, 992, 52), 52)), fill="#D3DAE6"))
    s.add(rect(90, 460, 900, 1000, rx=56, stroke=OUT, sw=8))
    s.add(group(ad_badge_els(), f"{tr(420, 560)} scale(2)"))
    put("ads/TestFullScreen", s)

    put("ads/AdBadge", Svg(120, 72).add(ad_badge_els()))


def ad_badge_els():
    """An 'AD' tag, 120 x 72."""
    els = [rect(4, 4, 112, 64, rx=16, fill=GOLD, stroke=OUT, sw=6)]
    a, _ = word_els("AD", 24, 20, 34, WHITE, w=16, shadow=False)
    return els + a


# ---------------------------------------------------------------- output

FILES = {}  # resource path (no extension) -> svg text


def put(res, svg, sil=False):
    if res in FILES:
        raise SystemExit(f"make_sprites: {res} written twice")
    FILES[res] = svg.text(sil)


def make_cars():
    for i, cdef in enumerate(car_defs()):
        put(f"cars/Car{i}", car_svg(cdef, True))
        put(f"cars/Car{i}_Body", car_svg(cdef, False))
        put(f"cars/Car{i}_Lock", car_svg(cdef, True, sil=True), sil=True)
        (rx, rR), (fx, fR) = sorted(cdef["wheels"])
        put(f"cars/Car{i}_WheelRear", wheel_svg(cdef, rR))
        put(f"cars/Car{i}_WheelFront", wheel_svg(cdef, fR))


MAKERS = [make_cars, make_gas, make_ground, make_blocks, make_hazards, make_people, make_plates_and_platforms, make_coin_and_flags, make_drawing_props, make_fx, make_ui, make_backgrounds, make_brand, make_ads]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "sprites"), help="folder to write into")
    args = ap.parse_args()
    for m in MAKERS:
        m()
    for res, text in sorted(FILES.items()):
        fn = os.path.join(args.out, res + ".svg")
        os.makedirs(os.path.dirname(fn), exist_ok=True)
        with open(fn, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print(f"make_sprites: wrote {len(FILES)} pictures to {os.path.normpath(args.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
