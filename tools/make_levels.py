#!/usr/bin/env python3
"""Writes the game's level scenes, their list in GameConfig and the weather-only props, from the
compact descriptions in levels.py beside this file.

    tools/make_levels.py            # rewrites content/scenes/Level*.json and the level list

A level is a route of stops. Each stop is walked to from the previous one (so far ahead, turned by so
many degrees, at a height) and may hold a battle: the enemies bound to it stand ahead of it across a
front, at a distance, and run at the player when it arrives; a stop walked to from where the player
already stands is the next wave of the same battle. Friends, crates, spikes, cliff tops with killer
volumes and far enemies are placed relative to the stops, and traps (spikes, fire, a hanging log) on
the way a given enemy runs, so that the whole level stays consistent when a route is changed."""
import json
import math
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from levels import LEVELS, WEATHERS  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
SCENES = ROOT / "content" / "scenes"

# Enemy kinds: the template and the tuning asset.
KINDS = {
    "runner": ("Enemy", "Runner", None),
    "sprinter": ("Enemy", "Sprinter", "SprinterSkin"),
    "heavy": ("EnemyHeavy", "Heavy", None),
    "giant": ("EnemyHeavy", "Giant", "GiantSkin"),
}


# A level's pressure scales its battles as they are authored: at a pressure of 2 each battle has
# PRESSURE_CROWD (half) again as many enemies, standing PRESSURE_CLOSER (15%) closer, its ranks half
# as far apart, and they run PRESSURE_SPEED (30%) faster.
PRESSURE_CROWD = 0.5
PRESSURE_CLOSER = 0.15
PRESSURE_SPEED = 0.3
# Enemies of a faster pace run and turn quicker than their kind: tuning assets of their own, written
# beside the kinds' assets (characters/paced/), named after the kind and the pace in thousandths.
CHARACTERS = ROOT / "content" / "assets" / "characters"
PACED = {}


def crowd(enemies, pressure):
    """The battle's enemies at this pressure: the authored ones, and more of the same mix."""
    if not enemies:
        return enemies
    n = max(1, round(len(enemies) * (1 + PRESSURE_CROWD * (pressure - 1))))
    return [enemies[i % len(enemies)] for i in range(n)]


def paced(config, pressure):
    # In steps of 2.5%, so that a few assets serve every level.
    pace = round((1 + PRESSURE_SPEED * (pressure - 1)) * 40) / 40
    if abs(pace - 1.0) < 1e-6:
        return config
    name = f"{config}{round(pace * 1000)}"
    PACED[name] = (config, pace)
    return name


def write_paced():
    folder = CHARACTERS / "paced"
    for old in folder.glob("*.json"):
        old.unlink()
    if PACED:
        folder.mkdir(exist_ok=True)
    elif folder.exists():
        folder.rmdir()
    for name, (base, pace) in sorted(PACED.items()):
        asset = json.loads((CHARACTERS / f"{base}.json").read_text())
        asset["_moveSpeed"] = r2(asset["_moveSpeed"] * pace)
        asset["_rotationSpeedInDegrees"] = r2(asset.get("_rotationSpeedInDegrees", 30) * pace)
        (folder / f"{name}.json").write_text(json.dumps(asset, indent=1) + "\n")


# Legs are authored in short units and walked at this scale, so that a level lasts 25 to 60 s.
WALK_SCALE = 1.6
# Lethal scenery stands at least this far from the player's route.
ROUTE_CLEARANCE = 2.4
PROBLEMS = []
# tan(16 degrees): how far to the side an enemy may stand per unit of distance ahead.
FRONT_SLOPE = 0.28


def r2(v):
    return round(v, 2)


def vec(*values):
    return [r2(v) for v in values]


class Route:
    """Positions along the player's chain, in world space."""

    def __init__(self, start_heading):
        self.heading = start_heading
        self.pos = (0.0, 0.0, 0.0)

    def forward(self, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        return (math.sin(h), 0.0, math.cos(h))

    def right(self, heading=None):
        h = math.radians(self.heading if heading is None else heading)
        return (math.cos(h), 0.0, -math.sin(h))

    def ahead(self, origin, distance, lateral, heading=None, y=None):
        f, r = self.forward(heading), self.right(heading)
        return (origin[0] + f[0] * distance + r[0] * lateral, origin[1] if y is None else y,
                origin[2] + f[2] * distance + r[2] * lateral)


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "sharedMaterial": material}


def solid(name, position, scale, material, kind="Box", rotation=None, collider=True):
    comps = [mesh(kind, material)]
    if collider:
        comps.append({"type": "BoxCollider"} if kind == "Box" else {"type": "SphereCollider"} if kind == "Sphere" else {"type": "BoxCollider"})
    return obj(name, position, rotation, scale, comps)


def deco(name, position, scale, material, kind="Box", rotation=None):
    return obj(name, position, rotation, scale, [mesh(kind, material)])


def prop(template, name, p, heading, size=1.0):
    # A prop of the shared set (templates/props), standing on the ground at its origin.
    return {"template": template, "name": name, "position": vec(*p), "rotation": vec(0, heading, 0), "scale": vec(size, size, size)}


def effect(template, name):
    # A particle effect of the shared set (templates/effects); the weather ones follow the camera.
    return {"template": template, "name": name}


# The weather-only objects: a group per weather that switches itself off in any other weather.
def weather_group(weather, route_points, rng):
    kids = []
    xs = [p[0] for p in route_points]
    zs = [p[2] for p in route_points]
    lo_x, hi_x, lo_z, hi_z = min(xs) - 8, max(xs) + 8, min(zs) - 4, max(zs) + 20

    def scatter(n):
        for _ in range(n):
            yield (rng.uniform(lo_x, hi_x), rng.uniform(lo_z, hi_z))

    if weather == "snow":
        kids.append(effect("SnowFall", "Snow"))
        for i, p in enumerate(route_points[1:]):
            side = 1 if i % 2 else -1
            kids.append(prop("Snowdrift", f"Snowdrift{i}", (p[0] + side * rng.uniform(3.5, 5.5), p[1], p[2] + rng.uniform(-2, 2)),
                             rng.uniform(0, 360), rng.uniform(0.9, 1.4)))
            kids.append(prop("IcePatch", f"IcePatch{i}", (p[0] - side * rng.uniform(3, 4.5), p[1], p[2] + rng.uniform(0, 3)), rng.uniform(0, 360)))
        p = route_points[len(route_points) // 2]
        kids.append(obj("Snowman", (p[0] + 7.5, p[1], p[2] + 3), (0, 200, 0), None, children=[
            deco("Base", (0, 0.45, 0), (0.9, 0.9, 0.9), "SnowDrift", "Sphere"),
            deco("Chest", (0, 1.1, 0), (0.65, 0.65, 0.65), "SnowDrift", "Sphere"),
            deco("Head", (0, 1.6, 0), (0.45, 0.45, 0.45), "SnowDrift", "Sphere"),
            deco("Nose", (0, 1.6, 0.25), (0.06, 0.06, 0.2), "BarrelRed", "Box")]))
    elif weather == "rain":
        kids.append(effect("RainFall", "Rain"))
        for i, p in enumerate(route_points[1:]):
            kids.append(obj(f"Puddle{i}", (p[0] + rng.uniform(-2.5, 2.5), p[1] + 0.02, p[2] + rng.uniform(-1, 3)), None,
                            (rng.uniform(0.15, 0.3), 1, rng.uniform(0.1, 0.2)),
                            [{"type": "MeshRenderer", "sharedMesh": "RainPuddle", "sharedMaterial": "PropPaint"}]))
    elif weather == "dusk":
        for i, p in enumerate(route_points[1:]):
            side = 1 if i % 2 else -1
            kids.append(obj(f"Lantern{i}", (p[0] + side * 3.2, p[1], p[2] + 1), None, None, children=[
                deco("Pole", (0, 1.2, 0), (0.08, 1.2, 0.08), "Bark", "Cylinder"),
                deco("Glow", (0, 2.5, 0), (0.3, 0.3, 0.3), "LanternGlow", "Sphere")]))
        kids.append(effect("Fireflies", "Fireflies"))
    elif weather == "fog":
        for i, p in enumerate(route_points[1:]):
            side = -1 if i % 2 else 1
            base = (p[0] + side * rng.uniform(4, 6), p[1], p[2] + rng.uniform(-2, 3))
            kids.append(obj(f"DeadTree{i}", base, (0, rng.uniform(0, 360), 0), None, children=[
                deco("Trunk", (0, 1.6, 0), (0.25, 1.6, 0.25), "DeadWood", "Cylinder"),
                deco("BranchA", (0.45, 2.6, 0), (0.08, 0.6, 0.08), "DeadWood", "Cylinder", rotation=(0, 0, -50)),
                deco("BranchB", (-0.35, 2.1, 0.1), (0.07, 0.5, 0.07), "DeadWood", "Cylinder", rotation=(20, 0, 45))]))
            kids.append(deco(f"Pool{i}", (p[0] - side * rng.uniform(3, 5), p[1] + 0.02, p[2] + rng.uniform(0, 4)),
                             (rng.uniform(0.25, 0.4), 1, rng.uniform(0.2, 0.3)), "MarshWater", "Plane"))
    elif weather == "sunny":
        for i, (x, z) in enumerate(scatter(24)):
            kids.append(deco(f"Flower{i}", (x, 0.15, z), (0.18, 0.3, 0.18), rng.choice(["FlowerYellow", "FlowerPink"]), "Sphere"))
        kids.append(effect("Butterflies", "Butterflies"))
    return obj(WEATHERS[weather]["group"], components=[{"type": "WeatherObject", "_weatherUniqueId": weather}], children=kids)


def destructible(name, p, heading, size, material):
    # Breaks into eight pieces under a shot or a falling body.
    pieces = []
    for k in range(8):
        off = ((k & 1) - 0.5, ((k >> 1) & 1) - 0.5, ((k >> 2) & 1) - 0.5)
        parts = [mesh("Box", material), {"type": "RigidBody", "mass": 1}, {"type": "BoxCollider"}]
        if k == 0:
            # The first piece sounds as the block breaks.
            parts.append({"type": "AudioSource", "clip": "impact_wood", "outputAudioMixerGroup": "SoundsMixer", "playOnAwake": True})
        pieces.append(obj(f"Piece{k}", (off[0] * 0.5, off[1] * 0.5, off[2] * 0.5), None, (0.45, 0.45, 0.45), parts, active=False))
    return obj(name, (p[0], p[1] + size / 2, p[2]), (0, heading, 0), (size, size, size),
               [mesh("Box", material), {"type": "BoxCollider"}, {"type": "ExplodeWithChildren", "_destroyFromEnemy": True}], pieces)


def fire_pit(name, p, heading):
    # Lethal: an enemy that runs into the embers dies.
    return obj(name, p, (0, heading, 0), None, [{"type": "BoxCollider", "center": [0, 0.25, 0], "size": [1.6, 0.5, 1.6]}, {"type": "SceneObjectKill"}], [
        deco("Ring", (0, 0.12, 0), (1.7, 0.12, 1.7), "Stone", "Cylinder"),
        deco("Embers", (0, 0.22, 0), (1.3, 0.1, 1.3), "LanternGlow", "Cylinder"),
        deco("FlameA", (0.2, 0.55, 0), (0.35, 0.7, 0.35), "Flame", "Sphere"),
        deco("FlameB", (-0.25, 0.45, 0.15), (0.3, 0.5, 0.3), "Flame", "Sphere")])


def way_point(name, p, heading, kind, next_name=None):
    comp = {"type": "WayPointConverter", "_type": kind}
    if next_name:
        comp["_nextWayPoint"] = "WayPoints/" + next_name
    return obj(name, p, (0, heading, 0), None, [comp])


def character(template, name, p, heading, way_point_name, config=None, skin=None, far=False):
    overrides = {"EnemyInfo": {"WayPoint": "WayPoints/" + way_point_name}}
    if config:
        overrides["EnemyInfo"]["Config"] = config
    if skin:
        overrides["SkinnedMeshRenderer"] = {"sharedMaterial": skin}
    o = {"template": template, "name": name, "position": vec(*p), "rotation": vec(0, heading, 0), "overrides": {"": overrides}}
    if far:
        # A far enemy carries a marker over its head until its battle begins or a hit topples it.
        o["overrides"]["FarDistanceDamage"] = {"children": [
            obj("Marker", (0, 0, 0), (45, 0, 45), (0.22, 0.22, 0.22), [mesh("Box", "FarMarker")])]}
    return o


def distance_to_leg(p, a, b):
    ax, az, bx, bz = a[0], a[2], b[0], b[2]
    dx, dz = bx - ax, bz - az
    length2 = dx * dx + dz * dz
    t = 0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[2] - az) * dz) / length2))
    return math.hypot(p[0] - (ax + dx * t), p[2] - (az + dz * t))


def check_clear_of_route(number, name, p, points):
    # Lethal scenery is on the layer that ends a level when it touches the player: keep it off the route.
    near = min(distance_to_leg(p, points[i - 1], points[i]) for i in range(1, len(points)))
    if near < ROUTE_CLEARANCE:
        PROBLEMS.append(f"level {number}: {name} is {near:.1f} units from the player's route (at least {ROUTE_CLEARANCE} needed)")


def build(number, level):
    rng = random.Random(level["seed"])
    weather = level["weather"]
    theme = WEATHERS[weather]
    route = Route(level.get("heading", 0))
    objects = []
    points, headings, names = [route.pos], [route.heading], ["W0"]
    stops = level["stops"]
    # Walk the route first: every stop's position and facing.
    for i, stop in enumerate(stops, 1):
        route.heading += stop.get("turn", 0)
        base = route.ahead(route.pos, stop.get("walk", 8) * WALK_SCALE, stop.get("side", 0), y=stop.get("y", route.pos[1]))
        route.pos = base
        points.append(base)
        headings.append(route.heading + stop.get("look", 0))
        names.append(f"W{i}")

    xs = [p[0] for p in points]
    zs = [p[2] for p in points]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    span_x, span_z = max(xs) - min(xs) + 70, max(zs) - min(zs) + 70
    objects.append(obj("Main Camera", (0, 1.6, 0), None, None, [{"type": "Camera", "isMain": True, "fieldOfView": 60, "farClipPlane": 140}]))
    objects.append(obj("Sun", None, (theme["sun_pitch"], level.get("sun_yaw", -30), 0), None,
                       [{"type": "Light", "lightType": "Directional", "intensity": theme["sun_intensity"]}]))
    objects.append(obj("Ground", (cx, 0, cz), None, (span_x / 10, 1, span_z / 10),
                       [mesh("Plane", theme["ground"]), {"type": "PlaneCollider"}]))
    # The path the player walks, one strip per leg.
    for i in range(1, len(points)):
        a, b = points[i - 1], points[i]
        dx, dz = b[0] - a[0], b[2] - a[2]
        length = math.hypot(dx, dz)
        if length < 0.1:
            continue
        yaw = math.degrees(math.atan2(dx, dz))
        y = max(a[1], b[1]) + 0.01 if a[1] == b[1] else 0.01
        objects.append(deco(f"Path{i}", ((a[0] + b[0]) / 2, y, (a[2] + b[2]) / 2), (0.25, 1, length / 10 + 0.05), theme["path"], "Plane",
                            rotation=(0, yaw, 0)))

    wps = [way_point("W0", points[0], headings[0], "Start", "W1")]
    for i in range(1, len(points)):
        last = i == len(points) - 1
        wps.append(way_point(names[i], points[i], headings[i], "Finish" if last else "Normal", None if last else names[i + 1]))

    has_friends = any(stop.get("friends") for stop in stops)
    if has_friends:
        end, h = points[-1], headings[-1]
        side = level.get("safe_side", -1)
        safe_start = route.ahead(end, 2, side * 4.5, heading=h, y=0 if end[1] == 0 else end[1])
        safe = route.ahead(end, 2, side * 10, heading=h, y=safe_start[1])
        yaw = h + (90 if side > 0 else -90)
        wps.append(way_point("SafeStart", safe_start, yaw, "StartFriend", "Safe"))
        wps.append(way_point("Safe", safe, yaw, "Finish"))
    objects.append(obj("WayPoints", children=wps))

    counter = {"enemy": 0, "friend": 0, "prop": 0}
    for i, stop in enumerate(stops, 1):
        at, h = points[i], headings[i]
        battle_heading = h
        y = at[1]
        # The enemies of the battle: a front `width` wide at `distance` ahead, each kind in turn.
        pressure = stop.get("pressure", level.get("pressure", 1.0))
        enemies = crowd(stop.get("enemies", []), pressure)
        cliff = "cliff" in stop
        # Below a terrace the enemies stand on the ground and jump up at the player; on a cliff top
        # they stand on the cliff with it.
        enemy_y = stop.get("enemy_y", y if cliff else 0)
        # How far ahead a raised stop's rock may reach: short of the next stop when that one is lower.
        nxt = points[i + 1] if i + 1 < len(points) else None
        reach_limit = math.hypot(nxt[0] - at[0], nxt[2] - at[2]) - 2 if nxt and nxt[1] < y else 1e9
        dist = stop.get("distance", 14) * (1 - PRESSURE_CLOSER * (pressure - 1))
        width = stop.get("width", 6)
        n = len(enemies)
        # Ranks in depth, so that a big group arrives one after the other rather than all at once.
        depth = stop.get("depth", 1.0 if cliff else level.get("depth", 1.8)) / max(pressure, 0.5)
        ranks = list(range(n))
        rng.shuffle(ranks)
        for k, kind in enumerate(enemies):
            lateral = 0 if n == 1 else -width / 2 + width * k / (n - 1)
            d = dist + ranks[k] * depth + rng.uniform(-0.6, 0.6)
            # A portrait view is narrow: keep the front within about 16 degrees of the facing, so
            # that every enemy can be seen (an enemy running at the player keeps its bearing).
            lateral = max(-FRONT_SLOPE * d, min(FRONT_SLOPE * d, lateral))
            p = route.ahead(at, d, lateral + rng.uniform(-0.4, 0.4), heading=battle_heading, y=enemy_y)
            template, config, skin = KINDS[kind]
            config = paced(config, pressure)
            counter["enemy"] += 1
            objects.append(character(template, f"{kind.capitalize()} {counter['enemy']}", p, battle_heading + 180, names[i],
                                     None if config in ("Runner", "Heavy") else config, skin))
        # Far enemies: bound to this stop but standing far off, visible from earlier stops.
        for k, (d, lateral) in enumerate(stop.get("far", [])):
            p = route.ahead(at, d, lateral, heading=battle_heading, y=stop.get("far_y", y))
            counter["enemy"] += 1
            objects.append(character("Enemy", f"Far {counter['enemy']}", p, battle_heading + 180, names[i], far=True))
        for k, (d, lateral) in enumerate(stop.get("friends", [])):
            p = route.ahead(at, d, lateral, heading=battle_heading, y=y)
            counter["friend"] += 1
            objects.append(character("Friend", f"Hostage {counter['friend']}", p, battle_heading + 180, names[i]))
        for k, (d, lateral) in enumerate(stop.get("crates", [])):
            p = route.ahead(at, d, lateral, heading=battle_heading, y=y + 0.5)
            objects.append({"template": "Crate", "name": f"Crate {i}.{k}", "position": vec(*p), "rotation": vec(0, battle_heading + rng.uniform(-20, 20), 0)})
        for k, (d, lateral) in enumerate(stop.get("spikes", [])):
            p = route.ahead(at, d, lateral, heading=battle_heading, y=y)
            check_clear_of_route(number, f"spike trap {i}.{k}", p, points)
            objects.append({"template": "SpikeTrap", "name": f"Spikes {i}.{k}", "position": vec(*p), "rotation": vec(0, battle_heading, 0)})
        # Traps on the way an enemy runs: it dies running into spikes or fire unless a shot stops it
        # first, and a log hung over its way kills whatever is under it when its target is shot.
        # The way is that of the authored enemy's place in the authored front, whatever the pressure does.
        authored = len(stop.get("enemies", []))
        for k, (kind, target, f) in enumerate(stop.get("traps", [])):
            if not 0 <= target < authored:
                PROBLEMS.append(f"level {number}: trap {i}.{k} is on the way of enemy {target}, and the stop has {authored}")
                continue
            lateral = 0 if authored == 1 else -width / 2 + width * target / (authored - 1)
            front = stop.get("distance", 14)
            s = route.ahead(at, front, max(-FRONT_SLOPE * front, min(FRONT_SLOPE * front, lateral)), heading=battle_heading, y=enemy_y)
            p = (at[0] + (s[0] - at[0]) * f, enemy_y, at[2] + (s[2] - at[2]) * f)
            along = math.degrees(math.atan2(s[0] - at[0], s[2] - at[2]))
            check_clear_of_route(number, f"{kind} trap {i}.{k}", p, points)
            if kind == "spikes":
                objects.append({"template": "SpikeTrap", "name": f"Spikes {i}.{k}", "position": vec(*p), "rotation": vec(0, along, 0)})
            elif kind == "fire":
                objects.append(fire_pit(f"Fire {i}.{k}", p, along))
            elif kind == "log":
                objects.append({"template": "Log", "name": f"Log {i}.{k}", "position": vec(*p), "rotation": vec(0, along + 180, 0)})
            else:
                PROBLEMS.append(f"level {number}: trap {i}.{k} is a {kind}; traps are spikes, fire or log")
        for k, (d, lateral) in enumerate(stop.get("ice", [])):
            objects.append(destructible(f"Ice {i}.{k}", route.ahead(at, d, lateral, heading=battle_heading, y=y), battle_heading + rng.uniform(-15, 15),
                                        1.1, "IceBlue"))
        if cliff:
            # A cliff top: the stop and its enemies stand on a high rock; whatever leaves the space
            # above it (a body thrown over the edge) is killed.
            length, half_width = stop["cliff"]
            length = min(length, reach_limit + 3)
            centre = route.ahead(at, length / 2 - 3, 0, heading=battle_heading, y=y / 2)
            objects.append(solid(f"Cliff {i}", centre, (half_width * 2, y, length), theme["cliff"], rotation=(0, battle_heading, 0)))
            objects.append(obj(f"Cliff Edge {i}", route.ahead(at, length / 2 - 3, 0, heading=battle_heading, y=y + 3), (0, battle_heading, 0),
                               (half_width * 2 + 0.5, 6.4, length + 0.5),
                               [{"type": "RigidBody", "isKinematic": True, "useGravity": False}, {"type": "BoxCollider", "isTrigger": True},
                                {"type": "KillerTrigger"}]))
        elif y > 0 and not stop.get("no_terrace"):
            # A terrace to jump up to, reaching out under the enemies when they stand on it too.
            reach = min(max(dist + n * depth + 3, 8) if enemies and enemy_y == y else 6, reach_limit + 2.5)
            centre = route.ahead(at, reach / 2 - 2.5, 0, heading=battle_heading, y=y / 2)
            objects.append(solid(f"Terrace {i}", centre, (max(width + 5, 6), y, reach), theme["cliff"], rotation=(0, battle_heading, 0)))

    # Scenery along the route: the theme's props on both sides of every leg.
    for i in range(1, len(points)):
        a, b = points[i - 1], points[i]
        for t in (0.3, 0.8):
            base = (a[0] + (b[0] - a[0]) * t, 0, a[2] + (b[2] - a[2]) * t)
            h = headings[i]
            for side in (-1, 1):
                lateral = side * rng.uniform(6.5, 11)
                p = route.ahead(base, rng.uniform(-1, 1), lateral, heading=h, y=0)
                counter["prop"] += 1
                objects.append(theme_prop(theme, f"Prop {counter['prop']}", p, h, rng))
    # A backdrop beyond the finish.
    end, h = points[-1], headings[-1]
    for k in range(5):
        p = route.ahead(end, rng.uniform(24, 34), -16 + 8 * k, heading=h, y=0)
        counter["prop"] += 1
        objects.append(theme_prop(theme, f"Prop {counter['prop']}", p, h, rng, backdrop=True))

    objects.append(obj("Music", components=[{"type": "AudioSource", "clip": theme["music"], "outputAudioMixerGroup": "MusicMixer",
                                              "loop": True, "playOnAwake": True, "volume": 0.6}]))
    objects.append(weather_group(weather, points, rng))
    return {"objects": objects}


def theme_prop(theme, name, p, heading, rng, backdrop=False):
    template = rng.choice(theme["props"])
    size = rng.uniform(0.9, 1.3) * (1.5 if backdrop else 1)
    turn = heading + 180 + rng.uniform(-25, 25) if template in ("House", "Fence") else rng.uniform(0, 360)
    return prop(template, name, p, turn, size)


def main():
    config_path = ROOT / "content" / "assets" / "GameConfig.json"
    config = json.loads(config_path.read_text())
    built = [build(number, level) for number, level in enumerate(LEVELS, 1)]
    if PROBLEMS:
        raise SystemExit("\n".join(PROBLEMS))
    for old in SCENES.glob("Level*.json"):
        old.unlink()
    scenes = []
    for number, (level, scene) in enumerate(zip(LEVELS, built), 1):
        path = SCENES / f"Level{number}.json"
        path.write_text(json.dumps(scene, indent=1) + "\n")
        scenes.append({"Scene": f"scenes/Level{number}", "Weather": WEATHERS[level["weather"]]["asset"]})
    config["_levelsSettings"]["Scenes"] = scenes
    config_path.write_text(json.dumps(config, indent=2) + "\n")
    write_paced()
    print(f"wrote {len(scenes)} levels into {SCENES}")


if __name__ == "__main__":
    main()
