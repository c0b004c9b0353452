#!/usr/bin/env python3
"""Builds the prop templates (assets/Prefabs/Props/*.json), the effect templates
(assets/Prefabs/Effects/*.json), the sound templates (assets/Prefabs/Sound/*.json), the bullets
(assets/Prefabs/Bullets), the thrown objects (assets/Prefabs/Thrown) and the placed magic objects
(assets/Prefabs/Magic) from primitives. A prop's model points its barrel (or tip) along local -x: in a hand it is turned 90
degrees about y, which makes that the holder's forward. Run it again after changing it."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import mesh as m, v, write  # noqa: E402


def prop(name, model, sound=None, loop=None, cls="BaseProp", extra=None, parts=None):
    sound_comp = {"type": "PropSoundComponent"}
    if sound:
        sound_comp["useSound"] = "Sounds/" + sound
    if loop:
        sound_comp["useLoopSound"] = "Sounds/" + loop
    comps = [{"type": cls}, {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 0], "size": [1.0, 0.8, 1.0]},
             sound_comp]
    if extra:
        comps[0].update(extra)
    children = [{"name": "model", "scale": [1.3, 1.3, 1.3], "children": model}]
    return {"name": name, "layer": "Prop", "position": [0, 0.6, 0], "components": comps,
            "children": children + (parts or [])}


def point(name, x, y=0.07):
    """A barrel point: the firing direction runs from "backPoint" to "frontPoint" (local -x)."""
    return {"name": name, "position": v(x, y, 0)}


def barrel(name, back, front):
    refs = {"backPoint": name + "/backPoint", "frontPoint": name + "/frontPoint"}
    return refs, [point("backPoint", back), point("frontPoint", front)]


def flash(x, size=0.18, color="#FFE082", hidden=False):
    """A muzzle flash the gun shows while it fires: a glowing ball with sparks. `hidden` starts it
    inactive, for a gun whose script shows it only while firing (the gatling)."""
    state = {"active": False} if hidden else {}
    return {"name": "muzzleFlash", **state, "position": v(x, 0.07, 0), "components": [
        {"type": "MeshRenderer", "mesh": "sphere", "color": color, "castShadows": False},
        {"type": "ParticleSystem", "duration": 0.2, "loop": True, "playOnAwake": True, "startLifetime": 0.12,
         "startSpeed": 2.5, "startSize": size * 0.6, "endSize": size * 0.1, "startColor": color,
         "endColor": "#FF6F0000", "emissionRate": 60, "burstCount": 4,
         "shape": {"type": "cone", "radius": 0.03, "angle": 20}}],
            "scale": v(size, size, size)}


def prefab(path):
    return {"prefab": path}


METAL = "#455A64"
WOOD = "#8D5524"
DARK = "#263238"

def gun_props():
    refs, pts = barrel("gun", 0.15, -0.45)
    return dict(refs, socketEffect="gun/muzzleFlash", bulletPrefab=prefab("Prefabs/Bullets/pistol_bullet"),
                rotateZOffset=15), pts + [flash(-0.5)]


def shotgun_props():
    refs, pts = barrel("shotgun", 0.2, -0.8)
    return dict(refs, socketEffect="shotgun/muzzleFlash", bulletPrefab=prefab("Prefabs/Bullets/shotgun_bullet"),
                rotateZOffset=10), pts + [flash(-0.85, 0.26)]


def rpg_props():
    refs, pts = barrel("rpg", 0.4, -0.9)
    smoke = {"template": "Prefabs/Effects/launch_smoke", "name": "launchSmoke", "position": v(-0.95, 0.07, 0)}
    return dict(refs, lanuchSomke="rpg/launchSmoke", bulletPrefab=prefab("Prefabs/Bullets/rocket")), pts + [smoke]


def gatlin_props():
    refs, pts = barrel("gatlin", 0.3, -0.75)
    return dict(refs, bulletPrefab=prefab("Prefabs/Bullets/gatlin_bullet"), bulletInterval=0.1,
                useEffect="gatlin/muzzleFlash", audioSourcePrefab=prefab("Prefabs/Sound/gatlin_shot"),
                defaultSoundPoolSize=5, bulletPoolCount=15), pts + [flash(-0.8, 0.22, hidden=True)]


def plasma_props():
    refs, pts = barrel("plasma", 0.2, -0.62)
    beam = {"name": "beam", "components": [
        {"type": "LineRenderer", "texture": "Textures/Effects/beam", "width": 0.16, "color": "#80FFFF",
         "useWorldSpace": True, "positions": [[0, 0, 0], [0, 0, 0]]}]}
    glow = {"template": "Prefabs/Effects/beam_glow", "name": "beamGlow", "active": False}
    return dict(refs, timeScale=5, lineRenderer="plasma/beam", endEffect="plasma/beamGlow"), pts + [beam, glow]


def fireball():
    """The fire charm's fireball: an inactive object inside the charm, copied at every use."""
    return {"name": "fireball", "active": False, "layer": "Bullet", "position": v(-0.3, 0.1, 0), "components": [
        {"type": "NormalBoomBullet", "speed": 12, "maxFlyDistance": 18, "boomEffect": prefab("Prefabs/Effects/explosion"),
         "force": 20000, "radius": 3},
        {"type": "Rigidbody", "mass": 1, "useGravity": False, "isKinematic": True},
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.3},
        {"type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": True, "startLifetime": 0.35,
         "startSpeed": 0.6, "startSize": 0.4, "endSize": 0.1, "startColor": "#FFAB40", "endColor": "#D5000000",
         "emissionRate": 70, "shape": {"type": "sphere", "radius": 0.15}}],
            "children": [m("core", "sphere", "#FF6D00", (0, 0, 0), (0.35, 0.35, 0.35))]}


GUN, GUN_PARTS = gun_props()
SHOTGUN, SHOTGUN_PARTS = shotgun_props()
RPG, RPG_PARTS = rpg_props()
GATLIN, GATLIN_PARTS = gatlin_props()
PLASMA, PLASMA_PARTS = plasma_props()

PROPS = {
    "gun": prop("gun", [m("barrel", "box", METAL, (-0.12, 0.05, 0), (0.42, 0.09, 0.08)),
                        m("grip", "box", DARK, (0.08, -0.08, 0), (0.09, 0.22, 0.08), rot=(0, 0, -15)),
                        m("slide", "box", "#90A4AE", (-0.08, 0.11, 0), (0.34, 0.05, 0.07))], "pistol",
                cls="ShotGun", extra=GUN, parts=GUN_PARTS),
    "shotgun": prop("shotgun", [m("barrel", "cylinder", METAL, (-0.35, 0.05, 0), (0.06, 0.4, 0.06), rot=(0, 0, 90)),
                                m("pump", "box", WOOD, (-0.3, -0.01, 0), (0.22, 0.07, 0.08)),
                                m("body", "box", DARK, (0.05, 0.03, 0), (0.25, 0.1, 0.08)),
                                m("stock", "box", WOOD, (0.3, -0.02, 0), (0.3, 0.12, 0.07), rot=(0, 0, -8))], "shotgun",
                    cls="ShotGun", extra=SHOTGUN, parts=SHOTGUN_PARTS),
    "rpg": prop("rpg", [m("tube", "cylinder", "#556B2F", (0, 0.05, 0), (0.16, 0.55, 0.16), rot=(0, 0, 90)),
                        m("warhead", "sphere", "#8D6E63", (-0.6, 0.05, 0), (0.22, 0.18, 0.18)),
                        m("grip", "box", DARK, (0.1, -0.12, 0), (0.08, 0.2, 0.07))], "rpg_launch",
                cls="RPG", extra=RPG, parts=RPG_PARTS),
    "gatlin": prop("gatlin", [m("barrels", "cylinder", "#78909C", (-0.3, 0.06, 0), (0.16, 0.4, 0.16), rot=(0, 0, 90)),
                              m("core", "cylinder", DARK, (-0.3, 0.06, 0), (0.06, 0.42, 0.06), rot=(0, 0, 90)),
                              m("body", "box", "#37474F", (0.2, 0.06, 0), (0.3, 0.2, 0.2)),
                              m("handle", "box", DARK, (0.2, 0.2, 0), (0.2, 0.05, 0.05))], None, "gatling_loop",
                   cls="Gatlin", extra=GATLIN, parts=GATLIN_PARTS),
    "plasma": prop("plasma", [m("body", "box", "#5E35B1", (0, 0.05, 0), (0.45, 0.14, 0.12)),
                              m("coil", "cylinder", "#00E5FF", (-0.3, 0.05, 0), (0.09, 0.14, 0.09), rot=(0, 0, 90)),
                              m("tip", "sphere", "#18FFFF", (-0.42, 0.05, 0), (0.1, 0.1, 0.1)),
                              m("grip", "box", DARK, (0.12, -0.1, 0), (0.08, 0.2, 0.07))], None, "plasma_hum",
                   cls="Plasma", extra=PLASMA, parts=PLASMA_PARTS),
    "grenade": prop("grenade", [m("shell", "sphere", "#4E6B3A", (0, 0, 0), (0.2, 0.25, 0.2)),
                                m("lever", "box", "#9E9E9E", (0.04, 0.13, 0), (0.05, 0.1, 0.03)),
                                m("ring", "cylinder", "#BDBDBD", (-0.04, 0.14, 0), (0.06, 0.01, 0.06))], "grenade_bounce",
                    cls="Throwable"),
    "ninja_dart": prop("ninja_dart", [m("star_a", "box", "#B0BEC5", (0, 0, 0), (0.3, 0.02, 0.06), rot=(0, 45, 0)),
                                      m("star_b", "box", "#B0BEC5", (0, 0, 0), (0.3, 0.02, 0.06), rot=(0, -45, 0)),
                                      m("hub", "cylinder", DARK, (0, 0, 0), (0.06, 0.015, 0.06))], "dart_throw",
                       cls="Throwable"),
    "fireballCharm": prop("fireballCharm", [m("paper", "box", "#FFD54F", (0, 0, 0), (0.1, 0.36, 0.02)),
                                            m("flame", "sphere", "#FF5722", (0, 0.05, 0.012), (0.07, 0.1, 0.005))],
                          "dart_throw", cls="FlyEntityCharm", extra={"flyEntity": "fireballCharm/fireball"},
                          parts=[fireball()]),
    "fu_yellow_thunder": prop("fu_yellow_thunder", cls="LockTarget", model=[m("paper", "box", "#FFEB3B", (0, 0, 0), (0.1, 0.36, 0.02)),
                                                    m("bolt", "box", "#D50000", (0, 0.02, 0.012), (0.025, 0.2, 0.005), rot=(0, 0, 25))], sound="thunder"),
    "fu_yellow_tushi": prop("fu_yellow_tushi", [m("paper", "box", "#FFE082", (0, 0, 0), (0.1, 0.36, 0.02)),
                                                m("mark", "box", "#6D4C41", (0, 0.0, 0.012), (0.07, 0.07, 0.005))], "earth_wall",
                            cls="SummonCharm", extra={"summonType": "Forward", "summonObj": prefab("Prefabs/Magic/stone_wall")}),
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


def kept(fx):
    """An effect that stays on its owner after playing (played again at every use)."""
    fx["components"][1]["dontDestroy"] = True
    fx["position"] = [0, 0, 0]
    return fx


def looping(fx):
    fx["components"][0].update({"loop": True, "playOnAwake": True, "emissionRate": 40})
    fx["position"] = [0, 0, 0]
    return fx


EFFECTS = {
    "ThunderEffect": thunder(),
    "Blood": effect("Blood", "#C62828", "#4A000000", 0.18, 18, 0.6, 3.0),
    "ZombieBite": effect("ZombieBite", "#7CB342", "#33691E00", 0.2, 14, 0.5, 2.0, "bite"),
    # Sparks where a bullet strikes.
    "bullet_hit": effect("bullet_hit", "#FFE57F", "#FF6D0000", 0.1, 12, 0.3, 4.0, extra={"gravity": 1.5}),
    # Rockets, fireballs and grenades; the blast sound rides on the effect.
    "explosion": effect("explosion", "#FF9100", "#3E272300", 0.9, 40, 0.9, 5.0, "explosion",
                        extra={"shape": {"type": "sphere", "radius": 0.5}, "gravity": -0.5}),
    # The rocket launcher's muzzle smoke: it stays on the launcher and plays at every shot.
    "launch_smoke": kept(effect("launch_smoke", "#B0BEC5", "#607D8B00", 0.5, 16, 0.6, 1.5,
                                extra={"shape": {"type": "cone", "radius": 0.05, "angle": 35}, "gravity": -0.3})),
    # Where the laser beam ends on something.
    "beam_glow": looping(effect("beam_glow", "#84FFFF", "#00B8D400", 0.35, 6, 0.4, 1.2, extra={"gravity": 0})),
    # The stone wall crumbling.
    "rock_debris": effect("rock_debris", "#8D6E63", "#4E342E00", 0.35, 30, 0.8, 3.5,
                          extra={"shape": {"type": "sphere", "radius": 0.6}, "gravity": 2}),
    # The bubble of a shielded role.
    "shield_bubble": looping(effect("shield_bubble", "#B388FF", "#7C4DFF00", 0.5, 10, 1.0, 0.6, extra={"gravity": 0})),
}
EFFECTS["beam_glow"]["children"] = [m("glow", "sphere", "#E0FFFF", (0, 0, 0), (0.25, 0.25, 0.25))]
EFFECTS["shield_bubble"]["children"] = [m("bubble", "sphere", "#B388FF55", (0, 1.0, 0), (1.6, 2.2, 1.6))]


def bullet(name, speed, reach, size, color, hit_sound=None):
    """A gatling-style bullet on the layer "Bullet", inactive until fired. Its trigger reaches back
    along the flight (local +x) over what it flies in two 60 Hz frames, so a fast bullet cannot step
    over a role between two physics steps."""
    trail = round(speed * 2.0 / 60.0, 3)
    comps = [{"type": "GatlinBullet", "speed": speed, "maxFlyDistance": reach,
              "explodeEffect": prefab("Prefabs/Effects/bullet_hit")},
             {"type": "Rigidbody", "mass": 0.05, "useGravity": False, "isKinematic": True},
             {"type": "BoxCollider", "isTrigger": True, "center": v(trail / 2, 0, 0), "size": v(trail + size, size, size)}]
    if hit_sound:
        comps[0]["hitSound"] = prefab("Prefabs/Sound/" + hit_sound)
    return {"name": name, "layer": "Bullet", "active": False, "components": comps,
            "children": [m("tracer", "capsule", color, (0, 0, 0), (size * 0.6, size * 2.2, size * 0.6), rot=(0, 0, 90)),
                         m("glow", "sphere", "#FFFDE7", (-size, 0, 0), (size * 0.8, size * 0.8, size * 0.8))]}


def rocket():
    speed = 16
    trail = round(speed * 2.0 / 60.0, 3)
    return {"name": "rocket", "layer": "Bullet", "active": False, "components": [
        {"type": "RPGBullet", "speed": speed, "maxFlyDistance": 30, "boomEffect": prefab("Prefabs/Effects/explosion"),
         "force": 30000, "radius": 4},
        {"type": "Rigidbody", "mass": 2, "useGravity": False, "isKinematic": True},
        {"type": "BoxCollider", "isTrigger": True, "center": v(trail / 2, 0, 0), "size": v(0.6 + trail, 0.22, 0.22)},
        {"type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": True, "startLifetime": 0.5,
         "startSpeed": 0.5, "startSize": 0.25, "endSize": 0.6, "startColor": "#FFCC80", "endColor": "#9E9E9E00",
         "emissionRate": 50, "shape": {"type": "sphere", "radius": 0.05}}],
            "children": [m("body", "cylinder", "#556B2F", (0.05, 0, 0), (0.12, 0.28, 0.12), rot=(0, 0, 90)),
                         m("warhead", "sphere", "#8D6E63", (-0.28, 0, 0), (0.18, 0.15, 0.15)),
                         m("fins", "box", DARK, (0.3, 0, 0), (0.08, 0.25, 0.25))]}


BULLETS = {
    "pistol_bullet": bullet("pistol_bullet", 28, 10, 0.12, "#FFD54F", "bullet_hit"),
    # The shotgun's slug: faster and heavier-looking than the pistol's.
    "shotgun_bullet": bullet("shotgun_bullet", 40, 10, 0.2, "#FF8F00", "bullet_hit"),
    "gatlin_bullet": bullet("gatlin_bullet", 32, 18, 0.1, "#FFF176"),
    "rocket": rocket(),
}


def grenade_entity():
    """The thrown grenade: a light ball under gravity that explodes two seconds after the throw."""
    blast = {"template": "Prefabs/Effects/explosion", "name": "explosion", "position": [0, 0, 0]}
    return {"name": "grenadeEntity", "layer": "Bullet", "components": [
        {"type": "GrenadeEntity", "throwForce": 160, "upForce": 90, "delayExpoledTime": 2.0,
         "expoledEffect": "grenadeEntity/explosion"},
        {"type": "Rigidbody", "mass": 0.4, "drag": 0.6, "angularDrag": 1.0, "useGravity": True},
        {"type": "SphereCollider", "radius": 0.12}],
            "children": [m("shell", "sphere", "#4E6B3A", (0, 0, 0), (0.24, 0.3, 0.24)),
                         m("lever", "box", "#9E9E9E", (0.05, 0.16, 0), (0.06, 0.12, 0.04)), blast]}


def dart_entity():
    """The thrown dart: its collider wakes once it is placed in front of the thrower."""
    return {"name": "ninja_dart", "layer": "Bullet", "components": [
        {"type": "NinjaDartEntity", "throwForce": 40, "upForce": 4, "hurtMinSpeed": 3},
        {"type": "Rigidbody", "mass": 0.05, "drag": 0.1, "angularDrag": 0.5, "useGravity": True},
        {"type": "BoxCollider", "enabled": False, "size": [0.35, 0.05, 0.35]}],
            "children": [m("star_a", "box", "#CFD8DC", (0, 0, 0), (0.38, 0.025, 0.08), rot=(0, 45, 0)),
                         m("star_b", "box", "#CFD8DC", (0, 0, 0), (0.38, 0.025, 0.08), rot=(0, -45, 0)),
                         m("hub", "cylinder", DARK, (0, 0, 0), (0.08, 0.02, 0.08))]}


THROWN = {"grenadeEntity": grenade_entity(), "ninja_dart": dart_entity()}


def stone_wall():
    """The earth charm's wall: a block of rock on "PropObstacleMask" (so it shields roles from
    grenade blasts), rising for 0.6 s; it takes hits up to 50 damage."""
    dust = effect("stone_wall", "#A1887F", "#5D403700", 0.5, 24, 0.8, 2.0,
                  extra={"shape": {"type": "sphere", "radius": 0.8}, "gravity": -0.2})["components"]
    dust[1]["dontDestroy"] = True
    rocks = [m("block", "box", "#8D8D8D", (0, 1.0, 0), (1.4, 2.0, 1.4)),
             m("top", "box", "#A1A1A1", (0.1, 2.05, -0.05), (1.0, 0.3, 1.1), rot=(0, 20, 0)),
             m("chip_a", "box", "#757575", (0.55, 0.3, 0.5), (0.5, 0.6, 0.5), rot=(0, 35, 10)),
             m("chip_b", "box", "#6D6D6D", (-0.5, 0.25, -0.55), (0.6, 0.5, 0.45), rot=(5, -20, 0))]
    return {"name": "stone_wall", "layer": "PropObstacleMask", "components": dust + [
        {"type": "StoneShield", "delayEnableColliderTime": 0.6, "defense": 50, "power": 60000,
         "destroyEffect": prefab("Prefabs/Effects/rock_debris")},
        {"type": "BoxCollider", "center": [0, 1.0, 0], "size": [1.4, 2.0, 1.4]}],
            "children": [{"name": "model", "children": rocks}]}


MAGIC = {"stone_wall": stone_wall()}


def audio(name, clip, distance=15):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "spatialBlend": 1,
                                          "maxDistance": distance, "rolloffMode": "linear", "playOnAwake": False}]}


SOUNDS = {
    "be_hit": audio("be_hit", "Sounds/hit"),
    "zombie_groan": audio("zombie_groan", "Sounds/zombie_groan", 18),
    "one_shot": audio("one_shot", None, 20),
    "bullet_hit": audio("bullet_hit", "Sounds/hit", 12),
    "gatlin_shot": audio("gatlin_shot", "Sounds/pistol", 18),
}
SOUNDS["bullet_hit"]["components"][0]["volume"] = 0.5
SOUNDS["gatlin_shot"]["components"][0]["volume"] = 0.3


def main():
    for name, data in PROPS.items():
        write("assets/Prefabs/Props/%s.json" % name, data)
    write("assets/Prefabs/Props/defaultProp.json", {"name": "defaultProp"})
    for name, data in EFFECTS.items():
        write("assets/Prefabs/Effects/%s.json" % name, data)
    for name, data in SOUNDS.items():
        write("assets/Prefabs/Sound/%s.json" % name, data)
    for folder, table in (("Bullets", BULLETS), ("Thrown", THROWN), ("Magic", MAGIC)):
        for name, data in table.items():
            write("assets/Prefabs/%s/%s.json" % (folder, name), data)
    print("wrote %d props, %d effects, %d sound templates, %d bullets, %d thrown, %d magic" % (
        len(PROPS), len(EFFECTS), len(SOUNDS), len(BULLETS), len(THROWN), len(MAGIC)))


if __name__ == "__main__":
    main()
