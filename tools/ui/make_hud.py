#!/usr/bin/env python3
"""Builds the interface templates of the game scene (assets/Prefabs/UI/*.json): the HUD with its
gold counter, clock, use/drop/pick/exit buttons, cooldown overlay, bag strip, joystick, mission
panel, the plot subtitles and message boxes, and the red message template. Units are those of the 1280 x 720
reference canvas. Run it again after changing it; the output is committed."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import button, image, node, rect, stretch, text, write  # noqa: E402

SLOTS = 5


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
                                            text("使用", 24, "#FFFFFF")])]),
        button("DropBtn", "HUD/DropBtn", "丢弃", rect((1, 0), pos=(-270, 70), size=(96, 60)), 24),
        button("PickBtn", "HUD/PickBtn", "拾取", rect((1, 0), pos=(-270, 150), size=(96, 60)), 24),
        node("Joystick", [rect((0, 0), pos=(170, 170), size=(220, 220)),
                          image("#FFFFFF99", "Textures/UI/joystick_base"),
                          {"type": "BaseController", "followerTran": "HUD/Joystick/Knob", "moveMaxRadius": 128}], [
            node("Knob", [rect(size=(100, 100)), image("#FFFFFFDD", "Textures/UI/joystick_knob", raycastTarget=False)]),
        ]),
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
    ])


def red_msg():
    return node("RedMsgText", [stretch(), text("", 34, "#FF3B30"), {"type": "UIRedText"}])


def main():
    write("assets/Prefabs/UI/HUD.json", hud())
    write("assets/Prefabs/UI/RedMsgText.json", red_msg())
    print("wrote the HUD and the red message templates")


if __name__ == "__main__":
    main()
