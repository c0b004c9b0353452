"""What the asset generators share: the repository root, the JSON writer every generated asset goes
through, vector rounding, the mesh part of a model, and the interface builders (rect transforms,
images, texts, nodes, buttons) in the units of the 1280 x 720 reference canvas.

A generator puts tools/ on its path and imports from here:

    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    from gen.common import ROOT, write, ...
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Where write() puts its files: the repository, or the folder tools/generate_all was given.
OUT_ROOT = os.environ.get("OT_GENERATE_ROOT") or ROOT


def write(path, data, compact=False):
    """Writes `data` to `path` (relative to the repository root, or to OT_GENERATE_ROOT when set) as
    UTF-8 JSON ending in a newline; indented one space, or with no spaces at all when `compact`
    (large files such as the town)."""
    full = os.path.join(OUT_ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        if compact:
            json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        else:
            json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def v(*x):
    """A vector with its components rounded to millimetres, so the files stay short and stable."""
    return [round(a, 3) for a in x]


# --- models --------------------------------------------------------------------------------------

def mesh(name, kind, color, pos, scale, rot=None, children=None, shadows=True):
    """One primitive of a model: a mesh renderer of `kind` (box, sphere, capsule, cylinder, plane)."""
    o = {"name": name, "position": v(*pos), "scale": v(*scale),
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": color}]}
    if rot:
        o["rotation"] = v(*rot)
    if children:
        o["children"] = children
    if not shadows:
        o["components"][0]["castShadows"] = False
    return o


# --- interface -----------------------------------------------------------------------------------

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100), **kw):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
         "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    r.update(kw)
    return r


def stretch(offset_min=(0, 0), offset_max=(0, 0)):
    """A rect transform filling its parent, inset by the two offsets."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "offsetMin": list(offset_min), "offsetMax": list(offset_max)}


def image(color="#FFFFFF", sprite=None, **kw):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    c.update(kw)
    return c


def text(t, size=28, color="#FFFFFF", align="middleCenter", raycast=False, wrap=False):
    """A text that shrinks to fit its rectangle (longer translations must neither spill nor be
    cut); `wrap` breaks its lines at the rectangle's width first."""
    c = {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "raycastTarget": raycast,
         "bestFit": True}
    if wrap:
        c["wrap"] = True
    return c


def node(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(name, path, label, r, size=26, color="#3E4A59E6", children=None, interactable=None, label_inset=0):
    """A sliced button with a centred label; `path` is its own path, for the button's target graphic.
    `interactable` is written only when given; `label_inset` keeps the label that far from both
    sides (room for an icon without moving the label off centre)."""
    label_rect = stretch((label_inset, 0), (-label_inset, 0)) if label_inset else stretch()
    kids = [node("Label", [label_rect, text(label, size)])] + (children or [])
    btn = {"type": "Button", "targetGraphic": path}
    if interactable is not None:
        btn["interactable"] = interactable
    return node(name, [r, image(color, "Textures/UI/button", imageType="sliced", border=[12, 12, 12, 12]), btn], kids)


# --- scenes --------------------------------------------------------------------------------------

def sound_manager(volume, loop=False, play_on_awake=False, clip="Sounds/bgm"):
    """The scene's sound manager: the music source (its volume and start differ per scene) and the
    same sound table and templates in every scene."""
    music = {"type": "AudioSource", "clip": clip, "spatialBlend": 0, "volume": volume}
    if loop:
        music["loop"] = True
    music["playOnAwake"] = play_on_awake
    return {"name": "SoundManager", "components": [
        music,
        {"type": "SoundAssets", "datas": [{"Clip": "Sounds/bgm"}, {"Clip": "Sounds/button"},
                                          {"Clip": "Sounds/click"}, {"Clip": "Sounds/get_gold"}]},
        {"type": "SoundManager", "soundAssets": "SoundManager",
         "zombieSound": {"prefab": "Prefabs/Sound/zombie_groan"},
         "As3dOneShotPrefab": {"prefab": "Prefabs/Sound/one_shot"},
         "beHitAudioPrefab": {"prefab": "Prefabs/Sound/be_hit"}}]}


def canvas(children):
    """The screen-space canvas every scene's interface hangs under, matching width and height evenly."""
    return {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas", "matchWidthOrHeight": 0.5}],
            "children": children}


def settings_panel(base):
    """The settings panel (hidden until opened), at `base`: a dimming mask, a box with the title,
    the rows' holder, one inactive row template (label, arrows, value) the panel copies per
    setting, and the close button."""
    sliced = {"imageType": "sliced", "border": [12, 12, 12, 12]}
    panel = base + "/Panel"
    row = panel + "/RowTemplate"
    return node("Settings", [
        stretch(),
        {"type": "UISettings", "rowTemplate": row, "rows": panel + "/Rows", "closeBtn": panel + "/CloseBtn",
         "rowHeight": 54},
    ], [
        node("Mask", [stretch(), image("#000000A8")]),
        node("Panel", [rect(size=(680, 620)), image("#2B3440F5", "Textures/UI/button", **sliced)], [
            node("Title", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -16), size=(600, 56)), text("设置", 36, "#FFD54F")]),
            node("Rows", [rect((0.5, 1), pivot=(0.5, 1), pos=(0, -92), size=(620, 420))]),
            node("RowTemplate", [rect((0.5, 1), pivot=(0.5, 1), size=(620, 48))], [
                node("Label", [rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(250, 44)),
                               text("", 26, "#FFFFFF", "middleLeft")]),
                button("Prev", row + "/Prev", "<", rect((1, 0.5), pivot=(1, 0.5), pos=(-270, 0), size=(52, 44)), 26),
                node("Value", [rect((1, 0.5), pivot=(1, 0.5), pos=(-66, 0), size=(200, 44)),
                               text("", 26, "#FFE082")]),
                button("Next", row + "/Next", ">", rect((1, 0.5), pivot=(1, 0.5), pos=(-8, 0), size=(52, 44)), 26),
            ], active=False),
            button("CloseBtn", panel + "/CloseBtn", "返回", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 20), size=(200, 60)),
                   28, "#2E7D32E6"),
        ]),
    ], active=False)
