#!/usr/bin/env python3
"""Writes the game scene, the loading scene and the level templates under assets/ (or --out DIR).

Maps, cars, add-ons and props are JSON templates read by the engine's template loader. World units:
250 picture px = 1 unit; the camera shows about 6 units across, centred on the origin.
Layers: "Default" holds each map's drawable surface, "Element" the ground and props, "Car" the cars,
"Circle" the pen. Python 3 standard library only; the output is the same on every run.
"""

import argparse
import json
import os

PX = 1 / 250.0


def r(v):
    return round(v, 4)


def obj(name, position=None, layer=None, components=None, children=None, active=None, rotation=None,
        scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer:
        o["layer"] = layer
    if position is not None:
        o["position"] = [r(position[0]), r(position[1])]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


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

CARS = [
    # rear wheel (x, y, r), front wheel (x, y, r), mount (x, y), body box (x0, y0, x1, y1); picture px, 240x140
    ((64, 112, 24), (180, 112, 24), (98, 27), (12, 27, 228, 118)),
]


def to_world(px, py):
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
    joint = lambda target, x, y, motor: {
        "type": "WheelJoint2D", "connectedBody": target, "anchor": [r(x), r(y)], "useMotor": motor,
        "motorSpeed": 0, "maxMotorTorque": 1.2, "frequency": 10, "dampingRatio": 0.8, "angle": 90}
    return obj("Car%d" % i, None, "Car", [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1.0},
        box((x1 - x0, y1 - y0), ((x0 + x1) / 2, (y0 + y1) / 2), friction=0.4),
        joint("RearWheel", rx, ry, True),
        joint("FrontWheel", fx, fy, False),
        {"type": "CarController", "leftWheel": "", "boxCollider": "Blocker", "Speed": 2000},
        sprite("sprites/cars/Car%d_Body" % i, 10),
    ], [
        wheel("RearWheel", rx, ry, rr, "WheelRear"),
        wheel("FrontWheel", fx, fy, rr, "WheelFront"),
        obj("Mount", to_world(*mount)),
        # A box around body and wheels: no stroke starts on a parked car; switched off when it drives.
        obj("Blocker", None, "Car", [box((x1 - x0, (y1 - y0) + 2 * rr), ((x0 + x1) / 2, (y0 + y1) / 2 - rr),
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


def person_template():
    return obj("Person", None, "Element", [
        box((40 * PX, 100 * PX), (0, 0.2)),
        {"type": "Person"},
    ], [
        obj("Picture", (0, 0.256), None, [
            sprite("sprites/props/Person_Stand", 6),
            {"type": "Animator", "defaultState": "Idle", "states": [
                frames("Idle", ["sprites/props/Person_Stand", "sprites/props/Person_Wave"], 2),
                frames("Falling", ["sprites/props/Person_Fall1", "sprites/props/Person_Fall2"], 6, False, "Down"),
                frames("Down", ["sprites/props/Person_Fall2"], 1),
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
    return obj("Cannon", None, "Element", [
        {"type": "Cannon", "isAuto": False, "ball": "Ball", "fire": "Fire"},
    ], [
        obj("Base", (0, -0.06), None, [sprite("sprites/props/CannonBase", 7)]),
        obj("Barrel", (0, 0.1), None, [sprite("sprites/props/CannonBarrel", 6)]),
        obj("Fire", (0, 0.46), None, [sprite("sprites/props/CannonFire", 8)], active=False),
        obj("Ball", (0, 0.3), "Element", [
            {"type": "Rigidbody2D", "simulated": False, "mass": 1.0},
            {"type": "CircleCollider2D", "radius": r(22 * PX)},
            {"type": "ConnonBall"},
            sprite("sprites/props/CannonBall", 5),
        ]),
    ])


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

def ground(name, x0, x1, top, depth=1.0):
    return obj(name, ((x0 + x1) / 2, top - depth / 2), "Element", [
        box((x1 - x0, depth), friction=0.8), sprite("sprites/props/GroundTile", 2, (x1 - x0, depth))])


def block(name, x0, x1, bottom, top):
    return obj(name, ((x0 + x1) / 2, (bottom + top) / 2), "Element", [
        box((x1 - x0, top - bottom), friction=0.8), sprite("sprites/props/Stone", 2, (x1 - x0, top - bottom))])


def ramp(name, x0, x1, bottom, top, down):
    # A static wedge from the ground up to `top` (rising to the right, or falling with `down`).
    w, h = x1 - x0, top - bottom
    pts = [[-w / 2, -h / 2], [w / 2, -h / 2], [-w / 2, h / 2] if down else [w / 2, h / 2]]
    return obj(name, ((x0 + x1) / 2, (bottom + top) / 2), "Element", [
        {"type": "PolygonCollider2D", "points": [[r(a), r(b)] for a, b in pts], "friction": 0.9},
        dict(sprite("sprites/props/Ramp", 2, (w, h)), flipX=down)])


def surface():
    # The drawable surface: the whole view, on "Default". A trigger, so nothing bumps into it.
    return obj("Surface", (0, 0), "Default", [box((7.0, 12.0), trigger=True),
                                              sprite("sprites/bg/Sky", -100, (7.0, 12.0))])


def start(x, top):
    # The car's origin sits above the ground by its wheels' reach.
    return obj("StartPos", (x, top + 0.275))


def level(n, start_x, top, flags, children):
    return obj("Map%d" % n, None, None, [
        {"type": "LevelInfo", "flags": flags, "StartPos": "StartPos"},
    ], [surface(), start(start_x, top)] + children)


MAPS = []

# 0: a gap to bridge, with a death zone below it, a coin on the way and a drawing hint.
MAPS.append(level(0, -2.2, -1.0, ["Flag"], [
    ground("GroundLeft", -4.0, -0.6, -1.0),
    ground("GroundRight", 0.6, 90.0, -1.0),
    nested("DeatZone", "models/props/DeatZone", (0, -2.6), {"BoxCollider2D": {"size": [1.2, 0.3]}}),
    nested("Coin", "models/props/Coin", (1.2, -0.8)),
    nested("LineTip", "models/props/LineTip", (0, -0.6)),
    nested("Flag", "models/props/Flag", (2.2, -1.0)),
]))

# 1: a wall to climb with a drawn ramp (a slope leads down behind it), and a saw above the way.
MAPS.append(level(1, -2.2, -1.0, ["Flag"], [
    ground("Ground", -4.0, 90.0, -1.0),
    block("Wall", -0.15, 0.15, -1.0, -0.6),
    ramp("RampDown", 0.15, 1.25, -1.0, -0.6, True),
    nested("Saw", "models/props/Saw", (1.4, 0.4)),
    nested("BlockDraw", "models/props/BlockDraw", (0.0, 0.6)),
    nested("Flag", "models/props/Flag", (2.2, -1.0)),
]))

# 2: a bystander in a pit between two blocks reached by ramps: bridge the pit over the bystander's head. A plate
# on the far block drives one cannon, the other fires when the line is released; both shoot straight up, far
# behind the car.
MAPS.append(level(2, -2.4, -1.0, ["Flag"], [
    ground("Ground", -4.0, 90.0, -1.0),
    ramp("RampUp", -1.9, -0.8, -1.0, -0.55, False),
    block("BlockLeft", -0.8, -0.4, -1.0, -0.55),
    nested("Person", "models/props/Person", (0.2, -1.0)),
    block("BlockRight", 0.8, 1.2, -1.0, -0.55),
    nested("Plate", "models/props/Plate", (1.0, -0.55)),
    ramp("RampDown", 1.2, 2.3, -1.0, -0.55, True),
    nested("CannonAuto", "models/props/Cannon", (-2.7, 3.0), {"Cannon": {"isAuto": True}}),
    nested("CannonPlate", "models/props/Cannon", (-2.2, 3.0), {"Cannon": {"triggerTarget": "Plate"}}),
    nested("Flag", "models/props/Flag", (2.7, -1.0)),
]))

# 3: a pressure plate that drives an elevator and a two-way platform; two flags, a coin.
MAPS.append(level(3, -2.2, -1.0, ["Flag", "Flag2"], [
    ground("Ground", -4.0, 90.0, -1.0),
    nested("Plate", "models/props/Plate", (-1.2, -1.0)),
    nested("Elevator", "models/props/Elevator", (1.4, 1.5), {"Elevator": {"triggerTarget": "Plate"}}),
    nested("Elevator2Way", "models/props/Elevator2Way", (-2.6, 2.5),
           {"Elevator2Way": {"triggerTarget": "Plate"}}),
    nested("Coin", "models/props/Coin", (0.8, -0.8)),
    nested("Flag", "models/props/Flag", (-0.2, -1.0)),
    nested("Flag2", "models/props/Flag", (3.2, -1.0)),
]))

# 4: a bot car that must pass its own flag going left (and then drives into a death zone), the player's flag.
MAPS.append(level(4, 0.6, -1.0, ["Flag", "FlagBot"], [
    ground("Ground", -8.0, 90.0, -1.0),
    nested("BotCar", "models/cars/Car0", (-0.6, -0.725), {"CarController": {"isBot": True, "isleft": True}}),
    nested("FlagBot", "models/props/FlagBot", (-2.0, -1.0)),
    nested("DeatZone", "models/props/DeatZone", (-4.0, -0.85), {"BoxCollider2D": {"size": [0.6, 0.3]}}),
    nested("Flag", "models/props/Flag", (2.2, -1.0)),
]))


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
        # Cross-promotion entry points; they stay hidden until the server says the area may show them. Drawn
        # under the game's canvas so its panels cover them; the client reads its settings from the scene.
        obj("CrossPromotionHttp", None, None, [{"type": "HttpManager", "networkConfig": "Config/NetworkConfig"}]),
        {"name": "CrossPromotionUI", "template": "Prefab/CrossPromotionUI", "set": {"Canvas": {"sortingOrder": 7}}},
    ]}




def write(base, rel, doc):
    path = os.path.join(base, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    out = ap.parse_args().out
    write(out, "scenes/GameScene", game_scene())
    for i in range(len(CARS)):
        write(out, "models/cars/Car%d" % i, car_template(i))
    for i in range(2):
        write(out, "models/cargas/%d" % i, gas_template(i))
    write(out, "models/props/Flag", flag_template(False))
    write(out, "models/props/FlagBot", flag_template(True))
    write(out, "models/props/Coin", coin_template())
    write(out, "models/props/Person", person_template())
    write(out, "models/props/Saw", saw_template())
    write(out, "models/props/DeatZone", deathzone_template())
    write(out, "models/props/Cannon", cannon_template())
    write(out, "models/props/Plate", plate_template())
    write(out, "models/props/Elevator", elevator_template())
    write(out, "models/props/Elevator2Way", elevator2_template())
    write(out, "models/props/LineTip", linetip_template())
    write(out, "models/props/BlockDraw", blockdraw_template())
    write(out, "Bomb", bomb_template())
    for n, m in enumerate(MAPS):
        write(out, "models/maps/%d" % n, m)


if __name__ == "__main__":
    main()
