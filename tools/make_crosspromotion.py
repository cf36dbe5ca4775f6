#!/usr/bin/env python3
"""Writes the cross-promotion package's content under assets/ (or --out DIR):

- the panel templates at Prefab/UIPanel/<panel name>.json, which the package's panel manager opens;
- the item templates under Prefab/UIItem/ (a game row, a game card, a reward slot);
- Prefab/CrossPromotionUI.json: the package's canvas with the panel manager, the list entry, the slide entry
  and the banner display; a scene takes it in with {"name": "CrossPromotionUI", "template": "Prefab/CrossPromotionUI"};
- the package's pictures as SVG under sprites/crosspromotion/, in the game's style (flat fills, dark rounded
  outlines, no text: labels are engine text on top).

Python 3 standard library only; the output is byte-for-byte the same on every run.
"""

import argparse
import os

from assetwrite import obj, write_json

# ---------------------------------------------------------------- palette (the game's)

OUT = "#2B2838"
WHITE = "#FFFFFF"
CREAM = "#FFF6E6"
CREAM_DARK = "#E6DDD1"
CREAM_LINE = "#F0DCC0"
BLUE = "#4DA3FF"
BLUE_DARK = "#2F7FD6"
GREEN = "#5DCB5A"
GREEN_DARK = "#3DA540"
ORANGE = "#FF9F43"
ORANGE_DARK = "#F07A2A"
RED = "#FF5A5F"
RED_DARK = "#D93B47"
GOLD = "#FFC83D"
GREY = "#B8B4C4"
GREY_DARK = "#8C879C"
SLATE = "#5B6A8F"
SLATE_DARK = "#43506F"

SPR = "sprites/crosspromotion/"

# ---------------------------------------------------------------- SVG helpers


def f(v):
    """Numbers as short decimal text."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def stroke(width, color=OUT):
    return ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (color, f(width))


def rect(x, y, w, h, r, fill, sw=6, line=OUT, extra=""):
    st = stroke(sw, line) if sw else ""
    return '  <rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" fill="%s"%s%s/>' % (
        f(x), f(y), f(w), f(h), f(r), f(r), fill, st, extra)


def circle(cx, cy, r, fill, sw=6, line=OUT, extra=""):
    st = stroke(sw, line) if sw else ""
    return '  <circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (f(cx), f(cy), f(r), fill, st, extra)


def path(d, fill="none", sw=6, line=OUT, extra=""):
    st = stroke(sw, line) if sw else ""
    return '  <path d="%s" fill="%s"%s%s/>' % (d, fill, st, extra)


def svg(w, h, parts):
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (w, h, w, h)
    return head + "\n".join(parts) + "\n</svg>\n"


def shine(x0, y0, x1, y1, width=7):
    return path("M%s %s L%s %s" % (f(x0), f(y0), f(x1), f(y1)), sw=width, line=WHITE, extra=' opacity="0.45"')


def body_button(w, h, r, fill, dark, depth=8):
    """A raised rounded button: a dark lower band, the face, a shine."""
    return [
        rect(4, 4 + depth, w - 8, h - 8 - depth, r, dark),
        rect(4, 4, w - 8, h - 8 - depth, r, fill),
        shine(4 + r * 0.9, 16, w - 4 - r * 0.9, 16, 6),
    ]


def panel(w, h, header, header_dark, header_h, footer=110):
    """A cream panel with a coloured header band, an inset white body and a footer strip for a label."""
    return [
        rect(4, 14, w - 8, h - 18, 56, CREAM_DARK, 8),
        rect(4, 4, w - 8, h - 18, 56, CREAM, 8),
        path("M4 %s L4 60 Q4 4 60 4 L%s 4 Q%s 4 %s 60 L%s %s Z" % (
            f(header_h), f(w - 60), f(w - 4), f(w - 4), f(w - 4), f(header_h)), fill=header_dark, sw=8),
        path("M4 %s L4 60 Q4 4 60 4 L%s 4 Q%s 4 %s 60 L%s %s Z" % (
            f(header_h - 12), f(w - 60), f(w - 4), f(w - 4), f(w - 4), f(header_h - 12)), fill=header, sw=8),
        shine(70, 26, w - 70, 26, 8),
        rect(36, header_h + 24, w - 72, h - header_h - 24 - footer, 34, WHITE, 5, CREAM_LINE),
    ]


def gift(body, ribbon, box_line=OUT):
    return [
        rect(14, 40, 68, 46, 6, body, 5, box_line),
        rect(8, 28, 80, 18, 6, body, 5, box_line),
        rect(42, 28, 12, 58, 0, ribbon, 4, box_line),
        path("M48 28 C30 6 18 24 48 28 C78 24 66 6 48 28", fill=ribbon, sw=4, line=box_line),
    ]


def gamepad(cx, cy, s, fill=WHITE):
    """A small game controller, `s` wide."""
    k = s / 100.0
    d = "M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        f(cx - 30 * k), f(cy - 22 * k), f(cx - 50 * k), f(cy - 22 * k), f(cx - 50 * k), f(cy + 8 * k),
        f(cx - 44 * k), f(cy + 24 * k), f(cx - 30 * k), f(cy + 34 * k), f(cx - 16 * k), f(cy + 14 * k),
        f(cx), f(cy + 10 * k), f(cx + 16 * k), f(cy + 14 * k),
        f(cx + 44 * k), f(cy + 24 * k), f(cx + 50 * k), f(cy - 22 * k), f(cx + 30 * k), f(cy - 22 * k))
    return [
        path(d, fill=fill, sw=max(3, 5 * k)),
        path("M%s %s L%s %s M%s %s L%s %s" % (f(cx - 30 * k), f(cy - 8 * k), f(cx - 30 * k), f(cy + 8 * k),
                                              f(cx - 38 * k), f(cy), f(cx - 22 * k), f(cy)), sw=max(3, 5 * k)),
        circle(cx + 24 * k, cy - 4 * k, 5 * k, RED, max(2, 3 * k)),
        circle(cx + 34 * k, cy + 6 * k, 5 * k, BLUE, max(2, 3 * k)),
    ]


def sprites():
    out = {}
    out["Dim"] = svg(16, 16, ['  <rect x="0" y="0" width="16" height="16" fill="#000000" opacity="0.55"/>'])
    out["PanelFrame"] = svg(960, 1500, panel(960, 1500, BLUE, BLUE_DARK, 190))
    out["PanelWide"] = svg(1000, 760, panel(1000, 760, BLUE, BLUE_DARK, 170))
    out["SideFrame"] = svg(720, 1500, panel(720, 1500, ORANGE, ORANGE_DARK, 190))
    out["BottomSheet"] = svg(1080, 700, panel(1080, 700, ORANGE, ORANGE_DARK, 160))
    out["RewardFrame"] = svg(820, 900, panel(820, 900, ORANGE, ORANGE_DARK, 180, 56))
    out["BannerStrip"] = svg(1080, 320, [
        rect(4, 4, 1072, 312, 40, SLATE_DARK, 8),
        rect(4, 4, 1072, 300, 40, SLATE, 8),
        shine(60, 22, 1020, 22, 8),
    ])
    out["ItemRow"] = svg(860, 200, [
        rect(4, 10, 852, 186, 34, CREAM_DARK, 6),
        rect(4, 4, 852, 186, 34, CREAM, 6),
    ])
    out["ItemCard"] = svg(300, 400, [
        rect(4, 10, 292, 386, 34, CREAM_DARK, 6),
        rect(4, 4, 292, 386, 34, CREAM, 6),
    ])
    out["IconFrame"] = svg(160, 160, [rect(6, 6, 148, 148, 30, SLATE, 6)] + gamepad(80, 80, 100) +
                           [shine(34, 20, 126, 20, 6)])
    out["BtnPlay"] = svg(220, 96, body_button(220, 96, 38, GREEN, GREEN_DARK))
    out["BtnClaim"] = svg(420, 140, body_button(420, 140, 56, ORANGE, ORANGE_DARK, 10))
    out["BtnClose"] = svg(100, 100, [
        circle(50, 54, 44, RED_DARK),
        circle(50, 50, 44, RED),
        path("M34 34 L66 66 M66 34 L34 66", sw=16),
        path("M34 34 L66 66 M66 34 L34 66", sw=8, line=WHITE),
    ])
    out["BtnRefresh"] = svg(100, 100, [
        circle(50, 54, 44, BLUE_DARK),
        circle(50, 50, 44, BLUE),
        path("M70 42 A22 22 0 1 0 72 56", sw=14),
        path("M70 42 A22 22 0 1 0 72 56", sw=7, line=WHITE),
        path("M60 30 L74 42 L58 48 Z", fill=WHITE, sw=4),
    ])
    out["GiftNeed"] = svg(96, 96, gift(GOLD, RED) + [
        path("M84 8 L87 16 L95 19 L87 22 L84 30 L81 22 L73 19 L81 16 Z", fill=WHITE, sw=3)])
    out["GiftDone"] = svg(96, 96, gift(GREY, GREY_DARK) + [
        circle(72, 72, 20, GREEN, 5),
        path("M62 72 L70 80 L83 64", sw=6, line=WHITE),
    ])
    out["GiftNone"] = svg(96, 96, gift(GREY, GREY_DARK))
    out["EntryBadge"] = svg(200, 200, [
        circle(100, 106, 92, ORANGE_DARK, 8),
        circle(100, 100, 92, ORANGE, 8),
        circle(100, 100, 80, CREAM, 5, CREAM_LINE),
        shine(52, 34, 148, 34, 8),
    ])
    out["EntrySlide"] = svg(120, 260, [
        path("M0 8 L76 8 Q116 8 116 48 L116 212 Q116 252 76 252 L0 252 Z", fill=SLATE_DARK, sw=8),
        path("M0 4 L76 4 Q112 4 112 40 L112 204 Q112 240 76 240 L0 240 Z", fill=SLATE, sw=8),
    ] + gamepad(54, 90, 70) + [
        path("M40 150 L70 176 L40 202", sw=14),
        path("M40 150 L70 176 L40 202", sw=7, line=WHITE),
    ])
    out["RewardSlot"] = svg(220, 260, [
        rect(4, 10, 212, 246, 30, CREAM_DARK, 6),
        rect(4, 4, 212, 246, 30, WHITE, 6),
        rect(20, 190, 180, 50, 22, GOLD, 4),
    ])
    return out


# ---------------------------------------------------------------- template helpers


def rt(size=None, pos=None, anchor=None, pivot=None, stretch=False, inset=None):
    c = {"type": "RectTransform"}
    if stretch:
        m = inset or [0, 0, 0, 0]  # left, bottom, right, top
        c.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [m[0], m[1]], "offsetMax": [-m[2], -m[3]]})
        return c
    if anchor:
        c["anchorMin"] = anchor
        c["anchorMax"] = anchor
    if pivot:
        c["pivot"] = pivot
    if size:
        c["sizeDelta"] = size
    if pos:
        c["anchoredPosition"] = pos
    return c


def image(sprite, raycast=True, color=None):
    c = {"type": "Image", "sprite": SPR + sprite if "/" not in sprite else sprite}
    if not raycast:
        c["raycastTarget"] = False
    if color:
        c["color"] = color
    return c


def text(value, size, align="MiddleCenter", color="#2B2838"):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color, "raycastTarget": False}


def button():
    return {"type": "Button"}


def label(name, value, size, placement, align="MiddleCenter", color="#2B2838"):
    return obj(name, [placement, text(value, size, align, color)])


def tween(**fields):
    c = {"type": "TweenerInspector"}
    c.update(fields)
    return c


def close_button(pos, anchor=(1, 1)):
    return obj("BtnClose", [rt([110, 110], pos, list(anchor)), image("BtnClose"), button()])


def refresh_button(pos, anchor=(0, 1)):
    return obj("BtnRefresh", [rt([110, 110], pos, list(anchor)), image("BtnRefresh"), button()])


def scroll(name, size, pos, vertical, content_components, anchor=None):
    """A masked scroll view whose content grows with its layout group."""
    if vertical:
        content_rt = {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                      "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
        fitter = {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}
    else:
        content_rt = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                      "sizeDelta": [0, 0], "anchoredPosition": [0, 0]}
        fitter = {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}
    view = rt(size, pos, anchor)
    return obj(name, [view,
                      {"type": "ScrollRect", "content": None, "horizontal": not vertical, "vertical": vertical},
                      {"type": "RectMask2D"}],
               [obj("Content", [content_rt] + content_components + [fitter])])


def with_scroll_content(o, path):
    o["components"][1]["content"] = path
    return o


# ---------------------------------------------------------------- item templates


def game_row():
    """A game in a vertical list: icon (preview button), gift badge, name, play button."""
    return obj("GameItem", [
        rt([860, 200]),
        image("ItemRow", raycast=False),
        {"type": "GameItem", "gameIcon": "Icon", "gameName": "Name", "gamePlayButton": "BtnPlay",
         "giftIcon": "Icon/Gift", "iconMainButton": "Icon",
         "nonPromotionIcon": SPR + "GiftNone", "needPromotionIcon": SPR + "GiftNeed",
         "alreadyPromotionIcon": SPR + "GiftDone"},
    ], [
        obj("Icon", [rt([160, 160], [-320, 4]), image("IconFrame"), button()], [
            obj("Gift", [rt([72, 72], [62, 62]), image("GiftNeed", raycast=False)], active=False),
        ]),
        label("Name", "", 44, rt([380, 120], [-20, 4]), "MiddleLeft"),
        obj("BtnPlay", [rt([220, 96], [290, 4]), image("BtnPlay"), button()], [
            label("Label", "PLAY", 40, rt(stretch=True, inset=[0, 8, 0, 0]), color="#FFFFFF"),
        ]),
    ])


def game_card():
    """A game in a row or a grid: icon on top, name, play button below."""
    return obj("GameCard", [
        rt([300, 400]),
        image("ItemCard", raycast=False),
        {"type": "GameItem", "gameIcon": "Icon", "gameName": "Name", "gamePlayButton": "BtnPlay",
         "giftIcon": "Icon/Gift", "iconMainButton": "Icon",
         "nonPromotionIcon": SPR + "GiftNone", "needPromotionIcon": SPR + "GiftNeed",
         "alreadyPromotionIcon": SPR + "GiftDone"},
    ], [
        obj("Icon", [rt([180, 180], [0, 90]), image("IconFrame"), button()], [
            obj("Gift", [rt([72, 72], [70, 70]), image("GiftNeed", raycast=False)], active=False),
        ]),
        label("Name", "", 34, rt([270, 70], [0, -40])),
        obj("BtnPlay", [rt([200, 88], [0, -130]), image("BtnPlay"), button()], [
            label("Label", "PLAY", 36, rt(stretch=True, inset=[0, 8, 0, 0]), color="#FFFFFF"),
        ]),
    ])


def game_card_small():
    """The card at 0.7 of its size, for the banner strip."""
    return {"name": "GameCardSmall", "template": "Prefab/UIItem/GameCard", "scale": 0.7}


def reward_item():
    return obj("RewardItem", [
        rt([220, 260]),
        image("RewardSlot", raycast=False),
        # No entrance of its own: it rides the panel frame's, so an opening bounces in once.
        {"type": "RewardItem", "icon": "Icon", "itemNumCount": "Num"},
    ], [
        obj("Icon", [rt([140, 140], [0, 30]), {"type": "Image", "raycastTarget": False, "preserveAspect": True}]),
        label("Num", "", 40, rt([180, 50], [0, -85])),
    ])


# ---------------------------------------------------------------- panel templates


def sheet_panel(cls, name, item, frame, frame_parts, title_size, title_box, title_y, view, timer_size):
    """A dimmed screen under a frame: title, refresh and close buttons, the list and the refresh timer."""
    root = frame + "/"
    return obj(cls, [
        rt(stretch=True),
        {"type": cls, "panelName": name, "appGenerateRoot": root + "List/Content", "appGameItemPrefab": item,
         "refreshButton": root + "BtnRefresh", "closeButton": root + "BtnClose",
         "showTimerInUI": True, "timerDisplayText": root + "Timer"},
    ], [
        obj("Dim", [rt(stretch=True), image("Dim")]),
        obj(frame, frame_parts, [
            label("Title", "More Games", title_size, rt(title_box, [0, title_y], [0.5, 1]), color="#FFFFFF"),
            refresh_button([90, title_y]),
            close_button([-90, title_y]),
            view,
            label("Timer", "", timer_size, rt([500, 50], [0, 58], [0.5, 0]), color="#8C879C"),
        ]),
    ])


def list_panel(cls, name, vertical_items):
    """A centred frame: a vertical list of rows (FLOAT), or a row of cards."""
    if vertical_items:
        frame_size, frame_sprite = [960, 1500], "PanelFrame"
        view = with_scroll_content(scroll("List", [880, 1120], [0, -40], True, [
            {"type": "VerticalLayoutGroup", "spacing": 20, "padding": [10, 10, 10, 10], "childAlignment": "UpperCenter"},
        ]), "Frame/List/Content")
        item = "Prefab/UIItem/GameItem"
    else:
        frame_size, frame_sprite = [1000, 760], "PanelWide"
        view = with_scroll_content(scroll("List", [920, 440], [0, -40], False, [
            {"type": "HorizontalLayoutGroup", "spacing": -70, "padding": [0, 0, 0, 0], "childAlignment": "MiddleLeft"},
        ]), "Frame/List/Content")
        item = "Prefab/UIItem/GameCard"
    frame_parts = [rt(frame_size), image(frame_sprite), tween(animationType="ScaleIn", duration=0.35, easeType="Back")]
    return sheet_panel(cls, name, item, "Frame", frame_parts, 64, [600, 100], -95 if vertical_items else -85, view, 34)


def slide_panel():
    """A side sheet sliding in from the left: a grid of cards (SIDEBAR)."""
    view = with_scroll_content(scroll("List", [640, 1180], [0, -40], True, [
        {"type": "GridLayoutGroup", "cellSize": [300, 400], "spacing": [20, 20], "padding": [0, 0, 10, 10],
         "constraint": "FixedColumnCount", "constraintCount": 2, "childAlignment": "UpperCenter"},
    ]), "Sheet/List/Content")
    frame_parts = [rt([720, 1500], [360, 0], [0, 0.5]), image("SideFrame"),
                   tween(animationType="MoveInFromLeft", duration=0.4, easeType="EaseOut")]
    return sheet_panel("SlideListAppPanel", "SlideListAppPanel", "Prefab/UIItem/GameCard", "Sheet", frame_parts,
                       60, [420, 100], -95, view, 34)


def slide_horizontal_panel():
    """A bottom sheet sliding up: a row of cards at 0.6 of their size (SIDEBAR)."""
    view = with_scroll_content(scroll("List", [1000, 300], [0, -30], False, [
        {"type": "HorizontalLayoutGroup", "spacing": -110, "childAlignment": "MiddleLeft"},
    ]), "Sheet/List/Content")
    frame_parts = [rt([1080, 700], [0, 350], [0.5, 0]), image("BottomSheet"),
                   tween(animationType="MoveInFromDown", duration=0.4, easeType="EaseOut")]
    return sheet_panel("SlideListAppHorizontalPanel", "SlideListAppHorizontalPanel", "Prefab/UIItem/GameCard",
                       "Sheet", frame_parts, 56, [600, 90], -80, view, 32)


# The game's ad banner: the full width at the bottom, 1080 / 6.4 units high on the width-matched canvas.
AD_BANNER_TOP = 169


def banner_panel(cls_name, panel_name):
    """A strip of small cards (BANNER) just above the ad banner; it has no close button."""
    root = ""  # references are paths from the template's root
    view = with_scroll_content(scroll("List", [1040, 300], [0, 0], False, [
        {"type": "HorizontalLayoutGroup", "spacing": -70, "childAlignment": "MiddleLeft"},
    ]), root + "List/Content")
    return obj(panel_name, [
        rt([1080, 320], [0, AD_BANNER_TOP + 11 + 160], [0.5, 0]),
        image("BannerStrip"),
        {"type": cls_name, "panelName": panel_name, "appGenerateRoot": root + "List/Content",
         "appGameItemPrefab": "Prefab/UIItem/GameCardSmall", "refreshButton": root + "BtnRefresh"},
    ], [
        view,
        obj("BtnRefresh", [rt([80, 80], [-50, -40], [1, 1]), image("BtnRefresh"), button()]),
    ])


def reward_panel():
    cls = "GetRewardPanel"
    root = "Frame/"
    return obj(cls, [
        rt(stretch=True),
        {"type": cls, "panelName": cls, "rewardItemDisplayRoot": root + "Rewards",
         "rewardItemPrefab": "Prefab/UIItem/RewardItem", "closeButton": root + "BtnClose",
         "getRewardButton": root + "BtnClaim"},
    ], [
        obj("Dim", [rt(stretch=True), image("Dim")]),
        obj("Frame", [rt([820, 900]), image("RewardFrame"), tween(animationType="BounceIn", duration=0.5)], [
            label("Title", "Install Reward", 60, rt([560, 100], [0, -90], [0.5, 1]), color="#FFFFFF"),
            close_button([-90, -90]),
            label("Note", "Thanks for trying our game!", 38, rt([700, 60], [0, -265], [0.5, 1]), color="#5B6A8F"),
            obj("Rewards", [rt([740, 280], [0, 20]),
                            {"type": "HorizontalLayoutGroup", "spacing": 30, "childAlignment": "MiddleCenter"}]),
            obj("BtnClaim", [rt([420, 140], [0, 130], [0.5, 0]), image("BtnClaim"), button(),
                             tween(animationType="ScalePunch", punchStrength=0.1, duration=1.2, delay=0.6, loop=True,
                                   loopCount=-1)], [
                label("Label", "CLAIM", 56, rt(stretch=True, inset=[0, 10, 0, 0]), color="#FFFFFF"),
            ]),
        ]),
    ])


# ---------------------------------------------------------------- the package's canvas


def crosspromotion_ui():
    """The canvas a scene takes in: the panel manager, its three entry points and the panels' root."""
    return obj("CrossPromotionUI", [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": 20},
        {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0},
        {"type": "UIManager", "mianCanvasRootRect": "PanelRoot"},
    ], [
        obj("ListEntryIconButton", [
            rt([190, 190], [-120, -560], [1, 1]),
            image("EntryBadge"),
            button(),
            {"type": "IconEntry", "iconEntryType": "NormalList"},
            tween(animationType="ScalePunch", punchStrength=0.12, duration=1.5, delay=2.0, loop=True, loopCount=-1),
        ], [
            obj("AppIcon", [rt([140, 140])], [
                obj("Icon", [rt(stretch=True), image("IconFrame", raycast=False)]),
            ]),
        ]),
        obj("SlideListEntryButton", [
            rt([120, 260], [60, 200], [0, 0.5]),
            image("EntrySlide"),
            button(),
            {"type": "IconEntry", "iconEntryType": "SlideList"},
        ]),
        # Shown like the entries (hidden with them where the server says no); its strip sits above the ad banner.
        obj("BannerListDisplay", [rt(stretch=True)],
            [{"name": "BannerListAppPanel", "template": "Prefab/UIPanel/BannerListAppPanel"}]),
        # Opened panels are modal: their own layer draws above the game's HUD, and their dim takes the taps.
        obj("PanelRoot", [rt(stretch=True), {"type": "Canvas", "sortingOrder": 30, "overrideSorting": True}]),
    ])


# ---------------------------------------------------------------- output


def write_text(base, rel, text_):
    path = os.path.join(base, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(text_)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
    out = ap.parse_args().out
    panels = "Prefab/UIPanel/"
    write_json(out, panels + "ListAppPanel", list_panel("ListAppPanel", "ListAppPanel", True))
    write_json(out, panels + "ListAppHorizontalPanel", list_panel("ListAppHorizontalPanel", "ListAppHorizontalPanel", False))
    write_json(out, panels + "SlideListAppPanel", slide_panel())
    write_json(out, panels + "SlideListAppHorizontalPanel", slide_horizontal_panel())
    write_json(out, panels + "BannerListAppPanel", banner_panel("BannerListAppPanel", "BannerListAppPanel"))
    write_json(out, panels + "BannerListAppHorizontalPanel",
               banner_panel("BannerListAppPanel", "BannerListAppHorizontalPanel"))
    write_json(out, panels + "GetRewardPanel", reward_panel())
    write_json(out, "Prefab/UIItem/GameItem", game_row())
    write_json(out, "Prefab/UIItem/GameCard", game_card())
    write_json(out, "Prefab/UIItem/GameCardSmall", game_card_small())
    write_json(out, "Prefab/UIItem/RewardItem", reward_item())
    write_json(out, "Prefab/CrossPromotionUI", crosspromotion_ui())
    for name, doc in sorted(sprites().items()):
        write_text(out, SPR + name + ".svg", doc)


if __name__ == "__main__":
    main()
