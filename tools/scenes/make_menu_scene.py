#!/usr/bin/env python3
"""Writes the menu scene (assets/Scenes/main.json): a small street behind the title, the three
menu buttons (store, start, video for gold), the store panel (hidden) with its offer list and
bag, the message boxes, the sound manager, the camera and the holder kept across scene loads.
Units are those of the 1280 x 720 reference canvas. Run it again after changing it; the output is
committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen import common  # noqa: E402
from gen.common import canvas, image, node, rect, sound_manager, stretch, text, write  # noqa: E402

BAG_SLOTS = 6          # the saved bag holds 5 kinds; the sixth slot shows how a locked one looks
SLOT_PITCH = 112
PANEL = "#2B3440F2"
GOLD = "#FFE082"
SLICED = {"imageType": "sliced", "border": [12, 12, 12, 12]}


def panel_image(color=PANEL, raycast=True):
    return image(color, "Textures/UI/button", raycastTarget=raycast, **SLICED)


def button(name, path, label, r, size=30, color="#3E4A59E6", interactable=True, children=None, label_inset=0):
    """The menu's buttons always state whether they take taps (the video button starts off)."""
    return common.button(name, path, label, r, size, color, children=children, interactable=interactable,
                         label_inset=label_inset)


def shadowed_title(name, t, size, pos, box, color):
    """A text over a darker copy of itself, so it reads over the street behind."""
    return node(name, [rect((0.5, 1), pivot=(0.5, 1), pos=pos, size=box)], [
        node("Shadow", [rect(pos=(4, -4), size=box), text(t, size, "#000000B0")]),
        node("Text", [rect(size=box), text(t, size, color)]),
    ])


# --- the menu ------------------------------------------------------------------------------------

def menu():
    base = "Canvas/Menu"
    coin = [node("Coin", [rect((1, 0.5), pivot=(1, 0.5), pos=(-22, 0), size=(40, 40)),
                          image("#FFC107", "Textures/UI/coin", raycastTarget=False)])]
    return node("Menu", [
        stretch(),
        {"type": "UIMainMenu", "store": "Canvas/Store", "storeBtn": base + "/StoreBtn",
         "startBtn": base + "/StartBtn", "adBtn": base + "/AdBtn", "endlessBtn": base + "/EndlessBtn",
         "rankBtn": base + "/RankBtn", "leaderboard": "Canvas/Leaderboard", "settingsBtn": base + "/SettingsBtn",
         "settings": "Canvas/Settings"},
        {"type": "UIRewardVideo", "m_Button": base + "/AdBtn", "placementID": "rewardedVideo"},
    ], [
        shadowed_title("Title", "老镇", 132, (0, -70), (700, 170), "#FFE9C4"),
        shadowed_title("Subtitle", "活下去，老人家", 38, (0, -236), (700, 60), "#FFFFFF"),
        button("StartBtn", base + "/StartBtn", "开始游戏", rect(pos=(-105, -30), size=(200, 92)), 40, "#2E7D32F0"),
        button("EndlessBtn", base + "/EndlessBtn", "无尽模式", rect(pos=(105, -30), size=(200, 92)), 40, "#C62828F0"),
        button("StoreBtn", base + "/StoreBtn", "商店", rect(pos=(-105, -140), size=(200, 80)), 34),
        button("RankBtn", base + "/RankBtn", "排行榜", rect(pos=(105, -140), size=(200, 80)), 34),
        # Off until the first video is ready (the rewarded-video component turns it on).
        button("AdBtn", base + "/AdBtn", "看视频得100金币", rect(pos=(0, -240), size=(400, 80)), 30, "#6A4C93F0",
               interactable=False, children=coin, label_inset=66),
        button("SettingsBtn", base + "/SettingsBtn", "设置", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(150, 60)),
               26),
        node("Hint", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(900, 36)),
                      text("W A S D 或摇杆移动 · 每天最多看视频奖励3次", 22, "#FFFFFFB0")]),
    ])


# --- the leaderboard -----------------------------------------------------------------------------

def leaderboard():
    """The best ten games of each mode side by side (hidden until the menu's 排行榜 shows it)."""
    base = "Canvas/Leaderboard"

    def column(name, title, x):
        return node(name, [rect(pos=(x, -10), size=(520, 500))], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), size=(520, 50)), text(title, 34, GOLD)]),
            node("Lines", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -60), size=(500, 430)),
                           text("暂无记录", 24, "#FFFFFF", align="upperLeft")]),
        ])

    return node("Leaderboard", [stretch(), image("#000000A0"),
                                {"type": "UILeaderboard", "storyText": base + "/Panel/Story/Lines",
                                 "endlessText": base + "/Panel/Endless/Lines", "closeBtn": base + "/Panel/CloseBtn"}], [
        node("Panel", [rect(size=(1160, 620)), panel_image()], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(400, 56)), text("排行榜", 40, GOLD)]),
            column("Story", "剧情模式", -280),
            column("Endless", "无尽模式", 280),
            button("CloseBtn", base + "/Panel/CloseBtn", "×", rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(56, 56)),
                   36, "#B71C1CE6"),
        ]),
    ], active=False)


# --- the store -----------------------------------------------------------------------------------

def offer_template():
    base = "Canvas/Store/Window/Offers/Content/OfferTmp"
    return node("OfferTmp", [
        rect((0, 1), pivot=(0, 1), size=(200, 270)),
        image("#1E252DF2", "Textures/UI/slot_frame", imageType="sliced", border=[10, 10, 10, 10]),
        {"type": "UIStoreItem", "icon": base + "/Icon", "count": base + "/Count", "price": base + "/Price/Value",
         "btn": base + "/BuyBtn", "focusFrame": base + "/Focus"},
    ], [
        node("Icon", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(116, 116)),
                      image("#FFFFFF", raycastTarget=False)]),
        node("CountLabel", [rect((0.5, 1), pivot=(0.5, 1), pos=(-36, -136), size=(80, 34)),
                            text("数量", 22, "#B0BEC5", "middleRight")]),
        node("Count", [rect((0.5, 1), pivot=(0.5, 1), pos=(48, -136), size=(80, 34)),
                       text("0", 26, "#FFFFFF", "middleLeft")]),
        node("Price", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -172), size=(160, 36))], [
            node("CoinIcon", [rect((0.5, 0.5), pos=(-36, 0), size=(30, 30)),
                              image("#FFC107", "Textures/UI/coin", raycastTarget=False)]),
            node("Value", [rect((0.5, 0.5), pos=(22, 0), size=(90, 36)), text("0", 28, GOLD, "middleLeft")]),
        ]),
        button("BuyBtn", base + "/BuyBtn", "购买", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(140, 50)),
               26, "#2E7D32F0"),
        # The keys' focus (shown by the store while a keyboard or controller is in use).
        node("Focus", [stretch((-5, -5), (5, 5)), image("#FFD54F", "Textures/UI/slot_frame", imageType="sliced",
                                                         border=[10, 10, 10, 10], raycastTarget=False)],
             active=False),
    ], active=False)


def bag_slot(i):
    base = "Canvas/Store/Window/Bag/Slot%d" % i
    x = (i - (BAG_SLOTS - 1) / 2) * SLOT_PITCH
    return node("Slot%d" % i, [
        rect(pos=(x, -10), size=(96, 96)),
        image("#37474FF2", "Textures/UI/slot_frame", imageType="sliced", border=[10, 10, 10, 10]),
        {"type": "Button", "targetGraphic": base},
        {"type": "UIBagItem", "propIcon": base + "/Icon", "count": base + "/Count", "lockMask": base + "/Lock",
         "selectedFrame": base + "/Frame"},
    ], [
        node("Icon", [rect(size=(74, 74)), image("#FFFFFF", raycastTarget=False)]),
        node("Count", [rect((1, 0), pivot=(1, 0), pos=(-6, 2), size=(70, 30)), text("", 22, "#FFFFFF", "lowerRight")]),
        node("Lock", [stretch(), image("#000000C0", raycastTarget=False)], [
            node("Label", [stretch(), text("未解锁", 20, "#B0BEC5")])]),
        node("Frame", [stretch((-5, -5), (5, 5)), image("#FFD54F", "Textures/UI/slot_frame", imageType="sliced",
                                                         border=[10, 10, 10, 10], raycastTarget=False)],
             active=False),
    ], active=(i >= 5))


def slot_back(i):
    x = (i - (BAG_SLOTS - 1) / 2) * SLOT_PITCH
    return node("Back%d" % i, [rect(pos=(x, -10), size=(96, 96)),
                               image("#FFFFFF30", "Textures/UI/slot_frame", imageType="sliced",
                                     border=[10, 10, 10, 10], raycastTarget=False)])


def store():
    base = "Canvas/Store"
    win = base + "/Window"
    return node("Store", [
        stretch(),
        image("#000000B4"),  # dims the menu and takes its taps while the store is open
        {"type": "UIStore", "TopBar": win + "/TopBar", "UIBag": win + "/Bag", "contRoot": win + "/Offers/Content",
         "storeItemTmp": win + "/Offers/Content/OfferTmp"},
    ], [
        node("Window", [rect(size=(1120, 640)), panel_image("#2B3440")], [
            node("TopBar", [rect((0.5, 1), (0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(1090, 76)),
                            panel_image("#1E252DF2", raycast=False),
                            {"type": "UIStoreTopBar", "store": base, "coin": win + "/TopBar/Gold/Coin",
                             "closeBtn": win + "/TopBar/CloseBtn"}], [
                node("Title", [rect((0, 0.5), pivot=(0, 0.5), pos=(26, 0), size=(200, 60)),
                               text("商店", 38, "#FFD54F", "middleLeft")]),
                node("Gold", [rect((1, 0.5), pivot=(1, 0.5), pos=(-110, 0), size=(230, 56)),
                              panel_image("#00000066", raycast=False)], [
                    node("CoinIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(40, 40)),
                                      image("#FFC107", "Textures/UI/coin", raycastTarget=False)]),
                    node("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(62, 0), size=(160, 50)),
                                  text("0", 32, GOLD, "middleLeft")]),
                ]),
                button("CloseBtn", win + "/TopBar/CloseBtn", "关闭",
                       rect((1, 0.5), pivot=(1, 0.5), pos=(-14, 0), size=(84, 56)), 26, "#B71C1CE6"),
            ]),
            node("Offers", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -102), size=(1070, 290)),
                            image("#00000040"),
                            {"type": "ScrollRect", "content": win + "/Offers/Content", "horizontal": True,
                             "vertical": False}], [
                node("Content", [rect((0, 0), (0, 1), pivot=(0, 1), size=(0, 0)),
                                 {"type": "LayoutGroup", "direction": "horizontal", "spacing": 14,
                                  "padding": [10, 10, 0, 0], "fitContent": True}], [offer_template()]),
            ]),
            node("BagTitle", [rect((0, 0), pivot=(0, 0), pos=(30, 170), size=(600, 40)),
                              text("背包（点击道具可丢弃）", 26, "#FFD54F", "middleLeft")]),
            node("Bag", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(BAG_SLOTS * SLOT_PITCH + 20, 130)),
                         panel_image("#00000055", raycast=False),
                         {"type": "UIStoreBag", "Items": [win + "/Bag/Slot%d" % i for i in range(BAG_SLOTS)]}],
                 [slot_back(i) for i in range(BAG_SLOTS)] + [bag_slot(i) for i in range(BAG_SLOTS)]),
        ]),
    ], active=False)


def msg_boxes():
    base = "Canvas/MsgBoxes"
    return node("MsgBoxes", [stretch(), {"type": "MsgBoxManager", "mask": base + "/Mask",
                                         "msgPrefabList": [{"MsgType": "Ok", "MsgObj": base + "/OkBox"}]}], [
        node("Mask", [stretch(), image("#000000A0")], active=False),
        node("OkBox", [rect(size=(560, 320)), panel_image(),
                       {"type": "UIOkMsgBox", "title": base + "/OkBox/Title", "content": base + "/OkBox/Content",
                        "okBtn": base + "/OkBox/OkBtn", "closeBtn": base + "/OkBox/CloseBtn"}], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(420, 56)), text("提示", 36, "#FFD54F")]),
            node("Content", [rect(pos=(0, 10), size=(520, 120)), text("", 30, "#FFFFFF", wrap=True)]),
            button("OkBtn", base + "/OkBox/OkBtn", "确定", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(180, 64)),
                   28, "#2E7D32E6"),
            # Closes without the box's action: the answer "keep it" to the discard question.
            button("CloseBtn", base + "/OkBox/CloseBtn", "×", rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(56, 56)),
                   36, "#B71C1CE6"),
        ], active=False),
    ])


# --- the street behind the title -----------------------------------------------------------------

def box(name, pos, scale, color, rot=(0, 0, 0), texture=None, texture_scale=0.0):
    """A box; `texture` a town detail map laid over the world every `texture_scale` units (0: once a face)."""
    renderer = {"type": "MeshRenderer", "mesh": "box", "color": color}
    if texture:
        renderer["texture"] = "Textures/Town/" + texture
        if texture_scale > 0:
            renderer["textureScale"] = texture_scale
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale),
            "components": [renderer]}


def house(name, x, z, w, h, d, wall, roof, rot=0):
    return {"name": name, "position": [x, 0, z], "rotation": [0, rot, 0], "children": [
        box("Walls", (0, h / 2, 0), (w, h, d), wall, texture="plaster", texture_scale=3.0),
        box("Roof", (0, h + 0.35, 0), (w + 0.4, 0.7, d + 0.4), roof, texture="roof", texture_scale=2.0),
        box("Door", (0, 0.9, -d / 2 - 0.01), (1.0, 1.8, 0.05), "#4E342E", texture="wood", texture_scale=1.2),
        box("Window", (w / 4, h * 0.62, -d / 2 - 0.01), (0.9, 0.8, 0.05), "#FFE082", texture="window"),
    ]}


def tree(name, x, z, s=1.0):
    return {"name": name, "position": [x, 0, z], "scale": [s, s, s], "children": [
        {"name": "Trunk", "position": [0, 1.0, 0], "scale": [0.35, 1.0, 0.35],
         "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": "#6D4C41"}]},
        {"name": "Crown", "position": [0, 2.6, 0], "scale": [1.9, 1.9, 1.9],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#558B2F"}]},
    ]}


def street():
    return [
        {"name": "Sun", "rotation": [40, -30, 0], "components": [
            {"type": "Light", "color": "#FFD9A8", "intensity": 1.0, "shadows": True, "shadowStrength": 0.55},
            {"type": "RenderSettings", "ambientColor": "#7A8AA2", "groundAmbientColor": "#6A5C4E",
             "baseShade": 0.32, "baseShadeHeight": 2.5, "fog": True, "fogColor": "#C9A98A",
             "fogStart": 14, "fogEnd": 46, "sky": True, "skyColor": "#6F93BF", "sunGlowColor": "#FFC890A0"}]},
        {"name": "Camera", "position": [0, 3.2, -9], "rotation": [8, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.3, "farClip": 80, "clearColor": "#C9A98A"},
            {"type": "AudioListener"}]},
        {"name": "Street", "children": [
            {"name": "Ground", "scale": [6, 1, 6],
             "components": [{"type": "MeshRenderer", "mesh": "plane", "color": "#8D8468",
                             "texture": "Textures/Town/grass", "textureScale": 6.0}]},
            box("Road", (0, 0.01, 8), (7, 0.02, 60), "#5D5A52", texture="asphalt", texture_scale=5.0),
            house("HouseL1", -8.5, 4, 6, 4, 5, "#D7C4A3", "#8E3B2F", 6),
            house("HouseL2", -9, 13, 5, 5.5, 5, "#BFA68A", "#5D4037", -4),
            house("HouseR1", 8.5, 5, 6, 3.6, 5, "#C8B08C", "#6D4C41", -8),
            house("HouseR2", 9.5, 15, 6, 6, 6, "#A89F91", "#8E3B2F", 3),
            house("HouseEnd", 0, 26, 8, 5, 5, "#D2B48C", "#4E342E"),
            tree("Tree1", -4.8, 9, 1.1), tree("Tree2", 5.2, 11, 0.9), tree("Tree3", -5.5, 20, 1.2),
            tree("Tree4", 5.0, 22, 1.0),
        ]},
        # The old man himself, waiting on the road (only his model: no player logic in the menu).
        {"template": "Prefabs/Role/old_man", "name": "OldMan", "position": [2.6, 0, -3.2], "rotation": [0, 200, 0]},
    ]


def scene():
    objects = street() + [
        # Played once at start, then again after a rest each time (the menu asks the sound manager).
        sound_manager(0.4, play_on_awake=True),
        {"name": "UserData", "components": [{"type": "UserData", "TmpPlayerPrefab": {"prefab": "Prefabs/Role/old_man"}}]},
        canvas([menu(), store(), leaderboard(), msg_boxes(), common.settings_panel("Canvas/Settings")]),
    ]
    return {"objects": objects}


def main():
    write("assets/Scenes/main.json", scene())
    print("wrote assets/Scenes/main.json")


if __name__ == "__main__":
    main()
