#!/usr/bin/env python3
"""Writes the templates of the reward, store and settings windows (content/templates/windows/): the
new-weapon and special-weapon windows, the store with its tab, page and tile templates, and the
settings window. They share the look of the window manager's template (tools/make_windows.py) and
are placed in it by name. Run it after changing their layout.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_windows as mw  # noqa: E402  the palette and the widget shapes

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "windows")
rect, stretch, picture, label, obj, text_obj = mw.rect, mw.stretch, mw.picture, mw.label, mw.obj, mw.text_obj
WHITE, INK, GOLD, GREEN, ORANGE, SKY, GREY, RED = mw.WHITE, mw.INK, mw.GOLD, mw.GREEN, mw.ORANGE, mw.SKY, mw.GREY, mw.RED
SOFT = "#C8D2FF"


def button(name, r, color, caption, size=84, radius=60, watch_ads=False, extra=None, children_before=None):
    return mw.button(name, r, color, caption, size, radius, watch_ads, extra, children_before)


def ribbon(text, color=GOLD, top="#FFF0B0", width=980):
    return obj("Ribbon", [rect((0.5, 1), size=(width, 190), pos=(0, 60), pivot=(0.5, 1)), picture(color, 60, top=top, raycast=False)],
               [text_obj("Header", text, 80, stretch(20), WHITE, outline=8)])


def close(name="Close", action=True, pos=(10, 230)):
    """The close control, above the ribbon's right end where the window has room for it."""
    extra = [{"type": "ActionCloseWindow"}] if action else []
    return button(name, rect((1, 1), size=(130, 130), pos=pos, pivot=(1, 1)), RED, "X", size=64, radius=65, extra=extra)


def preview(name, r):
    """The preview rig's picture of the turning weapon, on a dark rounded stage."""
    return obj(name, [r, picture(INK + "DD", 56, raycast=False)], [
        obj("Glow", [stretch(30), picture("#3FA9F522", 1000, raycast=False)]),
        obj("Weapon", [stretch(10), {"type": "RawPicture", "texture": "PreviewTexture", "raycastTarget": False}]),
    ])


def fix(node, path=""):
    """References written "." name their own object: spell them as paths from the template's root."""
    for c in node.get("components", []):
        for k, v in list(c.items()):
            if v == ".":
                c[k] = path
    for child in node.get("children", []):
        fix(child, child["name"] if not path else path + "/" + child["name"])


def new_weapon():
    p = "Panel/"
    panel = mw.panel("Panel", (920, 1380), [
        ribbon("NEW WEAPON!"),
        text_obj("Name", "", 96, rect((0.5, 1), size=(820, 130), pos=(0, -170), pivot=(0.5, 1)), GOLD, outline=8),
        preview("Preview", rect((0.5, 1), size=(680, 680), pos=(0, -320), pivot=(0.5, 1))),
        button("Claim", rect((0.5, 0), size=(660, 180), pos=(0, 150)), GREEN, "\u25B6 CLAIM IT NOW", size=80, watch_ads=True),
        dict(button("Next", rect((0.5, 0), size=(480, 150), pos=(0, 150)), ORANGE, "NEXT", size=84), active=False),
        dict(close(), active=False),
    ])
    root = obj("WindowNewWeapon", [stretch(), {"type": "WindowNewWeapon", "Type": "NewWeapon", "_claimButton": p + "Claim",
                                                "_nextButton": p + "Next", "_closeButton": p + "Close", "_weaponName": p + "Name"}],
               [mw.dim(), panel], active=False)
    return root


def slot(index):
    x, y = (index % 3 - 1) * 260, -(index // 3) * 270
    return obj("Slot%d" % (index + 1), [rect((0.5, 1), size=(240, 240), pos=(x, y), pivot=(0.5, 1)),
                                        {"type": "SpecialWeaponSlot", "_weaponImage": "Panel/Slots/Slot%d/Weapon" % (index + 1),
                                         "_selected": "Panel/Slots/Slot%d/Selected" % (index + 1)}], [
        obj("Frame", [stretch(), picture(INK + "DD", 48, raycast=False)]),
        obj("Weapon", [stretch(24), picture(WHITE, raycast=False)]),
        obj("Selected", [stretch(-6), picture(GOLD, 52, outline=12, raycast=False)], active=False),
    ])


def new_special_weapon():
    p = "Panel/"
    panel = mw.panel("Panel", (920, 1380), [
        ribbon("SPECIAL WEAPON", SKY, "#C6E8FF"),
        text_obj("Message", "SPIN TO WIN A WEAPON\nFOR THE NEXT LEVELS", 58, rect((0.5, 1), size=(820, 170), pos=(0, -175), pivot=(0.5, 1)),
                 SOFT, outline=0),
        obj("Reward", [rect((0.5, 1), size=(620, 150), pos=(0, -960), pivot=(0.5, 1)), picture(GOLD, 75, top="#FFF0B0", raycast=False)], [
            text_obj("Caption", "IT'S YOURS!", 84, stretch(10), WHITE, outline=8),
        ], active=False),
        obj("Slots", [rect((0.5, 1), size=(780, 540), pos=(0, -390), pivot=(0.5, 1))], [slot(i) for i in range(6)]),
        button("Claim", rect((0.5, 0), size=(600, 180), pos=(0, 150)), GREEN, "\u25B6 SPIN", size=88, watch_ads=True),
        close("Cancel", action=False),
    ])
    return obj("WindowLentWeapon", [stretch(), {"type": "WindowNewSpecialWeapon", "Type": "SpecialWeapon", "_speedScale": 10,
                                                       "_timeScale": 1, "_claimButton": p + "Claim", "_cancel": p + "Cancel",
                                                       "_rewardEffect": p + "Reward",
                                                       "_weaponSlots": [p + "Slots/Slot%d" % (i + 1) for i in range(6)]}],
               [mw.dim(), panel], active=False)


def tile():
    t = "Panel/Pages/Page/Tiles/Tile/"
    return obj("Tile", [rect(size=(190, 190)), picture("#56639F", 36, top="#A3B0EC", raycast=True), {"type": "MyButton"},
                        {"type": "StoreWeaponView", "_image": t + "Weapon", "_adMarker": t + "Ads", "_selected": t + "Selected",
                         "_adCount": t + "Ads/Count", "unlockItem": t + "Lock", "unlockText": t + "Lock/Level"}], [
        obj("Weapon", [stretch(14), picture(WHITE, raycast=False)]),
        obj("Selected", [stretch(-4), picture(GOLD, 40, outline=10, raycast=False)], active=False),
        obj("Ads", [rect((0.5, 0), size=(150, 56), pos=(0, 8), pivot=(0.5, 0)), picture(GREEN, 28, raycast=False)], [
            text_obj("Count", "0/3", 42, stretch(), WHITE, outline=4)], active=False),
        obj("Lock", [stretch(), picture("#0A0D1E66", 36, raycast=False)], [
            text_obj("Level", "LVL1", 50, rect((0.5, 0.5), size=(180, 80)), GOLD, outline=5)], active=False),
    ])


def page():
    p = "Panel/Pages/Page/"
    offers = obj("Offers", [rect((0.5, 0), size=(900, 400), pos=(0, 20), pivot=(0.5, 0))], [
        button("UnlockForAd", rect((0, 1), size=(430, 160), pos=(0, 0), pivot=(0, 1)), GREEN, "\u25B6 RANDOM", size=64, watch_ads=True),
        button("UnlockForCoins", rect((1, 1), size=(430, 160), pos=(0, 0), pivot=(1, 1)), ORANGE, "", size=10,
               children_before=[mw.coin("Coin", rect((0, 0.5), size=(84, 84), pos=(70, 0))),
                                obj("Price", [rect((0, 0), (1, 1), (-110, 0), pos=(45, 0)), label("0", 70)])]),
        button("EarnCoins", rect((0.5, 0), size=(560, 150), pos=(0, 40), pivot=(0.5, 0)), SKY, "", size=10, watch_ads=True,
               children_before=[obj("Play", [rect((0, 0.5), size=(120, 100), pos=(80, 0)), label("\u25B6", 64)]),
                                obj("Reward", [rect((0, 0), (1, 1), (-120, 0), pos=(40, 0)), label("+0", 70, GOLD)])]),
        button("UnlockSelected", rect((0.5, 1), size=(700, 170), pos=(0, 0), pivot=(0.5, 1)), GREEN, "\u25B6 ONE MORE AD", size=70,
               watch_ads=True),
        text_obj("NoOffers", "COME BACK LATER FOR MORE", 56, rect((0.5, 1), size=(860, 160), pos=(0, 0), pivot=(0.5, 1)), SOFT, outline=0),
    ])
    tiles = obj("Tiles", [rect((0.5, 1), size=(838, 380), pos=(0, -20), pivot=(0.5, 1)),
                          {"type": "GridLayout", "cellSize": [190, 190], "spacing": [26, 30], "columns": 4}], [tile()])
    return obj("Page", [rect((0.5, 0), size=(900, 820), pos=(0, 40), pivot=(0.5, 0)),
                        {"type": "StoreContentView", "_weaponView": p + "Tiles/Tile", "waitTime": 0.1,
                         "_unlockForAdButton": p + "Offers/UnlockForAd", "_unlockSelectedForAd": p + "Offers/UnlockSelected",
                         "_unlockForCoinsButton": p + "Offers/UnlockForCoins", "_earnCoinsButton": p + "Offers/EarnCoins",
                         "_noButtonsText": p + "Offers/NoOffers", "_watchAdCoinsReward": p + "Offers/EarnCoins/Reward",
                         "_unlockPrice": p + "Offers/UnlockForCoins/Price"}], [tiles, offers])


def tab():
    return obj("Tab", [rect(size=(300, 120)), picture(SKY, 50, top="#FFFFFFFF", raycast=True),
                       {"type": "MyButton", "disabledColor": "#FFC93CFF"}], [
        obj("Caption", [stretch(10), label("PAGE", 58)]),
        obj("Badge", [rect((1, 1), size=(56, 56), pos=(-6, -6), pivot=(0.5, 0.5)), picture(RED, 28, raycast=False),
                      {"type": "Notification", "NotificationHandler": "StorePageBadge"}],
            [text_obj("Mark", "!", 44, stretch(), WHITE, outline=3)]),
    ])


def store():
    p = "Panel/"
    panel = mw.panel("Panel", (1000, 1780), [
        ribbon("STORE", ORANGE, "#FFD0A0", 1040),
        obj("Coins", [rect((0, 1), size=(300, 110), pos=(40, -170), pivot=(0, 1)), picture(INK, 55, raycast=False)], [
            mw.coin("Coin", rect((0, 0.5), size=(84, 84), pos=(56, 0))),
            obj("Amount", [rect((0, 0), (1, 1), (-110, 0), pos=(45, 0)), label("0", 66, GOLD)]),
        ]),
        preview("Preview", rect((0.5, 1), size=(460, 460), pos=(0, -300), pivot=(0.5, 1))),
        obj("Tabs", [rect((0.5, 1), size=(620, 120), pos=(0, -790), pivot=(0.5, 1)), {"type": "TabController"},
                     {"type": "GridLayout", "cellSize": [300, 120], "spacing": [20, 0], "columns": 3}], [tab()]),
        obj("Pages", [rect((0.5, 0), size=(1000, 860), pos=(0, 0), pivot=(0.5, 0))], [page()]),
        close(pos=(-30, -150)),
    ])
    return obj("WindowStore", [stretch(), {"type": "WindowStore", "Type": "Store", "_tabController": p + "Tabs",
                                           "_tabButton": p + "Tabs/Tab", "_storeContentView": p + "Pages/Page"},
                               {"type": "ResourcesView", "_text": p + "Coins/Amount"}],
               [mw.dim(), panel], active=False)


def toggle(name, caption, y):
    t = "Panel/" + name + "/"
    return obj(name, [rect((0.5, 1), size=(760, 150), pos=(0, y), pivot=(0.5, 1))], [
        text_obj("Caption", caption, 70, rect((0, 0.5), size=(420, 120), pos=(220, 0)), WHITE, "MiddleLeft"),
        obj("Switch", [rect((1, 0.5), size=(220, 110), pos=(-120, 0)), picture(GREY, 55, raycast=True),
                       {"type": "Toggle", "graphic": t + "Switch/On"}], [
            obj("Knob", [rect((0, 0.5), size=(90, 90), pos=(55, 0)), picture("#FFFFFFAA", 45, raycast=False)]),
            obj("On", [stretch(), picture(GREEN, 55, top="#B6F5C4", raycast=False)], [
                obj("Knob", [rect((1, 0.5), size=(90, 90), pos=(-55, 0)), picture(WHITE, 45, raycast=False)])]),
        ]),
    ])


def settings():
    p = "Panel/"
    panel = mw.panel("Panel", (900, 1100), [
        ribbon("SETTINGS", SKY, "#C6E8FF", 960),
        toggle("Music", "MUSIC", -230),
        toggle("Sounds", "SOUNDS", -410),
        toggle("Vibration", "VIBRATION", -590),
        button("Privacy", rect((0.5, 0), size=(560, 140), pos=(0, 110)), GREY, "PRIVACY POLICY", size=60),
        close(),
    ])
    return obj("WindowSettings", [stretch(), {"type": "WindowSettings", "Type": "Settings", "_musicToggle": p + "Music/Switch",
                                              "_soundsToggle": p + "Sounds/Switch", "_hapticToggle": p + "Vibration/Switch",
                                              "_privacyButton": p + "Privacy"}],
               [mw.dim(), panel], active=False)


def main():
    os.makedirs(OUT, exist_ok=True)
    for root in (new_weapon(), new_special_weapon(), store(), settings()):
        fix(root)
        with open(os.path.join(OUT, root["name"] + ".json"), "w") as f:
            json.dump(root, f, indent=1, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
