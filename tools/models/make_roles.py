#!/usr/bin/env python3
"""Builds the role templates (assets/Prefabs/Role/*.json) and their animator controllers
(assets/Animators/*.json) from primitives. Every role shares one skeleton so the controllers fit
all of them:

  <role>                      layer Role: box collider, rigid body, AnimationState
    black_man                 Animator (the model root)
      handPoint               where the held prop sits (in front of the right hand)
      pose                    whole-body pose (falls over when dead)
        body                  torso (bobs while walking)
          head ...
          arm_l, arm_r        shoulder pivots
        leg_l, leg_r          hip pivots

Run it again after changing it; the output is committed.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import mesh as part, v, write  # noqa: E402


def pivot(name, pos, children, rot=None):
    o = {"name": name, "position": v(*pos), "children": children}
    if rot:
        o["rotation"] = v(*rot)
    return o


def humanoid(look):
    """A model from a look: colours, proportions and extra pieces."""
    skin, shirt, pants, shoes = look["skin"], look["shirt"], look["pants"], look["shoes"]
    w = look.get("width", 1.0)      # shoulder width factor
    arm = look.get("arm", 1.0)      # arm thickness factor
    head_extra = look.get("head_extra", [])
    body_extra = look.get("body_extra", [])
    eye = look.get("eye", "#212121")
    head = part("head", "sphere", skin, (0, 0.42, 0), (0.34, 0.36, 0.34), children=[
        part("eye_l", "sphere", eye, (-0.25, 0.05, 0.45), (0.2, 0.2, 0.12)),
        part("eye_r", "sphere", eye, (0.25, 0.05, 0.45), (0.2, 0.2, 0.12)),
    ] + head_extra)
    arm_len = 0.62

    def arm_node(name, side):
        return pivot(name, (side * 0.27 * w, 0.22, 0), [
            part(name + "_sleeve", "box", shirt, (0, -0.16, 0), (0.15 * arm, 0.34, 0.15 * arm)),
            part(name + "_hand", "box", skin, (0, -arm_len + 0.12, 0), (0.12 * arm, 0.26, 0.12 * arm)),
        ])

    body = pivot("body", (0, 1.0, 0), [
        part("torso", "box", shirt, (0, 0.0, 0), (0.44 * w, 0.55, 0.26)),
        part("belt", "box", pants, (0, -0.3, 0), (0.42 * w, 0.1, 0.25)),
        head, arm_node("arm_l", -1), arm_node("arm_r", 1),
    ] + body_extra)

    def leg_node(name, side):
        return pivot(name, (side * 0.11, 0.68, 0), [
            part(name + "_mesh", "box", pants, (0, -0.3, 0), (0.17, 0.6, 0.18)),
            part(name + "_shoe", "box", shoes, (0, -0.64, 0.05), (0.18, 0.08, 0.28)),
        ])

    pose = pivot("pose", (0, 0, 0), [body, leg_node("leg_l", -1), leg_node("leg_r", 1)])
    hand = {"name": "handPoint", "position": v(0.32 * w, 0.95, 0.35)}
    return {"name": "black_man", "components": [{"type": "Animator", "controller": look["controller"]}],
            "children": [hand, pose]}


def role(name, look, scale=1.0):
    height = 1.75
    return {
        "name": name, "layer": "Role", "scale": v(scale, scale, scale),
        "components": [
            {"type": "BoxCollider", "center": v(0, height / 2, 0), "size": v(0.7, height, 0.6)},
            {"type": "Rigidbody", "mass": 70, "useGravity": False, "isKinematic": False, "freezeRotation": True},
            {"type": "AnimationState"},
        ],
        "children": [humanoid(look)],
    }


LOOKS = {
    "old_man": {"skin": "#E8C39E", "shirt": "#7B5E3B", "pants": "#3E3A36", "shoes": "#2B1D14",
                "controller": "Animators/role",
                "head_extra": [part("hair", "sphere", "#E0E0E0", (0, 0.35, -0.1), (1.05, 0.55, 1.0)),
                               part("beard", "box", "#F5F5F5", (0, -0.35, 0.35), (0.6, 0.35, 0.3)),
                               part("glasses", "box", "#424242", (0, 0.05, 0.5), (0.85, 0.08, 0.05))],
                "body_extra": [part("scarf", "box", "#B71C1C", (0, 0.3, 0), (0.46, 0.08, 0.28))]},
    "zombie": {"skin": "#8BC34A", "shirt": "#455A64", "pants": "#5D4037", "shoes": "#3E2723",
               "controller": "Animators/zombie", "eye": "#FF1744",
               "head_extra": [part("wound", "box", "#6D1B1B", (0.3, 0.3, 0.3), (0.25, 0.15, 0.1))],
               "body_extra": [part("rag", "box", "#37474F", (0.12, -0.2, 0.14), (0.18, 0.2, 0.02), rot=(0, 0, 20))]},
    "zombie_big": {"skin": "#689F38", "shirt": "#6D4C41", "pants": "#4E342E", "shoes": "#3E2723",
                   "controller": "Animators/zombie", "eye": "#FF1744", "width": 1.6, "arm": 1.9,
                   "body_extra": [part("shoulder_l", "sphere", "#689F38", (-0.36, 0.25, 0), (0.3, 0.26, 0.3)),
                                  part("shoulder_r", "sphere", "#689F38", (0.36, 0.25, 0), (0.3, 0.26, 0.3))]},
    "thor": {"skin": "#F1C27D", "shirt": "#90A4AE", "pants": "#37474F", "shoes": "#263238",
             "controller": "Animators/role", "width": 1.2,
             "head_extra": [part("helmet", "sphere", "#CFD8DC", (0, 0.3, 0), (1.08, 0.6, 1.08)),
                            part("wing_l", "box", "#ECEFF1", (-0.55, 0.4, 0), (0.08, 0.4, 0.3), rot=(0, 0, 25)),
                            part("wing_r", "box", "#ECEFF1", (0.55, 0.4, 0), (0.08, 0.4, 0.3), rot=(0, 0, -25)),
                            part("beard", "box", "#D84315", (0, -0.35, 0.3), (0.6, 0.3, 0.3))],
             "body_extra": [part("cape", "box", "#C62828", (0, -0.05, -0.16), (0.5, 0.75, 0.03)),
                            part("bolt", "box", "#FFEB3B", (0, 0.05, 0.14), (0.08, 0.3, 0.02), rot=(0, 0, 30))]},
    "ninjia": {"skin": "#212121", "shirt": "#1B1B1B", "pants": "#1B1B1B", "shoes": "#000000",
               "controller": "Animators/role", "eye": "#FFFFFF",
               "head_extra": [part("band", "box", "#D50000", (0, 0.25, 0), (1.05, 0.15, 1.05)),
                              part("band_tail", "box", "#D50000", (0.15, 0.2, -0.6), (0.1, 0.1, 0.5), rot=(20, 20, 0)),
                              part("face", "box", "#FFCC80", (0, 0.05, 0.46), (0.8, 0.18, 0.05))],
               "body_extra": [part("sash", "box", "#B71C1C", (0, -0.2, 0), (0.46, 0.08, 0.28)),
                              part("sword", "box", "#9E9E9E", (0.1, 0.05, -0.17), (0.05, 0.8, 0.03), rot=(0, 0, 35))]},
    "zombie_boss": {"skin": "#8E2424", "shirt": "#311B1B", "pants": "#212121", "shoes": "#000000",
                    "controller": "Animators/zombie", "eye": "#FFEA00", "width": 1.5, "arm": 1.7,
                    "head_extra": [part("horn_l", "cylinder", "#EEEEEE", (-0.35, 0.5, 0), (0.12, 0.3, 0.12), rot=(0, 0, 30)),
                                   part("horn_r", "cylinder", "#EEEEEE", (0.35, 0.5, 0), (0.12, 0.3, 0.12), rot=(0, 0, -30)),
                                   part("jaw", "box", "#5D1010", (0, -0.35, 0.3), (0.7, 0.2, 0.4))],
                    "body_extra": [part("spike_l", "cylinder", "#BDBDBD", (-0.35, 0.35, 0), (0.08, 0.2, 0.08), rot=(0, 0, 50)),
                                   part("spike_r", "cylinder", "#BDBDBD", (0.35, 0.35, 0), (0.08, 0.2, 0.08), rot=(0, 0, -50)),
                                   part("chain", "box", "#9E9E9E", (0, 0.0, 0.14), (0.5, 0.06, 0.02), rot=(0, 0, 15))]},
}

SCALES = {"old_man": 1.0, "zombie": 1.0, "zombie_big": 1.45, "thor": 1.15, "ninjia": 0.95, "zombie_boss": 2.1}


def keys(*pairs):
    return [list(p) for p in pairs]


def controller(zombie):
    """The shared state machine; zombies walk with their arms reaching forward."""
    reach = -75 if zombie else 0
    swing = 15 if zombie else 35
    walk = {
        "pose/leg_l": {"rotation": keys((0, 30, 0, 0), (0.5, -30, 0, 0), (1, 30, 0, 0))},
        "pose/leg_r": {"rotation": keys((0, -30, 0, 0), (0.5, 30, 0, 0), (1, -30, 0, 0))},
        "pose/body/arm_l": {"rotation": keys((0, reach - swing, 0, 0), (0.5, reach + swing, 0, 0), (1, reach - swing, 0, 0))},
        "pose/body/arm_r": {"rotation": keys((0, reach + swing, 0, 0), (0.5, reach - swing, 0, 0), (1, reach + swing, 0, 0))},
        "pose/body": {"position": keys((0, 0, 1.0, 0), (0.25, 0, 1.05, 0), (0.5, 0, 1.0, 0), (0.75, 0, 1.05, 0), (1, 0, 1.0, 0)),
                      "rotation": keys((0, 12 if zombie else 3, 0, 0), (1, 12 if zombie else 3, 0, 0))},
    }
    idle = {
        "pose/body": {"position": keys((0, 0, 1.0, 0), (1, 0, 1.02, 0), (2, 0, 1.0, 0)),
                      "rotation": keys((0, 8 if zombie else 0, 0, 0), (2, 8 if zombie else 0, 0, 0))},
        "pose/body/arm_l": {"rotation": keys((0, reach, 0, 0), (1, reach - 5, 0, 0), (2, reach, 0, 0))},
        "pose/body/arm_r": {"rotation": keys((0, reach, 0, 0), (1, reach - 5, 0, 0), (2, reach, 0, 0))},
        "pose/leg_l": {"rotation": keys((0, 0, 0, 0), (2, 0, 0, 0))},
        "pose/leg_r": {"rotation": keys((0, 0, 0, 0), (2, 0, 0, 0))},
    }
    hit = {
        "pose/body": {"rotation": keys((0, 0, 0, 0), (0.12, -25, 0, 0), (0.45, 0, 0, 0)),
                      "position": keys((0, 0, 1.0, 0), (0.12, 0, 0.95, -0.08), (0.45, 0, 1.0, 0))},
        "pose/body/arm_l": {"rotation": keys((0, reach, 0, 0), (0.12, -40, 0, -30), (0.45, reach, 0, 0))},
        "pose/body/arm_r": {"rotation": keys((0, reach, 0, 0), (0.12, -40, 0, 30), (0.45, reach, 0, 0))},
    }
    die = {
        "pose": {"rotation": keys((0, 0, 0, 0), (0.6, -88, 0, 0), (1.0, -88, 0, 0)),
                 "position": keys((0, 0, 0, 0), (0.6, 0, 0.15, -0.3), (1.0, 0, 0.12, -0.3))},
        "pose/body/arm_l": {"rotation": keys((0, reach, 0, 0), (0.6, -150, 0, -20), (1.0, -150, 0, -20))},
        "pose/body/arm_r": {"rotation": keys((0, reach, 0, 0), (0.6, -150, 0, 20), (1.0, -150, 0, 20))},
    }
    return {
        "parameters": [{"name": "IsMove", "type": "bool", "default": False}, {"name": "BeHit", "type": "trigger"},
                       {"name": "Dead", "type": "trigger"}, {"name": "ActionDone", "type": "trigger"}],
        "clips": {"idle": {"length": 2.0, "loop": True, "parts": idle},
                  "walk": {"length": 1.0 if not zombie else 1.3, "loop": True, "parts": walk},
                  "hit": {"length": 0.45, "loop": False, "parts": hit},
                  "die": {"length": 1.0, "loop": False, "parts": die}},
        "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"},
                   {"name": "Hit", "clip": "hit", "behaviours": ["ActionDoneBehaviour"]},
                   {"name": "Dead", "clip": "die"}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "*", "to": "Dead", "conditions": [{"param": "Dead"}], "duration": 0.05, "canTransitionToSelf": False},
            {"from": "Idle", "to": "Hit", "conditions": [{"param": "BeHit"}], "duration": 0.03},
            {"from": "Walk", "to": "Hit", "conditions": [{"param": "BeHit"}], "duration": 0.03},
            {"from": "Hit", "to": "Hit", "conditions": [{"param": "BeHit"}], "duration": 0.03},
            {"from": "Hit", "to": "Idle", "conditions": [{"param": "ActionDone"}], "duration": 0.1},
            {"from": "Idle", "to": "Walk", "conditions": [{"param": "IsMove", "equals": True}], "duration": 0.15},
            {"from": "Walk", "to": "Idle", "conditions": [{"param": "IsMove", "equals": False}], "duration": 0.15},
        ],
    }


def main():
    write("assets/Animators/role.json", controller(False))
    write("assets/Animators/zombie.json", controller(True))
    for name, look in LOOKS.items():
        write("assets/Prefabs/Role/%s.json" % name, role(name, look, SCALES[name]))
    print("wrote %d role templates and 2 controllers" % len(LOOKS))


if __name__ == "__main__":
    main()
