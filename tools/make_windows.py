#!/usr/bin/env python3
"""Writes the window manager's template (content/templates/GUIManager.json): every window of the
game as widgets on a 1080x1920 canvas. The look lives here: palette, button shapes, text sizes.
Run it after changing the layout; the JSON is content like any other and --check-content checks it.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "GUIManager.json")

# Palette
WHITE = "#FFFFFF"
INK = "#1A1F3A"
PANEL = "#232B52"
PANEL_TOP = "#FFFFFFFF"
ORANGE = "#FF8A1F"
GREEN = "#35C95B"
RED = "#F0484E"
GOLD = "#FFC93C"
SKY = "#3FA9F5"
GREY = "#8A93B8"
SHADOW = "#00000066"
OUTLINE = "#12162BFF"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, size=(100, 100), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch(inset=0):
    return rect((0, 0), (1, 1), (-2 * inset, -2 * inset))


def picture(color, radius=0, top=None, outline=0, raycast=True, **extra):
    p = {"type": "Picture", "color": color, "cornerRadius": radius, "raycastTarget": raycast}
    if top:
        p["topColor"] = top
    if outline:
        p["outlineWidth"] = outline
    p.update(extra)
    return p


def label(text, size, color=WHITE, align="MiddleCenter", outline=6, shadow=True):
    l = {"type": "Label", "text": text, "fontSize": size, "color": color, "alignment": align}
    if outline:
        l["outlineColor"] = OUTLINE
        l["outlineWidth"] = outline
    if shadow:
        l["shadowColor"] = "#00000080"
        l["shadowOffset"] = [0, -8]
    return l


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def text_obj(name, text, size, r, color=WHITE, align="MiddleCenter", outline=6):
    return obj(name, [r, label(text, size, color, align, outline)])


def button(name, r, color, caption, size=84, radius=60, watch_ads=False, extra=None, children_before=None):
    """A large rounded button: a drop shadow, a face with a soft gradient, a caption."""
    comps = [r, picture(color, radius, top="#FFFFFFFF", raycast=True), {"type": "MyButton", "_watchForAds": watch_ads},
             {"type": "ButtonSizeEffect", "_button": "."}]
    if extra:
        comps += extra
    children = [
        obj("Shade", [rect((0, 0), (1, 0.45), (0, 0), pivot=(0.5, 0)), picture("#00000026", radius, raycast=False)]),
        obj("Caption", [stretch(12), label(caption, size)]),
    ]
    if children_before:
        children = children_before + children
    return obj(name, comps, children)


def fixup_paths(node, path=""):
    """ButtonSizeEffect._button names its own object: spell it as a path from the root."""
    here = node["name"] if not path else path + "/" + node["name"]
    for c in node.get("components", []):
        for k, v in list(c.items()):
            if v == ".":
                c[k] = here[len("GUIManager/"):] if here.startswith("GUIManager/") else here
    for child in node.get("children", []):
        fixup_paths(child, here)


def dim(color="#0A0D1ECC"):
    return obj("Dim", [stretch(), picture(color, raycast=True)])


def panel(name, size, children, pos=(0, 0), color=PANEL):
    return obj(name, [rect(size=size, pos=pos), picture(color, 72, top="#C8D2FF", raycast=True)], children)


def coin(name, r):
    return obj(name, [r, picture(GOLD, 1000, top="#FFF1B8", raycast=False)],
               [obj("Rim", [stretch(10), picture("#E0A21A", 1000, outline=7, raycast=False)]),
                obj("Mark", [stretch(), label("$", 56, "#B87812", outline=0, shadow=False)])])


def close_button(name="Close"):
    return button(name, rect((1, 1), size=(130, 130), pos=(-30, -30), pivot=(1, 1)), RED, "X", size=64, radius=65,
                  extra=[{"type": "ActionCloseWindow"}])


def main_window():
    top_bar = obj("TopBar", [rect((0, 1), (1, 1), (0, 260), pivot=(0.5, 1))], [
        text_obj("Level", "LEVEL 1", 100, rect((0.5, 0.5), size=(600, 140), pos=(0, -170)), outline=8),
        button("Settings", rect((0, 0.5), size=(140, 140), pos=(110, -10)), SKY, "\u2699", size=90, radius=70,
               extra=[{"type": "ActionOpenWindow", "_winType": "Settings", "_openBeh": "None"}]),
        button("Cash", rect((1, 0.5), size=(300, 120), pos=(-180, -10)), INK, "", size=10, radius=60,
               extra=[{"type": "ActionOpenWindow", "_winType": "Store", "_openBeh": "None"}],
               children_before=[coin("Coin", rect((0, 0.5), size=(96, 96), pos=(62, 0))),
                                obj("Amount", [rect((0, 0), (1, 1), (-120, 0), pos=(50, 0)),
                                               label("0", 72, GOLD, "MiddleCenter", 6)])]),
    ])
    kill_bar = obj("KillBar", [rect((0.5, 1), size=(760, 150), pos=(0, -110), pivot=(0.5, 1))], [
        text_obj("Caption", "ENEMIES", 56, rect((0.5, 1), size=(700, 70), pivot=(0.5, 1))),
        obj("Track", [rect((0, 0), (1, 0), (0, 64), pos=(0, 32), pivot=(0.5, 0.5)), picture(INK + "CC", 32, raycast=False)], [
            obj("Fill", [stretch(8), picture(GREEN, 24, top="#B6F5C4", raycast=False, pictureType="Filled",
                                              fillMethod="Horizontal", fillAmount=0)]),
        ]),
    ], active=False)
    special = obj("SpecialWeapon", [rect((0, 1), size=(260, 300), pos=(170, -420)), {"type": "SpecialWeaponSlot",
                  "_weaponImage": "Windows/Main/SpecialWeapon/Frame/Weapon", "_selected": "Windows/Main/SpecialWeapon/Selected"}], [
        obj("Frame", [rect((0.5, 1), size=(240, 240), pivot=(0.5, 1)), picture(INK + "DD", 48, raycast=False)], [
            obj("Weapon", [stretch(20), picture(WHITE, raycast=False)]),
        ]),
        obj("Selected", [rect((0.5, 1), size=(240, 240), pivot=(0.5, 1)), picture(GOLD, 48, outline=8, raycast=False)], active=False),
        text_obj("Counter", "Left 0/0", 54, rect((0.5, 0), size=(300, 70), pivot=(0.5, 0)), GOLD),
    ], active=False)
    target = obj("Target", [rect(size=(240, 240)), picture("#FFFFFF33", 120, raycast=True), {"type": "MyButton"},
                            {"type": "ButtonSizeEffect", "_button": "."}], [
        obj("Ring", [stretch(), picture(RED, 120, outline=22, raycast=False)]),
        obj("Inner", [stretch(70), picture(WHITE, 60, outline=14, raycast=False)]),
        obj("Dot", [rect(size=(44, 44)), picture(RED, 22, raycast=False)]),
        text_obj("Hint", "TAP TO START", 64, rect((0.5, 0), size=(700, 90), pos=(0, -70), pivot=(0.5, 1))),
    ])
    store = button("Store", rect((0.5, 0), size=(560, 180), pos=(0, 230)), ORANGE, "STORE", size=96,
                   extra=[{"type": "ActionOpenWindow", "_winType": "Store", "_openBeh": "None"}])
    reset = button("Reset", rect((1, 0), size=(220, 110), pos=(-150, 120)), GREY, "WIN", size=56, radius=40)
    reset["active"] = False
    return obj("Main", [stretch(), {"type": "WindowMain", "Type": "Main",
                                     "_resetButton": "Windows/Main/Reset", "_targetButton": "Windows/Main/Target",
                                     "_storeButton": "Windows/Main/Store", "_currentLevel": "Windows/Main/TopBar/Level",
                                     "_currentProgress": "Windows/Main/KillBar/Track/Fill",
                                     "_currentProgressGO": "Windows/Main/KillBar",
                                     "_specialWeaponSlot": "Windows/Main/SpecialWeapon",
                                     "_specialWeaponCounter": "Windows/Main/SpecialWeapon/Counter",
                                     "_settingButton": "Windows/Main/TopBar/Settings", "_cashButton": "Windows/Main/TopBar/Cash"},
                        {"type": "ResourcesView", "_text": "Windows/Main/TopBar/Cash/Amount"}],
               [top_bar, kill_bar, special, target, store, reset], active=False)


def victory_window():
    p = "Windows/Victory/Panel/"
    progress = obj("Progress", [rect((0.5, 1), size=(800, 330), pos=(0, -330), pivot=(0.5, 1))], [
        text_obj("Caption", "NEXT WEAPON", 52, rect((0.5, 1), size=(800, 70), pivot=(0.5, 1)), "#C8D2FF", outline=0),
        obj("Weapon", [rect((0.5, 1), size=(180, 180), pos=(0, -70), pivot=(0.5, 1)), picture(WHITE, raycast=False)]),
        obj("Track", [rect((0.5, 0), size=(640, 56), pos=(-60, 28)), picture(INK, 28, raycast=False)], [
            obj("Fill", [stretch(7), picture(SKY, 22, top="#C6E8FF", raycast=False, pictureType="Filled", fillMethod="Horizontal",
                                              fillAmount=0)]),
        ]),
        text_obj("Percent", "0%", 60, rect((1, 0), size=(150, 80), pos=(-70, 28)), WHITE),
    ])
    coins = obj("Coins", [rect((0.5, 1), size=(800, 150), pos=(0, -690), pivot=(0.5, 1))], [
        coin("Coin", rect((0.5, 0.5), size=(120, 120), pos=(-120, 0))),
        text_obj("Gold", "+0", 110, rect((0.5, 0.5), size=(340, 140), pos=(120, 0)), GOLD, outline=8),
    ])
    double = button("Double", rect((0.5, 0), size=(640, 160), pos=(0, 300)), GREEN, "\u25B6 x2 COINS", size=80,
                    watch_ads=True)
    nxt = button("Next", rect((0.5, 0), size=(480, 160), pos=(0, 110)), ORANGE, "NEXT", size=92)
    panel_obj = panel("Panel", (920, 1340), [
        obj("Ribbon", [rect((0.5, 1), size=(980, 190), pos=(0, 60), pivot=(0.5, 1)), picture(GOLD, 60, top="#FFF0B0", raycast=False)], [
            text_obj("Header", "LEVEL 1 COMPLETED", 76, stretch(20), WHITE, outline=8)]),
        obj("Kills", [rect((0.5, 1), size=(600, 110), pos=(0, -180), pivot=(0.5, 1))], [
            text_obj("Caption", "ENEMIES", 58, rect((0, 0.5), size=(320, 100), pos=(170, 0)), "#C8D2FF", outline=0),
            text_obj("Count", "x0", 92, rect((1, 0.5), size=(220, 110), pos=(-120, 0)), WHITE),
        ]),
        progress, coins, double, nxt,
    ])
    return obj("Victory", [stretch(), {"type": "WindowVictory", "Type": "Victory",
                                        "_nextButton": p + "Next", "_doubleButton": p + "Double",
                                        "_header": p + "Ribbon/Header", "_goldText": p + "Coins/Gold",
                                        "_killsText": p + "Kills/Count", "_weaponProgress": p + "Progress/Track/Fill",
                                        "textProgress": p + "Progress/Percent", "textProgressWaitTime": 0.02, "waitTime": 0.25,
                                        "appearanceElements": [p + "Progress", p + "Coins", p + "Double", p + "Next"],
                                        "imageChange": p + "Progress/Weapon"}],
               [dim(), panel_obj], active=False)


def lose_window():
    p = "Windows/Defeat/Panel/"
    panel_obj = panel("Panel", (900, 1000), [
        obj("Ribbon", [rect((0.5, 1), size=(960, 190), pos=(0, 60), pivot=(0.5, 1)), picture(RED, 60, top="#FFB3B5", raycast=False)], [
            text_obj("Header", "LEVEL 1 FAILED", 84, stretch(20), WHITE, outline=8)]),
        text_obj("Message", "THEY GOT YOU!", 70, rect((0.5, 1), size=(800, 120), pos=(0, -230), pivot=(0.5, 1)), "#C8D2FF", outline=0),
        button("Continue", rect((0.5, 0), size=(640, 170), pos=(0, 330)), GREEN, "\u25B6 CONTINUE", size=84, watch_ads=True),
        button("Restart", rect((0.5, 0), size=(440, 130), pos=(0, 130)), GREY, "RESTART", size=68),
    ])
    return obj("Defeat", [stretch(), {"type": "WindowLose", "Type": "Defeat", "_resetButton": p + "Restart",
                                       "_continueButton": p + "Continue", "_loseText": p + "Ribbon/Header"}],
               [dim("#2A0A10CC"), panel_obj], active=False)


def placed(name, template):
    """A window kept in a template of its own (tools/make_reward_windows.py writes them)."""
    return {"template": template, "name": name, "active": False}

def splash():
    return obj("Splash", [stretch(), {"type": "CanvasGroup"}, picture("#14183A", top="#3A4FA8", raycast=True)], [
        text_obj("Title", "RAILSHOT", 190, rect((0.5, 0.5), size=(1000, 260), pos=(0, 120)), GOLD, outline=12),
        text_obj("Loading", "LOADING...", 64, rect((0.5, 0.5), size=(800, 100), pos=(0, -120)), "#C8D2FF", outline=0),
    ])


def main():
    root = {
        "name": "GUIManager",
        "components": [{"type": "Canvas"}, {"type": "GUIManager", "_loadingSplash": "Splash"}],
        "children": [
            obj("Windows", [stretch()], [
                main_window(), victory_window(), lose_window(),
                placed("Store", "WindowStore"), placed("Settings", "WindowSettings"),
                placed("NewWeapon", "WindowNewWeapon"), placed("SpecialWeapon", "WindowLentWeapon"),
            ]),
            splash(),
        ],
    }
    for child in root["children"]:
        fixup_paths(child)
    with open(OUT, "w") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
