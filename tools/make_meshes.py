#!/usr/bin/env python3
"""Builds the game's low-poly meshes (props, character parts, weapons and hands, particle shapes) as .mesh
files under content/meshes/.

Every shape is made of flat-shaded convex pieces with vertex colours. Run it again after changing a
shape: ./tools/make_meshes.py (it rewrites the files it owns and nothing else).

Colours are written as they should look; a piece painted with the accent (a face, hands) takes the
material's accent colour instead of its main one, times the vertex colour.
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "meshes")


def hex_colour(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalised(v):
    n = math.sqrt(dot(v, v))
    return (v[0] / n, v[1] / n, v[2] / n) if n > 1e-9 else (0.0, 1.0, 0.0)


def rotate_y(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c + p[2] * s, p[1], -p[0] * s + p[2] * c)


def rotate_x(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c)


def rotate_z(p, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2])


class Mesh:
    def __init__(self):
        self.vertices = []
        self.triangles = []

    def triangle(self, a, b, c, colour, accent=0.0, inside=None):
        """A flat triangle; `inside` is a point inside the convex piece, so it faces away from it."""
        n = cross(sub(b, a), sub(c, a))
        if inside is not None:
            centre = ((a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3)
            if dot(n, sub(centre, inside)) < 0:
                b, c = c, b
                n = (-n[0], -n[1], -n[2])
        if dot(n, n) < 1e-14:
            return
        n = normalised(n)
        base = len(self.vertices)
        for p in (a, b, c):
            self.vertices.append((p, n, colour, accent))
        self.triangles.append((base, base + 1, base + 2))

    def hull(self, points, colour, accent=0.0, faces=None):
        """The convex solid spanned by `faces` (lists of point indices, any winding)."""
        inside = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
        for f in faces:
            for k in range(1, len(f) - 1):
                self.triangle(points[f[0]], points[f[k]], points[f[k + 1]], colour, accent, inside)

    def box(self, centre, size, colour, accent=0.0, turn=(0, 0, 0)):
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        corners = [(x, y, z) for x in (-hx, hx) for y in (-hy, hy) for z in (-hz, hz)]
        pts = []
        for p in corners:
            p = rotate_z(rotate_x(rotate_y(p, turn[1]), turn[0]), turn[2])
            pts.append((p[0] + centre[0], p[1] + centre[1], p[2] + centre[2]))
        faces = [[0, 1, 3, 2], [4, 5, 7, 6], [0, 1, 5, 4], [2, 3, 7, 6], [0, 2, 6, 4], [1, 3, 7, 5]]
        self.hull(pts, colour, accent, faces)

    def frustum(self, bottom, r0, r1, height, sides, colour, accent=0.0, turn=0.0, squash=1.0, axis="y"):
        """A prism or truncated cone standing on `bottom` (r1 = 0 makes a cone)."""
        pts = []
        for y, r in ((0.0, r0), (height, r1)):
            for i in range(sides):
                a = math.radians(turn) + 2 * math.pi * i / sides
                pts.append((math.cos(a) * r, y, math.sin(a) * r * squash))
        faces = [list(range(sides)), list(range(sides, 2 * sides))]
        for i in range(sides):
            j = (i + 1) % sides
            faces.append([i, j, sides + j, sides + i])
        if r1 == 0:
            pts = pts[:sides] + [(0.0, height, 0.0)]
            faces = [list(range(sides))] + [[i, (i + 1) % sides, sides] for i in range(sides)]
        placed = []
        for p in pts:
            if axis == "z":
                p = (p[0], p[2], p[1])
            elif axis == "x":
                p = (p[1], p[0], p[2])
            placed.append((p[0] + bottom[0], p[1] + bottom[1], p[2] + bottom[2]))
        self.hull(placed, colour, accent, faces)

    def slab(self, profile, colour, accent=0.0):
        """A flat convex piece (a blade): `profile` is (x, y, half thickness) around its outline, the
        thickness along Z, so an edge can be thinner than the spine."""
        pts = []
        for side in (-1, 1):
            for x, y, t in profile:
                pts.append((x, y, side * t))
        n = len(profile)
        faces = [list(range(n)), list(range(n, 2 * n))]
        faces += [[i, (i + 1) % n, n + (i + 1) % n, n + i] for i in range(n)]
        self.hull(pts, colour, accent, faces)

    def blob(self, centre, radii, colour, seed, rings=4, segments=7, roughness=0.12, accent=0.0):
        """A lumpy low-poly ball (rocks, leaves, snow)."""
        rnd = random.Random(seed)
        pts = [(0.0, -1.0, 0.0)]
        for r in range(1, rings):
            phi = -math.pi / 2 + math.pi * r / rings
            for s in range(segments):
                theta = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
                k = 1 + rnd.uniform(-roughness, roughness)
                pts.append((math.cos(phi) * math.cos(theta) * k, math.sin(phi) * k, math.cos(phi) * math.sin(theta) * k))
        pts.append((0.0, 1.0, 0.0))
        pts = [(centre[0] + p[0] * radii[0], centre[1] + p[1] * radii[1], centre[2] + p[2] * radii[2]) for p in pts]
        top = len(pts) - 1
        for s in range(segments):
            self.triangle(pts[0], pts[1 + s], pts[1 + (s + 1) % segments], colour, accent, centre)
            last = 1 + (rings - 2) * segments
            self.triangle(pts[top], pts[last + s], pts[last + (s + 1) % segments], colour, accent, centre)
        for r in range(rings - 2):
            a0, b0 = 1 + r * segments, 1 + (r + 1) * segments
            for s in range(segments):
                s1 = (s + 1) % segments
                self.triangle(pts[a0 + s], pts[a0 + s1], pts[b0 + s], colour, accent, centre)
                self.triangle(pts[a0 + s1], pts[b0 + s1], pts[b0 + s], colour, accent, centre)

    def write(self, name, folder):
        path = os.path.join(OUT, folder, name + ".mesh")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("# %s: made by tools/make_meshes.py, %d triangles\n" % (name, len(self.triangles)))
            for p, n, c, accent in self.vertices:
                f.write("v %.4g %.4g %.4g %.3f %.3f %.3f %.3f %.3f %.3f 1 %g\n" % (p + n + c + (accent,)))
            for t in self.triangles:
                f.write("f %d %d %d\n" % t)


# Palette of the props (the material of a prop is plain white: these are its colours).
BARK = hex_colour("#7A5234")
PINE = [hex_colour("#2F7D4A"), hex_colour("#3A9256"), hex_colour("#49A862")]
LEAF = [hex_colour("#5DAE3E"), hex_colour("#70C04A"), hex_colour("#4E9A36")]
STONE = [hex_colour("#8E949B"), hex_colour("#7C8289"), hex_colour("#A3A8AE")]
PLANK = hex_colour("#B07A45")
PLANK_DARK = hex_colour("#8A5A30")
WALL = hex_colour("#EFE3C8")
ROOF = hex_colour("#B5473A")
WINDOW = hex_colour("#5C8FB8")
FRAME = hex_colour("#F7F4EC")
DOOR = hex_colour("#7A4A2A")
SNOW = hex_colour("#F4F8FC")
SNOW_SHADE = hex_colour("#DCE6F0")
ICE = hex_colour("#A8DDF0")
ICE_LIGHT = hex_colour("#D2F0FA")
METAL = hex_colour("#5A6068")


def pine(snowy=False):
    m = Mesh()
    m.frustum((0, 0, 0), 0.16, 0.11, 0.9, 6, BARK)
    for i, (y, r, h) in enumerate(((0.6, 1.05, 1.3), (1.25, 0.82, 1.15), (1.85, 0.55, 1.0))):
        m.frustum((0, y, 0), r, 0, h, 7, PINE[i], turn=i * 17)
        if snowy:
            m.frustum((0, y + h * 0.55, 0), r * 0.47, 0, h * 0.47, 7, SNOW, turn=i * 17 + 3)
    return m


def round_tree():
    m = Mesh()
    m.frustum((0, 0, 0), 0.15, 0.1, 1.4, 6, BARK)
    m.blob((0, 2.0, 0), (0.95, 0.85, 0.95), LEAF[0], seed=3)
    m.blob((0.45, 1.7, 0.2), (0.6, 0.55, 0.6), LEAF[1], seed=4)
    m.blob((-0.35, 2.35, -0.2), (0.55, 0.5, 0.55), LEAF[2], seed=5)
    return m


def bush():
    m = Mesh()
    m.blob((0, 0.35, 0), (0.6, 0.45, 0.55), LEAF[0], seed=7)
    m.blob((0.45, 0.28, 0.1), (0.38, 0.32, 0.38), LEAF[1], seed=8)
    m.blob((-0.4, 0.25, -0.05), (0.35, 0.3, 0.35), LEAF[2], seed=9)
    return m


def rock(seed, scale):
    m = Mesh()
    m.blob((0, 0.35 * scale, 0), (0.75 * scale, 0.5 * scale, 0.6 * scale), STONE[0], seed=seed, rings=4, segments=6, roughness=0.22)
    m.blob((0.5 * scale, 0.2 * scale, 0.25 * scale), (0.35 * scale, 0.28 * scale, 0.32 * scale), STONE[2], seed=seed + 1, rings=3, segments=5, roughness=0.2)
    return m


def fence():
    """Two metres along X, posts at both ends."""
    m = Mesh()
    for x in (-1.0, 1.0):
        m.box((x, 0.5, 0), (0.12, 1.0, 0.12), PLANK_DARK)
        m.frustum((x, 1.0, 0), 0.085, 0, 0.1, 4, PLANK_DARK, turn=45)
    for y in (0.35, 0.75):
        m.box((0, y, 0), (2.1, 0.12, 0.05), PLANK)
    return m


def house():
    """A cottage 4 wide (X), 3.5 deep (Z), its door facing -Z (toward the player's path)."""
    m = Mesh()
    w, d, h = 4.0, 3.5, 2.6
    m.box((0, h / 2, 0), (w, h, d), WALL)
    m.box((0, 0.1, 0), (w + 0.1, 0.2, d + 0.1), STONE[1])
    # The roof: a prism overhanging the walls, ridge along X.
    rh, over = 1.5, 0.3
    x0, x1, z0, z1 = -w / 2 - over, w / 2 + over, -d / 2 - over, d / 2 + over
    pts = [(x0, h, z0), (x1, h, z0), (x1, h, z1), (x0, h, z1), (x0, h + rh, 0), (x1, h + rh, 0)]
    m.hull(pts, ROOF, faces=[[0, 1, 5, 4], [3, 2, 5, 4], [0, 3, 4], [1, 2, 5], [0, 1, 2, 3]])
    m.box((1.1, h + 1.1, 0.6), (0.45, 1.2, 0.45), hex_colour("#9A5A4A"))
    front = -d / 2
    m.box((0, 0.95, front - 0.03), (0.95, 1.7, 0.08), DOOR)
    for x in (-1.3, 1.3):
        m.box((x, 1.45, front - 0.03), (0.85, 0.8, 0.06), FRAME)
        m.box((x, 1.45, front - 0.07), (0.68, 0.64, 0.04), WINDOW)
    for x in (-1.1, 1.1):
        m.box((w / 2 + 0.03, 1.45, x), (0.06, 0.8, 0.85), FRAME)
        m.box((w / 2 + 0.07, 1.45, x), (0.04, 0.64, 0.68), WINDOW)
        m.box((-w / 2 - 0.03, 1.45, x), (0.06, 0.8, 0.85), FRAME)
        m.box((-w / 2 - 0.07, 1.45, x), (0.04, 0.64, 0.68), WINDOW)
    return m


def barrel():
    m = Mesh()
    m.frustum((0, 0, 0), 0.32, 0.37, 0.5, 10, PLANK)
    m.frustum((0, 0.5, 0), 0.37, 0.32, 0.5, 10, PLANK)
    for y in (0.12, 0.82):
        m.frustum((0, y, 0), 0.35 + 0.015, 0.36 + 0.015, 0.07, 10, METAL)
    return m


def snowdrift():
    m = Mesh()
    m.blob((0, 0.0, 0), (1.3, 0.45, 0.8), SNOW, seed=11, rings=4, segments=8, roughness=0.1)
    m.blob((0.8, 0.0, 0.2), (0.7, 0.3, 0.5), SNOW_SHADE, seed=12, rings=3, segments=7, roughness=0.1)
    return m


def ice_block():
    m = Mesh()
    pts = [(-0.5, 0, -0.5), (0.5, 0, -0.5), (0.5, 0, 0.5), (-0.5, 0, 0.5),
           (-0.42, 0.9, -0.45), (0.45, 0.95, -0.4), (0.4, 0.85, 0.45), (-0.45, 0.9, 0.4)]
    m.hull(pts, ICE, faces=[[0, 1, 2, 3], [4, 5, 6, 7], [0, 1, 5, 4], [1, 2, 6, 5], [2, 3, 7, 6], [3, 0, 4, 7]])
    m.frustum((0.2, 0.9, 0.1), 0.18, 0, 0.35, 5, ICE_LIGHT)
    return m


def puddle():
    """A rain puddle as wide as the built-in plane (10 by 10), its edge wavy, a lighter sheen of sky on
    the water; flat on the ground."""
    m = Mesh()
    rnd = random.Random(71)
    rim = [(math.cos(a) * r, math.sin(a) * r) for a, r in
           ((2 * math.pi * i / 14, 5 * (1 + rnd.uniform(-0.12, 0.06))) for i in range(14))]
    water, sheen = hex_colour("#56677A"), hex_colour("#8A9BAE")
    for (x0, z0), (x1, z1) in zip(rim, rim[1:] + rim[:1]):
        m.triangle((0, 0.01, 0), (x0, 0.01, z0), (x1, 0.01, z1), water, inside=(0, -1, 0))
    for i, (x0, z0) in enumerate(rim[2:6]):
        x1, z1 = rim[3 + i]
        m.triangle((x0 * 0.3, 0.012, z0 * 0.3 + 1.2), (x0 * 0.75, 0.012, z0 * 0.75 + 0.6), (x1 * 0.75, 0.012, z1 * 0.75 + 0.6), sheen,
                   inside=(0, -1, 0))
    return m


def spike_trap():
    """A bar of five steel spikes on a plate striped yellow and black along its sides: 2 m along X,
    0.4 m deep, the tips at 0.5 m (the trap's collider)."""
    m = Mesh()
    plate, steel, tip = hex_colour("#3A3F46"), hex_colour("#9BA3AD"), hex_colour("#E4E8EC")
    yellow, black = hex_colour("#F2C230"), hex_colour("#22252A")
    m.box((0, 0.05, 0), (2.0, 0.1, 0.4), plate)
    stripes = 10
    for i in range(stripes):
        x = -1.0 + (i + 0.5) * 2.0 / stripes
        for z in (-0.205, 0.205):
            m.box((x, 0.05, z), (2.0 / stripes, 0.08, 0.012), yellow if i % 2 else black, turn=(0, 0, 0))
    for x in (-0.8, -0.4, 0.0, 0.4, 0.8):
        m.frustum((x, 0.1, 0), 0.1, 0.035, 0.3, 4, steel, turn=45)
        m.frustum((x, 0.4, 0), 0.035, 0, 0.1, 4, tip, turn=45)
    return m


def ice_patch():
    """A frozen puddle, flat on the ground."""
    m = Mesh()
    m.frustum((0, 0, 0), 1.5, 1.4, 0.03, 9, ICE, squash=0.7)
    return m


# Character parts: unit shapes that stand in for the built-in ones a character's bones were laid
# out with (a box for the hips, a sphere of diameter 1 for the head, capsules of height 2 and
# diameter 1 for the body and limbs), so the bones' offsets and scales stay as authored.
# Main-coloured pieces take the material's colour (the outfit), accent pieces its accent (skin).
WHITE = (1.0, 1.0, 1.0)
TROUSERS = (0.42, 0.42, 0.48)
BELT = (0.16, 0.14, 0.13)
BOOT = (0.17, 0.15, 0.14)
EYE = (0.06, 0.06, 0.08)
HAIR = (0.42, 0.3, 0.22)  # times the skin tone: brown hair
SKIN = 1.0


def hips():
    m = Mesh()
    m.box((0, -0.08, 0), (1.0, 0.84, 0.96), TROUSERS)
    m.box((0, 0.4, 0), (1.04, 0.2, 1.0), BELT)
    m.box((0, 0.4, -0.5), (0.22, 0.16, 0.06), (0.8, 0.7, 0.3))
    return m


def torso(heavy):
    m = Mesh()
    # Along Y from -1 to 1: waist to shoulders, wider on top.
    m.frustum((0, -1.0, 0), 0.46, 0.52, 1.25, 8, WHITE, turn=22.5, squash=0.78)
    m.frustum((0, 0.25, 0), 0.52, 0.4, 0.75, 8, WHITE, turn=22.5, squash=0.78)
    m.frustum((0, 0.95, 0), 0.17, 0.15, 0.12, 6, WHITE, accent=SKIN)
    if heavy:
        # A vest with plates over the chest and back.
        m.frustum((0, -0.55, 0), 0.56, 0.6, 1.2, 8, (0.55, 0.55, 0.55), turn=22.5, squash=0.8)
        m.box((0, 0.1, -0.5), (0.62, 0.55, 0.12), (0.4, 0.4, 0.42))
        m.box((0.3, -0.5, -0.46), (0.2, 0.22, 0.12), BELT)
        m.box((-0.3, -0.5, -0.46), (0.2, 0.22, 0.12), BELT)
    else:
        m.box((0, 0.72, -0.36), (0.3, 0.16, 0.06), (0.86, 0.86, 0.86))
    return m


def head(kind):
    m = Mesh()
    # The face is on +Z: characters look along their forward.
    m.frustum((0, -0.5, 0), 0.42, 0.46, 0.55, 8, WHITE, accent=SKIN, turn=22.5)
    m.frustum((0, 0.05, 0), 0.46, 0.36, 0.4, 8, WHITE, accent=SKIN, turn=22.5)
    for x in (-0.16, 0.16):
        m.box((x, 0.02, 0.44), (0.1, 0.12, 0.04), EYE, accent=SKIN)
        m.box((x, 0.14, 0.43), (0.16, 0.035, 0.04), EYE, accent=SKIN)
    m.box((0, -0.08, 0.46), (0.09, 0.14, 0.07), (0.92, 0.86, 0.84), accent=SKIN)
    m.box((0, -0.24, 0.43), (0.18, 0.04, 0.03), (0.45, 0.22, 0.2), accent=SKIN)
    for x in (-0.46, 0.46):
        m.box((x, -0.02, 0), (0.06, 0.14, 0.1), (0.93, 0.88, 0.85), accent=SKIN)
    if kind == "runner":
        # A cap in the outfit's colour with its peak over the face.
        m.frustum((0, 0.22, 0), 0.5, 0.32, 0.3, 8, WHITE, turn=22.5)
        m.box((0, 0.26, 0.5), (0.6, 0.05, 0.3), (0.8, 0.8, 0.8))
    elif kind == "heavy":
        # A helmet down to the ears and a chin strap.
        m.frustum((0, 0.02, 0), 0.52, 0.5, 0.24, 8, (0.35, 0.37, 0.34), turn=22.5)
        m.frustum((0, 0.26, 0), 0.5, 0.22, 0.28, 8, (0.35, 0.37, 0.34), turn=22.5)
        m.box((0, 0.05, 0.5), (0.8, 0.07, 0.08), (0.25, 0.26, 0.24))
    else:
        m.frustum((0, 0.15, -0.04), 0.5, 0.3, 0.36, 8, HAIR, accent=SKIN, turn=22.5)
        m.box((0, -0.1, -0.4), (0.7, 0.5, 0.14), HAIR, accent=SKIN)
    return m


def upper_arm():
    m = Mesh()
    m.frustum((0, -1.0, 0), 0.42, 0.5, 2.0, 6, WHITE)
    return m


def lower_arm(hand_up):
    """A sleeve and a hand at one end (+Y for the left arm, -Y for the right one, as laid out)."""
    m = Mesh()
    s = 1.0 if hand_up else -1.0
    m.frustum((0, -1.0 if hand_up else 1.0, 0), 0.48, 0.4, 1.15 * s, 6, WHITE)
    m.frustum((0, 0.15 * s, 0), 0.36, 0.34, 0.2 * s, 6, WHITE, accent=SKIN)
    m.box((0, 0.62 * s, 0.05), (0.62, 0.62, 0.44), WHITE, accent=SKIN)
    m.box((0.18, 0.5 * s, 0.32), (0.22, 0.38, 0.2), WHITE, accent=SKIN)
    return m


def upper_leg():
    m = Mesh()
    m.frustum((0, -1.0, 0), 0.4, 0.5, 2.0, 6, TROUSERS)
    return m


def lower_leg():
    m = Mesh()
    m.frustum((0, -0.45, 0), 0.38, 0.42, 1.45, 6, TROUSERS)
    m.frustum((0, -1.0, 0), 0.44, 0.42, 0.55, 6, BOOT)
    m.box((0, -0.88, 0.32), (0.78, 0.24, 0.9), BOOT)
    return m


# Weapons, in the weapon's own space: +Z along the barrel, +Y up, the hand's grip near the origin
# (where each weapon template puts its Grip). Real colours: the material is plain white.
GUN_METAL = (0.2, 0.21, 0.23)
STEEL = (0.58, 0.6, 0.63)
GRIP = (0.26, 0.19, 0.14)
WOOD = (0.6, 0.38, 0.2)
OLIVE = (0.34, 0.4, 0.24)
BRASS = (0.85, 0.66, 0.3)
BOW_NOCK = -0.2  # how far back the drawn string is, along the arrow


def pistol():
    m = Mesh()
    m.box((0, 0.028, 0.015), (0.048, 0.055, 0.22), GUN_METAL)
    m.box((0, -0.008, 0.03), (0.042, 0.03, 0.17), (0.15, 0.15, 0.17))
    m.box((0, -0.07, -0.055), (0.04, 0.12, 0.055), GRIP, turn=(15, 0, 0))
    m.box((0, -0.035, 0.025), (0.012, 0.03, 0.05), (0.12, 0.12, 0.13))
    m.frustum((0, 0.03, 0.12), 0.012, 0.012, 0.02, 8, STEEL, axis="z")
    m.box((0, 0.06, 0.11), (0.01, 0.012, 0.012), STEEL)
    return m


def rifle():
    m = Mesh()
    m.box((0, 0.02, 0.02), (0.05, 0.07, 0.34), GUN_METAL)
    m.box((0, 0.0, -0.25), (0.045, 0.09, 0.2), WOOD, turn=(-6, 0, 0))
    m.box((0, -0.07, -0.09), (0.04, 0.11, 0.05), GRIP, turn=(18, 0, 0))
    m.box((0, -0.08, 0.06), (0.035, 0.14, 0.05), GUN_METAL, turn=(-12, 0, 0))
    m.box((0, 0.0, 0.22), (0.05, 0.06, 0.1), WOOD)
    m.frustum((0, 0.03, 0.19), 0.011, 0.011, 0.2, 8, STEEL, axis="z")
    m.frustum((0, 0.085, -0.04), 0.016, 0.018, 0.16, 8, (0.1, 0.1, 0.11), axis="z")
    return m


def shotgun():
    m = Mesh()
    m.box((0, 0.02, -0.02), (0.055, 0.07, 0.16), GUN_METAL)
    m.box((0, -0.005, -0.2), (0.05, 0.085, 0.22), WOOD, turn=(-8, 0, 0))
    m.box((0, -0.07, -0.08), (0.04, 0.1, 0.05), WOOD, turn=(18, 0, 0))
    for x in (-0.014, 0.014):
        m.frustum((x, 0.035, 0.06), 0.014, 0.014, 0.26, 8, STEEL, axis="z")
    m.box((0, 0.0, 0.13), (0.05, 0.04, 0.1), WOOD)
    return m


def minigun():
    m = Mesh()
    m.box((0, 0.02, -0.08), (0.09, 0.1, 0.22), OLIVE)
    m.box((0, -0.08, -0.1), (0.04, 0.1, 0.05), GRIP, turn=(15, 0, 0))
    m.box((0, 0.1, -0.08), (0.02, 0.06, 0.14), GUN_METAL)
    for i in range(6):
        a = math.radians(60 * i)
        m.frustum((math.cos(a) * 0.03, 0.03 + math.sin(a) * 0.03, 0.03), 0.009, 0.009, 0.36, 6, STEEL, axis="z")
    for z in (0.1, 0.34):
        m.frustum((0, 0.03, z), 0.048, 0.048, 0.02, 10, GUN_METAL, axis="z")
    m.box((0.07, 0.0, -0.05), (0.05, 0.08, 0.1), (0.3, 0.34, 0.2))
    return m


def bazooka():
    m = Mesh()
    m.frustum((0, 0.04, -0.4), 0.055, 0.055, 0.75, 10, OLIVE, axis="z")
    m.frustum((0, 0.04, 0.33), 0.07, 0.064, 0.07, 10, GUN_METAL, axis="z")
    m.frustum((0, 0.04, -0.45), 0.066, 0.06, 0.07, 10, GUN_METAL, axis="z")
    m.box((0, -0.05, -0.02), (0.035, 0.1, 0.05), GRIP, turn=(15, 0, 0))
    m.box((0, -0.05, 0.15), (0.03, 0.08, 0.04), GRIP, turn=(15, 0, 0))
    m.box((0.07, 0.1, 0.02), (0.02, 0.05, 0.09), GUN_METAL)
    m.frustum((0, 0.04, 0.395), 0.04, 0.02, 0.09, 8, (0.75, 0.2, 0.15), axis="z")
    return m


def bow():
    """Upright and drawn: the limbs bend toward +Z, the string pulled back to the nock behind the grip
    (where the hand that draws it holds the weapon)."""
    m = Mesh()
    pts = [(-0.3, -0.02), (-0.22, 0.03), (-0.1, 0.055), (0.0, 0.06), (0.1, 0.055), (0.22, 0.03), (0.3, -0.02)]
    for (y0, z0), (y1, z1) in zip(pts, pts[1:]):
        mid = ((y0 + y1) / 2, (z0 + z1) / 2)
        length = math.hypot(y1 - y0, z1 - z0)
        angle = math.degrees(math.atan2(z1 - z0, y1 - y0))
        m.box((0, mid[0], mid[1]), (0.025, length + 0.01, 0.02), WOOD, turn=(angle, 0, 0))
    m.box((0, 0, 0.05), (0.03, 0.11, 0.035), GRIP)
    for tip in (-0.3, 0.3):
        tube(m, (0, tip, -0.02), (0, 0, BOW_NOCK), 0.0025, 0.0025, 4, (0.92, 0.9, 0.85))
    return m


def crossbow():
    m = Mesh()
    m.box((0, 0, -0.06), (0.045, 0.045, 0.36), WOOD)
    m.box((0, -0.06, -0.12), (0.035, 0.09, 0.045), GRIP, turn=(15, 0, 0))
    for side in (-1, 1):
        m.box((side * 0.11, 0.02, 0.115 - 0.02), (0.22, 0.02, 0.025), STEEL, turn=(0, side * 12, 0))
    m.box((0, 0.02, 0.02), (0.42, 0.004, 0.004), (0.92, 0.9, 0.85))
    m.box((0, 0.03, 0.02), (0.008, 0.008, 0.3), BRASS)
    return m


def harpoon():
    m = Mesh()
    m.frustum((0, 0.02, -0.2), 0.03, 0.03, 0.4, 8, STEEL, axis="z")
    m.box((0, -0.05, -0.05), (0.035, 0.1, 0.05), GRIP, turn=(15, 0, 0))
    m.frustum((0, 0.02, 0.2), 0.01, 0.01, 0.12, 6, (0.75, 0.75, 0.7), axis="z")
    m.frustum((0, 0.02, 0.32), 0.025, 0, 0.06, 4, STEEL, axis="z")
    m.box((0, 0.06, -0.08), (0.02, 0.03, 0.1), GUN_METAL)
    return m


# Thrown weapons stand upright in their own space: +Y along the handle from its butt at the origin,
# the hand's grip a little above it (where each template puts its Grip).
EDGE = (0.82, 0.84, 0.87)


def axe():
    """A hatchet: its blade to +X, a hammer poll behind it."""
    m = Mesh()
    m.frustum((0, 0, 0), 0.017, 0.014, 0.42, 8, WOOD, squash=0.8)
    m.frustum((0, -0.01, 0), 0.02, 0.02, 0.015, 8, PLANK_DARK, squash=0.8)
    m.box((0, 0.34, 0), (0.05, 0.085, 0.036), GUN_METAL)
    m.box((-0.038, 0.34, 0), (0.03, 0.05, 0.032), GUN_METAL)
    m.slab([(0.02, 0.305, 0.014), (0.1, 0.262, 0.006), (0.128, 0.27, 0.003), (0.14, 0.335, 0.003),
            (0.128, 0.405, 0.003), (0.1, 0.412, 0.006), (0.02, 0.375, 0.014)], STEEL)
    m.slab([(0.124, 0.268, 0.0035), (0.14, 0.335, 0.0035), (0.124, 0.407, 0.0035), (0.118, 0.335, 0.0045)], EDGE)
    return m


def knife():
    """A hunting knife: the edge to +X, a straight spine, a guard above the handle."""
    m = Mesh()
    m.frustum((0, 0, 0), 0.016, 0.018, 0.12, 8, GRIP, squash=0.7)
    for y in (0.03, 0.06, 0.09):
        m.frustum((0, y, 0), 0.0185, 0.0185, 0.006, 8, (0.16, 0.12, 0.09), squash=0.72)
    m.box((0, -0.004, 0), (0.038, 0.012, 0.03), STEEL)
    m.box((0.002, 0.126, 0), (0.068, 0.012, 0.026), GUN_METAL)
    m.slab([(-0.015, 0.13, 0.0045), (0.021, 0.13, 0.002), (0.022, 0.24, 0.0015), (0.012, 0.315, 0.0015),
            (-0.015, 0.375, 0.001)], STEEL)
    m.slab([(0.019, 0.135, 0.0022), (0.0225, 0.24, 0.0018), (0.013, 0.315, 0.0018), (0.015, 0.24, 0.0025)], EDGE)
    return m


def spear():
    """A long shaft with a leaf-shaped point and a binding under it."""
    m = Mesh()
    m.frustum((0, 0, 0), 0.016, 0.014, 0.64, 8, WOOD)
    m.frustum((0, -0.02, 0), 0.019, 0.017, 0.03, 8, GUN_METAL)
    for y in (0.22, 0.3):
        m.frustum((0, y, 0), 0.0175, 0.0175, 0.05, 8, (0.55, 0.16, 0.12))
    m.frustum((0, 0.6, 0), 0.019, 0.015, 0.06, 8, GUN_METAL)
    m.frustum((0, 0.655, 0), 0.012, 0.042, 0.05, 4, STEEL, turn=0, squash=0.3)
    m.frustum((0, 0.705, 0), 0.042, 0, 0.13, 4, STEEL, turn=0, squash=0.3)
    return m


def fist(mesh, left=False):
    """A hand closed round a handle that runs through the origin along `u` (raked 15 degrees forward, as
    the guns' grips are), its fingers in front (+Z), the thumb over the far side (-X for the right hand,
    mirrored for the left one) and the wrist behind."""
    s = -1.0 if left else 1.0
    turn = (15, 0, 0)
    # The palm and the back of the hand behind the handle, the heel of the hand under it.
    mesh.box(rotate_x((0.004 * s, 0.0, -0.034), 15), (0.082, 0.092, 0.05), WHITE, accent=SKIN, turn=turn)
    mesh.box(rotate_x((0.008 * s, -0.036, -0.018), 15), (0.07, 0.032, 0.05), (0.95, 0.95, 0.95), accent=SKIN, turn=turn)
    # Four fingers wrapped round the front of the handle, their tips showing on the far side.
    for i in range(4):
        y = 0.03 - i * 0.021
        shade = (0.96 - 0.02 * i,) * 3
        # Each finger round the front of the handle, then its last joint back along the far side.
        tube(mesh, rotate_x((0.036 * s, y, 0.02), 15), rotate_x((-0.03 * s, y, 0.022), 15), 0.0105, 0.0105, 6,
             shade, accent=SKIN)
        tube(mesh, rotate_x((-0.032 * s, y, 0.02), 15), rotate_x((-0.034 * s, y, -0.012), 15), 0.0095, 0.009, 6,
             (0.9, 0.9, 0.9), accent=SKIN)
    # The thumb over the top of the fingers on the far side.
    mesh.box(rotate_x((-0.037 * s, 0.04, -0.006), 15), (0.022, 0.024, 0.062), (1.0, 1.0, 1.0), accent=SKIN,
             turn=(15, -18 * s, 0))


def tube(mesh, a, b, r0, r1, sides, colour, accent=0.0):
    """A prism from `a` (radius r0) to `b` (radius r1) along any direction."""
    axis = normalised(sub(b, a))
    helper = (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)
    e1 = normalised(cross(axis, helper))
    e2 = cross(axis, e1)
    pts = []
    for centre, r in ((a, r0), (b, r1)):
        for i in range(sides):
            t = 2 * math.pi * (i + 0.5) / sides
            c, sn = math.cos(t) * r, math.sin(t) * r
            pts.append(tuple(centre[k] + e1[k] * c + e2[k] * sn for k in range(3)))
    faces = [list(range(sides)), list(range(sides, 2 * sides))]
    faces += [[i, (i + 1) % sides, sides + (i + 1) % sides, sides + i] for i in range(sides)]
    mesh.hull(pts, colour, accent, faces)


def arm(mesh, wrist, direction, length=0.5, thickness=1.0):
    """A wrist, a cuff and a sleeve reaching back from `wrist` along `direction` (out of the picture)."""
    d = normalised(direction)
    at = lambda k: tuple(wrist[i] + d[i] * k for i in range(3))
    r = lambda v: v * thickness
    tube(mesh, at(-0.01), at(0.06), 0.03, 0.032, 8, WHITE, accent=SKIN)
    tube(mesh, at(0.05), at(0.085), r(0.043), r(0.043), 8, (0.8, 0.8, 0.8))
    tube(mesh, at(0.08), at(length), r(0.042), r(0.052), 8, WHITE)


def hand():
    """The player's right hand round a weapon's grip at the origin, the forearm going back, down and out
    to the right, out of the bottom corner of the view."""
    m = Mesh()
    fist(m)
    arm(m, (0.012, -0.03, -0.05), (0.3, -0.45, -0.84))
    return m


def frame_turn(mesh, along, toward, new_along, new_toward):
    """Turns the whole mesh so that direction `along` becomes `new_along` and the plane of `along` and
    `toward` becomes that of `new_along` and `new_toward`."""
    def basis(a, t):
        x = normalised(a)
        y = normalised(sub(t, tuple(x[i] * dot(t, x) for i in range(3))))
        return x, y, cross(x, y)
    src, dst = basis(along, toward), basis(new_along, new_toward)
    turn = lambda v: tuple(sum(dst[k][i] * dot(v, src[k]) for k in range(3)) for i in range(3))
    mesh.vertices = [(turn(p), turn(n), c, a) for p, n, c, a in mesh.vertices]


def hand_left():
    """The player's left hand round a fore-end at the origin that runs along +Z (the barrel), its fingers
    over the top, the forearm going out to the left and down, out of the bottom of the view. A weapon
    whose front grip stands upright turns the hand onto it."""
    m = Mesh()
    fist(m, left=True)
    wrist = (-0.012, -0.03, -0.05)
    m.vertices.append((wrist, (0.0, 1.0, 0.0), WHITE, 0.0))
    frame_turn(m, rotate_x((0.0, 1.0, 0.0), 15), (0.0, 0.0, 1.0), (0.0, 0.0, 1.0), (0.5, 0.85, 0.0))
    wrist = m.vertices.pop()[0]
    # Nearer the camera than the right one, so slimmer to look as big; long enough to leave the view.
    arm(m, wrist, (-0.84, -0.5, -0.18), length=0.6, thickness=0.85)
    return m


# Particle meshes: one unit across, drawn at each particle's size, their front (+Z) where they fly.
def flat_piece(mesh, outline, thickness, colour, place):
    """A thin convex piece lying in XZ from its (x, z) outline, each point moved by `place`."""
    pts = [place((x, y, z)) for y in (-thickness, thickness) for x, z in outline]
    n = len(outline)
    faces = [list(range(n)), list(range(n, 2 * n))]
    faces += [[i, (i + 1) % n, n + (i + 1) % n, n + i] for i in range(n)]
    mesh.hull(pts, colour, faces=faces)


def butterfly():
    """Four wings raised a little from a dark body, black tips on the forewings; the particle's colour
    paints the wings."""
    m = Mesh()
    fore = [(0.03, 0.05), (0.42, 0.24), (0.5, 0.12), (0.3, -0.02), (0.03, -0.03)]
    hind = [(0.03, -0.02), (0.3, -0.05), (0.32, -0.2), (0.18, -0.28), (0.03, -0.12)]
    tip = [(0.36, 0.215), (0.42, 0.24), (0.5, 0.12), (0.45, 0.1)]
    for side in (-1, 1):
        place = lambda p, s=side: rotate_z((p[0] * s, p[1], p[2]), 28 * s)
        flat_piece(m, fore, 0.006, WHITE, place)
        flat_piece(m, hind, 0.006, (0.92, 0.92, 0.92), place)
        flat_piece(m, tip, 0.009, (0.12, 0.1, 0.1), place)
    tube(m, (0, 0, -0.2), (0, 0, 0.12), 0.028, 0.022, 6, (0.16, 0.13, 0.12))
    return m


def snow_flake():
    """A small lumpy crystal, white above and a cold grey-blue below, so that an unlit flake keeps an
    edge against a pale sky from any side."""
    m = Mesh()
    m.blob((0, 0, 0), (0.5, 0.42, 0.5), WHITE, seed=41, rings=3, segments=6, roughness=0.15)
    shade = hex_colour("#9DB0C8")
    m.vertices = [(p, n, shade if n[1] < -0.25 else c, a) for p, n, c, a in m.vertices]
    return m


def friend_marker():
    """An arrow over a friend's head, pointing down at it: a six-sided cone with its tip at the origin
    and a short stem above; the marker's material paints it."""
    m = Mesh()
    ring = [(math.cos(2 * math.pi * i / 6) * 0.24, 0.34, math.sin(2 * math.pi * i / 6) * 0.24) for i in range(6)]
    m.hull(ring + [(0.0, 0.0, 0.0)], WHITE, faces=[list(range(6))] + [[i, (i + 1) % 6, 6] for i in range(6)])
    m.box((0, 0.52, 0), (0.12, 0.36, 0.12), WHITE)
    return m


def mote():
    """A round speck: a firefly, a spark, a puff of dust."""
    m = Mesh()
    m.blob((0, 0, 0), (0.5, 0.5, 0.5), WHITE, seed=61, rings=3, segments=6, roughness=0.08)
    return m


def splinter():
    """A broken-off stick of plank, pointed at both ends, along the way it flies."""
    m = Mesh()
    m.hull([(0, 0, 0.5), (0.14, 0.05, 0.05), (-0.12, 0.06, -0.02), (0.02, -0.06, 0.0), (0.03, 0.0, -0.45)], WHITE,
           faces=[[0, 1, 2], [0, 2, 3], [0, 3, 1], [4, 2, 1], [4, 3, 2], [4, 1, 3]])
    return m


def flash_star():
    """A muzzle flash: six spikes out of a hot core, white inside and orange at the points."""
    m = Mesh()
    core, hot, tip = (1.0, 1.0, 0.9), (1.0, 0.85, 0.45), (1.0, 0.55, 0.15)
    m.blob((0, 0, 0), (0.22, 0.22, 0.22), core, seed=51, rings=3, segments=5, roughness=0.05)
    for axis, length in (((1, 0, 0), 0.5), ((-1, 0, 0), 0.5), ((0, 1, 0), 0.45), ((0, -1, 0), 0.45), ((0, 0, 1), 0.6), ((0, 0, -1), 0.25)):
        end = tuple(a * length for a in axis)
        tube(m, (0, 0, 0), end, 0.1, 0.005, 4, hot)
    m.vertices = [(p, n, tip if dot(p, p) > 0.09 else c, a) for p, n, c, a in m.vertices]
    return m


def main():
    props = {
        "Pine": pine(), "PineSnowy": pine(snowy=True), "TreeRound": round_tree(), "Bush": bush(),
        "Rock": rock(21, 1.0), "RockSmall": rock(31, 0.5), "Fence": fence(), "House": house(),
        "Barrel": barrel(), "Snowdrift": snowdrift(), "IceBlock": ice_block(), "IcePatch": ice_patch(),
        "RainPuddle": puddle(), "SpikeTrap": spike_trap(),
    }
    for name, mesh in props.items():
        mesh.write(name, "props")
    parts = {
        "CharHips": hips(), "CharTorso": torso(False), "CharTorsoHeavy": torso(True),
        "CharHeadRunner": head("runner"), "CharHeadHeavy": head("heavy"), "CharHeadFriend": head("friend"),
        "CharUpperArm": upper_arm(), "CharLowerArmLeft": lower_arm(True), "CharLowerArmRight": lower_arm(False),
        "CharUpperLeg": upper_leg(), "CharLowerLeg": lower_leg(),
    }
    for name, mesh in parts.items():
        mesh.write(name, "characters")
    weapons = {
        "GunPistol": pistol(), "GunRifle": rifle(), "GunShotgun": shotgun(), "GunMinigun": minigun(),
        "GunBazooka": bazooka(), "GunBow": bow(), "GunCrossbow": crossbow(), "GunHarpoon": harpoon(),
        "MeleeAxe": axe(), "MeleeKnife": knife(), "MeleeSpear": spear(), "PlayerHand": hand(),
        "PlayerHandLeft": hand_left(),
    }
    for name, mesh in weapons.items():
        mesh.write(name, "weapons")
    for name, mesh in {"Butterfly": butterfly(), "SnowFlake": snow_flake(), "FlashStar": flash_star(), "Mote": mote(), "Splinter": splinter(),
                       "FriendMarker": friend_marker()}.items():
        mesh.write(name, "effects")


if __name__ == "__main__":
    main()
