#!/usr/bin/env python3
"""Writes the endless scene (assets/Scenes/endless.json), the survivor it places every third wave
(assets/Prefabs/Level/survivor.json) and the two trees of its hordes (assets/Trees/horde.json,
assets/Trees/horde_ranged.json). Run it again after changing it, or after make_game_scene.py.

The scene is the game scene's town, controller, HUD, camera and sun (taken from make_game_scene.py)
with the whole town open (both barriers off), no levels and no placed spawns: the player starts in
the square with props around it, and an EndlessMode sends its waves from six spawners at the
town's edge (the two ends of the main street and the four ends of the cross streets). The horde
trees hunt the player from the moment an enemy comes out: the melee one chases and bites (zombies,
big zombies, the boss), the ranged one keeps 5 m off and shoots, backing off within 3 m."""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen.common import write  # noqa: E402
import make_game_scene as game  # noqa: E402

START = [0, 0, -8]
SPAWNERS = [("South", [0, 0, -57]), ("North", [0, 0, 57]), ("SouthWest", [-56, 0, -40]),
            ("SouthEast", [56, 0, -40]), ("NorthWest", [-56, 0, 40]), ("NorthEast", [56, 0, 40])]
SURVIVOR_POINTS = [[-30, 0, -40], [30, 0, 40], [30, 0, -40], [-30, 0, 40], [0, 0, -30], [0, 0, 30]]


def survivor():
    return {"name": "Survivor", "children": [
        {"template": "Prefabs/Role/old_man", "name": "Role", "rotation": [0, 180, 0], "components": [
            {"type": "RoleInScene", "cfgId": 3, "camp": "Member", "behaviorTree": "Trees/member"}]},
        {"name": "HelpSign", "position": [0, 2.4, 0], "scale": [0.35, 0.35, 0.35], "components": [
            {"type": "MeshRenderer", "mesh": "sphere", "color": "#FFD54F", "castShadows": False}]},
        {"name": "Rescue", "layer": "Trigger", "components": [
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 4], "isTrigger": True},
            {"type": "SaveRoleTrigger", "saveObj": "Survivor/Role", "otherObjs": ["Survivor/HelpSign"]}]},
    ]}


def engage(ranged):
    """Chase the target and use the hand prop on it (ranged: from 5 m, backing off within 3 m)."""
    shoot = {"type": "Parallel", "name": "shoot" if ranged else "chase and bite", "children": [
        {"type": "Follow", "Target": {"var": "Target"}, "MoveDistance": 5 if ranged else 0.9},
        {"type": "Sequence", "children": [
            {"type": "MoveToTarget", "Target": {"var": "Target"}},
            {"type": "Attack", "TargetObj": {"var": "Target"}, "AttackInterval": 2 if ranged else 3}]}]}
    if not ranged:
        return shoot
    return {"type": "Selector", "name": "keep distance", "children": [
        {"type": "Sequence", "name": "back off", "abortType": "LowerPriority", "children": [
            {"type": "WithinDistance", "targetTag": "Player", "magnitude": 3, "returnedObject": {"var": "TooClose"}},
            {"type": "Flee", "target": {"var": "TooClose"}, "fleedDistance": 5, "lookAheadDistance": 3}]},
        shoot]}


def horde_tree(ranged):
    variables = [{"name": "Target", "kind": "SharedRoleObject"}]
    if ranged:
        variables.append({"name": "TooClose", "kind": "SharedGameObject"})
    return {"variables": variables, "root": {"type": "Selector", "name": "horde", "children": [
        {"type": "Sequence", "name": "act", "abortType": "Both", "children": [
            {"type": "IsCanControl"},
            {"type": "Repeater", "name": "engage", "repeatForever": True, "child": engage(ranged)}]},
        {"type": "OutOfControl", "name": "stunned"}]}}


def endless():
    return {"name": "Endless", "components": [
        {"type": "EndlessMode", "firstWaveDelay": 3,
         "spawners": ["Endless/Spawners/" + name for name, _ in SPAWNERS],
         "survivorPoints": ["Endless/SurvivorPoints/P%d" % i for i in range(len(SURVIVOR_POINTS))],
         "survivorPrefab": {"prefab": "Prefabs/Level/survivor"},
         "meleeTree": "Trees/horde", "rangedTree": "Trees/horde_ranged"}], "children": [
        {"name": "Spawners", "children": [{"name": name, "position": pos} for name, pos in SPAWNERS]},
        {"name": "SurvivorPoints", "children": [{"name": "P%d" % i, "position": pos}
                                                for i, pos in enumerate(SURVIVOR_POINTS)]},
    ]}


def props():
    sp = game.spawn_point
    return {"name": "PropSpawns", "children": [
        sp("Pistol", [3, 0.6, -5.5], 4, 12, 20, 5),
        sp("Shotgun", [-3, 0.6, -5.5], 1, 8, 13, 5),
        sp("Grenade", [0, 0.6, -15], 8, 3, 6, 3),
        sp("Gatling", [9, 0.6, 0], 12, 6, 10, 2),
        sp("Charm", [-9, 0.6, 0], 7, 3, 5, 2),
        sp("Laser", [0, 0.6, 9], 9, 5, 8, 2),
    ]}


def scene():
    objects = []
    for o in copy.deepcopy(game.scene()["objects"]):
        name = o.get("name", o.get("template"))
        if name in ("LevelManager", "Prefabs/Level/spawns", "PropSpawns"):
            continue
        if name == "PlayerInitPoint" or name == "Player":
            o["position"] = START
        elif name == "CameraRig":
            o["position"] = [START[0], o["position"][1], START[2] - 3]
        elif name == "Prefabs/Town/town":
            o["overrides"] = {"BarrierLine-1/Barrier-1": {"active": False},
                              "BarrierLine-2/Barrier-2": {"active": False}}
        elif name == "Canvas":
            # No plots here: the subtitle display (which would take every tap) stays off.
            o["children"] = [{"template": "Prefabs/UI/HUD", "overrides": {"Subtitle": {"active": False}}}]
        objects.append(o)
    objects += [endless(), props()]
    return {"objects": objects}


def main():
    write("assets/Scenes/endless.json", scene())
    write("assets/Prefabs/Level/survivor.json", survivor())
    write("assets/Trees/horde.json", horde_tree(False))
    write("assets/Trees/horde_ranged.json", horde_tree(True))
    print("wrote assets/Scenes/endless.json, Prefabs/Level/survivor.json, Trees/horde.json, Trees/horde_ranged.json")


if __name__ == "__main__":
    main()
