#!/usr/bin/env python3
"""Builds the town of the game scene: streets, a square, houses, fences, trees, lamp posts, cars,
the town wall and the barriers between the three areas. Writes assets/Prefabs/Town/town.json, a
template the game scene places. Deterministic (fixed seed); run it again after changing it.

The town is 120 x 120 m, x from -60 to 60, z from -60 (south, the start) to 60 (north). Three
areas follow each other northwards, split by barrier lines at z = -20 and z = 20; the road gap
of each line is closed by a barrier object ("Barrier-1", "Barrier-2") that a level opens: each is
marked as a level obstacle (LevelPartObject), and the game scene's levels name them by path
("Town/BarrierLine-1/Barrier-1") so the town stays whole wherever it is placed.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from gen.common import mesh, v, write  # noqa: E402

OUT = "assets/Prefabs/Town/town.json"

rng = random.Random(20261223)
# The surfaces' choices (plaster or brick) draw from their own source, so the layout stays as it was.
looks = random.Random(20261224)

WALL_COLORS = ["#F2E6C9", "#C9DFF2", "#F2C9D4", "#E8D2B0", "#CFE8C4", "#F0D9A8", "#D9D0E8", "#E8C4A8"]
ROOF_COLORS = ["#8E3B2E", "#5A5F66", "#2F6F6A", "#7A4A2A", "#A0522D", "#4B5A7A"]
BRICK_COLORS = ["#B5654A", "#A0523C", "#C27C5A", "#9C6B4E"]
CAR_COLORS = ["#C0392B", "#2E86C1", "#F1C40F", "#27AE60", "#ECF0F1", "#34495E", "#E67E22"]


# Detail maps laid over the world (world units per repeat), multiplied by each surface's colour;
# a scale of 0 stretches the map once over each face (the window's frame and panes, the grate).
ASPHALT = ("Textures/Town/asphalt", 5.0)
PAVING = ("Textures/Town/paving", 2.4)
KERB = ("Textures/Town/paving", 1.2)
GRASS = ("Textures/Town/grass", 6.0)
PLASTER = ("Textures/Town/plaster", 3.0)
BRICK = ("Textures/Town/brick", 2.0)
STONE = ("Textures/Town/brick", 4.0)
ROOF = ("Textures/Town/roof", 2.0)
WOOD = ("Textures/Town/wood", 1.2)
WINDOW = ("Textures/Town/window", 0.0)
DRAIN = ("Textures/Town/drain", 0.0)


def textured(o, surface):
    o["components"][0]["texture"] = surface[0]
    if surface[1] > 0:
        o["components"][0]["textureScale"] = surface[1]
    return o


def solid(name, pos, size, children, layer="Obstacle", rot=None, center=None):
    """An object with one box collider of `size` (local units) and visual children."""
    o = {"name": name, "layer": layer, "position": v(*pos),
         "components": [{"type": "BoxCollider", "size": v(*size),
                         "center": v(*(center or (0, size[1] / 2, 0)))}],
         "children": children}
    if rot:
        o["rotation"] = v(*rot)
    return o


def window(pos, size):
    """A window in its frame: the map carries the frame's and the glass's colours."""
    return textured(mesh("window", "box", "#FFFFFF", pos, size, shadows=False), WINDOW)


def house(name, x, z, w, d, h, facing):
    """A house whose door faces +z (facing = 1) or -z (facing = -1)."""
    wall = rng.choice(WALL_COLORS)
    roof = rng.choice(ROOF_COLORS)
    brick = looks.random() < 0.35
    surface = BRICK if brick else PLASTER
    if brick:
        wall = looks.choice(BRICK_COLORS)
    f = 1 if facing > 0 else -1
    parts = [textured(mesh("walls", "box", wall, (0, h / 2, 0), (w, h, d)), surface)]
    s = d / math.sqrt(2) + 0.3
    parts.append(textured(mesh("roof", "box", roof, (0, h, 0), (w + 0.6, s, s), rot=(45, 0, 0)), ROOF))
    parts.append(textured(mesh("door", "box", "#5B3A1E", (rng.uniform(-w / 4, w / 4), 1.05, f * (d / 2 + 0.03)),
                               (1.1, 2.1, 0.08)), WOOD))
    floors = max(1, int(h // 3))
    for fl in range(floors):
        y = 1.6 + fl * 2.8
        if y + 0.6 > h:
            break
        n = max(1, int(w // 3))
        for i in range(n):
            wx = -w / 2 + (i + 0.5) * w / n
            if fl == 0 and abs(wx - parts[2]["position"][0]) < 1.2:
                continue
            parts.append(window((wx, y, f * (d / 2 + 0.03)), (1.0, 1.1, 0.06)))
        parts.append(window((w / 2 + 0.03, y, 0), (0.06, 1.1, 1.0)))
        parts.append(window((-w / 2 - 0.03, y, 0), (0.06, 1.1, 1.0)))
    if rng.random() < 0.6:
        parts.append(textured(mesh("chimney", "box", "#9C7B6A", (w / 3, h + d / 3, -f * d / 6), (0.6, 1.6, 0.6)), BRICK))
    return solid(name, (x, 0, z), (w, h + d / 2, d), parts)


def tree(name, x, z):
    size = rng.uniform(1.8, 2.6)
    trunk = rng.uniform(1.0, 1.4)
    green = rng.choice(["#3E8E41", "#2F7D32", "#4CAF50", "#558B2F"])
    parts = [mesh("trunk", "cylinder", "#6D4C41", (0, trunk, 0), (0.35, trunk, 0.35)),
             mesh("leaves", "sphere", green, (0, trunk * 2 + size * 0.35, 0), (size, size, size)),
             mesh("leaves_top", "sphere", green, (0.2, trunk * 2 + size * 0.85, 0.1), (size * 0.6,) * 3)]
    return solid(name, (x, 0, z), (0.6, 2.4, 0.6), parts)


def lamp(name, x, z):
    parts = [mesh("pole", "cylinder", "#37474F", (0, 1.6, 0), (0.16, 1.6, 0.16)),
             mesh("arm", "box", "#37474F", (0.3, 3.15, 0), (0.7, 0.08, 0.08)),
             mesh("lamp", "sphere", "#FFF3B0", (0.6, 3.0, 0), (0.4, 0.4, 0.4), shadows=False)]
    return solid(name, (x, 0, z), (0.3, 3.2, 0.3), parts)


def car(name, x, z, yaw):
    color = rng.choice(CAR_COLORS)
    parts = [mesh("body", "box", color, (0, 0.75, 0), (1.9, 0.8, 4.2)),
             mesh("cabin", "box", color, (0, 1.5, -0.2), (1.7, 0.7, 2.3)),
             mesh("glass", "box", "#AED6F1", (0, 1.5, -0.2), (1.72, 0.45, 2.0), shadows=False)]
    for i, (wx, wz) in enumerate([(-0.95, 1.35), (0.95, 1.35), (-0.95, -1.35), (0.95, -1.35)]):
        parts.append(mesh("wheel", "cylinder", "#212121", (wx, 0.38, wz), (0.72, 0.14, 0.72), rot=(0, 0, 90)))
    return solid(name, (x, 0, z), (1.9, 1.9, 4.2), parts, rot=(0, yaw, 0))


def fence(name, x0, z0, x1, z1):
    length = math.hypot(x1 - x0, z1 - z0)
    yaw = math.degrees(math.atan2(x1 - x0, z1 - z0))
    parts = []
    posts = max(2, int(length // 2) + 1)
    for i in range(posts):
        t = -length / 2 + i * length / (posts - 1)
        parts.append(textured(mesh("post", "box", "#8D6E63", (0, 0.55, t), (0.14, 1.1, 0.14)), WOOD))
    for y in (0.4, 0.85):
        parts.append(textured(mesh("rail", "box", "#A1887F", (0, y, 0), (0.06, 0.12, length)), WOOD))
    return solid(name, ((x0 + x1) / 2, 0, (z0 + z1) / 2), (0.2, 1.1, length), parts, rot=(0, yaw, 0))


def ground():
    return {"name": "Ground", "layer": "Ground",
            "components": [{"type": "BoxCollider", "size": [130, 1, 130], "center": [0, -0.5, 0]}],
            "children": [
                {"name": "grass", "position": [0, 0, 0], "scale": [13, 1, 13],
                 "components": [{"type": "MeshRenderer", "mesh": "plane", "color": "#7FB069", "castShadows": False,
                                 "texture": GRASS[0], "textureScale": GRASS[1]}]}]}


def flat(name, color, x, z, w, d, y=0.01, surface=None):
    o = mesh(name, "box", color, (x, y, z), (w, 0.02, d), shadows=False)
    return textured(o, surface) if surface else o


def streets():
    parts = [flat("main_street", "#5C5F63", 0, 0, 8, 120, surface=ASPHALT)]
    parts += [flat("sidewalk", "#9A968E", s * 5.0, 0, 2, 120, 0.02, surface=PAVING) for s in (-1, 1)]
    for z in (-40, 40):
        parts.append(flat("cross_street", "#5C5F63", 0, z, 120, 7, surface=ASPHALT))
        parts += [flat("sidewalk", "#9A968E", 0, z + s * 4.5, 120, 2, 0.02, surface=PAVING) for s in (-1, 1)]
    # Each layer of paving a little above the one it covers, so no two overlapping faces share a
    # height (they would flicker): road 0.02, sidewalks 0.03, the square 0.035 over the sidewalks it
    # crosses, lane marks 0.04 (none on the square), the square's tiles 0.045.
    for i in range(-7, 8):
        if abs(i * 8) > 13 + 1.5:
            parts.append(flat("lane_mark", "#F4F1DE", 0, i * 8, 0.25, 3, 0.03))
    # The cross streets' centre lines, and zebra crossings over the main street beside each crossing.
    for z in (-40, 40):
        for i in range(-7, 8):
            if abs(i * 8) > 6:
                parts.append(flat("lane_mark", "#F4F1DE", i * 8, z, 3, 0.25, 0.03))
        for side in (-1, 1):
            for k in range(7):
                parts.append(flat("zebra", "#F4F1DE", -3.0 + k * 1.0, z + side * 6.8, 0.5, 2.2, 0.03))
    parts.append(flat("square", "#B0A183", 0, 0, 26, 26, 0.025, surface=PAVING))
    parts += kerbs_and_drains()
    for x in range(-12, 13, 4):
        parts.append(flat("square_tile", "#968869", x, 0, 0.2, 26, 0.035))
    return {"name": "Streets", "children": parts}


def spans(lo, hi, gaps):
    """The parts of [lo, hi] outside the (centre, half width) gaps."""
    out, at = [], lo
    for c, half in sorted(gaps):
        if c - half > at:
            out.append((at, c - half))
        at = max(at, c + half)
    if hi > at:
        out.append((at, hi))
    return out


def kerb(x, z, w, d):
    """A low kerbstone between road and pavement (no collider: a step the feet pass over)."""
    o = mesh("kerb", "box", "#B9B5AC", (x, 0.05, z), (w, 0.1, d), shadows=False)
    return textured(o, KERB)


def kerbs_and_drains():
    """Kerbs along both edges of every street, broken where streets cross and at the square, and
    street drains beside them every 16 m."""
    parts = []
    # The main street's edges (x = +-4), clear of the cross streets' pavements and the square.
    for lo, hi in spans(-60, 60, [(-40, 5.5), (0, 13.0), (40, 5.5)]):
        for sx in (-1, 1):
            parts.append(kerb(sx * 4.05, (lo + hi) / 2, 0.12, hi - lo))
    # The cross streets' edges (z = +-40 +- 3.5), clear of the main street's pavements.
    for zc in (-40, 40):
        for lo, hi in spans(-60, 60, [(0, 6.0)]):
            for sz in (-1, 1):
                parts.append(kerb((lo + hi) / 2, zc + sz * 3.55, hi - lo, 0.12))
    for z in range(-56, 57, 16):
        if abs(z) < 15 or abs(abs(z) - 40) < 6:
            continue
        for sx in (-1, 1):
            parts.append(textured(mesh("drain", "box", "#FFFFFF", (sx * 3.6, 0.025, z + 2), (0.5, 0.02, 0.9),
                                       shadows=False), DRAIN))
    return parts


def fountain():
    parts = [mesh("basin", "cylinder", "#9E9E9E", (0, 0.35, 0), (5, 0.35, 5)),
             mesh("water", "cylinder", "#4FC3F7", (0, 0.6, 0), (4.4, 0.06, 4.4), shadows=False),
             mesh("column", "cylinder", "#BDBDBD", (0, 1.4, 0), (0.7, 1.2, 0.7)),
             mesh("bowl", "sphere", "#BDBDBD", (0, 2.7, 0), (1.6, 0.5, 1.6)),
             mesh("spray", "sphere", "#B3E5FC", (0, 3.2, 0), (0.5, 0.8, 0.5), shadows=False)]
    return solid("Fountain", (0, 0, 0), (5, 1.2, 5), parts, rot=None)


def town_wall():
    parts = []
    for name, pos, size in [("wall_south", (0, 0, -61), (124, 3, 2)), ("wall_north", (0, 0, 61), (124, 3, 2)),
                            ("wall_west", (-61, 0, 0), (2, 3, 124)), ("wall_east", (61, 0, 0), (2, 3, 124))]:
        parts.append(solid(name, pos, size, [textured(mesh("stones", "box", "#8D8A84", (0, size[1] / 2, 0), size), STONE)]))
    return {"name": "TownWall", "children": parts}


def barrier_line(index, z):
    """Walls across the town at z, with the main street's gap closed by the level's barrier."""
    parts = []
    for side in (-1, 1):
        cx = side * (5 + 55 / 2)
        parts.append(solid("line_wall", (cx, 0, z), (55, 2.2, 1.2),
                           [textured(mesh("bricks", "box", "#A1887F", (0, 1.1, 0), (55, 2.2, 1.2)), BRICK)]))
    stripes = []
    for i in range(5):
        color = "#E53935" if i % 2 == 0 else "#FAFAFA"
        stripes.append(mesh("stripe", "box", color, (-4 + 0.8 + i * 1.6, 1.0, 0), (1.6, 0.5, 0.5)))
    stripes += [mesh("leg", "box", "#424242", (x, 0.5, 0), (0.25, 1.0, 0.8)) for x in (-3.5, 0, 3.5)]
    stripes.append(mesh("sign", "cylinder", "#FFB300", (0, 1.7, 0), (0.6, 0.04, 0.6), rot=(90, 0, 0)))
    barrier = solid("Barrier-%d" % index, (0, 0, z), (10, 2.0, 1.0), stripes)
    barrier["components"].append({"type": "LevelPartObject", "ObjectType": "Obstacle"})
    parts.append(barrier)
    return {"name": "BarrierLine-%d" % index, "children": parts}


def block_houses(x0, x1, z_street, depth_dir, count_hint, max_depth=8):
    """Houses along a street edge at z_street, extending away from it (depth_dir = +1 north, -1 south)."""
    out = []
    x = x0
    i = 0
    while x < x1 - 6:
        w = rng.choice([7, 8, 9, 10, 12])
        if x + w > x1:
            break
        d = rng.choice([d for d in (5, 6, 7, 8) if d <= max_depth])
        h = rng.choice([3.5, 4, 5, 6, 7.5, 9])
        cz = z_street + depth_dir * (1.5 + d / 2)
        out.append(house("House", x + w / 2, cz, w, d, h, -depth_dir))
        yard = z_street + depth_dir * (1.5 + d + 2.5)
        if rng.random() < 0.8:
            out.append(tree("Tree", x + rng.uniform(1, w - 1), yard))
        gap = rng.choice([3, 4, 5])
        if rng.random() < 0.5:
            out.append(fence("Fence", x + w + 0.3, z_street + depth_dir * 1.2, x + w + 0.3, z_street + depth_dir * (d + 1.0)))
        x += w + gap
        i += 1
    return out


def area(index, z0, z1):
    items = []
    mid = (z0 + z1) / 2
    # Houses face the cross street (or the square in the middle area) from both sides.
    for sx in (-1, 1):
        xa, xb = (-58, -7) if sx < 0 else (7, 58)
        if index == 2:
            # Rows of shallow houses facing the square's east-west axis, clear of the barrier lines.
            items += block_houses(xa if sx < 0 else 15, xb if sx > 0 else -15, -10, -1, 4, max_depth=6)
            items += block_houses(xa if sx < 0 else 15, xb if sx > 0 else -15, 10, 1, 4, max_depth=6)
            continue
        items += block_houses(xa, xb, mid - 4.5, -1, 4)
        items += block_houses(xa, xb, mid + 4.5, 1, 4)
    # Houses along the main street's sides in the middle of the blocks.
    for sx in (-1, 1):
        for zz in ((z0 + mid) / 2, (mid + z1) / 2):
            if index == 2 and abs(zz) < 15:
                continue
            w, d, h = 8, rng.choice([7, 9]), rng.choice([4, 6, 8])
            items.append(house("CornerHouse", sx * (6.5 + d / 2 + 8), zz, w, d, h, 1))
    # Street furniture.
    for zz in range(int(z0) + 4, int(z1), 10):
        items.append(lamp("LampPost", 5.8, zz))
        items.append(lamp("LampPost", -5.8, zz + 5))
    for _ in range(3):
        side = rng.choice([-1, 1])
        zz = rng.uniform(z0 + 6, z1 - 6)
        if index == 2 and abs(zz) < 16:
            zz = z1 - 4
        items.append(car("Car", side * 2.4, zz, 0 if side > 0 else 180))
    for _ in range(2):
        xx = rng.choice([-40, -25, 25, 40])
        items.append(car("Car", xx, mid + rng.choice([-2, 2]), 90))
    for _ in range(6):
        items.append(tree("Tree", rng.choice([-1, 1]) * rng.uniform(9, 56), rng.uniform(z0 + 3, z1 - 3)))
    return {"name": "Area-%d" % index, "children": items}


def square_decor():
    items = [fountain()]
    for x, z in [(-11, -11), (11, -11), (-11, 11), (11, 11)]:
        items.append(tree("SquareTree", x, z))
    for x, z in [(-6, 9), (6, 9), (-6, -9), (6, -9)]:
        items.append(solid("Bench", (x, 0, z), (2.0, 0.9, 0.6),
                           [textured(mesh("seat", "box", "#795548", (0, 0.45, 0), (2.0, 0.1, 0.6)), WOOD),
                            textured(mesh("back", "box", "#795548", (0, 0.8, 0.27), (2.0, 0.5, 0.08)), WOOD),
                            mesh("legs", "box", "#424242", (0, 0.22, 0), (1.8, 0.44, 0.4))]))
    return {"name": "Square", "children": items}


def remove_overlaps(objs):
    """Drops solid objects whose footprint overlaps the streets, the square or an earlier solid."""
    kept = []
    boxes = [(-4.6, -60, 4.6, 60), (-60, -43.8, 60, -36.2), (-60, 36.2, 60, 43.8), (-13.5, -13.5, 13.5, 13.5),
             (-60, -21.5, 60, -18.5), (-60, 18.5, 60, 21.5), (-3, -56, 3, -44)]

    def footprint(o):
        size = o["components"][0]["size"]
        x, _, z = o["position"]
        yaw = o.get("rotation", [0, 0, 0])[1]
        w, d = (size[2], size[0]) if int(round(yaw)) % 180 == 90 else (size[0], size[2])
        return (x - w / 2, z - d / 2, x + w / 2, z + d / 2)

    def hit(a, b):
        return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]

    for o in objs:
        fp = footprint(o)
        grown = (fp[0] - 0.8, fp[1] - 0.8, fp[2] + 0.8, fp[3] + 0.8)
        if o["name"] == "Car" and abs(o["position"][0]) < 4:
            if not any(hit(grown, b) for b in boxes[3:]):  # cars may park on the main street
                kept.append(o)
                boxes.append(fp)
            continue
        if any(hit(grown, b) for b in boxes):
            continue
        kept.append(o)
        boxes.append(fp)
    return kept


def main():
    areas = [area(1, -60, -20), area(2, -20, 20), area(3, 20, 60)]
    for a in areas:
        a["children"] = remove_overlaps(a["children"])
    town = {"name": "Town", "children": [ground(), streets(), town_wall(), barrier_line(1, -20), barrier_line(2, 20),
                                         square_decor()] + areas}
    write(OUT, town, compact=True)
    count = 0

    def walk(o):
        nonlocal count
        count += 1
        for c in o.get("children", []):
            walk(c)

    walk(town)
    print("wrote %s (%d objects)" % (OUT, count))


if __name__ == "__main__":
    main()
