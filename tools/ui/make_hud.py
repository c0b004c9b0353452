#!/usr/bin/env python3
"""Builds the interface templates of the game scene (assets/Prefabs/UI/*.json): the HUD with its
gold counter, clock, use/drop/pick/exit buttons, cooldown overlay, bag strip, joystick, mission
panel, the plot subtitles and message boxes, and the red message template. Units are those of the 1280 x 720
reference canvas. Run it again after changing it; the output is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import button, image, node, rect, settings_panel, stretch, text, write  # noqa: E402

SLOTS = 5


def key_hint(label):
    """A key's name in small print at a button's upper-right corner (UIKeyHints shows it after
    keyboard use)."""
    return node("Key", [rect((1, 1), pivot=(1, 1), pos=(-4, -2), size=(70, 22)),
                        text(label, 16, "#FFE082", "upperRight")], active=False)


KEY_HINTS = ["HUD/UseBtn/Key", "HUD/DropBtn/Key", "HUD/PickBtn/Key"] + ["HUD/Bag/Slot%d/Key" % i for i in range(SLOTS)]


def bag_slot(i):
    base = "HUD/Bag/Slot%d" % i
    return node("Slot%d" % i, [
        rect((0.5, 0.5), pos=((i - (SLOTS - 1) / 2) * 96, 0), size=(86, 86)),
        image("#1E252DCC", "Textures/UI/slot_frame", imageType="sliced", border=[10, 10, 10, 10]),
        {"type": "Button", "targetGraphic": base},
        {"type": "UIBagItem", "propIcon": base + "/Icon", "count": base + "/Count", "lockMask": base + "/Lock",
         "selectedFrame": base + "/Frame"},
    ], [
        node("Icon", [rect(size=(66, 66)), image("#FFFFFF", raycastTarget=False)]),
        node("Count", [rect((1, 0), pivot=(1, 0), pos=(-6, 2), size=(70, 30)), text("0", 22, "#FFFFFF", "lowerRight")]),
        node("Lock", [stretch(), image("#000000AA", raycastTarget=False)], active=False),
        node("Frame", [stretch((-5, -5), (5, 5)), image("#FFD54F", "Textures/UI/slot_frame", imageType="sliced",
                                                         border=[10, 10, 10, 10], raycastTarget=False)], active=False),
        key_hint(str(i + 1)),
    ])


def subtitles():
    """The plot's subtitle display, hidden until a plot shows: a dimming mask, a bottom panel with
    the typed line, and a transparent tap area over the whole screen (drawn last, so it takes every
    tap while a plot runs; the manager attaches its own OnClick to the area's Button)."""
    base = "HUD/Subtitle"
    return node("Subtitle", [
        stretch(),
        {"type": "SubtitleManager", "subtitleMask": base + "/Mask", "contentTxt": base + "/Panel/Text",
         "tapArea": base + "/TapArea"},
    ], [
        node("Mask", [stretch(), image("#00000066", raycastTarget=False)]),
        node("Panel", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(1160, 150)),
                       image("#1E252DEB", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                             raycastTarget=False)], [
            node("Text", [stretch((28, 40), (-28, -18)), text("", 26, "#FFFFFF", "upperLeft", wrap=True), {"type": "Subtitle"}]),
            node("Hint", [rect((1, 0), pivot=(1, 0), pos=(-20, 10), size=(240, 28)),
                          text("点击继续", 20, "#FFD54F", "lowerRight")]),
        ]),
        node("TapArea", [stretch(), image("#00000000"), {"type": "Button", "targetGraphic": base + "/TapArea"}]),
    ], active=False)


def health():
    """The old man's bar (under the gold), the red edges, the boss's bar at the top and the
    template of a survivor's bar; UIHealth moves and fills them."""
    base = "HUD/Health"
    edge = "#FF1A1A00"  # UIHealth sets the alpha
    return node("Health", [stretch(), {
        "type": "UIHealth", "hpFill": base + "/HpBar/Fill", "hpText": base + "/HpBar/Text",
        "vignette": base + "/Vignette", "bossBar": base + "/BossBar", "bossFill": base + "/BossBar/Back/Fill",
        "bossName": base + "/BossBar/Name", "memberBarTemplate": base + "/MemberBar",
        "memberBars": base + "/MemberBars"}], [
        node("Vignette", [stretch()], [
            node("Top", [rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 70)), image(edge, raycastTarget=False)]),
            node("Bottom", [rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, 70)), image(edge, raycastTarget=False)]),
            node("Left", [rect((0, 0), (0, 1), pivot=(0, 0.5), size=(90, 0)), image(edge, raycastTarget=False)]),
            node("Right", [rect((1, 0), (1, 1), pivot=(1, 0.5), size=(90, 0)), image(edge, raycastTarget=False)]),
        ], active=False),
        node("HpBar", [rect((0, 1), pivot=(0, 1), pos=(110, -80), size=(260, 34)),
                       image("#1E252DD9", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                             raycastTarget=False)], [
            node("Fill", [stretch((4, 4), (-4, -4)), image("#D92924", imageType="filled", fillMethod="horizontal",
                                                           fillOrigin=0, fillAmount=1, raycastTarget=False)]),
            node("Text", [stretch(), text("70 / 70", 22, "#FFFFFF")]),
        ]),
        node("BossBar", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -86), size=(560, 64))], [
            node("Name", [rect((0.5, 1), pivot=(0.5, 1), size=(560, 30)), text("僵尸Boss", 24, "#FFD54F")]),
            node("Back", [rect((0.5, 0), pivot=(0.5, 0), size=(560, 26)), image("#1E252DD9", raycastTarget=False)], [
                node("Fill", [stretch((3, 3), (-3, -3)), image("#B71C1C", imageType="filled",
                                                               fillMethod="horizontal", fillAmount=1,
                                                               raycastTarget=False)]),
            ]),
        ], active=False),
        node("MemberBars", [stretch()]),
        node("MemberBar", [rect((0, 0), size=(72, 12)), image("#1E252DD9", raycastTarget=False)], [
            node("Fill", [stretch((2, 2), (-2, -2)), image("#43A047", imageType="filled", fillMethod="horizontal",
                                                           fillAmount=1, raycastTarget=False)]),
        ], active=False),
    ])


def pause():
    """The pause panel over everything else of the HUD (hidden until paused), its confirmation of
    leaving, and the settings panel it opens."""
    base = "HUD/Pause"
    box = base + "/Panel/Box"
    confirm = base + "/Confirm/Box"
    sliced = {"imageType": "sliced", "border": [12, 12, 12, 12]}
    return node("Pause", [stretch(), {
        "type": "GamePause", "panel": base + "/Panel", "resumeBtn": box + "/ResumeBtn",
        "settingsBtn": box + "/SettingsBtn", "menuBtn": box + "/MenuBtn", "confirm": base + "/Confirm",
        "confirmYesBtn": confirm + "/YesBtn", "confirmNoBtn": confirm + "/NoBtn", "settings": base + "/Settings"}], [
        node("Panel", [stretch()], [
            node("Mask", [stretch(), image("#000000A0")]),
            node("Box", [rect(size=(460, 420)), image("#2B3440F2", "Textures/UI/button", **sliced)], [
                node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(420, 60)),
                               text("暂停", 40, "#FFD54F")]),
                button("ResumeBtn", box + "/ResumeBtn", "继续游戏", rect(pos=(0, 40), size=(320, 76)), 32, "#2E7D32E6"),
                button("SettingsBtn", box + "/SettingsBtn", "设置", rect(pos=(0, -50), size=(320, 70)), 30),
                button("MenuBtn", box + "/MenuBtn", "返回菜单", rect(pos=(0, -140), size=(320, 70)), 30),
            ]),
        ], active=False),
        node("Confirm", [stretch()], [
            node("Mask", [stretch(), image("#000000A0")]),
            node("Box", [rect(size=(560, 300)), image("#2B3440F2", "Textures/UI/button", **sliced)], [
                node("Text", [rect(pos=(0, 50), size=(500, 120)), text("返回菜单? 本局游戏将结束", 30, "#FFFFFF")]),
                button("YesBtn", confirm + "/YesBtn", "确定", rect((0.5, 0), pivot=(0.5, 0), pos=(-110, 30),
                                                            size=(180, 64)), 28, "#C62828E6"),
                button("NoBtn", confirm + "/NoBtn", "取消", rect((0.5, 0), pivot=(0.5, 0), pos=(110, 30),
                                                           size=(180, 64)), 28),
            ]),
        ], active=False),
        settings_panel(base + "/Settings"),
    ])


def hud():
    slots = [bag_slot(i) for i in range(SLOTS)]
    use_children = [
        node("Icon", [rect(size=(96, 96)), image("#FFFFFF", raycastTarget=False)]),
        node("CD", [rect(size=(150, 150)), image("#000000A0", "Textures/UI/cooldown", imageType="filled",
                                                  fillMethod="radial360", fillOrigin=2, fillClockwise=False,
                                                  fillAmount=0, raycastTarget=False),
                    {"type": "CDComponent", "curBtn": "HUD/UseBtn"}]),
    ]
    return node("HUD", [
        stretch(),
        {"type": "UIMain", "Bag": "HUD/Bag", "MissionPanel": "HUD/MissionPanel", "useBtn": "HUD/UseBtn",
         "dropBtn": "HUD/DropBtn", "pickBtn": "HUD/PickBtn", "exitBtn": "HUD/ExitBtn",
         "uiCoin": "HUD/GoldBar/Coin", "uiLiveTime": "HUD/Clock/Time", "CDComp": "HUD/UseBtn/CD",
         "curPropIcon": "HUD/UseBtn/Icon"},
        {"type": "UIKeyHints", "hints": KEY_HINTS},
    ], [
        node("GoldBar", [rect((0, 1), pivot=(0, 1), pos=(110, -16), size=(220, 56)),
                         image("#1E252DB3", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                               raycastTarget=False)], [
            node("CoinIcon", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(40, 40)),
                              image("#FFC107", "Textures/UI/coin", raycastTarget=False)]),
            node("Coin", [rect((0, 0.5), pivot=(0, 0.5), pos=(60, 0), size=(150, 50)),
                          text("0", 32, "#FFE082", "middleLeft")]),
        ]),
        node("Clock", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -12), size=(200, 64)),
                       image("#1E252DB3", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                             raycastTarget=False)], [
            node("Time", [stretch(), text("00:00", 40, "#FFFFFF")]),
        ]),
        node("MissionPanel", [rect((1, 1), pivot=(1, 1), pos=(-16, -16), size=(300, 130)),
                              image("#1E252DB3", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                                    raycastTarget=False),
                              {"type": "UIMissionPanel", "title": "HUD/MissionPanel/Title",
                               "content": "HUD/MissionPanel/Content"}], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -8), size=(280, 34)), text("任务", 26, "#FFD54F")]),
            node("Content", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -46), size=(280, 80)),
                             text("在小镇中活下去", 22, "#FFFFFF", "upperCenter", wrap=True)]),
        ]),
        button("ExitBtn", "HUD/ExitBtn", "退出", rect((0, 1), pivot=(0, 1), pos=(16, -16), size=(84, 56)), 24),
        node("Bag", [rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(SLOTS * 96 + 16, 100)),
                     image("#00000055", "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12],
                           raycastTarget=False),
                     {"type": "UIBag", "items": ["HUD/Bag/Slot%d" % i for i in range(SLOTS)]}], slots),
        node("UseBtn", [rect((1, 0), pivot=(0.5, 0.5), pos=(-130, 130), size=(150, 150)),
                        image("#E0E0E0", "Textures/UI/joystick_base"), {"type": "Button", "targetGraphic": "HUD/UseBtn"}],
             use_children + [node("Label", [rect((0.5, 0), pivot=(0.5, 1), pos=(0, -2), size=(150, 30)),
                                            text("使用", 24, "#FFFFFF")]), key_hint("Space")]),
        button("DropBtn", "HUD/DropBtn", "丢弃", rect((1, 0), pos=(-270, 70), size=(96, 60)), 24,
               children=[key_hint("Q")]),
        button("PickBtn", "HUD/PickBtn", "拾取", rect((1, 0), pos=(-270, 150), size=(96, 60)), 24,
               children=[key_hint("E")]),
        node("Joystick", [rect((0, 0), pos=(170, 170), size=(220, 220)),
                          image("#FFFFFF99", "Textures/UI/joystick_base"),
                          {"type": "BaseController", "followerTran": "HUD/Joystick/Knob", "moveMaxRadius": 128}], [
            node("Knob", [rect(size=(100, 100)), image("#FFFFFFDD", "Textures/UI/joystick_knob", raycastTarget=False)]),
        ]),
        health(),
        subtitles(),
        node("MsgBoxes", [stretch(), {"type": "MsgBoxManager", "mask": "HUD/MsgBoxes/Mask",
                                       "msgPrefabList": [{"MsgType": "Ok", "MsgObj": "HUD/MsgBoxes/OkBox"}]}], [
            node("Mask", [stretch(), image("#000000A0")], active=False),
            node("OkBox", [rect(size=(560, 320)), image("#2B3440F2", "Textures/UI/button", imageType="sliced",
                                                         border=[12, 12, 12, 12]),
                           {"type": "UIOkMsgBox", "title": "HUD/MsgBoxes/OkBox/Title",
                            "content": "HUD/MsgBoxes/OkBox/Content", "okBtn": "HUD/MsgBoxes/OkBox/OkBtn"}], [
                node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -20), size=(520, 56)), text("提示", 36, "#FFD54F")]),
                node("Content", [rect((0.5, 0.5), pos=(0, 10), size=(520, 120)), text("", 28, "#FFFFFF", wrap=True)]),
                # Shown by the game controller when the finished game entered the score table.
                node("NewRecord", [rect((1, 1), pivot=(1, 1), pos=(-16, -18), size=(140, 44)),
                                   text("新纪录!", 30, "#FFD54F")], active=False),
                button("OkBtn", "HUD/MsgBoxes/OkBox/OkBtn", "确定", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24),
                                                                      size=(180, 64)), 28, "#2E7D32E6"),
            ], active=False),
        ]),
        pause(),
    ])


def red_msg():
    return node("RedMsgText", [stretch(), text("", 34, "#FF3B30"), {"type": "UIRedText"}])


def main():
    write("assets/Prefabs/UI/HUD.json", hud())
    write("assets/Prefabs/UI/RedMsgText.json", red_msg())
    print("wrote the HUD and the red message templates")


if __name__ == "__main__":
    main()
