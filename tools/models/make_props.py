#!/usr/bin/env python3
"""Builds the prop templates (assets/Prefabs/Props/*.json), the effect templates
(assets/Prefabs/Effects/*.json) and the sound templates (assets/Prefabs/Sound/*.json) from
primitives. A prop's model points its barrel (or tip) along local -x: in a hand it is turned 90
degrees about y, which makes that the holder's forward. Run it again after changing it."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def v(*x):
    return [round(a, 3) for a in x]


def m(name, kind, color, pos, scale, rot=None):
    o = {"name": name, "position": v(*pos), "scale": v(*scale),
         "components": [{"type": "MeshRenderer", "mesh": kind, "color": color}]}
    if rot:
        o["rotation"] = v(*rot)
    return o


def prop(name, model, sound=None, loop=None, cls="BaseProp", extra=None):
    sound_comp = {"type": "PropSoundComponent"}
    if sound:
        sound_comp["useSound"] = "Sounds/" + sound
    if loop:
        sound_comp["useLoopSound"] = "Sounds/" + loop
    comps = [{"type": cls}, {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [1.0, 0.8, 1.0]},
             sound_comp]
    if extra:
        comps[0].update(extra)
    return {"name": name, "layer": "Prop", "position": [0, 0.6, 0], "components": comps,
            "children": [{"name": "model", "scale": [1.3, 1.3, 1.3], "children": model}]}


METAL = "#455A64"
WOOD = "#8D5524"
DARK = "#263238"

PROPS = {
    "gun": prop("gun", [m("barrel", "box", METAL, (-0.12, 0.05, 0), (0.42, 0.09, 0.08)),
                        m("grip", "box", DARK, (0.08, -0.08, 0), (0.09, 0.22, 0.08), rot=(0, 0, -15)),
                        m("slide", "box", "#90A4AE", (-0.08, 0.11, 0), (0.34, 0.05, 0.07))], "pistol"),
    "shotgun": prop("shotgun", [m("barrel", "cylinder", METAL, (-0.35, 0.05, 0), (0.06, 0.4, 0.06), rot=(0, 0, 90)),
                                m("pump", "box", WOOD, (-0.3, -0.01, 0), (0.22, 0.07, 0.08)),
                                m("body", "box", DARK, (0.05, 0.03, 0), (0.25, 0.1, 0.08)),
                                m("stock", "box", WOOD, (0.3, -0.02, 0), (0.3, 0.12, 0.07), rot=(0, 0, -8))], "shotgun"),
    "rpg": prop("rpg", [m("tube", "cylinder", "#556B2F", (0, 0.05, 0), (0.16, 0.55, 0.16), rot=(0, 0, 90)),
                        m("warhead", "sphere", "#8D6E63", (-0.6, 0.05, 0), (0.22, 0.18, 0.18)),
                        m("grip", "box", DARK, (0.1, -0.12, 0), (0.08, 0.2, 0.07))], "rpg_launch"),
    "gatlin": prop("gatlin", [m("barrels", "cylinder", "#78909C", (-0.3, 0.06, 0), (0.16, 0.4, 0.16), rot=(0, 0, 90)),
                              m("core", "cylinder", DARK, (-0.3, 0.06, 0), (0.06, 0.42, 0.06), rot=(0, 0, 90)),
                              m("body", "box", "#37474F", (0.2, 0.06, 0), (0.3, 0.2, 0.2)),
                              m("handle", "box", DARK, (0.2, 0.2, 0), (0.2, 0.05, 0.05))], None, "gatling_loop"),
    "plasma": prop("plasma", [m("body", "box", "#5E35B1", (0, 0.05, 0), (0.45, 0.14, 0.12)),
                              m("coil", "cylinder", "#00E5FF", (-0.3, 0.05, 0), (0.09, 0.14, 0.09), rot=(0, 0, 90)),
                              m("tip", "sphere", "#18FFFF", (-0.42, 0.05, 0), (0.1, 0.1, 0.1)),
                              m("grip", "box", DARK, (0.12, -0.1, 0), (0.08, 0.2, 0.07))], None, "plasma_hum"),
    "grenade": prop("grenade", [m("shell", "sphere", "#4E6B3A", (0, 0, 0), (0.2, 0.25, 0.2)),
                                m("lever", "box", "#9E9E9E", (0.04, 0.13, 0), (0.05, 0.1, 0.03)),
                                m("ring", "cylinder", "#BDBDBD", (-0.04, 0.14, 0), (0.06, 0.01, 0.06))], "grenade_bounce"),
    "ninja_dart": prop("ninja_dart", [m("star_a", "box", "#B0BEC5", (0, 0, 0), (0.3, 0.02, 0.06), rot=(0, 45, 0)),
                                      m("star_b", "box", "#B0BEC5", (0, 0, 0), (0.3, 0.02, 0.06), rot=(0, -45, 0)),
                                      m("hub", "cylinder", DARK, (0, 0, 0), (0.06, 0.015, 0.06))], "dart_throw"),
    "fireballCharm": prop("fireballCharm", [m("paper", "box", "#FFD54F", (0, 0, 0), (0.1, 0.36, 0.02)),
                                            m("flame", "sphere", "#FF5722", (0, 0.05, 0.012), (0.07, 0.1, 0.005))], "explosion"),
    "fu_yellow_thunder": prop("fu_yellow_thunder", cls="LockTarget", model=[m("paper", "box", "#FFEB3B", (0, 0, 0), (0.1, 0.36, 0.02)),
                                                    m("bolt", "box", "#D50000", (0, 0.02, 0.012), (0.025, 0.2, 0.005), rot=(0, 0, 25))], sound="thunder"),
    "fu_yellow_tushi": prop("fu_yellow_tushi", [m("paper", "box", "#FFE082", (0, 0, 0), (0.1, 0.36, 0.02)),
                                                m("mark", "box", "#6D4C41", (0, 0.0, 0.012), (0.07, 0.07, 0.005))], "earth_wall"),
    # A prop for tests: a plain box with a cooldown sound.
    "test_prop": prop("test_prop", [m("box", "box", "#FF00FF", (0, 0, 0), (0.3, 0.3, 0.3))], "click"),
}


def effect(name, color, end, size, count, duration, speed, sound=None, loop=False, extra=None):
    comps = [{"type": "ParticleSystem", "duration": duration, "loop": loop, "playOnAwake": False,
              "startLifetime": duration * 0.8, "startSpeed": speed, "startSize": size, "endSize": size * 0.4,
              "startColor": color, "endColor": end, "burstCount": count, "emissionRate": 0, "gravity": -4,
              "shape": {"type": "sphere", "radius": 0.2}},
             {"type": "ParticleEffect"}]
    if sound:
        comps.append({"type": "AudioSource", "clip": "Sounds/" + sound, "spatialBlend": 1, "maxDistance": 20,
                      "rolloffMode": "linear", "playOnAwake": False})
    if extra:
        comps[0].update(extra)
    return {"name": name, "position": [0, 1.1, 0], "components": comps}


def thunder():
    """A bolt from the sky onto the struck role, with sparks and a thunderclap."""
    fx = effect("ThunderEffect", "#FFF59D", "#FFEB3B00", 0.25, 30, 0.7, 4.0, "thunder")
    fx["position"] = [0, 0, 0]
    fx["children"] = [m("bolt", "box", "#FFFDE7", (0, 6, 0), (0.25, 12, 0.25)),
                      m("bolt_glow", "box", "#FFEE58", (0, 6, 0), (0.6, 12, 0.6)),
                      m("flash", "sphere", "#FFFFFF", (0, 0.5, 0), (1.6, 0.4, 1.6))]
    return fx


EFFECTS = {
    "ThunderEffect": thunder(),
    "Blood": effect("Blood", "#C62828", "#4A000000", 0.18, 18, 0.6, 3.0),
    "ZombieBite": effect("ZombieBite", "#7CB342", "#33691E00", 0.2, 14, 0.5, 2.0, "bite"),
}


def audio(name, clip, distance=15):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "spatialBlend": 1,
                                          "maxDistance": distance, "rolloffMode": "linear", "playOnAwake": False}]}


SOUNDS = {
    "be_hit": audio("be_hit", "Sounds/hit"),
    "zombie_groan": audio("zombie_groan", "Sounds/zombie_groan", 18),
    "one_shot": audio("one_shot", None, 20),
}


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for name, data in PROPS.items():
        write("assets/Prefabs/Props/%s.json" % name, data)
    write("assets/Prefabs/Props/defaultProp.json", {"name": "defaultProp"})
    for name, data in EFFECTS.items():
        write("assets/Prefabs/Effects/%s.json" % name, data)
    for name, data in SOUNDS.items():
        write("assets/Prefabs/Sound/%s.json" % name, data)
    print("wrote %d props, %d effects, %d sound templates" % (len(PROPS), len(EFFECTS), len(SOUNDS)))


if __name__ == "__main__":
    main()
