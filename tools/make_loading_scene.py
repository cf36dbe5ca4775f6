#!/usr/bin/env python3
"""Writes the loading scene (assets/scenes/Loading.json) and the test ad templates (assets/Banner.json,
assets/FullScreen.json). Edit this script, not the output, then run it again and commit both."""
import json
import os

import assetwrite

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
INK = "#2B2838"
LINK = "#2F6FD0"
def rt(amin=(0.5,0.5), amax=(0.5,0.5), size=(100,100), pos=(0,0), pivot=(0.5,0.5)):
    return {"type":"RectTransform","anchorMin":list(amin),"anchorMax":list(amax),"pivot":list(pivot),
            "sizeDelta":list(size),"anchoredPosition":list(pos)}
def stretch(): return rt((0,0),(1,1),(0,0))
def obj(name, comps, children=None, active=True):
    return assetwrite.obj(name, comps, children, None if active else False)
def image(sprite, **kw):
    c = {"type":"Image","sprite":sprite}; c.update(kw); return c
def text(t, size=40, align="MiddleCenter", color=INK, **kw):
    c = {"type":"Text","text":t,"fontSize":size,"alignment":align,"color":color,"raycastTarget":False}; c.update(kw); return c
def label(t, size=44, color="#FFFFFF"):
    return obj("Label", [stretch(), text(t, size, color=color)])
def button(name, sprite, caption, size, pos, active=True, fontsize=44):
    return obj(name, [rt(size=size,pos=pos), image(sprite), {"type":"Button"}], [label(caption, fontsize)], active)

# ---- the loading scene ----
body = ('We use your device\'s advertising ID to show ads and to measure them. '
        'Read our <link="https://penroad.example.com/privacy"><color=' + LINK + '>Privacy Policy</color></link> '
        'and our <link="https://penroad.example.com/terms"><color=' + LINK + '>Terms of Service</color></link>.')
loading = obj("LoadingCanvas", [
    {"type":"Canvas","sortingOrder":0}, {"type":"CanvasScaler"},
    {"type":"LoadingProgress","num":"LoadingCanvas/Num","fill":"LoadingCanvas/Bar/Fill",
     "splashScreen":"LoadingCanvas/Splash","privacy":"LoadingCanvas/Privacy",
     "gameStart":["LoadingCanvas/ConsentNote"],
     "noThanks":"LoadingCanvas/Privacy/Panel/NoThanks","accept":"LoadingCanvas/Privacy/Panel/Accept"}], [
    obj("Background", [stretch(), image("sprites/bg/Background")]),
    obj("Logo", [rt(size=(900,460), pos=(0,430)), image("sprites/ui/Logo", raycastTarget=False)]),
    obj("Bar", [rt(size=(720,64), pos=(0,-520)), image("sprites/ui/BarFrame", raycastTarget=False)], [
        obj("Fill", [rt(size=(696,40)), image("sprites/ui/BarFill", imageType="Filled", fillMethod="Horizontal",
                                                fillOrigin=0, fillAmount=0, raycastTarget=False)])]),
    obj("Num", [rt(size=(800,90), pos=(0,-440)), text("0%", 52)]),
    obj("ConsentNote", [rt(size=(900,70), pos=(0,-700)), text("Your privacy choice is saved.", 36, color="#FFFFFF")], active=False),
    obj("Splash", [stretch(), image("sprites/ui/Splash")], active=False),
    obj("Privacy", [stretch()], [
        obj("Dim", [stretch(), image("sprites/ui/Dim")]),
        obj("Panel", [rt(size=(880,580), pos=(0,0)), image("sprites/ui/PanelSmall")], [
            obj("Title", [rt(size=(760,90), pos=(0,200)), text("Your privacy", 56)]),
            obj("Body", [rt(size=(760,200), pos=(0,40)),
                         text(body, 40, "UpperLeft", raycastTarget=True), {"type":"HyperLink"}]),
            button("NoThanks", "sprites/ui/ButtonGrey", "No thanks", (340,125), (-185,-170)),
            button("Accept", "sprites/ui/ButtonGreen", "Accept", (340,125), (185,-170)),
        ])], active=False),
])

def row(name, caption, y):
    return [obj(name + "Label", [rt(size=(520,64), pos=(-140,y)), text(caption, 38, "MiddleLeft")]),
            obj(name, [rt(size=(260,64), pos=(260,y)), text("0", 38, "MiddleRight")])]
debug = obj("DebugManager", [
    {"type":"Canvas","sortingOrder":500}, {"type":"CanvasScaler"},
    {"type":"DebugManager","debugPanel":"DebugManager/DebugPanel","fps":"DebugManager/FPS",
     "button":"DebugManager/DebugButton","AdsProvider":"DebugManager/DebugPanel/Provider",
     "reward":"DebugManager/DebugPanel/RewardText","level":"DebugManager/DebugPanel/Level"}], [
    obj("DebugPanel", [rt(size=(960,1160), pos=(0,40))], [
        obj("Bg", [stretch(), image("sprites/ui/Panel")]),
        obj("Title", [rt(size=(800,90), pos=(0,520)), text("Ad debug", 60)]),
        obj("Provider", [rt(size=(800,70), pos=(0,440)), text("Test", 44, color="#3A6FB0")]),
        obj("Timers", [rt(size=(800,300), pos=(0,270))],
            row("ForceTime", "Force timer", 105) + row("ForceCd", "Force cool-down", 35) +
            row("InterTime", "Interstitial timer", -35) + row("InterCd", "Interstitial cool-down", -105)),
        button("RewardTest", "sprites/ui/ButtonOrange", "Test reward", (360,130), (-195,40), fontsize=40),
        button("ForceTest", "sprites/ui/ButtonBlue", "Force countdown", (360,130), (195,40), fontsize=38),
        button("InterTest", "sprites/ui/ButtonBlue", "Interstitial", (360,130), (-195,-120), fontsize=40),
        button("FpsSwitch", "sprites/ui/ButtonGreen", "Inspector + FPS", (360,130), (195,-120), fontsize=38),
        button("InspectorTest", "sprites/ui/ButtonGrey", "Ad Inspector", (360,130), (-195,-280), fontsize=40),
        button("CloseDebugPanel", "sprites/ui/ButtonRed", "Close", (360,130), (195,-280), fontsize=40),
        obj("RewardBg", [rt(size=(420,80), pos=(0,-420)), image("sprites/ui/Dim", raycastTarget=False)]),
        obj("RewardText", [rt(size=(400,70), pos=(0,-420)), text("Reward", 44, color="#FFFFFF")]),
        obj("Level", [rt(size=(800,60), pos=(0,-490)), text("", 36)]),
    ], active=False),
    obj("FPS", [rt((0,1),(0,1),(360,70),(20,-20),(0,1)), text("FPS:15.00", 40, "UpperLeft", color="#FFFFFF"),
                {"type":"FPS","fpsText":"DebugManager/FPS"}], active=False),
    obj("DebugButton", [rt((1,1),(1,1),(200,90),(-20,-20),(1,1)), image("sprites/ui/ButtonSmallGrey"), {"type":"Button"}],
        [label("Debug", 36)], active=False),
    obj("AdsUI", [stretch(),
                  {"type":"UIAds","bannerHideBtn":"DebugManager/AdsUI/BannerHide"},
                  {"type":"ForceInterstitialHelper","countDown":"DebugManager/AdsUI/CountDown",
                   "progress":"DebugManager/AdsUI/CountDown/Fill","time":"DebugManager/AdsUI/CountDown/Time"}], [
        obj("BannerHide", [rt((1,0),(1,0),(84,84),(-12,180),(1,0)), image("sprites/ui/BtnClose"), {"type":"Button"}]),
        obj("CountDown", [rt((0.5,1),(0.5,1),(200,200),(0,-240),(0.5,1)), image("sprites/ui/CountdownBg", raycastTarget=False)], [
            obj("Time", [rt(size=(160,120), pos=(0,-10)), text("5", 80)]),
            obj("Fill", [rt(size=(300,24), pos=(0,-130)), image("sprites/ui/BarFill", imageType="Filled",
                                                               fillMethod="Horizontal", fillAmount=0, raycastTarget=False)]),
        ], active=False),
    ]),
])

scene = {"name": "Loading", "objects": [
    obj("Main Camera", [{"type":"Camera","backgroundColor":"#8FD3F4","isMain":True}]),
    obj("EventSystem", [{"type":"EventSystem"}]),
    loading,
    obj("SDKSwitcher", [{"type":"SDKSwitcher"},
                        {"type":"SDKHelper","admobSdk":True,"overseaSdk":True,"gameAnalyticsSdk":True,
                         "adjustSdk":True,"firebaseSdk":True,"facebookSdk":True}]),
    # Adjust event tokens (placeholders of this build). Kept across loads, so the game scene's level-ups
    # find the tokens set.
    obj("TrackHelper", [{"type":"TrackHelper","registerId":"pr0reg","loginId":"pr0lgn","adShowId":"pr0ads",
                         "adCompleteId":"pr0adc","adClickId":"pr0adk","levelUpId":"pr0lvl"}]),
    debug,
]}
json.dump(scene, open(os.path.join(ASSETS, "scenes", "Loading.json"), "w"), indent=2)

banner = obj("Banner", [rt((0,0),(1,0),(0,168.75),(0,0),(0.5,0)), image("sprites/ads/TestBanner"), {"type":"TestBanner"}], [
    obj("Text", [rt((0,0),(1,1),(-300,0)), text("This is a test Banner", 48)]),
])
json.dump(banner, open(os.path.join(ASSETS, "Banner.json"), "w"), indent=2)
full = obj("FullScreen", [stretch(), image("sprites/ads/TestFullScreen"),
                          {"type":"TestFullScreen","hint":"Hint","reward":"Reward","close":"Close"}], [
    obj("Hint", [rt(size=(800,200), pos=(0,110)), text("", 60)]),
    button("Reward", "sprites/ui/ButtonVideo", "      Get reward", (380,140), (0,-200), active=False, fontsize=42),
    obj("Close", [rt(size=(140,140), pos=(375,425)), image("sprites/ui/BtnClose"), {"type":"Button"}]),
])
json.dump(full, open(os.path.join(ASSETS, "FullScreen.json"), "w"), indent=2)
