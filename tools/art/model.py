"""The 3-D table: a square top with a felt field, a flush wooden border bevelled down at
its edges, written as OBJ/MTL in the reader's subset, and a check of the written files."""

import math
import os
import struct

HALF = 53.0            # half the side of the top
FELT_HALF = 45.0       # half the side of the felt field
BEVEL_START = 51.5     # where the border starts to fall
TOP = 3.8              # thickness; the playing surface is the top of the box
BEVEL_DROP = 1.0
FELT_GRID = 30         # felt quads per side (the spot light is per vertex)
RING_SEGMENTS = 24     # quads per side of each border ring
FELT_REPEAT = 3.0      # felt texture repeats over the field
WOOD_SCALE = 1 / 24.0  # wood texture repeats per unit


class Mesh:
    def __init__(self):
        self.v, self.vt, self.vn = [], [], []
        self.groups = []   # (group, material, faces); a face is a list of (v, vt, vn)
        self._vidx, self._tidx, self._nidx = {}, {}, {}

    def _index(self, table, index, value):
        key = tuple(round(c, 6) for c in value)
        if key not in index:
            table.append(key)
            index[key] = len(table)
        return index[key]

    def group(self, name, material):
        self.groups.append((name, material, []))

    def quad(self, corners, uvs):
        """A quad as two triangles; corners counter-clockwise seen from outside."""
        a, b, c = corners[0], corners[1], corners[2]
        u = [b[i] - a[i] for i in range(3)]
        w = [c[i] - a[i] for i in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        length = math.sqrt(sum(x * x for x in n))
        n = [x / length for x in n]
        ni = self._index(self.vn, self._nidx, n)
        idx = [(self._index(self.v, self._vidx, p), self._index(self.vt, self._tidx, t), ni)
               for p, t in zip(corners, uvs)]
        faces = self.groups[-1][2]
        faces.append([idx[0], idx[1], idx[2]])
        faces.append([idx[0], idx[2], idx[3]])

    def obj_text(self, mtllib):
        lines = ["mtllib %s" % mtllib]
        lines += ["v %.6g %.6g %.6g" % p for p in self.v]
        lines += ["vt %.6g %.6g" % t for t in self.vt]
        lines += ["vn %.6g %.6g %.6g" % n for n in self.vn]
        for name, material, faces in self.groups:
            lines.append("g %s" % name)
            lines.append("usemtl %s" % material)
            for f in faces:
                lines.append("f " + " ".join("%d/%d/%d" % c for c in f))
        return "\n".join(lines) + "\n"


def _lerp(a, b, t):
    return a + (b - a) * t


def build():
    m = Mesh()
    m.group("felt", "felt")
    n = FELT_GRID
    for i in range(n):
        for j in range(n):
            x0 = _lerp(-FELT_HALF, FELT_HALF, i / n)
            x1 = _lerp(-FELT_HALF, FELT_HALF, (i + 1) / n)
            y0 = _lerp(-FELT_HALF, FELT_HALF, j / n)
            y1 = _lerp(-FELT_HALF, FELT_HALF, (j + 1) / n)
            def uv(x, y):
                return ((x + FELT_HALF) / (2 * FELT_HALF) * FELT_REPEAT,
                        (y + FELT_HALF) / (2 * FELT_HALF) * FELT_REPEAT)
            m.quad([(x0, y0, TOP), (x1, y0, TOP), (x1, y1, TOP), (x0, y1, TOP)],
                   [uv(x0, y0), uv(x1, y0), uv(x1, y1), uv(x0, y1)])
    m.group("wood", "wood")
    # rings around the field, per side, as (inner half, inner z, outer half, outer z)
    rings = [(FELT_HALF, TOP, BEVEL_START, TOP),
             (BEVEL_START, TOP, HALF, TOP - BEVEL_DROP)]
    for side in range(4):
        c, s = [(1, 0), (0, 1), (-1, 0), (0, -1)][side]
        def place(along, out, z):
            # side 0 faces +x; "along" runs counter-clockwise seen from above
            return (out * c - along * s, out * s + along * c, z)
        for inner, zi, outer, zo in rings:
            for k in range(RING_SEGMENTS):
                t0, t1 = k / RING_SEGMENTS, (k + 1) / RING_SEGMENTS
                ai0, ai1 = _lerp(-inner, inner, t0), _lerp(-inner, inner, t1)
                ao0, ao1 = _lerp(-outer, outer, t0), _lerp(-outer, outer, t1)
                corners = [place(ai0, inner, zi), place(ao0, outer, zo),
                           place(ao1, outer, zo), place(ai1, inner, zi)]
                uvs = [(a * WOOD_SCALE, o * WOOD_SCALE) for a, o in
                       ((ai0, inner), (ao0, outer), (ao1, outer), (ai1, inner))]
                m.quad(corners, uvs)
        # the vertical edge down to the bottom
        zt = TOP - BEVEL_DROP
        for k in range(RING_SEGMENTS):
            a0 = _lerp(-HALF, HALF, k / RING_SEGMENTS)
            a1 = _lerp(-HALF, HALF, (k + 1) / RING_SEGMENTS)
            corners = [place(a0, HALF, zt), place(a0, HALF, 0.0), place(a1, HALF, 0.0),
                       place(a1, HALF, zt)]
            uvs = [(a0 * WOOD_SCALE, zt * WOOD_SCALE), (a0 * WOOD_SCALE, 0.0),
                   (a1 * WOOD_SCALE, 0.0), (a1 * WOOD_SCALE, zt * WOOD_SCALE)]
            m.quad(corners, uvs)
    # underside
    m.quad([(-HALF, -HALF, 0.0), (-HALF, HALF, 0.0), (HALF, HALF, 0.0), (HALF, -HALF, 0.0)],
           [(0, 0), (0, 2), (2, 2), (2, 0)])
    return m


MTL = ("newmtl felt\nKd 1 1 1\nmap_Kd tableFelt.png\n\n"
       "newmtl wood\nKd 1 1 1\nmap_Kd tableWood.png\n")


def write(out3d):
    os.makedirs(out3d, exist_ok=True)
    with open(out3d + "/table.obj", "w", newline="\n") as f:
        f.write(build().obj_text("table.mtl"))
    with open(out3d + "/table.mtl", "w", newline="\n") as f:
        f.write(MTL)


def _png_size(path):
    with open(path, "rb") as f:
        head = f.read(26)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise ValueError("%s is not a PNG" % path)
    w, h = struct.unpack(">II", head[16:24])
    return w, h, head[24], head[25]


def check(out3d, out2d):
    """Raises ValueError naming the first fault of the written model."""
    allowed = {"mtllib", "g", "usemtl", "v", "vt", "vn", "f"}
    with open(out3d + "/table.obj", "rb") as f:
        raw = f.read()
    if b"\r" in raw:
        raise ValueError("table.obj must use LF line ends")
    lines = raw.decode("ascii").split("\n")
    if not lines[0].startswith("mtllib table.mtl"):
        raise ValueError("table.obj must start with mtllib table.mtl")
    v, vt, vn = [], 0, 0
    faces, triangles = [], 0
    seen_g = seen_mtl = False
    materials_used = set()
    felt_faces = 0
    material = None
    for number, line in enumerate(lines, 1):
        if not line:
            continue
        keyword, _, rest = line.partition(" ")
        if keyword not in allowed or rest.startswith(" ") or not rest:
            raise ValueError("line %d: %r is outside the subset" % (number, line))
        if keyword == "v":
            v.append(tuple(float(x) for x in rest.split()))
        elif keyword == "vt":
            vt += 1
        elif keyword == "vn":
            vn += 1
        elif keyword == "g":
            seen_g = True
        elif keyword == "usemtl":
            seen_mtl = True
            material = rest
            materials_used.add(rest)
        elif keyword == "f":
            if not (seen_g and seen_mtl):
                raise ValueError("line %d: a face before g and usemtl" % number)
            corners = rest.split()
            if len(corners) < 3:
                raise ValueError("line %d: a face needs three corners" % number)
            for c in corners:
                parts = c.split("/")
                if len(parts) != 3 or not all(p.isdigit() for p in parts):
                    raise ValueError("line %d: corner %r is not v/vt/vn" % (number, c))
                a, b, n = (int(p) for p in parts)
                if not (1 <= a <= len(v) and 1 <= b <= vt and 1 <= n <= vn):
                    raise ValueError("line %d: corner %r out of range" % (number, c))
            triangles += len(corners) - 2
            if material == "felt":
                felt_faces += 1
    if triangles >= 5000:
        raise ValueError("%d triangles; at most 4999" % triangles)
    if felt_faces < 24 * 24 * 2:
        raise ValueError("the felt needs a grid of at least 24 x 24 quads")
    # materials: every used one defined and textured by a power-of-two picture
    defined = {}
    current = None
    with open(out3d + "/table.mtl", encoding="ascii") as f:
        for line in f.read().split("\n"):
            if line.startswith("newmtl "):
                current = line[7:]
                defined[current] = None
            elif line.startswith("map_Kd ") and current is not None:
                defined[current] = line[7:]
    for name in materials_used:
        texture = defined.get(name)
        if not texture:
            raise ValueError("material %s has no texture" % name)
        w, h, depth, colour_type = _png_size(os.path.join(out2d, texture))
        if w & (w - 1) or h & (h - 1):
            raise ValueError("%s is %d x %d, not a power of two" % (texture, w, h))
    # the set-up's pose: centred, diagonal 15, z up, centre at y = -0.2
    lo = [min(p[i] for p in v) for i in range(3)]
    hi = [max(p[i] for p in v) for i in range(3)]
    size = [hi[i] - lo[i] for i in range(3)]
    scale = 15.0 / math.sqrt(sum(s * s for s in size))
    top_y = (hi[2] - (lo[2] + hi[2]) / 2.0) * scale - 0.2
    if abs(top_y + 0.01) > 0.005:
        raise ValueError("the top lands at y = %.4f, not -0.01" % top_y)
    for axis in (0, 1):
        if abs(size[axis] * scale - 10.6) > 0.01:
            raise ValueError("the top is %.3f wide, not 10.6" % (size[axis] * scale))
    return triangles
