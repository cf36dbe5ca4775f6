#!/usr/bin/env python3
"""Writes the game scene, the loading scene and the level templates under assets/ (or --out DIR).

Maps, cars, add-ons and props are JSON templates read by the engine's template loader. World units:
250 picture px = 1 unit; the camera shows about 6 units across, centred on the origin.
Layers: "Default" holds each map's drawable surface, "Element" the ground and props, "Car" the cars,
"Circle" the pen. Python 3 standard library only; the output is the same on every run.
"""

import argparse
import math
import os
import random

import assetwrite
from assetwrite import write_json

PX = 1 / 250.0


def r(v):
    return round(v, 4)


def obj(name, position=None, layer=None, components=None, children=None, active=None, rotation=None,
        scale=None):
    position = None if position is None else [r(position[0]), r(position[1])]
    return assetwrite.obj(name, components, children, active, layer=layer or None, position=position,
                          rotation=rotation, scale=scale)


def nested(name, template, position, set_=None, rotation=None):
    o = {"name": name, "template": template, "position": [r(position[0]), r(position[1])]}
    if rotation is not None:
        o["rotation"] = rotation
    if set_:
        o["set"] = set_
    return o


def box(size, offset=(0, 0), trigger=False, enabled=True, friction=None):
    c = {"type": "BoxCollider2D", "size": [r(size[0]), r(size[1])]}
    if offset != (0, 0):
        c["offset"] = [r(offset[0]), r(offset[1])]
    if trigger:
        c["isTrigger"] = True
    if not enabled:
        c["enabled"] = False
    if friction is not None:
        c["friction"] = friction
    return c


def sprite(path, order=0, size=None, color=None):
    c = {"type": "SpriteRenderer", "sprite": path, "pixelsPerUnit": 250, "sortingOrder": order}
    if size is not None:
        c["size"] = [r(size[0]), r(size[1])]
    if color is not None:
        c["color"] = color
    return c


def frames(name, pictures, fps, loop=True, next_=None):
    st = {"name": name, "loop": loop, "fps": fps, "tracks": [{"property": "sprite", "fps": fps,
                                                              "frames": pictures}]}
    if next_:
        st["next"] = next_
    return st


# ---------------------------------------------------------------- cars

# Picture px on the shared 240x140 frame (docs/art.md): rear wheel (x, y, r), front wheel (x, y, r), add-on mount
# (x, y), body box (x0, y0, x1, y1). The rear wheel drives.
CARS = [
    ((64, 112, 24), (180, 112, 24), (98, 27), (12, 27, 228, 118)),   # 0 hatch
    ((60, 112, 24), (184, 112, 24), (117, 31), (10, 30, 230, 118)),  # 1 sedan
    ((60, 112, 24), (184, 112, 24), (117, 16), (10, 32, 230, 118)),  # 2 taxi
    ((62, 110, 26), (178, 110, 26), (108, 21), (16, 20, 226, 112)),  # 3 jeep
    ((58, 112, 24), (186, 112, 24), (134, 31), (10, 30, 230, 118)),  # 4 pickup
    ((60, 112, 24), (184, 112, 24), (117, 18), (10, 32, 230, 118)),  # 5 police
    ((64, 112, 24), (180, 112, 24), (116, 27), (15, 27, 226, 118)),  # 6 beetle
    ((56, 114, 22), (190, 114, 22), (127, 41), (8, 41, 234, 120)),   # 7 sport
    ((62, 112, 24), (186, 112, 24), (92, 21), (12, 20, 230, 118)),   # 8 van
    ((56, 113, 23), (192, 113, 23), (176, 27), (8, 26, 232, 118)),   # 9 fire truck
    ((62, 112, 24), (186, 112, 24), (150, 41), (12, 40, 230, 118)),  # 10 ice cream
    ((54, 112, 24), (192, 114, 22), (116, 43), (6, 65, 234, 120)),   # 11 racer
    ((60, 102, 34), (180, 102, 34), (106, 21), (16, 20, 226, 86)),   # 12 monster
    ((58, 112, 24), (188, 112, 24), (110, 23), (10, 22, 230, 118)),  # 13 bus
    ((58, 100, 36), (188, 116, 20), (58, 11), (10, 10, 216, 106)),   # 14 tractor
    ((56, 114, 22), (190, 114, 22), (128, 37), (8, 37, 234, 120)),   # 15 golden
]
# Car 0's drive: 2000 deg/s on a wheel of 24 px, torque 1.2. Other wheel sizes get the same ground speed and pull.
BASE_WHEEL_PX = 24
BASE_SPEED = 2000
BASE_TORQUE = 1.2
# Every car's wheels touch picture y = 136: this far below the car's origin.
WHEEL_FLOOR = (70 - 136) * PX
GAS_COUNT = 7


def to_world(px, py):
    """Picture px of the car frame to the car's local units (the frame's centre is the origin)."""
    return ((px - 120) * PX, (70 - py) * PX)


def car_template(i):
    rear, front, mount, body = CARS[i]
    (rx, ry), rr = to_world(rear[0], rear[1]), rear[2] * PX
    (fx, fy), fr = to_world(front[0], front[1]), front[2] * PX
    x0, y1 = to_world(body[0], body[1])
    x1, y0 = to_world(body[2], body[3])
    wheel = lambda name, x, y, rad, pic: obj(name, (x, y), "Car", [
        {"type": "Rigidbody2D", "mass": 0.15, "angularDrag": 0.05},
        {"type": "CircleCollider2D", "radius": r(rad), "friction": 1.0},
        sprite("sprites/cars/Car%d_%s" % (i, pic), 11),
    ])
    drive = rear[2] / BASE_WHEEL_PX
    joint = lambda target, x, y, motor: {
        "type": "WheelJoint2D", "connectedBody": target, "anchor": [r(x), r(y)], "useMotor": motor,
        "motorSpeed": 0, "maxMotorTorque": r(BASE_TORQUE * drive), "frequency": 10, "dampingRatio": 0.8,
        "angle": 90}
    return obj("Car%d" % i, None, "Car", [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1.0},
        box((x1 - x0, y1 - y0), ((x0 + x1) / 2, (y0 + y1) / 2), friction=0.4),
        joint("RearWheel", rx, ry, True),
        joint("FrontWheel", fx, fy, False),
        {"type": "CarController", "leftWheel": "", "boxCollider": "Blocker",
         "Speed": r(BASE_SPEED / drive)},
        sprite("sprites/cars/Car%d_Body" % i, 10),
    ], [
        wheel("RearWheel", rx, ry, rr, "WheelRear"),
        wheel("FrontWheel", fx, fy, fr, "WheelFront"),
        obj("Mount", to_world(*mount)),
        # A box around body and wheels: no stroke starts on a parked car; switched off when it drives.
        obj("Blocker", None, "Car", [box((x1 - x0, y1 - WHEEL_FLOOR), ((x0 + x1) / 2, (y1 + WHEEL_FLOOR) / 2),
                                         trigger=True)]),
    ])


def gas_template(i):
    if i == 0:
        return obj("Gas0")  # no add-on
    # The picture's base (bottom centre) sits on the mount.
    return obj("Gas%d" % i, None, None, None, [
        obj("Picture", (0, 0.4 * 78 * PX), None, [sprite("sprites/cargas/Gas%d" % i, 12)], scale=0.4)])


# ---------------------------------------------------------------- props

def flag_template(bot):
    return obj("FlagBot" if bot else "Flag", None, "Element", [
        box((0.3, 1.1), (0, 0.5), trigger=True, enabled=False),  # the pass area, on from "GameStart"
        {"type": "Flag", "fx": "Fx", "rotateTarget": "Pole/Cloth", "drawBlock": "Block",
         "successTrigger": "", "isAI": bot},
    ], [
        obj("Pole", (0, 0.512), None, [sprite("sprites/props/FlagPole", 5)], [
            obj("Cloth", (0.272, 0.3), None, [sprite("sprites/props/FlagCloth%s" % ("Bot" if bot else ""), 5)])]),
        obj("Block", (0, 0.5), "Element", [box((0.3, 1.0))]),
        obj("Fx", (0, 1.0), None, [{"type": "ParticleSystem", "playOnAwake": False, "loop": False, "count": 40,
                                    "duration": 0.3, "lifetime": 1.2, "startSpeedMin": 1.5, "startSpeedMax": 3.0,
                                    "startSizeMin": 0.05, "startSizeMax": 0.1, "coneAngle": 60,
                                    "gravityModifier": 0.5, "sprite": "sprites/fx/Confetti0"}], active=False),
    ])


def coin_template():
    return obj("Coin", None, "Element", [
        {"type": "CircleCollider2D", "radius": r(29 * PX), "isTrigger": True},
        {"type": "Coin"},
        sprite("sprites/props/Coin", 6),
    ])


def person_template(outfit=""):
    pic = "sprites/props/Person%s_" % outfit
    return obj("Person%s" % outfit, None, "Element", [
        box((40 * PX, 100 * PX), (0, 0.2)),
        {"type": "Person"},
    ], [
        obj("Picture", (0, 0.256), None, [
            sprite(pic + "Stand", 6),
            {"type": "Animator", "defaultState": "Idle", "states": [
                frames("Idle", [pic + "Stand", pic + "Wave"], 2),
                frames("Falling", [pic + "Fall1", pic + "Fall2"], 6, False, "Down"),
                frames("Down", [pic + "Fall2"], 1),
            ], "transitions": [{"trigger": "Falling", "to": "Falling"}]},
        ]),
    ])


def saw_template():
    return obj("Saw", None, "Element", [
        {"type": "CircleCollider2D", "radius": r(58 * PX)},
        {"type": "Saw"},
        sprite("sprites/props/Saw", 6),
    ])


def deathzone_template():
    return obj("DeatZone", None, "Element", [
        box((1, 0.3), trigger=True),
        {"type": "DeatZone"},
        sprite("sprites/props/Spikes", 4, (1, 0.25)),
    ])


def cannon_template():
    # The origin is the barrel's pivot; the cannon fires along its own up. Maps turn it and put a
    # CannonStand (which stays upright) under the pivot.
    return obj("Cannon", None, "Element", [
        {"type": "Cannon", "isAuto": False, "ball": "Ball", "fire": "Fire"},
    ], [
        obj("Barrel", (0, 36 * PX), None, [sprite("sprites/props/CannonBarrel", 6)]),
        obj("Fire", (0, 92 * PX + 48 * PX), None, [sprite("sprites/props/CannonFire", 8)], active=False),
        obj("Ball", (0, 0.3), "Element", [
            {"type": "Rigidbody2D", "simulated": False, "mass": 1.0},
            {"type": "CircleCollider2D", "radius": r(22 * PX)},
            {"type": "ConnonBall"},
            sprite("sprites/props/CannonBall", 5),
        ]),
    ])


def cannon_stand_template():
    # The stand's picture has the barrel pivot at (64, 40) of 128x96: its origin is that pivot.
    return obj("CannonStand", None, None, None, [obj("Picture", (0, -8 * PX), None, [sprite("sprites/props/CannonBase", 7)])])


def plate_template():
    return obj("Plate", None, "Element", [
        box((0.45, 0.12), (0, 0.08), trigger=True),
        {"type": "Trigger", "triggerBtn": "Button"},
    ], [
        obj("Base", (0, 0.024), None, [sprite("sprites/props/PlateBase", 6)]),
        obj("Button", (0, 0.0525), None, [sprite("sprites/props/PlateButton", 5)]),
    ])


def elevator_template():
    return obj("Elevator", None, None, [
        {"type": "Elevator", "block": "Block"},
    ], [
        obj("Block", (0, -0.47), "Element", [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            box((1.0, 0.16), friction=0.8),
            sprite("sprites/props/Elevator", 6, (1.0, 0.16)),
        ]),
    ])


def elevator2_template():
    return obj("Elevator2Way", None, None, [
        {"type": "Elevator2Way", "block": "Block", "block2": "Block2"},
    ], [
        obj("Block", (0, 0.5), "Element", [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            box((1.0, 0.16), friction=0.8),
            sprite("sprites/props/Platform", 6, (1.0, 0.16)),
        ]),
        obj("Block2", (1.5, 0.5), "Element", [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            box((1.0, 0.16), friction=0.8),
            sprite("sprites/props/Platform", 6, (1.0, 0.16)),
        ]),
    ])


def drawbridge_template():
    # An Elevator2Way whose first platform is a bridge coming down 0.97 onto the road (origin 0.39 above the
    # road) and whose second is an upright gate standing on the road, lifted while the bridge comes down.
    return obj("Drawbridge", None, None, [
        {"type": "Elevator2Way", "block": "Block", "block2": "Gate"},
    ], [
        obj("Block", (0, 0.5), "Element", [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            box((1.0, 0.16), friction=0.8),
            sprite("sprites/props/Platform", 6, (1.0, 0.16)),
        ]),
        obj("Gate", (0.62, 0.11), "Element", [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            box((0.2, 1.0), friction=0.8),
        ], [obj("Art", None, None, [sprite("sprites/props/Platform", 6, (1.0, 0.2))], rotation=90)]),
    ])


def linetip_template():
    return obj("LineTip", None, None, [{"type": "LineTip"}, sprite("sprites/props/LineTipHand", 20)])


def blockdraw_template():
    return obj("BlockDraw", None, "Element", [box((0.6, 0.6)), {"type": "BlockDraw"},
                                              sprite("sprites/props/DrawBlock", 3, (0.6, 0.6))])


def bomb_template():
    return obj("Bomb", None, None, [
        sprite("sprites/fx/Explosion1", 30),
        {"type": "Animator", "defaultState": "Idle", "states": [
            frames("Idle", ["sprites/fx/Explosion1"], 1),
            frames("Bomb", ["sprites/fx/Explosion1", "sprites/fx/Explosion2", "sprites/fx/Explosion3"], 8, False),
        ], "transitions": [{"trigger": "Bomb", "to": "Bomb"}]},
    ])


# ---------------------------------------------------------------- maps
#
# The 200 maps come from hand-designed archetypes (one function each below), every one with parameters that
# the map's difficulty and its own random stream choose. The stream is seeded from SEED and the map number
# alone, so a map never changes when another one does. Maps 0-4 are fixed lessons.
#
# Frame of every map: the road runs near y = -1; the camera shows x from about -2.9 to 2.9 (5.825 units on
# the tallest screens) and y from about -5.4 to 5.4 (9:16) or -6.5 to 6.5 (9:20). Props stay within
# |x| <= VIEW_X. Ground reaches below the bottom of the tallest screen, the drawable surface and the sky cover
# the whole of it. The column x < EMPTY_X above the ground stays empty: the tests' "nothing drawn" stroke
# falls there.

SEED = 7205
VIEW_X = 2.75
EMPTY_X = -2.75
BOTTOM = -7.2
TILE = 1.024  # a ground tile, 256 px
BLOCK_TILE = 0.512  # a stone or brick tile, 128 px
FAR = 90.0  # the last ground runs on far to the right: a winning car keeps driving through the 2 s pause
CAR_X = -2.2  # the usual start of the player's car

# A chapter of 25 maps shares a look: tints of sky and hills, ground top and the death-zone picture.
THEMES = [
    {"sky": None, "hills": None, "deadly": "Spikes"},
    {"sky": "#FFE2C4", "hills": "#FFE0B0", "deadly": "Lava"},
    {"sky": "#D8F2FF", "hills": "#C8F0D8", "deadly": "Water"},
    {"sky": "#FFD6E4", "hills": "#F4D8FF", "deadly": "Spikes"},
    {"sky": "#E4E0FF", "hills": "#D6DCFF", "deadly": "Lava"},
    {"sky": "#FFF4C8", "hills": "#E8FFC0", "deadly": "Water"},
    {"sky": "#CDE7FF", "hills": "#BFE6FF", "deadly": "Spikes"},
    {"sky": "#FFDCCF", "hills": "#FFD0C0", "deadly": "Lava"},
]


def tiles(name, x0, x1, y0, y1, picture, order, tile_w, tile_h=None, color=None, clip=3.6):
    """Sprites of `picture` covering x0..x1 x y0..y1 (top row at y1), each close to tile_w x tile_h; only
    the part the camera can see gets pictures."""
    x0, x1 = max(x0, -clip), min(x1, clip)
    if x1 - x0 < 0.01 or y1 - y0 < 0.01:
        return []
    tile_h = tile_h or tile_w
    nx = max(1, int(round((x1 - x0) / tile_w)))
    ny = max(1, int(round((y1 - y0) / tile_h)))
    w, h = (x1 - x0) / nx, (y1 - y0) / ny
    out = []
    for j in range(ny):
        for i in range(nx):
            out.append(obj("%s%d" % (name, j * nx + i), (x0 + (i + 0.5) * w, y1 - (j + 0.5) * h), None,
                           [sprite(picture, order, (w + 0.004, h + 0.004), color)]))
    return out


def ground(name, x0, x1, top):
    """Grass-topped ground from x0 to x1 whose top is at `top`, reaching down below every screen."""
    # Dirt, darker with depth; the layers lie at the same heights under every piece of ground.
    art = []
    for layer, hi, lo, tint in [("Dirt", top - 0.35, -3.2, None), ("Deep", -3.2, -5.3, "#E2C6AC"),
                                ("Deeper", -5.3, BOTTOM, "#C9A88C")]:
        hi = min(hi, top - 0.35)
        if hi - lo > 0.05:
            art += tiles(layer, x0, x1, lo, hi, "sprites/props/Dirt", 1, 2 * TILE, color=tint)
    art += tiles("Top", x0, x1, top - 0.456, top + 0.056, "sprites/props/GroundTile", 2, TILE, 0.512)
    return obj(name, ((x0 + x1) / 2, (top + BOTTOM) / 2), "Element",
               [box((x1 - x0, top - BOTTOM), friction=0.8)],
               [obj("Art", (-(x0 + x1) / 2, -(top + BOTTOM) / 2), None, None, art)])


def block(name, x0, x1, bottom, top, picture="Stone"):
    """A solid block of stone, brick or crate tiles."""
    cx, cy = (x0 + x1) / 2, (bottom + top) / 2
    art = tiles("T", x0 - cx, x1 - cx, bottom - cy, top - cy, "sprites/props/" + picture, 3, BLOCK_TILE)
    return obj(name, (cx, cy), "Element", [box((x1 - x0, top - bottom), friction=0.8)], art)


def shelf(name, x0, x1, top, ground_y=-1.0):
    """A plank shelf whose top is at `top`, on two posts down to the ground at `ground_y` (the posts are
    pictures only: cars drive between them). Shelves high in the sky float."""
    cx = (x0 + x1) / 2
    kids = [obj("Plank", (0, -0.06), None, [sprite("sprites/props/Plank", 4, (x1 - x0, 0.16))])]
    tall = top - 0.12 - ground_y
    if 0 < tall < 2.5:
        for k, px in enumerate((x0 + 0.12, x1 - 0.12)):
            kids.append(obj("Post%d" % k, (px - cx, -0.06 - tall / 2), None,
                            [sprite("sprites/props/Plank", -10, (tall, 0.1), "#C9A27A")], rotation=90))
    return obj(name, (cx, top - 0.06), "Element", [box((x1 - x0, 0.12), friction=0.8)], kids)


def ramp(name, x0, x1, bottom, top, down):
    # A static wedge from the ground up to `top` (rising to the right, or falling with `down`).
    w, h = x1 - x0, top - bottom
    pts = [[-w / 2, -h / 2], [w / 2, -h / 2], [-w / 2, h / 2] if down else [w / 2, h / 2]]
    return obj(name, ((x0 + x1) / 2, (bottom + top) / 2), "Element", [
        {"type": "PolygonCollider2D", "points": [[r(a), r(b)] for a, b in pts], "friction": 0.9},
        dict(sprite("sprites/props/Ramp", 2, (w, h)), flipX=down)])


def pit_back(name, x0, x1, floor, top):
    """The dark back wall seen through a pit."""
    return obj(name, ((x0 + x1) / 2, (floor + top) / 2), None,
               [sprite("sprites/props/Dirt", -5, (x1 - x0, top - floor), "#9A6A48")])


def deadly(name, x0, x1, floor, theme):
    """A death zone lying on a pit floor (spikes, lava or water by chapter)."""
    pic = theme["deadly"]
    h = 0.25 if pic == "Spikes" else 0.375
    return nested(name, "models/props/DeatZone", ((x0 + x1) / 2, floor + 0.12),
                  {"BoxCollider2D": {"size": [r(x1 - x0), 0.24]},
                   "SpriteRenderer": {"sprite": "sprites/props/" + pic, "size": [r(x1 - x0), h]}})


def surface(theme, rng):
    """The drawable surface (the whole view, on "Default", a trigger) with the sky and hills behind."""
    kids = [obj("Hills", (0, -0.2 + rng.uniform(-0.3, 0.3)), None,
                [sprite("sprites/bg/Hills", -90, (7.2, 3.73), theme["hills"])])]
    for k in range(rng.randint(1, 3)):
        s = rng.uniform(0.5, 0.9)
        kids.append(obj("Cloud%d" % k, (rng.uniform(-2.6, 2.6), rng.uniform(1.8, 4.6)), None,
                        [sprite("sprites/bg/Cloud", -95, (1.0 * s, 0.5 * s))]))
    kids.insert(0, obj("Sky", (0, -0.4), None, [sprite("sprites/bg/Sky", -100, (7.2, 13.8), theme["sky"])]))
    return obj("Surface", (0, 0), "Default", [box((7.2, 14.0), trigger=True)], kids)


def flag(name, x, top, bot=False):
    return nested(name, "models/props/FlagBot" if bot else "models/props/Flag", (x, top))


def coin(name, x, y):
    return nested(name, "models/props/Coin", (x, y))


def cannon(name, x, y, angle, auto, plate=None, stand=True):
    """A cannon whose pivot is at (x, y), its barrel turned `angle` degrees from straight up (positive turns
    it to the left), on an upright stand."""
    s = {"Cannon": {"isAuto": auto}}
    if plate:
        s["Cannon"]["triggerTarget"] = plate
    out = [nested(name, "models/props/Cannon", (x, y), s, rotation=angle)]
    if stand:
        out.insert(0, nested(name + "Stand", "models/props/CannonStand", (x, y)))
    return out


class Map:
    """One map under construction."""

    def __init__(self, n, kind, d, rng):
        self.n, self.kind, self.d, self.rng = n, kind, d, rng
        self.theme = THEMES[(n // 25) % len(THEMES)]
        self.start = (CAR_X, -1.0)
        self.flags = []
        self.kids = []
        self.coins = 0

    def add(self, *objs):
        for o in objs:
            if isinstance(o, list):
                self.kids.extend(o)
            else:
                self.kids.append(o)

    def flag(self, x, top, bot=False):
        name = "FlagBot" if bot else ("Flag" if "Flag" not in self.flags else "Flag%d" % (len(self.flags) + 1))
        self.flags.append(name)
        self.add(flag(name, x, top, bot))

    def coin(self, x, y):
        self.coins += 1
        self.add(coin("Coin%d" % self.coins, x, y))

    def coin_arc(self, x0, x1, y, k, lift=0.25):
        for i in range(k):
            t = (i + 0.5) / k
            self.coin(x0 + (x1 - x0) * t, y + lift * math.sin(math.pi * t))

    def build(self):
        sx, top = self.start
        return obj("Map%d" % self.n, None, None, [
            {"type": "LevelInfo", "flags": self.flags, "StartPos": "StartPos"},
        ], [surface(self.theme, self.rng), obj("StartPos", (sx, top + 0.275))] + self.kids)


def lerp(a, b, t):
    return a + (b - a) * t


def pick(rng, d, lo, hi, spread=0.15):
    """A value between lo and hi that grows with d, with a little randomness."""
    t = min(1.0, max(0.0, d + rng.uniform(-spread, spread)))
    return lerp(lo, hi, t)


# ---- archetypes. Each lays out one kind of puzzle on map m; m.d (0 easy .. 1 hard) sets its parameters.

def gap(m, tip=False):
    """Bridge a pit: a gap in the road over a death zone; harder: wider, far side higher or lower, saws."""
    rng, d, R = m.rng, m.d, -1.0
    w = pick(rng, d, 0.7, 1.9)
    c = rng.uniform(-0.5, 0.5)
    g0, g1 = c - w / 2, c + w / 2
    dh = 0.0 if d < 0.25 else rng.choice([0.0, 0.2 * d, -0.25 * d, 0.35 * d])
    floor = R - 1.7
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R + dh),
          ground("PitFloor", g0, g1, floor), pit_back("PitBack", g0, g1, floor, R),
          deadly("DeatZone", g0, g1, floor, m.theme))
    if d > 0.55 and rng.random() < 0.6:
        m.add(nested("Saw", "models/props/Saw", (c, R + rng.uniform(0.9, 1.3))))
    if d > 0.4 and rng.random() < 0.5:
        m.add(nested("BlockDraw", "models/props/BlockDraw", (g0 - 0.1, R + 0.35)))
    m.coin_arc(g0 + 0.1, g1 - 0.1, R + 0.25 + max(dh, 0) / 2, 1 if w < 1.2 else 2)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, R + 0.35)))
    m.flag(2.3, R + dh)


def wall(m, tip=False):
    """Climb a step with a drawn ramp; harder: taller, closer, a saw over the top or a ramp-start block."""
    rng, d, R = m.rng, m.d, -1.0
    h = pick(rng, d, 0.3, 0.75)
    wx = rng.uniform(-0.3, 0.5) + (0.4 if h > 0.6 else 0)
    top = R + h
    m.add(ground("Ground", -4.0, FAR, R), block("Wall", wx, 1.6, R, top, rng.choice(["Stone", "Brick"])),
          ramp("RampDown", 1.6, 1.6 + 0.9 + h, R, top, True))
    if d > 0.45 and rng.random() < 0.6:
        m.add(nested("Saw", "models/props/Saw", (wx + 0.35, top + rng.uniform(0.75, 1.0))))
    if d > 0.35 and rng.random() < 0.5:
        m.add(nested("BlockDraw", "models/props/BlockDraw", (wx - 1.0, R + 0.3)))
    m.coin(wx + 0.7, top + 0.25)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (wx - 0.6, R + 0.3)))
    m.flag(2.55 + 0.15 * (h > 0.6), R)


def aim(pivot, target, lo, hi):
    """The barrel angle in lo..hi (degrees from straight up, positive to the left) whose ball, fired at 10
    units a second from 0.3 up the barrel, passes closest to `target` under gravity; and how close."""
    best = None
    for k in range(int((hi - lo) * 4) + 1):
        a = lo + k * 0.25
        ux, uy = -math.sin(math.radians(a)), math.cos(math.radians(a))
        x, y, vx, vy = pivot[0] + 0.3 * ux, pivot[1] + 0.3 * uy, 10 * ux, 10 * uy
        miss = 1e9
        for _ in range(150):
            x, y, vy = x + vx * 0.005, y + vy * 0.005, vy - 9.81 * 0.005
            miss = min(miss, math.hypot(x - target[0], y - target[1]))
        if best is None or miss < best[0]:
            best = (miss, a)
    return best[1], best[0]


def shield(m, tip=False):
    """An automatic cannon behind the car fires at the line's release: stand a shield between them. Harder:
    the cannon up on a tower aiming down at the car, a saw overhead."""
    rng, d, R = m.rng, m.d, -1.0
    m.start = (-1.2 + rng.uniform(0, 0.3), R)
    m.add(ground("Ground", -4.0, FAR, R))
    target = (m.start[0] - 0.1, R + 0.2)
    if d < 0.4:
        m.add(cannon("Cannon", -2.47, R + 0.224, -90, True))
    else:
        # A tower as high as lets a barrel tipped at most 22 degrees down (its ball clear of the tower top)
        # still aim at the car.
        hgt = pick(rng, d, 0.45, 1.1)
        while True:
            pivot = (-2.47, R + hgt + 0.224)
            angle, miss = aim(pivot, target, -112, -70)
            if miss < 0.1 or hgt < 0.3:
                break
            hgt -= 0.05
        m.add(block("Tower", -2.72, -2.22, R, R + hgt, "Brick"))
        m.add(cannon("Cannon", pivot[0], pivot[1], angle, True))
    if d > 0.5 and rng.random() < 0.5:
        m.add(nested("Saw", "models/props/Saw", (rng.uniform(-0.5, 1.0), R + 1.25)))
    m.coin_arc(-0.4, 1.6, R + 0.25, 2, 0.1)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (m.start[0] - 0.6, R + 0.5)))
    m.flag(2.3, R)


def bystander_pit(m, tip=False):
    """A bystander stands in a pit across the road: bridge it without touching them."""
    rng, d, R = m.rng, m.d, -1.0
    w = pick(rng, d, 0.7, 1.5)
    c = rng.uniform(-0.4, 0.6)
    g0, g1 = c - w / 2, c + w / 2
    floor = R - pick(rng, 1 - d, 0.5, 0.65)
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R),
          ground("PitFloor", g0, g1, floor), pit_back("PitBack", g0, g1, floor, R))
    px = c + rng.uniform(-0.15, 0.15) * w
    m.add(nested("Person", rng.choice(["models/props/Person", "models/props/Person2"]), (px, floor)))
    if d > 0.5 and rng.random() < 0.5:
        m.add(nested("Saw", "models/props/Saw", (c, R + rng.uniform(1.0, 1.4))))
    m.coin(g1 + 0.5, R + 0.25)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, R + 0.35)))
    m.flag(2.35, R)


def elevator_pit(m, tip=False):
    """A deep pit holds an elevator at its bottom, up only while its plate is pressed. The plate sits part way
    up a steep slope floating above the car's side of the road, with a lip at the slope's foot: anything short
    slides down past it to the lip, so only a line long enough to rest against the lip and still lie on the
    plate keeps the platform up (or bridge the pit)."""
    rng, d, R = m.rng, m.d, -1.0
    c = rng.uniform(-0.2, 0.8)
    g0, g1 = c - 0.5, c + 0.5
    floor = R - 1.2
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R),
          ground("PitFloor", g0, g1, floor), pit_back("PitBack", g0, g1, floor, R))
    # The platform's top runs from R - 0.94 (down) to R (up).
    m.add(nested("Elevator", "models/props/Elevator", (c, R - 0.47 - 0.08), {"Elevator": {"triggerTarget": "Plate"}}))
    # The slope falls to the right at `angle`; its foot is at (x1, yb). Harder: the plate higher up the slope
    # (a longer line), the slope further from the pit.
    angle = rng.uniform(50.0, 55.0)
    w = rng.uniform(1.1, 1.35)
    x1 = min(c - 0.9, rng.uniform(-1.3, -0.9)) - 0.3 * d
    x0 = x1 - w
    if x0 < -2.4:  # clear of the cross-promotion tab at the screen's left edge
        x0, x1 = -2.4, -2.4 + w
    h = w * math.tan(math.radians(angle))
    yb = R + rng.uniform(1.05, 1.35)
    m.add(ramp("Slope", x0, x1, yb, yb + h, True), block("Lip", x1 - 0.02, x1 + 0.16, yb - 0.14, yb + 0.2, "Stone"))
    along = lerp(0.95, 1.3, d) + rng.uniform(-0.05, 0.05)
    cs, sn = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    m.add(nested("Plate", "models/props/Plate", (x1 - along * cs, yb + along * sn), rotation=r(-angle)))
    m.coin(c, R + 0.3)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (x1 - 0.7 * cs + 0.3, yb + 0.7 * sn + 0.35)))
    m.flag(2.45, R)


def drawbridge(m, tip=False):
    """A plate on a ledge opens a gate and lowers a bridge over a pit, for good: get the line onto the
    plate."""
    rng, d, R = m.rng, m.d, -1.0
    c = rng.uniform(-0.6, 0.2)
    g0, g1 = c - 0.5, c + 0.5
    floor = R - 1.7
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R),
          ground("PitFloor", g0, g1, floor), pit_back("PitBack", g0, g1, floor, R),
          deadly("DeatZone", g0, g1, floor, m.theme))
    # The bridge comes down from 0.97 above the road to the road; the gate after it rises out of the way.
    m.add(nested("Drawbridge", "models/props/Drawbridge", (c, R + 0.39),
                 {"Elevator2Way": {"triggerTarget": "Ledge/Plate"}}))
    lx = rng.uniform(1.4, 2.2) if d > 0.5 else rng.uniform(-2.3, -1.6)
    ly = R + pick(rng, d, 1.2, 2.0)
    le = shelf("Ledge", lx - 0.45, lx + 0.45, ly)
    le["children"].append(nested("Plate", "models/props/Plate", (0, 0.06)))
    m.add(le)
    m.coin(c, R + 0.3)
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (lx, ly + 0.45)))
    m.flag(2.5, R)


def saw_trench(m, tip=False):
    """Saws spin in a trench between two raised blocks: bridge high enough over the blades."""
    rng, d, R = m.rng, m.d, -1.0
    h = 0.35
    w = pick(rng, d, 0.7, 1.5)
    c = rng.uniform(-0.2, 0.5)
    g0, g1 = c - w / 2, c + w / 2
    m.add(ground("Ground", -4.0, FAR, R),
          ramp("RampUp", g0 - 0.35 - 1.2, g0 - 0.35, R, R + h, False), block("BlockLeft", g0 - 0.35, g0, R, R + h),
          block("BlockRight", g1, g1 + 0.35, R, R + h), ramp("RampDown", g1 + 0.35, g1 + 0.35 + 1.0, R, R + h, True))
    k = 1 if w < 1.1 else 2
    for i in range(k):
        m.add(nested("Saw%d" % i, "models/props/Saw", (g0 + w * (i + 0.5) / k, R + 0.12 + 0.05 * d)))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, R + h + 0.45)))
    m.coin(c, R + h + 0.3)
    m.flag(2.55, R)


def bot_shelf(m, tip=False):
    """A bot car on a high shelf must pass its red flag going left, but its shelf has a gap: bridge it
    for the bot. The player's car below has a clear road to its own flag."""
    rng, d, R = m.rng, m.d, -1.0
    sy = R + pick(rng, d, 1.25, 1.6)
    w = pick(rng, d, 0.6, 1.3)
    c = rng.uniform(-0.3, 0.4)
    g0, g1 = c - w / 2, c + w / 2
    m.add(ground("Ground", -4.0, FAR, R), shelf("ShelfLeft", -2.85, g0, sy), shelf("ShelfRight", g1, 2.9, sy))
    m.add(nested("BotCar", "models/cars/Car%d" % rng.choice([1, 4, 8, 13]), (2.2, sy + 0.275),
                 {"CarController": {"isBot": True, "isleft": True}}))
    m.flag(-1.9, sy, bot=True)
    m.add(nested("DeatZoneBot", "models/props/DeatZone", (-2.75, sy + 0.12),
                 {"BoxCollider2D": {"size": [0.3, 0.24]}, "SpriteRenderer": {"size": [0.3, 0.25]}}))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, sy + 0.35)))
    m.coin(0.6, R + 0.25)
    m.flag(2.3, R)


def double_gap(m, tip=False):
    """Two gaps with a flag on the island between them and one at the end: one long stroke spans both."""
    rng, d, R = m.rng, m.d, -1.0
    w1, w2 = pick(rng, d, 0.85, 1.2), pick(rng, d, 0.85, 1.2)
    iw = pick(rng, 1 - d, 0.5, 0.8)
    a0 = -1.35 + rng.uniform(-0.1, 0.2)
    a1, b0 = a0 + w1, a0 + w1 + iw
    b1 = b0 + w2
    floor = R - 1.7
    m.add(ground("GroundLeft", -4.0, a0, R), ground("Island", a1, b0, R), ground("GroundRight", b1, FAR, R),
          ground("PitFloor1", a0, a1, floor), ground("PitFloor2", b0, b1, floor),
          pit_back("PitBack1", a0, a1, floor, R), pit_back("PitBack2", b0, b1, floor, R),
          deadly("DeatZone1", a0, a1, floor, m.theme), deadly("DeatZone2", b0, b1, floor, m.theme))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", ((a1 + b0) / 2 - 0.4, R + 0.35)))
    m.flag((a1 + b0) / 2, R)
    m.coin((a0 + a1) / 2, R + 0.3)
    m.coin((b0 + b1) / 2, R + 0.3)
    m.flag(2.4, R)


def cliff(m, tip=False):
    """The car starts on a cliff over a death zone: draw a slide down to the far ground."""
    rng, d, R = m.rng, m.d, -1.0
    h = pick(rng, d, 0.7, 1.3)
    e = rng.uniform(-1.3, -0.8)
    w = 2.1 + 0.5 * h + 0.3 * d
    far = R + rng.choice([0.0, 0.0, 0.25])
    floor = R - 1.0
    m.start = (-2.25, R + h)
    m.add(ground("Cliff", -4.0, e, R + h), ground("Low", e, e + w, floor),
          deadly("DeatZone", e, e + w, floor, m.theme), ground("GroundRight", e + w, FAR, far))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (e + w / 2, R + h * 0.6)))
    m.coin_arc(e + 0.4, e + w - 0.3, R + h * 0.5, 2, 0.0)
    m.flag(min(2.5, e + w + 0.8), far)


def plate_cannon(m, tip=False):
    """A plate sunk in a dip of the road fires a cannon at the car that presses it: bridge over the dip so
    the plate stays up (or stop the ball)."""
    rng, d, R = m.rng, m.d, -1.0
    c = rng.uniform(-0.6, 0.4)
    w = pick(rng, d, 0.85, 1.15)
    g0, g1 = c - w / 2, c + w / 2
    dip = R - 0.22
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R), ground("Dip", g0, g1, dip),
          nested("Plate", "models/props/Plate", (c, dip)))
    # The cannon sits on a perch the car drives under, aiming at where the car is when it presses the plate.
    tx = c + rng.uniform(1.1, 1.5)
    th = pick(rng, d, 1.2, 1.7)
    m.add(shelf("Perch", tx - 0.3, tx + 0.3, R + th))
    pivot = (tx, R + th + 0.224)
    angle, _ = aim(pivot, (c + 0.35, R + 0.25), 100, 175)
    m.add(cannon("Cannon", pivot[0], pivot[1], angle, False, "Plate"))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, R + 0.3)))
    m.coin(c, R + 0.3)
    m.flag(2.55, R)


def valley(m, tip=False):
    """The road dips into a spiked valley between two slopes: bridge the valley's rim."""
    rng, d, R = m.rng, m.d, -1.0
    depth = pick(rng, d, 0.6, 1.0)
    w = pick(rng, d, 1.6, 2.6)
    c = rng.uniform(-0.3, 0.4)
    g0, g1 = c - w / 2, c + w / 2
    bottom = R - depth
    s = min(0.8, w * 0.4)
    m.add(ground("GroundLeft", -4.0, g0, R), ground("GroundRight", g1, FAR, R), ground("Bottom", g0, g1, bottom),
          ramp("SlopeLeft", g0, g0 + s, bottom, R, True), ramp("SlopeRight", g1 - s, g1, bottom, R, False),
          deadly("DeatZone", g0 + s - 0.1, g1 - s + 0.1, bottom, m.theme))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (c, R + 0.35)))
    m.coin_arc(g0 + 0.2, g1 - 0.2, R + 0.3, 3, 0.2)
    m.flag(2.5, R)


def ledge(m, tip=False):
    """A tall ledge with a low ceiling of saws: only a long, gentle ramp gets the car up."""
    rng, d, R = m.rng, m.d, -1.0
    h = pick(rng, d, 0.55, 0.85)
    lx = rng.uniform(0.3, 0.9)
    top = R + h
    m.add(ground("Ground", -4.0, lx, R), ground("Ledge", lx, FAR, top))
    sx = lx - rng.uniform(0.9, 1.3)
    # The saws leave head room over the ramp a player draws: a ramp a little off still gets through.
    m.add(nested("Saw", "models/props/Saw", (sx, top + rng.uniform(0.95, 1.2) - 0.1 * d)))
    if d > 0.5:
        m.add(nested("Saw2", "models/props/Saw", (lx + 0.6, top + 1.1)))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (lx - 1.2, R + h * 0.5)))
    m.coin(lx + 0.4, top + 0.3)
    m.flag(2.5, top)


def drop_person(m, tip=False):
    """Two bystanders stand where a car driving off the ledge comes down (1 to 1.8 past the edge): draw a
    slide from the edge that passes over their heads."""
    rng, d, R = m.rng, m.d, -1.0
    h = pick(rng, 1 - d, 0.95, 1.2)
    e = rng.uniform(-1.7, -1.25)
    m.start = (-2.25, R + h)
    m.add(ground("Ledge", -4.0, e, R + h), ground("Ground", e, FAR, R))
    outfits = ["models/props/Person", "models/props/Person2"]
    rng.shuffle(outfits)
    m.add(nested("Person", outfits[0], (e + 0.8, R)), nested("Person2", outfits[1], (e + 1.4, R)))
    if tip:
        m.add(nested("LineTip", "models/props/LineTip", (e + 1.1, R + h * 0.75)))
    m.coin(e + 2.5, R + 0.3)
    m.flag(2.5, R)


# ---- the five lessons, laid out by hand.

def lesson_gap(m, tip=True):
    """Map 0: bridge the gap; the hand shows where."""
    R = -1.0
    m.add(ground("GroundLeft", -4.0, -0.6, R), ground("GroundRight", 0.6, FAR, R),
          ground("PitFloor", -0.6, 0.6, R - 1.75), pit_back("PitBack", -0.6, 0.6, R - 1.75, R),
          deadly("DeatZone", -0.6, 0.6, R - 1.75, m.theme))
    m.coin(1.2, R + 0.2)
    m.add(nested("LineTip", "models/props/LineTip", (0, R + 0.4)))
    m.flag(2.2, R)


def lesson_wall(m, tip=True):
    """Map 1: a wall to climb with a drawn ramp (a slope leads down behind it); nothing else on screen."""
    R = -1.0
    m.add(ground("Ground", -4.0, FAR, R), block("Wall", -0.15, 0.15, R, R + 0.4, "Brick"),
          ramp("RampDown", 0.15, 1.25, R, R + 0.4, True))
    m.add(nested("LineTip", "models/props/LineTip", (-0.9, R + 0.35)))
    m.coin(0.0, R + 0.65)
    m.flag(2.2, R)


def lesson_shield(m, tip=True):
    """Map 2: a cannon behind the car fires when the line is released: draw a shield between them."""
    R = -1.0
    m.start = (-1.05, R)
    m.add(ground("Ground", -4.0, FAR, R), cannon("Cannon", -2.47, R + 0.224, -90, True))
    m.add(nested("LineTip", "models/props/LineTip", (-1.8, R + 0.55)))
    m.coin(0.4, R + 0.25)
    m.coin(1.2, R + 0.25)
    m.flag(2.3, R)


def lesson_bystander(m, tip=True):
    """Map 3: a bystander in a pit between two blocks reached by ramps: bridge the pit over their head;
    nothing else on screen."""
    R = -1.0
    m.start = (-2.4, R)
    m.add(ground("Ground", -4.0, FAR, R), ramp("RampUp", -1.9, -0.8, R, R + 0.45, False),
          block("BlockLeft", -0.8, -0.4, R, R + 0.45), nested("Person", "models/props/Person", (0.2, R)),
          block("BlockRight", 0.8, 1.2, R, R + 0.45), ramp("RampDown", 1.2, 2.3, R, R + 0.45, True))
    m.add(nested("LineTip", "models/props/LineTip", (0.2, R + 0.75)))
    m.coin(0.2, R + 0.8)
    m.flag(2.7, R)


def lesson_bot(m, tip=True):
    """Map 4: a bot car drives left to its red flag but a pit is in its way: bridge it for the bot. The
    player's car has a clear road to its own flag."""
    R = -1.0
    m.start = (0.75, R)
    m.add(ground("GroundLeft", -6.0, -1.8, R), ground("GroundRight", -1.0, FAR, R),
          ground("PitFloor", -1.8, -1.0, R - 1.75), pit_back("PitBack", -1.8, -1.0, R - 1.75, R),
          deadly("DeatZone", -1.8, -1.0, R - 1.75, m.theme))
    m.add(nested("BotCar", "models/cars/Car1", (-0.2, R + 0.275), {"CarController": {"isBot": True, "isleft": True}}))
    m.flag(-2.3, R, bot=True)
    m.add(nested("DeatZoneBot", "models/props/DeatZone", (-4.0, R + 0.15), {"BoxCollider2D": {"size": [0.6, 0.3]}}))
    m.add(nested("LineTip", "models/props/LineTip", (-1.4, R + 0.4)))
    m.flag(2.4, R)


ARCHETYPES = {
    "gap": gap, "wall": wall, "shield": shield, "bystander_pit": bystander_pit, "elevator_pit": elevator_pit,
    "drawbridge": drawbridge, "saw_trench": saw_trench, "bot_shelf": bot_shelf, "double_gap": double_gap,
    "cliff": cliff, "plate_cannon": plate_cannon, "valley": valley, "ledge": ledge, "drop_person": drop_person,
    "lesson_gap": lesson_gap, "lesson_wall": lesson_wall, "lesson_shield": lesson_shield,
    "lesson_bystander": lesson_bystander, "lesson_bot": lesson_bot,
}

# Maps 0-4 teach the one move: bridge a gap, climb with a ramp, shield the car, then a bridge over a
# bystander and one for a bot car.
LESSONS = [("lesson_gap", 0.0), ("lesson_wall", 0.0), ("lesson_shield", 0.0), ("lesson_bystander", 0.05),
           ("lesson_bot", 0.05)]
# When each archetype first appears (map number); before that it is not drawn.
DEBUT = {"gap": 5, "wall": 6, "shield": 9, "bystander_pit": 11, "elevator_pit": 8, "saw_trench": 13,
         "cliff": 16, "double_gap": 20, "drawbridge": 27, "valley": 34, "bot_shelf": 41, "plate_cannon": 48,
         "ledge": 56, "drop_person": 64}
MAP_COUNT = 200


def difficulty(n):
    """0 (easy) .. 1 (hard): rises over the 200 maps; every eighth map is a breather, and a new archetype's
    first map is easy."""
    base = 0.12 + 0.85 * (n / (MAP_COUNT - 1)) ** 0.9
    wave = 0.08 * math.sin(n * 0.9)
    if n % 8 == 7:
        return max(0.0, base * 0.35)
    return min(1.0, max(0.0, base + wave))


def plan():
    """(archetype, difficulty) of every map."""
    out = list(LESSONS)
    rng = random.Random(SEED)
    recent = []
    for n in range(len(LESSONS), MAP_COUNT):
        debut = [k for k, v in DEBUT.items() if v == n]
        if debut:
            out.append((debut[0], 0.1))
            recent = (recent + [debut[0]])[-3:]
            continue
        kinds = sorted(k for k, v in DEBUT.items() if v <= n and k not in recent)
        if not kinds:
            kinds = sorted(k for k, v in DEBUT.items() if v <= n)
        # Newer archetypes come up more often for a while after their debut.
        weights = [1.0 + 2.0 * max(0, 1 - (n - DEBUT[k]) / 30) for k in kinds]
        kind = rng.choices(kinds, weights)[0]
        recent = (recent + [kind])[-3:]
        out.append((kind, difficulty(n)))
    return out


def make_map(n, kind, d):
    m = Map(n, kind, d, random.Random(SEED * 1000 + n))
    # A new archetype's first map shows a hint where the line might go.
    ARCHETYPES[kind](m, tip=DEBUT.get(kind) == n)
    return m.build()


def build_maps():
    return [make_map(n, kind, d) for n, (kind, d) in enumerate(plan())]


# ---------------------------------------------------------------- scenes

def game_scene():
    return {"name": "GameScene", "objects": [
        obj("Main Camera", (0, 0), None, [{"type": "Camera", "isMain": True}, {"type": "CameraController"}]),
        obj("GameManager", None, None, [{"type": "GameManager", "gameintervalTime": 25}]),
        obj("GameInit", None, None, [{"type": "GameInit", "appId": "20240817"}]),
        # The player's side of the world, shown when the intro bar ends.
        obj("Game", (0, 0), None, None, [
            obj("Line", (0, 0), "Default", [
                {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1.0},
                {"type": "EdgeCollider2D", "points": [], "edgeRadius": 0.04, "friction": 0.6, "enabled": False},
                {"type": "LineRenderer", "startWidth": 0.08, "endWidth": 0.08, "color": "#3A3650",
                 "sortingOrder": 15},
                {"type": "Line", "edgeCollider": "Game/Line", "lineRenderer": "Game/Line",
                 "follow": "Game/Line/Follow"},
            ], [
                obj("Follow", (0, 0), "Circle", [
                    {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                    {"type": "CircleCollider2D", "radius": 0.056},
                    {"type": "FollowCircle"},
                    sprite("sprites/props/PenDot", 16),
                ], active=False),
            ]),
        ], active=False),
        obj("MusicMgr", None, None, [{"type": "MusicMgr"}]),
        # Panels in drawing order (later ones on top); their layouts are tools/make_ui.py's.
        obj("Canvas", None, None, [
            {"type": "RectTransform"},
            {"type": "Canvas", "sortingOrder": 10},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        ], [
            {"name": "GamePanel", "template": "UI/GamePanel"},
            {"name": "ShopPanel", "template": "UI/ShopPanel"},
            {"name": "SettingPanel", "template": "UI/SettingPanel"},
            {"name": "EndPanel", "template": "UI/EndPanel"},
            {"name": "FailPanel", "template": "UI/FailPanel"},
            {"name": "LoadingPanel", "template": "UI/LoadingPanel", "set": {"LoadingPanel": {"game": "Game"}}},
        ]),
        obj("EventSystem", None, None, [{"type": "EventSystem"}]),
        # The partner's icon ad with its reward timer, and the native-ad client's bootstrap.
        {"name": "VexaIconAds", "template": "Profabs/IconAds"},
        obj("VexaAds", None, None, [{"type": "Test"}]),
        # Cross-promotion entry points; they show until the area query says no or fails, then hide. Drawn
        # under the game's canvas so its panels cover them; the client reads its settings from the scene.
        obj("CrossPromotionHttp", None, None, [{"type": "HttpManager", "networkConfig": "Config/NetworkConfig"}]),
        {"name": "CrossPromotionUI", "template": "Prefab/CrossPromotionUI", "set": {"Canvas": {"sortingOrder": 7}}},
    ]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    out = ap.parse_args().out
    write_json(out, "scenes/GameScene", game_scene())
    for i in range(len(CARS)):
        write_json(out, "models/cars/Car%d" % i, car_template(i))
    for i in range(GAS_COUNT):
        write_json(out, "models/cargas/%d" % i, gas_template(i))
    write_json(out, "models/props/Flag", flag_template(False))
    write_json(out, "models/props/FlagBot", flag_template(True))
    write_json(out, "models/props/Coin", coin_template())
    write_json(out, "models/props/Person", person_template())
    write_json(out, "models/props/Person2", person_template("2"))
    write_json(out, "models/props/Saw", saw_template())
    write_json(out, "models/props/DeatZone", deathzone_template())
    write_json(out, "models/props/Cannon", cannon_template())
    write_json(out, "models/props/CannonStand", cannon_stand_template())
    write_json(out, "models/props/Plate", plate_template())
    write_json(out, "models/props/Elevator", elevator_template())
    write_json(out, "models/props/Elevator2Way", elevator2_template())
    write_json(out, "models/props/Drawbridge", drawbridge_template())
    write_json(out, "models/props/LineTip", linetip_template())
    write_json(out, "models/props/BlockDraw", blockdraw_template())
    write_json(out, "Bomb", bomb_template())
    for n, m in enumerate(build_maps()):
        write_json(out, "models/maps/%d" % n, m)


if __name__ == "__main__":
    main()
