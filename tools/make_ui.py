#!/usr/bin/env python3
"""Writes the game's UI templates under assets/ (or --out DIR): the HUD, the intro bar, the win, fail, shop and
settings panels, the save failure notice, the shop cell, the win panel's coin flight ("MoneyFX") and the UI layer manager's canvas.

Canvas units on a 1080x1920 reference canvas that keeps its width (taller phones get more height): things at the
top and bottom of the screen are anchored to those edges, panels sit in the middle. Layout space is y up.
Python 3 standard library only; the output is the same on every run.
"""

import argparse
import os

from assetwrite import write_json

DARK = "#2B2838"
WHITE = "#FFFFFF"
GOLD = "#FFD23F"
BACKDROP = "#8DD3FB"
SHOP_BACK = "#BFE6FF"

CENTER = (0.5, 0.5)
TOP = (0.5, 1)
BOTTOM = (0.5, 0)
TOP_LEFT = (0, 1)
TOP_RIGHT = (1, 1)

CAR_COUNT = 16  # grid cells of the shop
BOTTOM_ROW = 300  # the lowest buttons' centre: the banner ad takes the bottom edge


def rect(size=None, pos=None, anchor=None, pivot=None, stretch=False):
    c = {"type": "RectTransform"}
    if stretch:
        c.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0]})
        return c
    if anchor:
        c["anchorMin"] = list(anchor)
        c["anchorMax"] = list(anchor)
    if pivot:
        c["pivot"] = list(pivot)
    if size:
        c["sizeDelta"] = list(size)
    if pos:
        c["anchoredPosition"] = list(pos)
    return c


def ui(name, rt, components=None, children=None, active=None, scale=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if scale is not None:
        o["scale"] = scale
    o["components"] = [rt] + (components or [])
    if children:
        o["children"] = children
    return o


def image(sprite=None, color=None, raycast=True, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = "sprites/ui/" + sprite if "/" not in sprite else sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def text(value, size, color=DARK, align="MiddleCenter", raycast=False):
    c = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
         "horizontalOverflow": "Overflow"}
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(name, value, size, color=WHITE, pos=None, box=None):
    """A text filling its parent (or a box of its own)."""
    rt = rect(box, pos) if box else rect(stretch=True)
    return ui(name, rt, [text(value, size, color)])


def button(name, sprite, size, pos, anchor=None, children=None, active=None, pivot=None):
    return ui(name, rect(size, pos, anchor, pivot), [image(sprite), {"type": "Button"}], children, active)


def rewarded_button(name, sprite, size, pos, anchor=None, children=None, active=None):
    """A button that shows a rewarded ad: usable only while one is ready (checked every 2 s)."""
    return ui(name, rect(size, pos, anchor), [image(sprite), {"type": "Button"},
                                               {"type": "RewardedAdsButtonSelfCheck"}], children, active)


def dim():
    return ui("Dim", rect(stretch=True), [image("Dim")])


def money_badge(text_ref_name="TxtMoney"):
    """The player's coins in the top-left corner: a badge with the coin icon (the coin flight's target)."""
    return ui("Money", rect((320, 100), (210, -110), TOP_LEFT), [image("MoneyBadge", raycast=False)], [
        ui("Icon", rect((96, 96), (-112, 0)), [image("IconCoin", raycast=False)]),
        ui(text_ref_name, rect((200, 90), (30, 0)), [text("0", 56, WHITE)]),
    ])


# ---------------------------------------------------------------- HUD

def game_panel():
    return ui("GamePanel", rect(stretch=True), [
        {"type": "GamePanel", "txtLevel": "Level/TxtLevel", "reset": "Reset", "txtResetNum": "Reset/TxtResetNum",
         "btnRestart": "BtnRestart", "btnSet": "BtnSet", "btnShop": "BtnShop", "btnSkip": "BtnSkip",
         "btnCancel": "BtnCancel"},
    ], [
        # The buttons keep to the top edge: the sky below them is where lines are drawn.
        ui("Level", rect((380, 110), (0, -110), TOP), [image("LevelBadge", raycast=False)], [
            label("TxtLevel", "Level 1", 56, DARK),
        ]),
        button("BtnSet", "BtnSettings", (130, 130), (95, -110), TOP_LEFT),
        button("BtnShop", "BtnShop", (130, 130), (245, -110), TOP_LEFT),
        button("BtnRestart", "BtnRestart", (130, 130), (-95, -110), TOP_RIGHT),
        ui("Reset", rect((200, 200), (0, -330), TOP), [image("CountdownBg", raycast=False)], [
            label("TxtResetNum", "3", 110),
        ], active=False),
        rewarded_button("BtnSkip", "ButtonVideoGreen", (380, 140), (0, BOTTOM_ROW + 120), BOTTOM, [
            label("TxtSkip", "Skip", 56, pos=(40, 0), box=(260, 120)),
        ], active=False),
        ui("BtnCancel", rect((300, 90), (0, BOTTOM_ROW), BOTTOM), [text("No, thanks", 44, DARK, raycast=True),
                                                          {"type": "Button"}], active=False),
    ])


# ---------------------------------------------------------------- intro bar

BAR_FILL_WIDTH = 505  # 101 steps of 5: the pencil's tip runs with the fill's edge


def loading_panel():
    fill_left = -BAR_FILL_WIDTH / 2
    return ui("LoadingPanel", rect(stretch=True), [
        image(color=BACKDROP),
        {"type": "LoadingPanel", "pencil": "Pencil", "loadingbar": "Bar/Fill", "car": "Car",
         "txtProcess": "TxtProcess", "waitTime": 0},
    ], [
        ui("Logo", rect((900, 460), (0, 380)), [image("Logo", raycast=False)]),
        ui("Car", rect((240, 140), (-400, -190)), [image("sprites/cars/Car0", raycast=False)], scale=1.1),
        ui("Bar", rect((560, 64), (0, -300)), [image("BarFrame", raycast=False)], [
            ui("Fill", rect((BAR_FILL_WIDTH, 40), (0, 0)),
               [image("BarFill", raycast=False, imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                      fillAmount=0)]),
        ]),
        # The pencil's tip (its picture's lower-left corner) on the fill's left end.
        ui("Pencil", rect((128, 128), (fill_left, -300), pivot=(0.08, 0.08)), [image("Pencil", raycast=False)]),
        ui("TxtProcess", rect((300, 90), (0, -410)), [text("0%", 60, DARK)]),
    ])


# ---------------------------------------------------------------- win and fail panels

def end_panel():
    return ui("EndPanel", rect(stretch=True), [
        {"type": "EndPanel", "frame": "Frame", "winFX": "Frame/WinFX", "bgLight": "BgLight", "icon": "Money/Icon",
         "nowMoney": "Money/TxtMoney", "rewardMoney": "Frame/Reward/TxtReward", "btnClaim": "Frame/BtnClaim",
         "btnAds": "Frame/BtnAds"},
    ], [
        dim(),
        ui("BgLight", rect((1400, 1400), (0, 180)), [image("LightRays", raycast=False)]),
        money_badge(),
        ui("Frame", rect((880, 1000), (0, -40)), [image("Panel")], [
            ui("Ribbon", rect((680, 150), (0, 470)), [image("Ribbon", raycast=False)], [
                label("Title", "Level Complete!", 60, pos=(0, 12), box=(600, 100)),
            ]),
            ui("WinFX", rect((600, 200), (0, 640)), [], [
                ui("Star1", rect((130, 130), (-200, -30)), [image("IconStar", raycast=False)]),
                ui("Star2", rect((170, 170), (0, 10)), [image("IconStar", raycast=False)]),
                ui("Star3", rect((130, 130), (200, -30)), [image("IconStar", raycast=False)]),
            ], active=False),
            label("TxtRewardTitle", "Reward", 52, DARK, pos=(0, 290), box=(500, 80)),
            ui("Reward", rect((500, 160), (0, 150)), [image("InsetBox", raycast=False)], [
                ui("Coin", rect((110, 110), (-110, 0)), [image("IconCoin", raycast=False)]),
                ui("TxtReward", rect((220, 130), (50, 0)), [text("10", 96, DARK)]),
            ]),
            rewarded_button("BtnAds", "ButtonVideoGreen", (380, 140), (0, -110), children=[
                label("Txt", "x5", 64, pos=(40, 0), box=(260, 120)),
            ]),
            button("BtnClaim", "ButtonBlue", (380, 140), (0, -320), children=[
                label("Txt", "Claim", 60),
            ]),
        ]),
    ])


def money_fx():
    """The win panel's coin flight: coins in a small heap that fly one by one to the money counter."""
    spots = [(-30, 10), (25, -15), (-5, 30), (40, 20), (-40, -25), (10, -5), (-15, -35), (30, 40)]
    return ui("MoneyFX", rect((200, 200), (-110, 150)), [
        {"type": "ShowMoney", "money": ["Coin%d" % i for i in range(len(spots))]},
    ], [ui("Coin%d" % i, rect((90, 90), p), [image("IconCoin", raycast=False)]) for i, p in enumerate(spots)])


def fail_panel():
    return ui("FailPanel", rect(stretch=True), [
        {"type": "FailPanel", "frame": "Frame", "nowMoney": "Money/TxtMoney", "btnRetry": "Frame/BtnRetry",
         "btnAds": "Frame/BtnAds"},
    ], [
        dim(),
        money_badge(),
        ui("Frame", rect((800, 760), (0, -40)), [image("Panel")], [
            ui("Ribbon", rect((680, 150), (0, 350)), [image("Ribbon", raycast=False)], [
                label("Title", "Level Failed", 60, pos=(0, 12), box=(600, 100)),
            ]),
            label("TxtHint", "Try another line!", 52, DARK, pos=(0, 170), box=(700, 80)),
            rewarded_button("BtnAds", "ButtonVideo", (380, 140), (0, 10), children=[
                label("Txt", "Skip Level", 50, pos=(40, 0), box=(280, 120)),
            ]),
            button("BtnRetry", "ButtonOrange", (380, 140), (0, -190), children=[
                label("Txt", "Retry", 60),
            ]),
        ]),
    ])


# ---------------------------------------------------------------- shop

def shop_item():
    return ui("ShopItem", rect((300, 300)), [
        image("ShopCell"), {"type": "Button"},
        {"type": "ShopItem", "icon": "Icon", "lockIcon": "LockIcon", "chooseIcon": "ChooseIcon",
         "chooseFrame": "ChooseFrame", "btnChoose": "."},
    ], [
        ui("ChooseFrame", rect(stretch=True), [image("ShopCellChoose", raycast=False)], active=False),
        ui("Icon", rect((250, 146)), [image(raycast=False, preserveAspect=True)]),
        ui("LockIcon", rect((90, 90), (95, -95)), [image("IconLock", raycast=False)], active=False),
        ui("ChooseIcon", rect((80, 80), (100, 100)), [image("IconCheck", raycast=False)], active=False),
    ])


SCROLL_TOP = -780  # below the preview and the tabs
SCROLL_BOTTOM = 450  # above the buy and ad buttons


def shop_panel():
    cells = [{"name": "Item%d" % i, "template": "UI/ShopItem"} for i in range(CAR_COUNT)]
    content = "Frame/Scroll/Content/"
    return ui("ShopPanel", rect(stretch=True), [
        image(color=SHOP_BACK),
        {"type": "ShopPanel", "frame": "Frame", "scrollRect": "Frame/Scroll", "scrollContent": "Frame/Scroll/Content",
         "upPos": "Frame/UpPos", "downPos": "Frame/DownPos", "btnChooseCar": "Frame/BtnChooseCar",
         "btnChooseGas": "Frame/BtnChooseGas", "btnClose": "Frame/BtnClose", "btnBuy": "Frame/BtnBuy",
         "btnAds": "Frame/BtnAds", "isbtnCarChoose": True, "isbtnGasChoose": False,
         "gasPos": "Frame/Preview/NowCar/GasPos", "nowCar": "Frame/Preview/NowCar", "nowMoney": "Frame/Money/TxtMoney",
         "items": [content + c["name"] for c in cells],
         "btnChooseSprites": ["sprites/ui/TabCarOn", "sprites/ui/TabCarOff", "sprites/ui/TabGasOn",
                              "sprites/ui/TabGasOff"],
         "btnSprites": ["sprites/ui/ButtonGreen", "sprites/ui/ButtonGrey"]},
    ], [
        ui("Frame", rect(stretch=True), [], [
            money_badge(),
            button("BtnClose", "BtnClose", (140, 140), (-100, -110), TOP_RIGHT),
            ui("Preview", rect((600, 400), (0, -430), TOP), [], [
                ui("Pedestal", rect((512, 192), (0, -120)), [image("Pedestal", raycast=False)]),
                ui("NowCar", rect((240, 140), (0, 20)), [image("sprites/cars/Car0", raycast=False)], [
                    # The chosen add-on's preview fills this box on the car's roof.
                    ui("GasPos", rect((70, 70), (0, 62), pivot=(0.5, 0))),
                ], scale=2.0),
            ]),
            button("BtnChooseCar", "TabCarOn", (320, 120), (-170, -700), TOP),
            button("BtnChooseGas", "TabGasOff", (320, 120), (170, -700), TOP),
            ui("UpPos", rect((10, 10), (0, SCROLL_TOP), TOP)),
            ui("DownPos", rect((10, 10), (0, SCROLL_BOTTOM), BOTTOM)),
            ui("Scroll", rect((1000, 1920 + SCROLL_TOP - SCROLL_BOTTOM), (0, SCROLL_TOP), TOP, (0.5, 1)), [
                image(color="#FFFFFF59"), {"type": "RectMask2D"},
                {"type": "ScrollRect", "content": "Frame/Scroll/Content", "horizontal": False, "vertical": True},
            ], [
                ui("Content", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                               "sizeDelta": [0, 2100], "anchoredPosition": [0, 0]}, [
                    {"type": "GridLayoutGroup", "cellSize": [300, 300], "spacing": [30, 50],
                     "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter",
                     "padding": [0, 0, 25, 0]},
                ], cells),
            ]),
            button("BtnBuy", "ButtonGreen", (380, 140), (-210, BOTTOM_ROW), BOTTOM, [
                ui("Coin", rect((84, 84), (-90, 0)), [image("IconCoin", raycast=False)]),
                label("Txt", "300", 60, pos=(40, 0), box=(200, 120)),
            ]),
            rewarded_button("BtnAds", "ButtonVideo", (380, 140), (210, BOTTOM_ROW), BOTTOM, [
                label("Txt", "+50", 60, pos=(40, 0), box=(240, 120)),
            ]),
        ]),
    ])


# ---------------------------------------------------------------- settings

def ui_toggle(name, pos, icon):
    return ui(name, rect((220, 100), pos), [
        image("ToggleOff"), {"type": "Toggle", "graphic": "Frame/%s/On" % name, "isOn": True},
    ], [
        ui("On", rect(stretch=True), [image("ToggleOn", raycast=False)]),
        ui("Icon", rect((100, 100), (-200, 0)), [image(icon, raycast=False)]),
    ])


def setting_panel():
    return ui("SettingPanel", rect(stretch=True), [
        {"type": "SettingPanel", "frame": "Frame", "toggleSound": "Frame/Sound", "toggleVib": "Frame/Vib",
         "btnClose": "Frame/BtnClose"},
    ], [
        dim(),
        ui("Frame", rect((800, 700)), [image("Panel")], [
            label("Title", "Settings", 64, DARK, pos=(0, 250), box=(500, 100)),
            ui_toggle("Sound", (80, 100), "IconSoundOn"),
            ui_toggle("Vib", (80, -100), "IconVibOn"),
            button("BtnClose", "BtnClose", (120, 120), (360, 310)),
        ]),
    ])


# ---------------------------------------------------------------- save failure notice

def save_notice():
    """Shown once when the record cannot be written: a strip under the HUD's top row that takes no touches."""
    return ui("SaveNotice", rect(stretch=True), [{"type": "BasePanel"}], [
        ui("Strip", rect((1000, 96), (0, -260), TOP), [image(color="#2B2838CC", raycast=False)], [
            ui("TxtNotice", rect(stretch=True), [text("Progress cannot be saved", 44, WHITE)]),
        ]),
    ])


# ---------------------------------------------------------------- UI layer manager

def layer_canvas():
    return ui("Canvas", {"type": "RectTransform"}, [
        {"type": "Canvas", "sortingOrder": 20},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
    ], [ui(n, rect(stretch=True)) for n in ("Bot", "Mid", "Top", "System")])


def event_system():
    return {"name": "EventSystem", "components": [{"type": "EventSystem"}]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "assets"))
    out = ap.parse_args().out
    write_json(out, "UI/GamePanel", game_panel())
    write_json(out, "UI/LoadingPanel", loading_panel())
    write_json(out, "UI/EndPanel", end_panel())
    write_json(out, "UI/FailPanel", fail_panel())
    write_json(out, "UI/ShopPanel", shop_panel())
    write_json(out, "UI/ShopItem", shop_item())
    write_json(out, "UI/SettingPanel", setting_panel())
    write_json(out, "UI/SaveNotice", save_notice())
    write_json(out, "UI/Canvas", layer_canvas())
    write_json(out, "UI/EventSystem", event_system())
    write_json(out, "MoneyFX", money_fx())


if __name__ == "__main__":
    main()
