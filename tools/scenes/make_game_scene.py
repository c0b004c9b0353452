#!/usr/bin/env python3
"""Writes the game scene (assets/Scenes/game.json): the controller with its prop manager, the
town, the player at its start point, the camera rig, the sun, the sound manager, the effect
registry, prop spawn points near the start, the level manager with the town's three levels, and
the HUD canvas. Run it again after changing it.

The levels follow the town's areas northwards. Level 1 (area 1, the south): kill 8 zombies; its
zombies come from area 1's spawners, which start themselves, so its spawner root is an empty
object of its own (a level starts every spawner under its root, and would start them twice).
Passing it opens Barrier-1 and starts area 2's spawners. Level 2 (area 2, the square): rescue the
survivor and survive 90 s; passing it opens Barrier-2 and starts area 3's spawners. Level 3
(area 3, the boss's area) lasts until the player dies. The barriers live in the town template,
marked as level obstacles there; each level names its own by path. Plot 1 starts where area 2
begins, just past Barrier-1."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import canvas, sound_manager, write  # noqa: E402

START = [0, 0, -50]


def spawn_point(name, pos, prop_type, count_min, count_max, limit):
    return {"name": name, "position": pos,
            "components": [{"type": "PropSpawnPoint", "minPropType": prop_type, "maxPropType": prop_type + 1,
                            "limitCount": limit, "minSpawnCount": count_min, "maxSpawnCount": count_max}]}


def level(index, spawner_root, conditions, parts=(), children=()):
    data = {"type": "LevelData", "spawnerRoot": spawner_root,
            "Conditions": [{"Type": kind, "ConditionValue": value} for kind, value in conditions]}
    if parts:
        data["partObjRefs"] = list(parts)
    o = {"name": "Level-%d" % index, "components": [data]}
    if children:
        o["children"] = list(children)
    return o


def levels():
    plot = {"name": "PlotTrigger", "layer": "Trigger", "position": [0, 0, -17], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [10, 2, 3]},
        {"type": "PlotTrigger", "plotId": 1}]}
    return {"name": "LevelManager", "components": [
        {"type": "LevelManager", "lastLevelIndex": 3, "subtitleMng": "Canvas/HUD/Subtitle"}], "children": [
        level(1, "LevelManager/Level-1/Spawners", [("KillCount", 8)], ["Town/BarrierLine-1/Barrier-1"],
              [{"name": "Spawners"}]),
        level(2, "Spawns/Area2/Spawners", [("SaveSurviver", 1), ("SurviveTime", 90)],
              ["Town/BarrierLine-2/Barrier-2"], [plot]),
        level(3, "Spawns/Area3/Spawners", [("UntilDead", 0)]),
    ]}


def scene():
    objects = [
        {"name": "GameLogic", "components": [
            {"type": "GameLogic", "UIMain": "Canvas/HUD", "player": "Player", "playerInitPoint": "PlayerInitPoint",
             "EffectResMng": "Effects", "RoleRoot": "RoleRoot", "newRecordMark": "Canvas/HUD/MsgBoxes/OkBox/NewRecord"},
            {"type": "PropManager", "PropRoot": "PropRoot"},
            {"type": "MemberManager", "memberBehavior": "Trees/member"}]},
        {"name": "RoleRoot"},
        {"name": "PropRoot"},
        {"name": "PlayerInitPoint", "position": START},
        {"name": "Effects", "components": [
            {"type": "EffectRes", "EffectList": [{"prefab": "Prefabs/Effects/Blood"},
                                                 {"prefab": "Prefabs/Effects/ZombieBite"},
                                                 {"prefab": "Prefabs/Effects/ThunderEffect"},
                                                 {"prefab": "Prefabs/Thrown/grenadeEntity"},
                                                 {"prefab": "Prefabs/Thrown/ninja_dart"}]}]},
        {"name": "Feedback", "components": [{"type": "CombatFeedback"}]},
        {"name": "EdgeMarkerHud", "components": [{"type": "UIEdgeMarkers"}]},
        # The town's own music loop, under the player's music volume.
        sound_manager(0.45, loop=True, play_on_awake=True, clip="Sounds/bgm_game"),
        # A warm late-afternoon sun, sky light from above and warm bounce from the street.
        {"name": "Sun", "rotation": [44, -38, 0], "components": [
            {"type": "Light", "color": "#FFE2B8", "intensity": 1.08, "shadows": True, "shadowStrength": 0.62},
            {"type": "RenderSettings", "ambientColor": "#8494AE", "groundAmbientColor": "#6E6254",
             "baseShade": 0.32, "baseShadeHeight": 2.5, "fog": True, "fogColor": "#C4C6C4",
             "fogStart": 30, "fogEnd": 75}]},
        {"name": "CameraRig", "position": [START[0], 9.54, START[2] - 3], "rotation": [58, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.3, "farClip": 120, "clearColor": "#C4C6C4"},
            {"type": "CameraFollower"},
            {"type": "AudioListener"}]},
        {"template": "Prefabs/Town/town"},
        {"template": "Prefabs/Level/spawns"},
        levels(),
        {"template": "Prefabs/Role/old_man", "name": "Player", "tag": "Player", "position": START,
         "components": [{"type": "Player", "Camp": "Player"}]},
        {"name": "PropSpawns", "children": [
            spawn_point("Pistol", [2.5, 0.6, -46], 4, 12, 20, 5),
            spawn_point("Shotgun", [-2.5, 0.6, -46], 1, 8, 13, 5),
            spawn_point("Grenade", [0, 0.6, -42], 8, 3, 6, 3),
            spawn_point("Gatling", [14, 0.6, -38], 12, 6, 10, 2),
            spawn_point("Charm", [-14, 0.6, -38], 7, 3, 5, 2),
        ]},
        canvas([{"template": "Prefabs/UI/HUD"}]),
    ]
    return {"objects": objects}


def main():
    write("assets/Scenes/game.json", scene())
    print("wrote assets/Scenes/game.json")


if __name__ == "__main__":
    main()
