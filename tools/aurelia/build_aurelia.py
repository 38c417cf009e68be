# Builds the Aurelia GT coupe in Blender from numbers alone: the model (aurelia.glb), its baked
# light (lm_*.png, rm_*.png on a shared second UV atlas) and the radio's station pictures.
# Run through build.sh:  blender -b --factory-startup -P build_aurelia.py -- OUT_DIR [--fast]
#
# Frame of the output (glTF): +y up, front along +z, the car's left on +x, metres, wheels on y=0.
# Everything below is written in that "car" frame; V() turns a car point into Blender's (z up,
# front along -y), which the glTF exporter turns back.

import math
import os
import struct
import sys
import time
import zlib

import bmesh
import bpy
import numpy as np
from array import array
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree
from mathutils.interpolate import poly_3d_calc

ARGS = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
OUT = os.path.abspath(ARGS[0] if ARGS else "data/cars/aurelia")
FAST = "--fast" in ARGS
MAP_SIZE = 512 if FAST else 1024
AO_SAMPLES = 16 if FAST else 128

# --- dimensions (car frame) ---------------------------------------------------------------
FRONT_AXLE, REAR_AXLE = 1.42, -1.30
WHEEL_R, WHEEL_X, WHEEL_Y = 0.34, 0.795, 0.34
ARCH_R = 0.385
DOOR_FRONT, DOOR_REAR = 0.96, -0.52      # the hinge is at the front edge
COWL, CABIN_REAR, DECK = 0.96, -1.05, -1.80
ROOF_FRONT, ROOF_REAR = 0.10, -0.62      # the flat part of the roof
ROOF_Y = 1.35
SUNROOF_FRONT, SUNROOF_REAR, SUNROOF_HALF = 0.14, -0.40, 0.38
SUNROOF_SLIDE, SUNROOF_LIFT = 0.50, 0.028
DOOR_OPEN_DEG = 60.0


def V(x, y, z):
    return Vector((x, -z, y))


def lerp(a, b, t):
    return a + (b - a) * t


def table(pts, z):
    """Piecewise-linear look-up of a (z, value) table sorted by falling z."""
    if z >= pts[0][0]:
        return pts[0][1]
    for (z0, v0), (z1, v1) in zip(pts, pts[1:]):
        if z0 >= z >= z1:
            return lerp(v0, v1, (z0 - z) / (z0 - z1))
    return pts[-1][1]


HALF_W = [(2.30, 0.78), (2.20, 0.845), (2.0, 0.89), (1.7, 0.918), (1.4, 0.925), (0.6, 0.915),
          (0.0, 0.90), (-0.6, 0.912), (-1.30, 0.925), (-1.75, 0.915), (-2.05, 0.89), (-2.22, 0.85)]
TOP_Y = [(2.30, 0.50), (2.24, 0.575), (2.10, 0.645), (1.8, 0.72), (1.4, 0.785), (COWL, 0.84), (0.0, 0.88),
         (-1.0, 0.91), (-1.62, 0.93), (DECK, 0.94), (-2.0, 0.952), (-2.12, 0.945), (-2.18, 0.91), (-2.22, 0.84)]
BOT_Y = [(2.30, 0.24), (2.2, 0.17), (1.9, 0.145), (0.0, 0.135), (-1.8, 0.15), (-2.0, 0.19), (-2.12, 0.27), (-2.22, 0.37)]
CROWN = [(2.3, 0.015), (1.5, 0.045), (COWL, 0.04), (DECK, 0.03), (-2.3, 0.02)]


def belt_w(z):
    return table(HALF_W, z) - 0.145


def top_y(x, z):
    wb = belt_w(z)
    t = min(1.0, abs(x) / max(wb, 1e-3))
    return table(TOP_Y, z) + table(CROWN, z) * (1 - t * t)


# --- scene and materials --------------------------------------------------------------------
def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = AO_SAMPLES
    scene.cycles.use_denoising = False  # without a denoiser the bake comes back black
    scene.render.threads_mode = "FIXED"
    scene.render.threads = 3
    world = bpy.data.worlds.new("World")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs[0].default_value = (1, 1, 1, 1)
    scene.world = world
    return scene


MATS = {}


def mat(name, color, metallic=0.0, rough=0.5, alpha=None, emission=None):
    if name in MATS:
        return MATS[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1)
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = rough
    if alpha is not None:
        bsdf.inputs["Alpha"].default_value = alpha
        m.blend_method = "BLEND"
        m.use_backface_culling = False
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (*emission, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    MATS[name] = m
    return m


def make_materials():
    mat("Paint", (0.62, 0.035, 0.03), 0.55, 0.28)
    mat("RoofPaint", (0.025, 0.025, 0.028), 0.4, 0.22)
    mat("BodyInner", (0.045, 0.045, 0.048), 0.0, 0.8)
    mat("Trim", (0.085, 0.08, 0.075), 0.0, 0.75)
    mat("Carpet", (0.04, 0.04, 0.042), 0.0, 1.0)
    mat("Headliner", (0.42, 0.40, 0.38), 0.0, 0.9)
    mat("Upholstery", (0.32, 0.15, 0.065), 0.0, 0.55)
    mat("SeatBack", (0.05, 0.05, 0.05), 0.1, 0.5)
    mat("Stitch", (0.88, 0.84, 0.74), 0.0, 0.6)
    mat("Belt", (0.05, 0.05, 0.055), 0.0, 0.7)
    mat("Buckle", (0.7, 0.7, 0.72), 1.0, 0.2)
    mat("DashPanel", (0.55, 0.55, 0.57), 0.85, 0.32)
    mat("DashTrim", (0.05, 0.05, 0.052), 0.0, 0.6)
    mat("Dial", (0.02, 0.02, 0.025), 0.0, 0.35)
    mat("DialMarks", (0.92, 0.92, 0.92), 0.0, 0.4)
    mat("Needle", (0.95, 0.25, 0.05), 0.0, 0.4)
    mat("Chrome", (0.92, 0.92, 0.93), 1.0, 0.07)
    mat("TrimBlack", (0.012, 0.012, 0.014), 0.2, 0.3)
    mat("Grille", (0.015, 0.015, 0.016), 0.3, 0.55)
    mat("Glass", (0.05, 0.065, 0.075), 0.0, 0.04, alpha=0.32)
    mat("Tyre", (0.025, 0.025, 0.027), 0.0, 0.88)
    mat("Rim_Sport", (0.17, 0.175, 0.19), 1.0, 0.28)
    mat("Rim_Aero", (0.72, 0.73, 0.75), 1.0, 0.22)
    mat("Rim_Classic", (0.93, 0.93, 0.94), 1.0, 0.08)
    mat("RimAccent", (0.03, 0.03, 0.035), 0.3, 0.4)
    mat("BrakeDisc", (0.38, 0.38, 0.39), 1.0, 0.45)
    mat("Caliper", (0.75, 0.08, 0.04), 0.2, 0.35)
    mat("HeadlightLens", (0.62, 0.64, 0.68), 0.9, 0.05)
    mat("TaillightLens", (0.22, 0.006, 0.006), 0.3, 0.06)
    mat("HeadlightGlow", (1.0, 1.0, 0.95), 0.0, 0.1, emission=(1.0, 1.0, 0.92))
    mat("TaillightGlow", (1.0, 0.06, 0.03), 0.0, 0.2, emission=(1.0, 0.06, 0.03))
    mat("RadioScreen", (0.05, 0.10, 0.20), 0.0, 0.3)
    mat("RadioBody", (0.035, 0.035, 0.038), 0.2, 0.4)
    mat("Button", (0.72, 0.05, 0.05), 0.1, 0.4)
    mat("MirrorGlass", (0.8, 0.82, 0.85), 1.0, 0.02)
    mat("ArchLiner", (0.018, 0.018, 0.018), 0.0, 1.0)
    mat("DoorCard", (0.085, 0.08, 0.075), 0.0, 0.7)
    mat("Lamp", (0.02, 0.02, 0.02), 0.0, 0.5)


# --- mesh helpers -----------------------------------------------------------------------------
def obj_from_bm(name, bm, mats, parent=None, smooth=True):
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    for m in mats:
        me.materials.append(MATS[m])
    for p in me.polygons:
        p.use_smooth = smooth
    o = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(o)
    if parent is not None:
        o.parent = parent
    return o


def empty(name, parent=None, loc=(0, 0, 0)):
    o = bpy.data.objects.new(name, None)
    bpy.context.scene.collection.objects.link(o)
    o.parent = parent
    o.location = V(*loc)
    return o


def apply_mods(o):
    dg = bpy.context.evaluated_depsgraph_get()
    me = bpy.data.meshes.new_from_object(o.evaluated_get(dg))
    old = o.data
    o.modifiers.clear()
    o.data = me
    me.name = o.name
    bpy.data.meshes.remove(old)


def subdivide(o, levels):
    m = o.modifiers.new("sub", "SUBSURF")
    m.levels = levels
    m.render_levels = levels
    apply_mods(o)


def solidify(o, thickness, offset=1, rim_offset=None, direction=-1):
    m = o.modifiers.new("solid", "SOLIDIFY")
    m.thickness = thickness
    m.offset = direction
    m.material_offset = offset
    m.material_offset_rim = offset if rim_offset is None else rim_offset
    # Even thickness shoots spikes out of sharp corners (the nose's lower edge); plain offset does not.
    m.use_even_offset = False
    m.use_quality_normals = True
    apply_mods(o)


def decimate(o, ratio):
    """Fewer triangles on the broad smooth panels; their outline and UV seams stay."""
    m = o.modifiers.new("dec", "DECIMATE")
    m.ratio = ratio
    m.use_collapse_triangulate = True
    apply_mods(o)


def boolean_cut(o, cutter):
    m = o.modifiers.new("cut", "BOOLEAN")
    m.operation = "DIFFERENCE"
    m.solver = "EXACT"
    m.object = cutter
    apply_mods(o)


def set_smooth(o, smooth=True, auto=None):
    for p in o.data.polygons:
        p.use_smooth = smooth
    if auto is not None:
        o.data.use_auto_smooth = True
        o.data.auto_smooth_angle = math.radians(auto)


def join(target, others):
    """Joins meshes into target, keeping material names (slots are merged by name)."""
    for o in others:
        o.matrix_world = o.matrix_world  # baked below
    bpy.ops.object.select_all(action="DESELECT")
    for o in others:
        o.select_set(True)
    target.select_set(True)
    bpy.context.view_layer.objects.active = target
    bpy.ops.object.join()
    return target


def loft(rings, closed_ring, cap=False, face_mat=None):
    """Quad loft through rings (lists of car points, same count). face_mat(i, j) -> material index
    of the face between rings i, i+1 and points j, j+1, or None to leave it out."""
    bm = bmesh.new()
    vs = [[bm.verts.new(V(*p)) for p in ring] for ring in rings]
    n = len(rings[0])
    segs = n if closed_ring else n - 1
    for i in range(len(rings) - 1):
        for j in range(segs):
            k = (j + 1) % n
            mi = face_mat(i, j) if face_mat else 0
            if mi is None:
                continue
            f = bm.faces.new((vs[i][j], vs[i][k], vs[i + 1][k], vs[i + 1][j]))
            f.material_index = mi
    if cap:
        for ring, rev in ((vs[0], False), (vs[-1], True)):
            f = bm.faces.new(list(reversed(ring)) if rev else ring)
            f.material_index = face_mat(-1, -1) if face_mat else 0
    return bm


def fix_normals(bm, outward_from=None):
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)


def car_rot(rx=0.0, ry=0.0, rz=0.0):
    """Rotation in the car frame (degrees about car x, y, z; z first, then x, then y)."""
    return (Matrix.Rotation(math.radians(ry), 4, "Z") @ Matrix.Rotation(math.radians(rx), 4, "X")
            @ Matrix.Rotation(math.radians(-rz), 4, "Y"))


def rounded_box(name, center, size, mats=("Trim",), bevel=0.3, segments=2, rot=(0, 0, 0), subdiv=0,
                mat_index=0, taper=None):
    """A box with rounded edges, built around the world origin then moved to center (car frame).
    taper scales the top face (x, z) to make wedges."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    for v in bm.verts:
        x, y, z = v.co.x * size[0], v.co.z * size[1], -v.co.y * size[2]
        if taper is not None and v.co.z > 0:
            x *= taper[0]
            z = z * taper[1] + (taper[2] if len(taper) > 2 else 0.0)
        v.co = V(x, y, z)
    for f in bm.faces:
        f.material_index = mat_index
    o = obj_from_bm(name, bm, mats)
    if bevel > 0:
        m = o.modifiers.new("bev", "BEVEL")
        m.width = bevel * min(size) * 0.5
        m.segments = segments
        m.limit_method = "NONE"
        apply_mods(o)
    if subdiv:
        subdivide(o, subdiv)
    o.data.transform(Matrix.Translation(V(*center)) @ car_rot(*rot))
    set_smooth(o, True, 35)
    return o


def set_origin(o, pivot, parent=None, parent_pivot=(0, 0, 0)):
    """Moves the object's origin to pivot (car frame, world) keeping the mesh in place."""
    o.data.transform(Matrix.Translation(-V(*pivot)))
    o.parent = parent
    o.location = V(*pivot) - V(*parent_pivot)


def bake_transform(o):
    """Writes the object's transform into its mesh (origin at the parent's origin)."""
    o.data.transform(o.matrix_basis)
    o.matrix_basis = Matrix.Identity(4)


def lathe(profile, segments, axis_center, mats_for=None, x_sign=1.0):
    """Revolves (radius, x) points about the car-x axis through axis_center; closed profile."""
    bm = bmesh.new()
    cx, cy, cz = axis_center
    rings = []
    for s in range(segments):
        a = 2 * math.pi * s / segments
        ca, sa = math.cos(a), math.sin(a)
        rings.append([bm.verts.new(V(cx + x * x_sign, cy + r * ca, cz + r * sa)) for r, x, _ in profile])
    n = len(profile)
    for s in range(segments):
        t = (s + 1) % segments
        for j in range(n - 1):
            mi = profile[j][2]
            if mi is None:
                continue
            f = bm.faces.new((rings[s][j], rings[s][j + 1], rings[t][j + 1], rings[t][j]))
            f.material_index = mi
    bm.normal_update()
    return bm


def ray_surface(o, origin, direction, dist=5.0):
    """Hit point and normal on o (car frame in and out)."""
    inv = o.matrix_world.inverted()
    org = inv @ V(*origin)
    d = (inv.to_3x3() @ V(*direction)).normalized()
    ok, loc, nor, _ = o.ray_cast(org, d, distance=dist)
    if not ok:
        return None, None
    w = o.matrix_world @ loc
    n = (o.matrix_world.to_3x3() @ nor).normalized()
    return (w.x, w.z, -w.y), (n.x, n.z, -n.y)


def ribbon(points, normals, width, offset, up_hint=None, thickness=0.0):
    """A strip along surface points, lifted by offset along the normals, width across."""
    bm = bmesh.new()
    left, right = [], []
    for i, (p, n) in enumerate(zip(points, normals)):
        p, n = Vector(p), Vector(n)
        a = Vector(points[max(i - 1, 0)])
        b = Vector(points[min(i + 1, len(points) - 1)])
        t = (b - a).normalized()
        s = t.cross(n).normalized()
        c = p + n * offset
        left.append(c + s * width * 0.5)
        right.append(c - s * width * 0.5)
    lv = [bm.verts.new(V(*q)) for q in left]
    rv = [bm.verts.new(V(*q)) for q in right]
    for i in range(len(points) - 1):
        bm.faces.new((lv[i], rv[i], rv[i + 1], lv[i + 1]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def extract(src, keep, name, mats, parent=None):
    """New object from the faces of src whose material index is in keep (mapped to 0..)."""
    bm = bmesh.new()
    bm.from_mesh(src.data)
    remap = {m: i for i, m in enumerate(keep)}
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if f.material_index not in remap], context="FACES")
    for f in bm.faces:
        f.material_index = remap[f.material_index]
    return obj_from_bm(name, bm, mats, parent)


# --- bodywork ---------------------------------------------------------------------------------
BODY_Z = [2.30, 2.27, 2.21, 2.10, 1.95, 1.78, 1.60, 1.42, 1.22, DOOR_FRONT, 0.55, 0.2, -0.15, DOOR_REAR,
          -0.80, CABIN_REAR, REAR_AXLE, -1.47, -1.62, DECK, -1.95, -2.06, -2.14, -2.19, -2.22]
T_BODY, T_DOOR_L, T_DOOR_R, T_CABIN = 0, 1, 2, 3


def body_half_profile(z):
    w, yt, yb = table(HALF_W, z), table(TOP_Y, z), table(BOT_Y, z)
    wb, cr = w - 0.145, table(CROWN, z)
    # The shoulder: two points close together make a crisp line along the flank.
    return [(0.0, yb), (w - 0.17, yb), (w - 0.03, yb + 0.09), (w, lerp(yb, yt, 0.45)),
            (w - 0.002, yt - 0.175), (w - 0.022, yt - 0.150), (w - 0.06, yt - 0.04), (wb, yt),
            (wb * 0.5, yt + cr * 0.75), (0.0, yt + cr)]


def full_ring(half, z, shrink=1.0, ymid=None):
    pts = [(x, y) for x, y in half] + [(-x, y) for x, y in reversed(half[1:-1])]
    if shrink != 1.0:
        pts = [(x * shrink, ymid + (y - ymid) * shrink) for x, y in pts]
    return [(x, y, z) for x, y in pts]


def build_body(root):
    rings = []
    for i, z in enumerate(BODY_Z):
        half = body_half_profile(z)
        ymid = 0.5 * (half[0][1] + half[-1][1])
        shrink = 0.82 if i in (0, len(BODY_Z) - 1) else (0.96 if i in (1, len(BODY_Z) - 2) else 1.0)
        rings.append(full_ring(half, z, shrink, ymid))

    # Strip j joins ring points j and j + 1; the half profile has H points, the belt at H - 3.
    H = len(body_half_profile(0.0))
    top = set(range(H - 3, H + 1))
    door_l, door_r = set(range(2, H - 3)), set(range(H + 1, 2 * H - 4))

    def tag(i, j):
        if i < 0:
            return T_BODY
        z0, z1 = BODY_Z[i], BODY_Z[i + 1]
        if j in top and z0 <= COWL + 1e-6 and z1 >= DECK - 1e-6:
            return T_CABIN
        if z0 <= DOOR_FRONT + 1e-6 and z1 >= DOOR_REAR - 1e-6:
            if j in door_l:
                return T_DOOR_L
            if j in door_r:
                return T_DOOR_R
        return T_BODY

    bm = loft(rings, True, cap=True, face_mat=tag)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if f.material_index == T_CABIN], context="FACES")
    shell = obj_from_bm("BodyShell", bm, ["Paint", "Paint", "Paint"])
    subdivide(shell, 2)
    body = extract(shell, [T_BODY], "Body", ["Paint", "BodyInner"], root)
    doors = {}
    for t, name, side in ((T_DOOR_L, "Door_FL", 1.0), (T_DOOR_R, "Door_FR", -1.0)):
        d = extract(shell, [t], name, ["Paint", "DoorCard"])
        inset_edge(d, SHUT_GAP)
        doors[side] = d
    bpy.data.objects.remove(shell)
    return body, doors


SHUT_GAP = 0.008   # under about 5 mm the line falls below a pixel in the close views and breaks up


def inset_edge(o, gap):
    """A shut line of even width: the panel's outline pulled back along the surface by gap."""
    bm = bmesh.new()
    bm.from_mesh(o.data)

    # The top edge along the belt meets the door's own glass, not the body: it stays where it is.
    belt = 0.78
    sides = set(e for e in bm.edges if e.is_boundary and min(v.co.z for v in e.verts) < belt)
    moves = []
    for v in bm.verts:
        if not v.is_boundary or v.co.z >= belt:
            continue
        n = v.normal
        inward = Vector()
        for e in v.link_edges:
            if e in sides:
                # The edge's in-surface perpendicular, turned towards its face.
                t = (e.other_vert(v).co - v.co).normalized()
                perp = n.cross(t).normalized()
                f = e.link_faces[0]
                if perp.dot(f.calc_center_median() - v.co) < 0:
                    perp = -perp
                inward += perp
        if inward.length < 1e-9:
            continue
        inward.normalize()
        # At a corner the two sides' perpendiculars add up; each side must still move by gap.
        cos_half = max(0.5, min(abs(inward.dot(n.cross((e.other_vert(v).co - v.co).normalized()).normalized()))
                                for e in v.link_edges if e in sides))
        moves.append((v, inward * (gap / cos_half)))
    for v, m in moves:
        v.co += m
    bm.to_mesh(o.data)
    bm.free()


def smooth_normals_from(o, ref, mat_name="Paint", reach=0.003):
    """Custom split normals for the faces of o (material mat_name) lying on the surface ref, taken
    from ref's smooth normals. Decimating and cutting the arches leaves long thin triangles over the
    curved fender; their own normals show as faceted patches in the highlights."""
    rbm = bmesh.new()
    rbm.from_mesh(ref.data)
    rbm.transform(ref.matrix_world)
    rbm.normal_update()
    rbm.faces.ensure_lookup_table()
    tree = BVHTree.FromBMesh(rbm)
    me = o.data
    me.use_auto_smooth = True
    me.calc_normals_split()
    to_world = o.matrix_world
    rot = to_world.to_3x3()
    slot = [i for i, m in enumerate(me.materials) if m is not None and m.name == mat_name]
    out = [(0.0, 0.0, 0.0)] * len(me.loops)
    done = 0
    for poly in me.polygons:
        if poly.material_index not in slot:
            continue
        fn = (rot @ poly.normal).normalized()
        for li in poly.loop_indices:
            p = to_world @ me.vertices[me.loops[li].vertex_index].co
            loc, _, idx, dist = tree.find_nearest(p)
            if loc is None or dist > reach:
                continue
            f = rbm.faces[idx]
            w = poly_3d_calc([v.co for v in f.verts], loc)
            sn = sum((v.normal * wi for v, wi in zip(f.verts, w)), Vector()).normalized()
            # The arch's cut faces meet the skin at a right angle; they keep their own normals.
            if sn.dot(fn) < 0.5:
                continue
            out[li] = tuple((rot.inverted() @ sn).normalized())
            done += 1
    me.normals_split_custom_set(out)
    rbm.free()
    print("AURELIA smooth normals on", o.name, done, "of", len(me.loops), "corners")


GH_Z = [COWL, 0.74, 0.52, 0.34, 0.22, SUNROOF_FRONT, -0.13, SUNROOF_REAR, DOOR_REAR, -0.66, -0.84, -1.02,
        -1.22, -1.42, -1.62, DECK]
ROOF_LINE = [(0.74, 0.985), (0.52, 1.105), (0.34, 1.205), (0.22, 1.27), (SUNROOF_FRONT, 1.31), (-0.13, 1.35),
             (SUNROOF_REAR, 1.345), (DOOR_REAR, 1.335), (-0.66, 1.31), (-0.84, 1.262), (-1.02, 1.20),
             (-1.22, 1.125), (-1.42, 1.05), (-1.62, 0.99)]
ROOF_W = [(COWL, 0.70), (0.52, 0.655), (SUNROOF_FRONT, 0.615), (SUNROOF_REAR, 0.60), (-0.82, 0.585),
          (-1.2, 0.55), (-1.62, 0.52), (DECK, 0.48)]
G_ROOF, G_GLASS, G_DOOR_L, G_DOOR_R, G_SUNROOF = 0, 1, 2, 3, 4


def gh_half_profile(z, end):
    wb = belt_w(z)
    if end:
        xs = [wb + 0.005, wb * 0.93, wb * 0.86, wb * 0.79, SUNROOF_HALF * 0.95, 0.0]
        return [(x, top_y(x, z) - 0.022) for x in xs]
    yb = top_y(wb, z) - 0.025
    yr = table(ROOF_LINE, z)
    wr = table(ROOF_W, z)
    ys = yr - 0.06
    return [(wb + 0.005, yb), (lerp(wb, wr + 0.035, 0.38), lerp(yb, ys, 0.5)), (wr + 0.035, ys),
            (wr, yr - 0.022), (SUNROOF_HALF, yr - 0.004), (0.0, yr)]


def build_greenhouse(root):
    rings = []
    for i, z in enumerate(GH_Z):
        half = gh_half_profile(z, i in (0, len(GH_Z) - 1))
        pts = half + [(-x, y) for x, y in reversed(half[:-1])]
        rings.append([(x, y, z) for x, y in pts])

    def tag(i, j):
        z0, z1 = GH_Z[i], GH_Z[i + 1]
        if j in (0, 1, 8, 9):
            if z1 >= DOOR_REAR - 1e-6:
                return G_DOOR_L if j < 5 else G_DOOR_R
            return G_GLASS if z1 >= -1.0 - 1e-6 else G_ROOF
        if j in (2, 7):
            return G_ROOF
        if z1 >= 0.22 - 1e-6:
            return G_GLASS
        if j in (4, 5) and z0 <= SUNROOF_FRONT + 1e-6 and z1 >= SUNROOF_REAR - 1e-6:
            return G_SUNROOF
        if z0 <= -0.66 + 1e-6 and z1 >= -1.62 - 1e-6:
            return G_GLASS
        return G_ROOF

    bm = loft(rings, False, face_mat=tag)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    # Outward: the roof's middle face must look up.
    top = max(bm.faces, key=lambda f: f.calc_center_median().z)
    if top.normal.z < 0:
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
    gh = obj_from_bm("Greenhouse", bm, ["RoofPaint"] * 5)
    subdivide(gh, 2)
    skin = extract(gh, [G_ROOF], "RoofSkin", ["RoofPaint", "Headliner"], root)
    solidify(skin, 0.018)
    glass = extract(gh, [G_GLASS], "Glass", ["Glass"], root)
    glass_l = extract(gh, [G_DOOR_L], "DoorGlassL", ["Glass"])
    glass_r = extract(gh, [G_DOOR_R], "DoorGlassR", ["Glass"])
    roof = extract(gh, [G_SUNROOF], "Roof", ["RoofPaint", "Headliner"], root)
    solidify(roof, 0.018)
    bpy.data.objects.remove(gh)
    for o in (skin, glass, glass_l, glass_r, roof):
        set_smooth(o)
    return skin, glass, {1.0: glass_l, -1.0: glass_r}, roof


def arch_cutters():
    cut = []
    for z in (FRONT_AXLE, REAR_AXLE):
        bm = bmesh.new()
        bmesh.ops.create_cone(bm, cap_ends=True, segments=56, radius1=ARCH_R, radius2=ARCH_R, depth=2.6)
        bm.transform(Matrix.Rotation(math.radians(90), 4, "Y"))
        bm.transform(Matrix.Translation(V(0, WHEEL_Y + 0.005, z)))
        cut.append(obj_from_bm("Cutter", bm, ["Paint"], smooth=False))
    return cut


def arch_liners(root):
    parts = []
    for z in (FRONT_AXLE, REAR_AXLE):
        for s in (1.0, -1.0):
            prof = [(ARCH_R + 0.012, 0.50, 0), (ARCH_R + 0.012, 0.85, None)]
            bm = lathe(prof, 48, (0, WHEEL_Y + 0.005, z), x_sign=s)
            bmesh.ops.delete(bm, geom=[v for v in bm.verts if v.co.z < 0.20], context="VERTS")
            parts.append(obj_from_bm("Liner", bm, ["ArchLiner"]))
    o = join(parts[0], parts[1:])
    o.name = "ArchLiners"
    m = o.modifiers.new("solid", "SOLIDIFY")
    m.thickness = 0.01
    apply_mods(o)
    o.parent = root
    return o


# --- details on the skin ------------------------------------------------------------------------
def surface_grid(target, us, vs, point_of, direction, offset, mats_index=0):
    """A patch following target's surface: point_of(u, v) gives a ray start (car frame), cast along
    direction; the hit lifted by offset. Missing hits are dropped with their faces."""
    bm = bmesh.new()
    grid = []
    for u in us:
        row = []
        for v in vs:
            p, n = ray_surface(target, point_of(u, v), direction)
            # Only the car's nose or tail face: a ray past its edge finds the flank or an arch.
            if p and direction[2] and (p[2] < 1.95 if direction[2] < 0 else p[2] > -1.9):
                p = None
            row.append(bm.verts.new(V(*(Vector(p) + Vector(n) * offset))) if p else None)
        grid.append(row)
    for a in range(len(us) - 1):
        for b in range(len(vs) - 1):
            q = (grid[a][b], grid[a + 1][b], grid[a + 1][b + 1], grid[a][b + 1])
            if all(q):
                f = bm.faces.new(q)
                f.material_index = mats_index
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def facing(bm, direction):
    """Turns a patch so that its faces look along direction (car frame)."""
    d = V(*direction)
    bm.normal_update()
    if sum(f.normal.dot(d) for f in bm.faces) < 0:
        bmesh.ops.reverse_faces(bm, faces=bm.faces)
    return bm


def lamp_patch(name, target, mats, us, vs, point_of, direction, offset, thickness, look):
    bm = facing(surface_grid(target, us, vs, point_of, direction, offset), look)
    o = obj_from_bm(name, bm, mats)
    if thickness:
        m = o.modifiers.new("solid", "SOLIDIFY")
        m.thickness = thickness
        m.offset = -1
        apply_mods(o)
    set_smooth(o)
    return o


def lin(a, b, n):
    return [a + (b - a) * i / (n - 1) for i in range(n)]


def build_lamps(body, root):
    bpy.context.view_layer.update()
    out = {}
    # Headlights: swept lenses at the front corners, the glow a daytime strip along each top edge.
    parts, glows = [], []
    for s in (1.0, -1.0):
        def hp(u, v, s=s):
            return (s * u, 0.485 + v * (0.055 + (u - 0.38) * 0.06) + (u - 0.38) * 0.07, 3.0)
        parts.append(lamp_patch("HL", body, ["HeadlightLens", "Lamp"], lin(0.38, 0.76, 11), lin(0, 1, 4), hp,
                                (0, 0, -1), 0.004, 0.0, (0, 0, 1)))
        def gp(u, v, s=s):
            return (s * u, 0.528 + v * 0.012 + (u - 0.38) * 0.10, 3.0)
        glows.append(lamp_patch("HG", body, ["HeadlightGlow"], lin(0.40, 0.74, 11), lin(0, 1, 2), gp, (0, 0, -1),
                                0.008, 0.0, (0, 0, 1)))
    out["Headlights"] = join(parts[0], parts[1:])
    out["Headlights_Glow"] = join(glows[0], glows[1:])
    # Taillights: one light bar across the tail.
    def tp(u, v):
        return (u, 0.755 + v * 0.09, -3.0)
    out["Taillights"] = lamp_patch("TL", body, ["TaillightLens"], lin(-0.80, 0.80, 25), lin(0, 1, 3), tp,
                                   (0, 0, 1), 0.004, 0.0, (0, 0, -1))
    def tb(u, v):
        return (u, 0.742 + v * 0.116, -3.0)
    trims_rear = [lamp_patch("TailBand", body, ["Grille"], lin(-0.82, 0.82, 25), lin(0, 1, 3), tb, (0, 0, 1), 0.002,
                             0.0, (0, 0, -1))]

    def tg(u, v):
        return (u, 0.79 + v * 0.03, -3.0)
    out["Taillights_Glow"] = lamp_patch("TG", body, ["TaillightGlow"], lin(-0.78, 0.78, 25), lin(0, 1, 2), tg,
                                        (0, 0, 1), 0.009, 0.0, (0, 0, -1))
    # Grille, lower intakes and the diffuser: dark inlays on the skin.
    def gr(u, v):
        return (u, 0.325 + v * 0.14 - 0.04 * (u / 0.6) ** 2, 3.0)
    grille = lamp_patch("Grille", body, ["Grille"], lin(-0.56, 0.56, 17), lin(0, 1, 5), gr, (0, 0, -1), 0.003,
                        0.0, (0, 0, 1))
    def df(u, v):
        return (u, 0.34 + v * 0.14, -3.0)
    diff = lamp_patch("Diffuser", body, ["Grille"], lin(-0.70, 0.70, 17), lin(0, 1, 4), df, (0, 0, 1), 0.003,
                      0.0, (0, 0, -1))
    trims = [grille, diff] + trims_rear
    # A chrome brow over the grille.
    def cb(u, v):
        return (u, 0.475 + v * 0.012 - 0.05 * (u / 0.6) ** 2, 3.0)
    trims.append(lamp_patch("Brow", body, ["Chrome"], lin(-0.56, 0.56, 15), lin(0, 1, 2), cb, (0, 0, -1), 0.005,
                            0.0, (0, 0, 1)))
    for name, o in out.items():
        o.name = name
        o.parent = root
    return out, trims


def belt_strip(target, side, z0, z1, y_of):
    """A thin chrome strip along the belt line on one side."""
    pts, nrm = [], []
    for z in lin(z0, z1, 22):
        p, n = ray_surface(target, (side * 1.6, y_of(z), z), (-side, 0, 0))
        if p:
            pts.append(p)
            nrm.append(n)
    bm = facing(ribbon(pts, nrm, 0.016, 0.003), (side, 0.3, 0))
    o = obj_from_bm("Strip", bm, ["Chrome"])
    return o


def build_mirror(side):
    # Housing (painted) on a short arm, the glass facing back.
    z, y, x = DOOR_FRONT - 0.16, top_y(belt_w(0.8), 0.8) + 0.065, side * (belt_w(0.8) + 0.17)
    housing = rounded_box("MirrorHousing", (x, y, z), (0.19, 0.105, 0.085), ["Paint"], bevel=0.9, segments=3,
                          rot=(0, side * -8, 0), taper=(0.92, 0.55, 0.02))
    arm = rounded_box("MirrorArm", (side * (belt_w(0.8) + 0.05), y - 0.04, z + 0.01), (0.10, 0.03, 0.05),
                      ["TrimBlack"], bevel=0.6)
    glass = rounded_box("MirrorFace", (x, y, z - 0.03), (0.17, 0.085, 0.01), ["MirrorGlass"], bevel=0.4,
                        rot=(0, side * -8, 0))
    return [housing, arm, glass]


def build_handle(body_side_target, side):
    z, y = DOOR_REAR + 0.30, 0.79
    p, n = ray_surface(body_side_target, (side * 1.6, y, z), (-side, 0, 0))
    if not p:
        return []
    h = rounded_box("Handle", (p[0] + n[0] * 0.006, p[1], p[2]), (0.012, 0.022, 0.17), ["Chrome"], bevel=0.8)
    return [h]


# --- cabin ------------------------------------------------------------------------------------
SEAT_X, SEAT_Z, SEAT_Y = 0.37, -0.36, 0.33
WHEEL_C = (SEAT_X, 0.80, 0.24)      # steering wheel rim centre
DASH_FACE_Z = 0.47


def build_interior(root):
    parts = []
    # Floor pan with carpet, sills, the tunnel and console.
    floor = rounded_box("Floor", (0, 0.21, -0.05), (1.62, 0.04, 2.0), ["Carpet"], bevel=0.2)
    parts.append(floor)
    parts.append(rounded_box("Console", (0, 0.33, 0.02), (0.24, 0.26, 1.02), ["Trim"], bevel=0.5, segments=3,
                             taper=(0.9, 0.96, -0.02)))
    parts.append(rounded_box("ConsoleTop", (0, 0.47, -0.26), (0.20, 0.03, 0.42), ["DashTrim"], bevel=0.6))
    parts.append(rounded_box("Shifter", (0, 0.52, 0.12), (0.05, 0.07, 0.07), ["DashTrim"], bevel=0.9, segments=3))
    for s in (1.0, -1.0):
        # Side trims behind the doors and the sills inside the door openings.
        parts.append(rounded_box("Quarter", (s * 0.75, 0.62, -0.78), (0.10, 0.62, 0.5), ["Trim"], bevel=0.5))
        parts.append(rounded_box("Sill", (s * 0.80, 0.26, 0.2), (0.16, 0.10, 1.5), ["Trim"], bevel=0.4))
        parts.append(rounded_box("Footwell", (s * 0.55, 0.40, 0.86), (0.55, 0.40, 0.10), ["Carpet"], bevel=0.3,
                                 rot=(-35, 0, 0)))
    # Rear bench of the 2+2 and the shelf under the rear window.
    parts.append(rounded_box("RearBench", (0, 0.36, -0.92), (1.30, 0.18, 0.36), ["Trim"], bevel=0.6, segments=3))
    parts.append(rounded_box("RearBack", (0, 0.64, -1.10), (1.30, 0.50, 0.12), ["Trim"], bevel=0.6, segments=3,
                             rot=(-18, 0, 0)))
    parts.append(rounded_box("Shelf", (0, 0.915, -1.44), (1.40, 0.025, 0.78), ["Trim"], bevel=0.3))
    parts.append(rounded_box("BrakePedal", (SEAT_X - 0.10, 0.33, 0.80), (0.07, 0.08, 0.015), ["DashTrim"],
                             bevel=0.5, rot=(-20, 0, 0)))
    o = join(parts[0], parts[1:])
    # Slot 0 is the trim.
    names = [m.name for m in o.data.materials]
    if names[0] != "Trim":
        reorder_slots(o, ["Trim", "Carpet", "DashTrim"])
    o.name = "Interior"
    o.parent = root
    return o


def reorder_slots(o, order):
    names = [m.name for m in o.data.materials]
    order = order + [n for n in names if n not in order]
    idx = {n: i for i, n in enumerate(order)}
    remap = [idx[n] for n in names]
    indices = [remap[p.material_index] for p in o.data.polygons]
    # Clearing the slots resets the faces' indices: they are set after.
    o.data.materials.clear()
    for n in order:
        o.data.materials.append(MATS[n])
    for p, i in zip(o.data.polygons, indices):
        p.material_index = i


def seat_pieces(sx):
    """One bucket seat at x = sx: cushion, bolsters, backrest, headrest (their centres and sizes)."""
    c = [("Cushion", (sx, SEAT_Y, SEAT_Z + 0.05), (0.34, 0.10, 0.50), (-8, 0, 0)),
         ("BolsterL", (sx + 0.21, SEAT_Y + 0.04, SEAT_Z + 0.05), (0.10, 0.16, 0.50), (-8, 0, 0)),
         ("BolsterR", (sx - 0.21, SEAT_Y + 0.04, SEAT_Z + 0.05), (0.10, 0.16, 0.50), (-8, 0, 0)),
         ("Back", (sx, SEAT_Y + 0.36, SEAT_Z - 0.27), (0.36, 0.62, 0.11), (-16, 0, 0)),
         ("BackBolsterL", (sx + 0.215, SEAT_Y + 0.33, SEAT_Z - 0.25), (0.10, 0.56, 0.17), (-16, 0, 0)),
         ("BackBolsterR", (sx - 0.215, SEAT_Y + 0.33, SEAT_Z - 0.25), (0.10, 0.56, 0.17), (-16, 0, 0)),
         ("Head", (sx, SEAT_Y + 0.76, SEAT_Z - 0.39), (0.26, 0.18, 0.10), (-16, 0, 0))]
    return c


def build_seats(root):
    parts = []
    for s in (1.0, -1.0):
        for name, c, size, rot in seat_pieces(s * SEAT_X):
            parts.append(rounded_box(name, c, size, ["Upholstery"], bevel=0.95, segments=3, rot=rot))
        parts.append(rounded_box("Frame", (s * SEAT_X, SEAT_Y - 0.08, SEAT_Z + 0.02), (0.46, 0.05, 0.50),
                                 ["SeatBack"], bevel=0.4))
    o = join(parts[0], parts[1:])
    reorder_slots(o, ["Upholstery"])
    o.name = "Seats"
    o.parent = root
    return o


def dashed_line(points, up, width=0.007, height=0.004, dash=0.018, gap=0.010):
    """Short raised strips along a polyline (stitching)."""
    bm = bmesh.new()
    pts = [Vector(p) for p in points]
    length = sum((b - a).length for a, b in zip(pts, pts[1:]))
    t, pos = 0.0, []
    while t + dash <= length:
        pos.append((t, t + dash))
        t += dash + gap

    def at(d):
        for a, b in zip(pts, pts[1:]):
            seg = (b - a).length
            if d <= seg:
                return a + (b - a) * (d / seg), (b - a).normalized()
            d -= seg
        return pts[-1], (pts[-1] - pts[-2]).normalized()
    upv = Vector(up).normalized()
    for d0, d1 in pos:
        p0, t0 = at(d0)
        p1, _ = at(d1)
        side = t0.cross(upv).normalized() * width * 0.5
        h = upv * height
        corners = [p0 - side, p0 + side, p1 + side, p1 - side]
        vb = [bm.verts.new(V(*c)) for c in corners]
        vt = [bm.verts.new(V(*(c + h))) for c in corners]
        bm.faces.new(vt)
        for k in range(4):
            bm.faces.new((vb[k], vb[(k + 1) % 4], vt[(k + 1) % 4], vt[k]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def build_stitches(seats, root):
    bpy.context.view_layer.update()
    parts = []
    for s in (1.0, -1.0):
        sx = s * SEAT_X
        for dx in (0.15, -0.15, 0.06, -0.06):
            # Along the cushion, then up the backrest: found by casting down and forward on the seat.
            cush = []
            for z in lin(SEAT_Z + 0.27, SEAT_Z - 0.15, 10):
                p, n = ray_surface(seats, (sx + dx, 1.2, z), (0, -1, 0))
                if p:
                    cush.append((Vector(p) + Vector(n) * 0.0015, n))
            back = []
            for y in lin(SEAT_Y + 0.12, SEAT_Y + 0.62, 10):
                p, n = ray_surface(seats, (sx + dx, y, 0.6), (0, 0, -1))
                if p:
                    back.append((Vector(p) + Vector(n) * 0.0015, n))
            for line in (cush, back):
                if len(line) > 2:
                    up = sum((Vector(n) for _, n in line), Vector()).normalized()
                    parts.append(obj_from_bm("St", dashed_line([p for p, _ in line], up), ["Stitch"]))
    o = join(parts[0], parts[1:])
    o.name = "Stitches"
    o.parent = root
    return o


def strap(points, width=0.046, thick=0.004, normal_hint=(0, 0, 1)):
    bm = bmesh.new()
    pts = [Vector(p) for p in points]
    nh = Vector(normal_hint)
    rows = []
    for i, p in enumerate(pts):
        t = (pts[min(i + 1, len(pts) - 1)] - pts[max(i - 1, 0)]).normalized()
        s = t.cross(nh).normalized()
        n = s.cross(t).normalized()
        rows.append([bm.verts.new(V(*(p + s * sgn * width * 0.5 + n * th)))
                     for sgn, th in ((-1, 0), (1, 0), (1, thick), (-1, thick))])
    for a, b in zip(rows, rows[1:]):
        for k in range(4):
            bm.faces.new((a[k], a[(k + 1) % 4], b[(k + 1) % 4], b[k]))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    return bm


def build_belts(root):
    parts = []
    for s in (1.0, -1.0):
        top = (s * 0.72, 1.06, -0.64)
        pts = [top, (s * 0.66, 0.98, -0.58), (s * 0.60, 0.72, -0.52), (s * 0.60, 0.42, -0.50), (s * 0.64, 0.26, -0.56)]
        parts.append(obj_from_bm("Belt", strap(pts, normal_hint=(s, 0, 0)), ["Belt"]))
        # The buckle on its stalk beside the console.
        bk = (s * 0.15, 0.48, SEAT_Z - 0.10)
        parts.append(obj_from_bm("Stalk", strap([(s * 0.15, 0.30, SEAT_Z - 0.14), bk], 0.03, 0.01, (s, 0, 0)),
                                 ["Belt"]))
        parts.append(rounded_box("Buckle", (bk[0], bk[1] + 0.03, bk[2] + 0.01), (0.03, 0.06, 0.025), ["Buckle"],
                                 bevel=0.6))
        parts.append(rounded_box("Anchor", top, (0.02, 0.05, 0.06), ["Buckle"], bevel=0.6))
    o = join(parts[0], parts[1:])
    reorder_slots(o, ["Belt"])
    o.name = "Belts"
    o.parent = root
    return o


def dash_section(x):
    """The dashboard's side section (z, y) at x: top from the windscreen's foot, a hood over the
    driver's dials, the face, the knee roll and back to the bulkhead."""
    hood = 0.035 * max(0.0, 1 - abs(x - SEAT_X) / 0.22)
    return [(0.93, 0.86), (0.74, 0.90), (0.56, 0.915 + hood), (DASH_FACE_Z + 0.005, 0.88 + hood * 0.6),
            (DASH_FACE_Z, 0.72), (DASH_FACE_Z + 0.04, 0.58), (0.62, 0.50), (0.86, 0.48)]


def build_dashboard(root):
    xs = lin(-0.80, 0.80, 17)
    rings = []
    for x in xs:
        rings.append([(x, y, z) for z, y in dash_section(x)])
    # Rings run along x; the faces close into a tube with caps.
    bm = loft(rings, True, cap=True, face_mat=lambda i, j: 1)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    dash = obj_from_bm("DashMain", bm, ["DashPanel", "DashTrim"])
    subdivide(dash, 1)
    set_smooth(dash, True, 50)
    parts = [dash]
    # The decorative strip across the face, interrupted by the centre stack.
    for x0, x1 in ((-0.78, -0.12), (0.12, 0.78)):
        parts.append(rounded_box("Strip", ((x0 + x1) / 2, 0.69, DASH_FACE_Z - 0.006), (x1 - x0, 0.045, 0.014),
                                 ["DashPanel"], bevel=0.6))
    # Centre stack, gauge hood rim, vents.
    parts.append(rounded_box("Stack", (0, 0.60, DASH_FACE_Z + 0.02), (0.24, 0.30, 0.06), ["DashTrim"], bevel=0.5))
    for vx in (-0.62, -0.10, 0.10, 0.62):
        parts.append(rounded_box("Vent", (vx, 0.80, DASH_FACE_Z - 0.004), (0.10, 0.05, 0.012), ["TrimBlack"],
                                 bevel=0.5))
    parts.append(rounded_box("Column", (SEAT_X, 0.76, 0.36), (0.07, 0.07, 0.22), ["DashTrim"], bevel=0.6,
                             rot=(22, 0, 0)))
    o = join(parts[0], parts[1:])
    reorder_slots(o, ["DashPanel", "DashTrim"])
    o.name = "Dashboard"
    o.parent = root
    return o


def disc(name, center, radius, mats, segments=40, normal_z=-1.0, depth=0.004, inner=0.0):
    bm = bmesh.new()
    if inner > 0:
        prof = [(inner, 0.0, 0), (radius, 0.0, 0), (radius, depth, 0), (inner, depth, 0), (inner, 0.0, None)]
    else:
        prof = [(0.0001, 0.0, 0), (radius, 0.0, 0), (radius, depth, 0), (0.0001, depth, None)]
    bm = lathe(prof, segments, (0, 0, 0))
    # The lathe turns about car x; stand it to face along car z.
    bm.transform(Matrix.Rotation(math.radians(90 if normal_z < 0 else -90), 4, "Z"))
    bmesh.ops.remove_doubles(bm, verts=bm.verts, dist=1e-5)
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    o = obj_from_bm(name, bm, mats, smooth=False)
    o.data.transform(Matrix.Translation(V(*center)))
    return o


def build_speedometer(dash):
    # On the dash face, seen through the upper half of the steering wheel from the driver's seat.
    c = (SEAT_X, 0.83, DASH_FACE_Z - 0.006)
    parts = [disc("Face", c, 0.066, ["Dial"], normal_z=-1)]
    parts.append(disc("Ring", (c[0], c[1], c[2] - 0.002), 0.074, ["Chrome"], inner=0.066, depth=0.008))
    for k in range(11):
        a = math.radians(-225 + k * 27)
        r = 0.055
        parts.append(rounded_box("Tick", (c[0] - math.cos(a) * r, c[1] + math.sin(a) * r, c[2] - 0.0055),
                                 (0.004, 0.012, 0.002), ["DialMarks"], bevel=0, rot=(0, 0, -math.degrees(a) + 90)))
    parts.append(rounded_box("Needle", (c[0] + 0.02, c[1] - 0.016, c[2] - 0.007), (0.004, 0.05, 0.002), ["Needle"],
                             bevel=0, rot=(0, 0, 50)))
    # A second, smaller dial (the rev counter) beside it, part of the same instrument.
    c2 = (SEAT_X + 0.125, 0.815, DASH_FACE_Z - 0.006)
    parts.append(disc("Face2", c2, 0.042, ["Dial"]))
    parts.append(disc("Ring2", (c2[0], c2[1], c2[2] - 0.002), 0.048, ["Chrome"], inner=0.042, depth=0.007))
    o = join(parts[0], parts[1:])
    reorder_slots(o, ["Dial", "DialMarks", "Needle", "Chrome"])
    o.name = "Speedometer"
    set_origin(o, c, dash)
    return o


def build_steering(root):
    cx, cy, cz = WHEEL_C
    tilt = 22
    parts = []
    # The rim: a torus made by a lathe about the wheel's axis (built about x, turned to z).
    prof = [(0.185 + 0.018 * math.cos(a), 0.018 * math.sin(a), 0) for a in lin(0, 2 * math.pi, 13)]
    bm = lathe(prof, 40, (0, 0, 0))
    bm.transform(Matrix.Rotation(math.radians(90), 4, "Z"))
    rim = obj_from_bm("Rim", bm, ["DashTrim"])
    parts.append(rim)
    for ang in (0, 180, 270):
        a = math.radians(ang)
        parts.append(rounded_box("Spoke", (math.cos(a) * 0.095, math.sin(a) * 0.095, 0.0), (0.17, 0.035, 0.02),
                                 ["DashTrim"], bevel=0.6, rot=(0, 0, ang)))
    parts.append(disc("Hub", (0, 0, -0.012), 0.06, ["DashTrim"], depth=0.03))
    parts.append(disc("Badge", (0, 0, -0.028), 0.02, ["Chrome"], depth=0.004))
    o = join(parts[0], parts[1:])
    o.data.transform(car_rot(tilt, 0, 0))
    o.name = "SteeringWheel"
    o.parent = root
    o.location = V(cx, cy, cz)
    set_smooth(o, True, 40)
    return o


def build_controls(dash, root):
    out = {}
    # Radio: the centre stack's unit with its display.
    rc = (0.0, 0.66, DASH_FACE_Z - 0.012)
    radio = rounded_box("Radio", rc, (0.20, 0.12, 0.02), ["RadioBody"], bevel=0.4)
    set_origin(radio, rc, dash)
    out["Radio"] = radio
    bm = bmesh.new()
    w, h, z = 0.16, 0.08, rc[2] - 0.0115
    corners = [(w / 2, rc[1] - h / 2), (-w / 2, rc[1] - h / 2), (-w / 2, rc[1] + h / 2), (w / 2, rc[1] + h / 2)]
    vs = [bm.verts.new(V(x, y, z)) for x, y in corners]
    f = bm.faces.new(vs)
    uv = bm.loops.layers.uv.new("UVMap")
    # u runs left to right as seen from the seats (from +x to -x), v from the bottom up.
    for loop, (u, v) in zip(f.loops, ((0, 0), (1, 0), (1, 1), (0, 1))):
        loop[uv].uv = (u, v)
    bm.normal_update()
    if f.normal.dot(V(0, 0, -1)) < 0:
        bmesh.ops.reverse_faces(bm, faces=[f])
    screen = obj_from_bm("RadioScreen", bm, ["RadioScreen"], smooth=False)
    set_origin(screen, (0, rc[1], z), radio, rc)
    out["RadioScreen"] = screen
    # Engine start button (pressed along +z into the stack).
    ec = (0.075, 0.545, DASH_FACE_Z + 0.0)
    eb = disc("EngineButton", ec, 0.018, ["Button", "Chrome"], depth=0.012)
    ring = disc("Ring", (ec[0], ec[1], ec[2] + 0.006), 0.023, ["Chrome"], inner=0.018, depth=0.008)
    eb = join(eb, [ring])
    reorder_slots(eb, ["Button", "Chrome"])
    eb.name = "EngineButton"
    set_origin(eb, ec, dash)
    out["EngineButton"] = eb
    # Light switch: a knob left of the wheel, turned about the car's z.
    lc = (0.66, 0.64, DASH_FACE_Z - 0.004)
    ls = disc("LightSwitch", lc, 0.024, ["Chrome"], depth=0.02)
    grip = rounded_box("Grip", (lc[0], lc[1], lc[2] - 0.018), (0.04, 0.008, 0.01), ["DashTrim"], bevel=0.5)
    ls = join(ls, [grip])
    ls.name = "LightSwitch"
    set_origin(ls, lc, dash)
    out["LightSwitch"] = ls
    # Wiper stalk on the column's right (the car's -x), tilting about z.
    wc = (SEAT_X - 0.05, 0.75, 0.33)
    st = rounded_box("WiperStalk", (wc[0] - 0.08, wc[1], wc[2]), (0.16, 0.018, 0.018), ["DashTrim"], bevel=0.7)
    tip = rounded_box("Tip", (wc[0] - 0.16, wc[1], wc[2]), (0.03, 0.026, 0.026), ["Chrome"], bevel=0.7)
    st = join(st, [tip])
    reorder_slots(st, ["DashTrim", "Chrome"])
    st.name = "WiperStalk"
    set_origin(st, wc, dash)
    out["WiperStalk"] = st
    # Throttle pedal hinged at its top edge (turns about x).
    pc = (SEAT_X + 0.06, 0.43, 0.80)
    pd = rounded_box("ThrottlePedal", (pc[0], pc[1] - 0.08, pc[2] - 0.035), (0.07, 0.15, 0.012), ["DashTrim"],
                     bevel=0.5, rot=(-25, 0, 0))
    set_origin(pd, pc, root)
    out["ThrottlePedal"] = pd
    return out


def windscreen_angle():
    (z0, y0), (z1, y1) = (COWL, top_y(0, COWL)), (0.22, table(ROOF_LINE, 0.22))
    return math.degrees(math.atan2(y1 - y0, z0 - z1))


def build_wiper(root):
    ang = windscreen_angle()
    # Parked from the driver's side toward the middle; a turn about the glass's normal lifts it.
    pivot = (0.36, top_y(0.36, COWL) + 0.035, COWL - 0.06)
    wiper = empty("Wiper", root)
    wiper.location = V(*pivot)
    # Local +y is the glass's normal.
    wiper.rotation_euler = (math.radians(ang), 0, 0)
    arm = rounded_box("WiperArm", (-0.29, 0.012, 0.0), (0.58, 0.012, 0.016), ["TrimBlack"], bevel=0.6)
    blade = rounded_box("Blade", (-0.33, 0.006, 0.015), (0.52, 0.012, 0.012), ["TrimBlack"], bevel=0.6)
    arm = join(arm, [blade])
    arm.name = "WiperArm"
    arm.parent = wiper
    return wiper, arm


# --- wheels -----------------------------------------------------------------------------------
def tyre_bm():
    r, hw = WHEEL_R, 0.122
    prof = [(0.252, -0.100), (0.262, -0.118), (0.298, -0.124), (0.324, -0.116), (0.336, -0.100),
            (0.340, -0.05), (0.340, 0.05), (0.336, 0.100), (0.324, 0.116), (0.298, 0.124), (0.262, 0.118),
            (0.252, 0.100)]
    return lathe([(a, b, 0) for a, b in prof] + [(0.252, -0.100, None)], 48, (0, 0, 0))


def barrel_bm(mi):
    prof = [(0.250, 0.100, mi), (0.260, 0.096, mi), (0.254, 0.082, mi), (0.240, 0.072, mi), (0.230, -0.090, mi),
            (0.250, -0.100, None)]
    return lathe(prof, 48, (0, 0, 0))


def spoke_bm(bm, a, r0, r1, w0, w1, x0, x1, mi, twist=0.0):
    """A tapered spoke from hub radius r0 (face at x0) to rim radius r1 (face at x1)."""
    ca, sa = math.cos(a), math.sin(a)
    tc, ts = -sa, ca
    vs = []
    for r, w, x in ((r0, w0, x0), (r1, w1, x1)):
        for side in (-1, 1):
            for dx in (0.0, -0.03):
                off = twist * side if r == r1 else 0.0
                vs.append(bm.verts.new(V(x + dx, ca * r + tc * (w * side + off), sa * r + ts * (w * side + off))))
    # vs: [r0 s- front, r0 s- back, r0 s+ front, r0 s+ back, r1 ...]
    q = [(0, 2, 6, 4), (1, 5, 7, 3), (0, 4, 5, 1), (2, 3, 7, 6), (0, 1, 3, 2), (4, 6, 7, 5)]
    for f in q:
        face = bm.faces.new([vs[i] for i in f])
        face.material_index = mi


def wheel_mesh(design):
    rim_mat = {"sport": "Rim_Sport", "aero": "Rim_Aero", "classic": "Rim_Classic"}[design]
    bm = tyre_bm()
    tmp = obj_from_bm("Tyre", bm, ["Tyre"])
    parts = [tmp]
    parts.append(obj_from_bm("Barrel", barrel_bm(0), [rim_mat]))
    bm = bmesh.new()
    if design == "sport":
        # Five split spokes, dished toward the hub.
        for k in range(5):
            for d in (-0.11, 0.11):
                spoke_bm(bm, 2 * math.pi * k / 5 + d, 0.055, 0.243, 0.016, 0.013, 0.105, 0.082, 0)
        hub = [(0.0001, 0.108, 0), (0.06, 0.106, 0), (0.065, 0.085, None)]
    elif design == "aero":
        # A closed, gently domed face with five shallow dark scoops.
        face = [(0.0001, 0.104, 0), (0.07, 0.102, 0), (0.16, 0.094, 0), (0.24, 0.084, 0), (0.25, 0.08, None)]
        parts.append(obj_from_bm("AeroFace", lathe(face, 48, (0, 0, 0)), [rim_mat]))
        for k in range(5):
            spoke_bm(bm, 2 * math.pi * k / 5 + 0.3, 0.11, 0.22, 0.02, 0.048, 0.100, 0.09, 1, twist=0.015)
        hub = [(0.0001, 0.107, 0), (0.045, 0.106, None)]
    else:
        # Fifteen slim spokes and a polished lip.
        for k in range(15):
            spoke_bm(bm, 2 * math.pi * k / 15, 0.06, 0.243, 0.0075, 0.0068, 0.098, 0.088, 0)
        hub = [(0.0001, 0.104, 0), (0.07, 0.102, 0), (0.075, 0.085, None)]
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    parts.append(obj_from_bm("Spokes", bm, [rim_mat, "RimAccent"]))
    parts.append(obj_from_bm("Hub", lathe(hub, 32, (0, 0, 0)), [rim_mat]))
    o = join(parts[0], parts[1:])
    reorder_slots(o, ["Tyre", rim_mat])
    set_smooth(o, True, 35)
    return o


def build_wheels(root):
    sets = {}
    for design, name in (("sport", "Wheels_Sport"), ("aero", "Wheels_Aero"), ("classic", "Wheels_Classic")):
        proto = wheel_mesh(design)
        group = empty(name, root)
        for tag, x, z in (("FL", WHEEL_X, FRONT_AXLE), ("FR", -WHEEL_X, FRONT_AXLE), ("RL", WHEEL_X, REAR_AXLE),
                          ("RR", -WHEEL_X, REAR_AXLE)):
            w = bpy.data.objects.new("Wheel_%s_%s" % (design.capitalize(), tag), proto.data)
            bpy.context.scene.collection.objects.link(w)
            w.parent = group
            w.location = V(x, WHEEL_Y, z)
            if x < 0:
                w.rotation_euler = (0, 0, math.pi)
        proto.data.name = "Wheel_" + design.capitalize()
        bpy.data.objects.remove(proto)
        sets[design] = group
    # Brake discs and callipers behind the spokes, the same for every wheel design.
    parts = []
    for x, z in ((WHEEL_X, FRONT_AXLE), (-WHEEL_X, FRONT_AXLE), (WHEEL_X, REAR_AXLE), (-WHEEL_X, REAR_AXLE)):
        s = 1 if x > 0 else -1
        d = lathe([(0.06, 0.0, 0), (0.175, 0.0, 0), (0.175, 0.028, 0), (0.06, 0.028, None)], 36,
                  (x + s * 0.03 - (0.028 if s < 0 else 0), WHEEL_Y, z))
        parts.append(obj_from_bm("Disc", d, ["BrakeDisc"]))
        parts.append(rounded_box("Caliper", (x + s * 0.045, WHEEL_Y + 0.13, z - s * 0.0 - 0.08 * (1 if z > 0 else -1)),
                                 (0.05, 0.10, 0.06), ["Caliper"], bevel=0.6, rot=(35 if z > 0 else -35, 0, 0)))
    b = join(parts[0], parts[1:])
    b.name = "Brakes"
    b.parent = root
    set_smooth(b, True, 35)
    return sets


# --- light-map atlas and bake -----------------------------------------------------------------
def select_only(objs, active=None):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = active or objs[0]


def build_atlas(baked):
    for o in baked:
        me = o.data
        if "UVMap" not in me.uv_layers:
            me.uv_layers.new(name="UVMap")
        lm = me.uv_layers.new(name="Lightmap")
        me.uv_layers.active = lm
    select_only(baked)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.uv.smart_project(angle_limit=math.radians(60), island_margin=0.0, area_weight=0.0,
                             correct_aspect=True, scale_to_bounds=False)
    bpy.ops.uv.pack_islands(rotate=True, margin=0.006)
    bpy.ops.object.mode_set(mode="OBJECT")
    for o in baked:
        me = o.data
        # The first set mirrors the atlas (nothing here is textured through it).
        src, dst = me.uv_layers["Lightmap"].data, me.uv_layers["UVMap"].data
        buf = array("f", bytes(len(src) * 2 * 4))
        src.foreach_get("uv", buf)
        dst.foreach_set("uv", buf)
        me.uv_layers.active = me.uv_layers["UVMap"]


def write_png(path, width, height, rows, colour):
    """8-bit PNG (grey, or RGB when colour); rows top to bottom, each a bytes object."""
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2 if colour else 0, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def bake_image(objs, name, bounces, samples):
    """Light from the white studio sky on the renderers' second UV set (no colour, only light)."""
    scene = bpy.context.scene
    scene.cycles.samples = samples
    scene.cycles.max_bounces = bounces
    scene.cycles.diffuse_bounces = bounces
    img = bpy.data.images.new(name, MAP_SIZE, MAP_SIZE, alpha=True, float_buffer=True)
    img.colorspace_settings.name = "Non-Color"
    img.pixels.foreach_set(array("f", [-1.0, -1.0, -1.0, 1.0]) * (MAP_SIZE * MAP_SIZE))
    nodes = []
    for o in objs:
        for m in o.data.materials:
            n = m.node_tree.nodes.new("ShaderNodeTexImage")
            n.image = img
            m.node_tree.nodes.active = n
            nodes.append((m, n))
    select_only(objs)
    passes = {"DIRECT", "INDIRECT"} if bounces else {"DIRECT"}
    bpy.ops.object.bake(type="DIFFUSE", pass_filter=passes, margin=3, use_clear=False, uv_layer="Lightmap",
                        target="IMAGE_TEXTURES")
    for m, n in nodes:
        m.node_tree.nodes.remove(n)
    n = MAP_SIZE
    px = array("f", bytes(n * n * 4 * 4))
    img.pixels.foreach_get(px)
    bpy.data.images.remove(img)
    value = np.frombuffer(px, dtype=np.float32)[0::4].reshape(n, n).astype(np.float64)
    # Texels the bake did not reach keep the fill below zero.
    mask = value >= 0.0
    if os.environ.get("AURELIA_DEBUG"):
        print("AURELIA debug", name, value.min(), value.max())
    out = denoise(value, mask)
    return dilate(out, mask), int(mask.sum())


def shifted(a, dy, dx):
    """a moved by (dy, dx) texels, zero where it comes from outside."""
    out = np.zeros_like(a)
    h, w = a.shape
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        a[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
    return out


def denoise(value, mask, radius=2):
    """A Gaussian blur over baked texels only, and one that keeps edges: texels that differ from
    the middle by more than a bake's noise count less, so creases and shadow lines stay sharp
    while the grain of the path tracer (which shows as speckles in the paint's highlights) goes."""
    acc = np.zeros_like(value)
    wsum = np.zeros_like(value)
    v = np.where(mask, value, 0.0)
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            sv = shifted(v, dy, dx)
            sm = shifted(mask.astype(np.float64), dy, dx)
            w = math.exp(-(dx * dx + dy * dy) / (2.0 * 1.2 ** 2)) * sm
            w = w * np.exp(-((sv - v) / 0.12) ** 2)
            acc += sv * w
            wsum += w
    return np.where(mask, acc / np.maximum(wsum, 1e-9), 0.0)


def dilate(value, mask, steps=4):
    """Grows every island by its own edge texels, so that filtering and the smaller mip levels
    never pull the white of the empty atlas into a dark part (pale seams along the shut lines)."""
    v, m = value.copy(), mask.copy()
    for _ in range(steps):
        acc = np.zeros_like(v)
        cnt = np.zeros_like(v)
        for dy, dx in ((-1, 0), (1, 0), (0, -1), (0, 1), (-1, -1), (1, 1), (-1, 1), (1, -1)):
            acc += shifted(np.where(m, v, 0.0), dy, dx)
            cnt += shifted(m.astype(np.float64), dy, dx)
        grow = (~m) & (cnt > 0)
        v[grow] = acc[grow] / cnt[grow]
        m = m | grow
    v[~m] = 1.0
    return v


def save_map(value, path, lift=0.0, gamma=1.0):
    """The light as a factor: lifted so that nothing goes fully black, and a gamma below 1 opens the
    shadowed cabin up (the studio's own lights add little inside)."""
    n = MAP_SIZE
    q = np.clip(np.rint((lift + (1 - lift) * np.clip(value, 0.0, 1.0) ** gamma) * 255), 0, 255).astype(np.uint8)
    # Blender's rows run from the bottom; the map's first row is its top (v = 0 in glTF).
    rows = [q[y].tobytes() for y in range(n - 1, -1, -1)]
    write_png(path, n, n, rows, False)


def bake_all(parts, controllers, hidden):
    """controllers: (file stem, renderers, moving part, function opening it, closing it)."""
    scene = bpy.context.scene
    bm = bmesh.new()
    bmesh.ops.create_grid(bm, x_segments=1, y_segments=1, size=12)
    ground = obj_from_bm("Ground", bm, ["Tyre"], smooth=False)
    for o in hidden:
        o.hide_render = True
    t0 = time.time()
    stats = {}
    for stem, objs, opener, closer in controllers:
        for state in ("closed", "open"):
            (opener if state == "open" else closer)()
            bpy.context.view_layer.update()
            # Three bounces carry the sky in through the windows onto the cabin's far side; the
            # reflection mask as many samples as the light, its grain showed in the paint.
            lm, texels = bake_image(objs, "lm", 3, AO_SAMPLES)
            rm, _ = bake_image(objs, "rm", 0, AO_SAMPLES)
            save_map(lm, os.path.join(OUT, "lm_%s_%s.png" % (stem, state)), lift=0.12, gamma=0.45)
            # The cabin's black trim reads by its sheen, not by a greyer colour: its reflections
            # are dimmed less than its diffuse light.
            save_map(rm, os.path.join(OUT, "rm_%s_%s.png" % (stem, state)), lift=0.25, gamma=0.6)
            dark = lm[lm < 1.0]
            stats["%s_%s" % (stem, state)] = (texels, float(dark.mean()) if dark.size else 1.0)
        closer()
    bpy.data.objects.remove(ground)
    for o in hidden:
        o.hide_render = False
    return time.time() - t0, stats


# --- radio pictures ---------------------------------------------------------------------------
def radio_pictures():
    w, h = 128, 64

    def save(name, pixel):
        rows = [bytes(c for x in range(w) for c in pixel(x, y)) for y in range(h)]
        write_png(os.path.join(OUT, name), w, h, rows, True)

    def off(x, y):
        # A dim wing mark on the dark screen.
        if abs(y - 32 - 0.18 * abs(x - 64)) < 2 and abs(x - 64) < 30:
            return (40, 40, 48)
        return (6, 8, 12)
    save("radio_off.png", off)
    for k, tint in enumerate([(255, 120, 40), (60, 180, 255), (120, 230, 120)], 1):
        bars = [int(10 + 30 * abs(math.sin(1.7 * b * k + k))) for b in range(12)]

        def station(x, y, k=k, tint=tint, bars=bars):
            # Station number as dots, then equaliser bars with a rhythm of their own.
            if 6 <= y < 12 and any(8 + d * 9 <= x < 14 + d * 9 for d in range(k)):
                return (255, 255, 255)
            b = (x - 8) // 10
            if 0 <= b < 12 and (x - 8) % 10 < 6 and h - 8 - bars[b] <= y < h - 8:
                return tint
            g = 0.35 * (1 - y / h)
            return tuple(int(10 + g * c) for c in tint)
        save("radio_station%d.png" % k, station)


# --- the generated files' description -----------------------------------------------------------
def write_readme(root, controllers, roof_closed, roof_open, doors, size):
    lines = ["# aurelia", "",
             "The Aurelia GT's generated files, made by `tools/aurelia/build_aurelia.py` (see PACKAGE.md). Do not",
             "edit `aurelia.glb`, the `lm_*`/`rm_*` maps, the `radio_*` pictures or this file by hand; rebuild them.",
             "", "## Frame", "",
             "glTF convention: +y up, the car's front along +z, its left side on +x, metres; the wheels stand on",
             "y = 0. The engine mirrors x on import.", "", "## Nodes", ""]

    def walk(o, depth):
        mats = ", ".join(m.name for m in o.data.materials) if o.type == "MESH" else ""
        shared = " (shares its mesh with the other wheels of the set)" if o.type == "MESH" and o.data.users > 1 else ""
        lines.append("%s- `%s`%s%s" % ("  " * depth, o.name, ": " + mats if mats else "", shared))
        for c in sorted(o.children, key=lambda c: c.name):
            walk(c, depth + 1)
    walk(root, 0)
    lines += ["", "## Moving parts", ""]
    for d, hinge in doors:
        lines.append("- `%s`: origin on the hinge at the door's front edge, (%.3f, %.3f, %.3f); a turn about +y by %s%d"
                     " degrees swings it out (%s in the engine's mirrored frame); the open maps were baked there."
                     % (d.name, hinge[0], hinge[1], hinge[2], "-" if hinge[0] > 0 else "", DOOR_OPEN_DEG,
                        "+" if hinge[0] > 0 else "-"))
    lines.append("- `Roof`: the sliding panel, its origin at the top of its centre: closed at (%.3f, %.3f, %.3f), open "
                 "at (%.3f, %.3f, %.3f), slid back and up over `RoofSkin`." % (*roof_closed, *roof_open))
    lines += ["- Interactive parts, each with its origin where it turns or at its centre: `Radio` with its display",
              "  `RadioScreen` (UV0 0..1 over the display, u from left to right and v from the bottom up as seen",
              "  from the seats); `EngineButton` (pressed along +z), `LightSwitch` (turns about z), `WiperStalk`",
              "  (tilts about z) under `Dashboard`; `ThrottlePedal` hinged at its top edge (turns about x); `Wiper`",
              "  at the windscreen's foot, turned about x so that its local +y is the glass's normal, with `WiperArm`",
              "  parked along the foot (it sweeps up the glass turning about its own y).",
              "- `Headlights_Glow`, `Taillights_Glow`: emissive strips in front of the lamps, for switching on with",
              "  the lights (left out of the bake).",
              "", "## Light maps", "",
              "Every renderer listed below has POSITION, NORMAL, TEXCOORD_0 and TEXCOORD_1; TEXCOORD_1 places it in",
              "one atlas shared by all of them. The maps are %dx%d 8-bit grey PNGs on TEXCOORD_1 (v = 0 at the" % (size, size),
              "image's top row), linear light factors: `lm_*` the light from a white sky and a ground plane at y = 0",
              "(Cycles diffuse bake with two bounces, glass left out), `rm_*` the direct part only, for the",
              "reflections. Each pair is baked with only its own part moving:", ""]
    for stem, objs, _, _ in controllers:
        lines.append("- `lm_%s_closed.png` / `lm_%s_open.png`, `rm_%s_*`: %s" %
                     (stem, stem, stem, ", ".join("`%s`" % o.name for o in objs)))
    lines += ["", "Station pictures for the radio screen, 128x64 RGB: `radio_off.png` (the radio switched off) and",
              "`radio_station1..3.png`.", ""]
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write("\n".join(lines))


# --- assembly ---------------------------------------------------------------------------------
def engine(p):
    """A car-frame point in the engine's frame (x mirrored), for the template."""
    return (round(-p[0], 4), round(p[1], 4), round(p[2], 4))


def main():
    os.makedirs(OUT, exist_ok=True)
    scene = reset()
    make_materials()
    root = empty("Aurelia")

    body, door_skins = build_body(root)
    skin, glass, door_glass, roof = build_greenhouse(root)
    bpy.context.view_layer.update()
    lamps, trims = build_lamps(body, root)

    # Doors: skin, glass, mirror, handle, belt strip and an armrest, hinged at the front edge.
    doors = {}
    for side, name in ((1.0, "Door_FL"), (-1.0, "Door_FR")):
        d = door_skins[side]
        bpy.context.view_layer.update()
        extra = build_handle(d, side)
        extra.append(belt_strip(d, side, DOOR_FRONT - 0.03, DOOR_REAR + 0.01, lambda z: top_y(belt_w(z), z) - 0.03))
        solidify(d, 0.05)
        extra += build_mirror(side)
        extra.append(rounded_box("Armrest", (side * 0.80, 0.56, 0.05), (0.07, 0.05, 0.48), ["DoorCard"], bevel=0.8))
        extra.append(door_glass[side])
        d = join(d, extra)
        reorder_slots(d, ["Paint", "DoorCard", "Glass", "Chrome", "MirrorGlass", "TrimBlack"])
        d.name = name
        hinge = (side * (table(HALF_W, DOOR_FRONT) - 0.01), 0.5, DOOR_FRONT)
        set_origin(d, hinge, root)
        set_smooth(d, True, 50)
        doors[side] = (d, hinge)

    bpy.context.view_layer.update()
    rear_strip = [belt_strip(body, s, DOOR_REAR - 0.01, -1.0, lambda z: top_y(belt_w(z), z) - 0.03) for s in (1, -1)]
    skin_ref = body.copy()
    skin_ref.data = body.data.copy()
    solidify(body, 0.02)
    # Decimated before the arches are cut, so the cut's outline stays the cylinder's clean curve.
    decimate(body, 0.5)
    for c in arch_cutters():
        boolean_cut(body, c)
        bpy.data.objects.remove(c)
    body = join(body, trims + rear_strip)
    reorder_slots(body, ["Paint", "BodyInner"])
    body.name = "Body"
    set_smooth(body, True, 50)
    smooth_normals_from(body, skin_ref)
    bpy.data.objects.remove(skin_ref)
    liners = arch_liners(root)

    roof_centre = (0.0, table(ROOF_LINE, -0.13), -0.13)
    set_origin(roof, roof_centre, root)
    set_origin(skin, (0, 0, 0), root)

    interior = build_interior(root)
    seats = build_seats(root)
    stitches = build_stitches(seats, root)
    belts = build_belts(root)
    dash = build_dashboard(root)
    speedo = build_speedometer(dash)
    controls = build_controls(dash, root)
    steering = build_steering(root)
    wiper, arm = build_wiper(root)
    wheels = build_wheels(root)
    for o in lamps.values():
        o.parent = root
    glass.parent = root

    baked = [body, doors[1.0][0], doors[-1.0][0], skin, roof, interior, seats, dash, belts, stitches, speedo]
    for o, ratio in ((skin, 0.5), (doors[1.0][0], 0.7), (doors[-1.0][0], 0.7), (seats, 0.6)):
        decimate(o, ratio)
        set_smooth(o, True, 50)
    for o in bpy.data.objects:
        if o.type == "MESH" and o.data.users == 1:
            o.data.name = o.name
    build_atlas(baked)

    d_fl, d_fr = doors[1.0][0], doors[-1.0][0]
    roof_closed = roof.location.copy()
    roof_open = roof_closed + V(0, SUNROOF_LIFT, -SUNROOF_SLIDE)

    def rot(o, deg):
        return lambda: setattr(o, "rotation_euler", (0, 0, math.radians(deg)))

    def roof_at(p):
        return lambda: setattr(roof, "location", p)
    controllers = [
        ("door_fl", [body, d_fl, interior], rot(d_fl, -DOOR_OPEN_DEG), rot(d_fl, 0)),
        ("door_fr", [d_fr, dash, speedo], rot(d_fr, DOOR_OPEN_DEG), rot(d_fr, 0)),
        ("roof", [skin, roof, seats, belts, stitches], roof_at(roof_open), roof_at(roof_closed)),
    ]
    hidden = [glass, lamps["Headlights_Glow"], lamps["Taillights_Glow"], wheels["aero"], wheels["classic"]]
    hidden += [c for c in wheels["aero"].children] + [c for c in wheels["classic"].children]
    bake_time, stats = bake_all(baked, controllers, hidden)
    radio_pictures()

    path = os.path.join(OUT, "aurelia.glb")
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_texcoords=True, export_normals=True,
                              export_materials="EXPORT", export_yup=True, export_apply=False,
                              export_animations=False, export_cameras=False, export_lights=False,
                              export_extras=False)
    rc, ro = (roof_closed.x, roof_closed.z, -roof_closed.y), (roof_open.x, roof_open.z, -roof_open.y)
    write_readme(root, controllers, rc, ro, [doors[1.0], doors[-1.0]], MAP_SIZE)
    tris = 0
    for o in bpy.data.objects:
        if o.type == "MESH":
            o.data.calc_loop_triangles()
            tris += len(o.data.loop_triangles)
    print("AURELIA triangles (all objects, every wheel set)", tris)
    print("AURELIA bake seconds %.1f" % bake_time)
    for k, v in stats.items():
        print("AURELIA map %s texels %d mean %.3f" % (k, v[0], v[1]))
    print("AURELIA roof closed", engine((0, roof_closed.z, -roof_closed.y)),
          "open", engine((0, roof_open.z, -roof_open.y)))
    for side, (d, hinge) in doors.items():
        print("AURELIA hinge", d.name, engine(hinge))
    for name, o in controls.items():
        w = o.matrix_world.translation
        print("AURELIA control", name, engine((w.x, w.z, -w.y)))


main()
